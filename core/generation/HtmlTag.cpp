/*
 * Reads and edits the attributes of one HTML start tag held as text, without a parser.
 * FindAttribute walks the attributes that follow the tag name, comparing names without regard to
 * case. The public functions build on it to read a value, replace or append a double-quoted
 * attribute, add a bare attribute, or give the lowercased tag name.
 */
#include "core/generation/HtmlTag.h"

#include <cctype>

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Where an attribute begins and ends inside the tag (the value's quotes
// included); false when the tag lacks it.
bool FindAttribute(const std::string& tag, const std::string& name, size_t& begin, size_t& valueBegin,
                   size_t& valueEnd, size_t& end) {
    const std::string lower = Lower(tag);
    const std::string wanted = Lower(name);
    // The search starts after the tag name, at the first blank, "/" or ">".
    size_t at = tag.find_first_of(" \t\r\n/>");
    while (at != std::string::npos && at < tag.size()) {
        while (at < tag.size() && (IsBlank(tag[at]) || tag[at] == '/')) ++at;
        const size_t nameBegin = at;
        while (at < tag.size() && IsNameChar(tag[at])) ++at;
        // A character that cannot begin a name, such as the closing ">", ends the search, so
        // nothing after it is examined.
        if (at == nameBegin) return false;
        const std::string found = lower.substr(nameBegin, at - nameBegin);
        size_t next = at;
        while (next < tag.size() && IsBlank(tag[next])) ++next;
        // A bare attribute such as "hidden" gets an empty value range at the end of its name.
        valueBegin = valueEnd = at;
        if (next < tag.size() && tag[next] == '=') {
            ++next;
            while (next < tag.size() && IsBlank(tag[next])) ++next;
            if (next < tag.size() && (tag[next] == '"' || tag[next] == '\'')) {
                const size_t close = tag.find(tag[next], next + 1);
                valueBegin = next + 1;
                // An unclosed quote makes the value run to the end of the tag.
                valueEnd = close == std::string::npos ? tag.size() : close;
                at = close == std::string::npos ? tag.size() : close + 1;
            } else {
                valueBegin = next;
                while (next < tag.size() && !IsBlank(tag[next]) && tag[next] != '>') ++next;
                valueEnd = at = next;
            }
        }
        // The first attribute with the name wins, and later duplicates are left alone.
        if (found == wanted) {
            begin = nameBegin;
            end = at;
            return true;
        }
    }
    return false;
}

// Where new attributes go: before "/>" or ">".
size_t InsertionPoint(const std::string& tag) {
    size_t at = tag.size();
    // For "<img src=\"a\" />" this steps back over ">", "/" and the blank, so new text goes right
    // after "\"a\"".
    if (at > 0 && tag[at - 1] == '>') --at;
    if (at > 0 && tag[at - 1] == '/') --at;
    while (at > 0 && IsBlank(tag[at - 1])) --at;
    return at;
}

}  // namespace

std::string TagAttribute(const std::string& tag, const std::string& name, bool* present) {
    size_t begin = 0, valueBegin = 0, valueEnd = 0, end = 0;
    const bool found = FindAttribute(tag, name, begin, valueBegin, valueEnd, end);
    if (present) *present = found;
    return found ? tag.substr(valueBegin, valueEnd - valueBegin) : std::string();
}

std::string WithTagAttribute(const std::string& tag, const std::string& name, const std::string& value) {
    size_t begin = 0, valueBegin = 0, valueEnd = 0, end = 0;
    const std::string attribute = name + "=\"" + value + "\"";
    // The whole old attribute is replaced: name, "=", value and quotes, written with the name as
    // passed.
    if (FindAttribute(tag, name, begin, valueBegin, valueEnd, end)) return tag.substr(0, begin) + attribute + tag.substr(end);
    const size_t at = InsertionPoint(tag);
    return tag.substr(0, at) + " " + attribute + tag.substr(at);
}

std::string WithBareAttribute(const std::string& tag, const std::string& name) {
    bool present = false;
    TagAttribute(tag, name, &present);
    // An attribute already present, with or without a value, leaves the tag unchanged.
    if (present) return tag;
    const size_t at = InsertionPoint(tag);
    return tag.substr(0, at) + " " + name + tag.substr(at);
}

std::string TagName(const std::string& tag) {
    // A closing tag such as "</p>" gives an empty name, because "/" is no name character.
    if (tag.size() < 2 || tag[0] != '<') return std::string();
    size_t at = 1;
    while (at < tag.size() && IsNameChar(tag[at])) ++at;
    return Lower(tag.substr(1, at - 1));
}
