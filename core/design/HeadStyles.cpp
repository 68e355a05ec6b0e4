#include "core/design/HeadStyles.h"

#include <array>
#include <cctype>

#include "core/services/TextCompare.h"

namespace {

constexpr size_t kNone = std::string::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool EndsName(char c) { return IsSpace(c) || c == '/' || c == '>'; }

bool IsHeadElement(const std::string& name) {
    static const std::array<const char*, 9> names = {"html", "head", "base", "title", "meta",
                                                     "link", "style", "script", "body"};
    for (const char* known : names)
        if (name == known) return true;
    return false;
}

// Whether the element's content is text up to its end tag (no markup inside).
bool HasTextContent(const std::string& name) { return name == "title" || name == "style" || name == "script"; }

size_t SkipSpace(const std::string& text, size_t at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at;
}

// Past the '>' that ends a tag whose name ends at `at`, its attributes read as
// the parser reads them (a quote opens a value only after '='); kNone when the
// text ends first. Sets `hasId` when an attribute is named id.
size_t TagEnd(const std::string& text, size_t at, bool& hasId) {
    while (true) {
        while (at < text.size() && (IsSpace(text[at]) || text[at] == '/')) ++at;
        if (at >= text.size()) return kNone;
        if (text[at] == '>') return at + 1;
        const size_t name = at++;  // a first '=' belongs to the name
        while (at < text.size() && !EndsName(text[at]) && text[at] != '=') ++at;
        if (text.compare(name, at - name, "id") == 0) hasId = true;
        at = SkipSpace(text, at);
        if (at >= text.size() || text[at] != '=') continue;
        at = SkipSpace(text, at + 1);
        if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
            at = text.find(text[at], at + 1);
            if (at == kNone) return kNone;
            ++at;
        } else {
            while (at < text.size() && !IsSpace(text[at]) && text[at] != '>') ++at;
        }
    }
}

// Where the content of a `name` element that starts at `from` ends: at the
// first end tag of that name the parser takes as one.
size_t TextContentEnd(const std::string& lower, size_t from, const std::string& name) {
    const std::string end = "</" + name;
    for (size_t at = lower.find(end, from); at != kNone; at = lower.find(end, at + 1))
        if (at + end.size() < lower.size() && EndsName(lower[at + end.size()])) return at;
    return kNone;
}

}  // namespace

std::optional<HEADSTYLES> ReadHeadStyles(const std::string& head) {
    const std::string lower = FoldCase(head);
    HEADSTYLES parts;
    size_t piece = 0;  // where the current piece around the style texts began
    size_t at = SkipSpace(lower, 0);
    while (at < lower.size()) {
        if (lower[at] != '<') return std::nullopt;  // text would end the head
        if (lower.compare(at, 9, "<!doctype") == 0) {
            at = lower.find('>', at);
            if (at == kNone) return std::nullopt;
            at = SkipSpace(lower, at + 1);
            continue;
        }
        if (lower.compare(at, 7, "</head>") == 0) {
            at = SkipSpace(lower, at + 7);
            continue;
        }
        size_t nameEnd = at + 1;
        if (nameEnd >= lower.size() || !std::isalpha(static_cast<unsigned char>(lower[nameEnd]))) return std::nullopt;
        while (nameEnd < lower.size() && !EndsName(lower[nameEnd])) ++nameEnd;
        const std::string name = lower.substr(at + 1, nameEnd - at - 1);
        if (!IsHeadElement(name)) return std::nullopt;
        at = TagEnd(lower, nameEnd, parts.hasIds);
        if (at == kNone) return std::nullopt;
        if (name == "body") {
            if (at != lower.size()) return std::nullopt;  // anything after it is in the body
            break;
        }
        if (!HasTextContent(name)) {
            at = SkipSpace(lower, at);
            continue;
        }
        const size_t contentEnd = TextContentEnd(lower, at, name);
        if (contentEnd == kNone) return std::nullopt;
        if (name == "style") {
            parts.around.push_back(head.substr(piece, at - piece));
            parts.styles.push_back(head.substr(at, contentEnd - at));
            piece = contentEnd;
        }
        at = TagEnd(lower, contentEnd + 2 + name.size(), parts.hasIds);
        if (at == kNone) return std::nullopt;
        at = SkipSpace(lower, at);
    }
    parts.around.push_back(head.substr(piece));
    return parts;
}
