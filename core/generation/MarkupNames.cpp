#include "core/generation/MarkupNames.h"

#include <cctype>

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of an attribute inside one tag's text, quoted or bare; empty when absent.
std::string AttributeValue(const std::string& tag, const std::string& name) {
    const std::string lower = Lower(tag);
    for (size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
        if (at == 0 || IsNameChar(lower[at - 1])) continue;
        size_t next = at + name.size();
        while (next < tag.size() && std::isspace(static_cast<unsigned char>(tag[next]))) ++next;
        if (next >= tag.size() || tag[next] != '=') continue;
        ++next;
        while (next < tag.size() && std::isspace(static_cast<unsigned char>(tag[next]))) ++next;
        if (next >= tag.size()) return std::string();
        if (tag[next] == '"' || tag[next] == '\'') {
            const size_t end = tag.find(tag[next], next + 1);
            return tag.substr(next + 1, end == std::string::npos ? std::string::npos : end - next - 1);
        }
        size_t end = next;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
        return tag.substr(next, end - next);
    }
    return std::string();
}

void AddWords(const std::string& text, std::set<std::string>& into) {
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && !IsNameChar(text[at])) ++at;
        const size_t start = at;
        while (at < text.size() && IsNameChar(text[at])) ++at;
        if (at > start) into.insert(text.substr(start, at - start));
    }
}

}  // namespace

void MarkupNames::AddMarkup(const std::string& html) {
    for (size_t open = html.find('<'); open != std::string::npos; open = html.find('<', open + 1)) {
        size_t nameEnd = open + 1;
        while (nameEnd < html.size() && IsNameChar(html[nameEnd])) ++nameEnd;
        if (nameEnd == open + 1) continue;
        elements.insert(Lower(html.substr(open + 1, nameEnd - open - 1)));
        const size_t close = html.find('>', nameEnd);
        const std::string tag = html.substr(nameEnd, close == std::string::npos ? std::string::npos : close - nameEnd);
        AddWords(AttributeValue(tag, "class"), classes);
        const std::string id = AttributeValue(tag, "id");
        if (!id.empty()) ids.insert(id);
    }
}

void MarkupNames::AddScript(const std::string& script) {
    std::set<std::string> words;
    AddWords(script, words);
    for (const std::string& word : words) {
        classes.insert(word);
        ids.insert(word);
        elements.insert(Lower(word));
    }
}
