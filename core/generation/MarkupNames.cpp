/*
 * Collects names by scanning text without parsing HTML: AddMarkup takes each "<" followed directly
 * by name characters, and AddScript takes every run of name characters in a script.
 */
#include "core/generation/MarkupNames.h"

#include <cctype>

#include "core/generation/HtmlTag.h"

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void AddWords(const std::string& text, std::set<std::string>& into) {
    // Words are maximal runs of letters, digits, "-" and "_": "btn btn-primary" gives "btn" and
    // "btn-primary".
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
        // Closing tags, comments and declarations have no name character right after "<" and are
        // skipped.
        if (nameEnd == open + 1) continue;
        elements.insert(Lower(html.substr(open + 1, nameEnd - open - 1)));
        const size_t close = html.find('>', nameEnd);
        // A tag with no ">" runs to the end of the text.
        const std::string tag = html.substr(open, close == std::string::npos ? std::string::npos : close + 1 - open);
        AddWords(TagAttribute(tag, "class"), classes);
        const std::string id = TagAttribute(tag, "id");
        if (!id.empty()) ids.insert(id);
    }
}

void MarkupNames::AddScript(const std::string& script) {
    std::set<std::string> words;
    AddWords(script, words);
    for (const std::string& word : words) {
        classes.insert(word);
        ids.insert(word);
        // Element names are lower-cased, while classes and ids keep the case the script wrote.
        elements.insert(Lower(word));
    }
}
