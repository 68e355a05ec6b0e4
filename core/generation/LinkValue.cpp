/*
 * Parses stored link values along a fast path with a fallback. CPlainLinkText reads the two plain
 * shapes directly, and any other text goes through the JSON parser, so a value with escapes or
 * other members still reads correctly. FormatLinkValue writes both members, in a form that the
 * fast path accepts back whenever neither part needed escaping.
 */
#include "core/generation/LinkValue.h"

#include <json/json.h>

#include <string_view>

#include "core/services/JsonText.h"
#include "core/services/JsonParse.h"

namespace {

std::string MemberText(const Json::Value& object, const char* key) {
    const Json::Value& member = object[key];
    // A missing member reads as null and gives empty text, as an array or an object does; numbers
    // and booleans give their text.
    return member.isConvertibleTo(Json::stringValue) ? member.asString() : std::string();
}

// Reads the forms links are written in, {"link": "...", "target": "..."} and
// {"link": "..."}, with texts that hold no escape, as the JSON parser reads them;
// false for anything else, which is left to the parser.
class CPlainLinkText {
public:
    explicit CPlainLinkText(std::string_view text) : text_(text) {}

    bool Read(LinkValue& link) {
        // The order is fixed: "link" first, then an optional "target". Members in another order,
        // extra members or trailing text fail here and go to the parser.
        return Take('{') && TakeName("link") && Take(':') && TakeText(link.link) &&
               (Take('}') || (Take(',') && TakeName("target") && Take(':') && TakeText(link.target) && Take('}'))) &&
               AtEnd();
    }

private:
    void SkipBlanks() {
        // Only the four white-space characters JSON allows.
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
    }
    bool Take(char c) {
        SkipBlanks();
        if (at_ == text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool TakeName(std::string_view name) {
        std::string_view text;
        return TakeView(text) && text == name;
    }
    bool TakeText(std::string& out) {
        std::string_view text;
        if (!TakeView(text)) return false;
        out.assign(text);
        return true;
    }
    // A string with no backslash and no control character.
    bool TakeView(std::string_view& out) {
        if (!Take('"')) return false;
        const size_t start = at_;
        for (; at_ < text_.size() && text_[at_] != '"'; ++at_)
            if (text_[at_] == '\\' || static_cast<unsigned char>(text_[at_]) < 0x20) return false;
        if (at_ == text_.size()) return false;
        // The view points into the caller's text and at_++ steps past the closing quote; TakeText
        // copies the view before that text can go.
        out = text_.substr(start, at_++ - start);
        return true;
    }
    bool AtEnd() {
        SkipBlanks();
        return at_ == text_.size();
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

LinkValue ParseLinkValue(const std::string& value) {
    LinkValue link;
    if (CPlainLinkText(value).Read(link)) return link;
    // Read may have filled `link` before failing (a link followed by a malformed target), so the
    // value is cleared.
    link = LinkValue();
    Json::Value root;
    // Text that is not a JSON object gives both members empty.
    if (!ParseJsonValue(value, root) || !root.isObject()) return link;
    link.link = MemberText(root, "link");
    link.target = MemberText(root, "target");
    return link;
}

std::string FormatLinkValue(const LinkValue& value) {
    return "{\"link\":\"" + EscapeJsonText(value.link) + "\", \"target\":\"" +
           EscapeJsonText(value.target) + "\"}";
}
