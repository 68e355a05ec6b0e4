#include "core/generation/LinkMarkup.h"

#include <array>
#include <cctype>
#include <mutex>
#include <set>

#include "core/generation/LinkValue.h"
#include "core/generation/PopupTarget.h"
#include "core/generation/TextUtil.h"
#include "core/services/Log.h"
#include "core/services/MarkupText.h"

namespace {

// Schemes written as links: the web, e-mail and telephone, and the forms the link
// editor itself offers (ftp, news, its e-mail form "emailto") or a picked local
// file, which the export collects. Anything else (javascript:, data:, ...) could
// run script or stand in for a page, and is left out.
const char* const kLinkSchemes[] = {"http", "https", "mailto", "tel", "ftp", "news", "emailto", "file"};

// Notes each left-out address once per run: pages are rendered again and again.
void NoteLeftOut(const std::string& what, const std::string& text) {
    static std::mutex mutex;
    static std::set<std::string> noted;
    const std::lock_guard<std::mutex> lock(mutex);
    if (noted.insert(what + text).second) WriteLog("%s left out: %s\n", what.c_str(), text.c_str());
}

// The address as a browser reads it: surrounding spaces and control characters
// dropped, tabs and line breaks inside removed.
std::string AddressAsRead(const std::string& address) {
    size_t begin = 0, end = address.size();
    while (begin < end && static_cast<unsigned char>(address[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(address[end - 1]) <= 0x20) --end;
    std::string read;
    for (size_t i = begin; i < end; ++i)
        if (address[i] != '\t' && address[i] != '\n' && address[i] != '\r') read += address[i];
    return read;
}

// Where the scheme of an address would end: its first ":", "/", "?" or "#".
size_t SchemeEnd(const std::string& address) { return address.find_first_of(":/?#"); }

bool IsSchemeName(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

// Relative and fragment addresses have no scheme; the others need one of the list.
bool IsWrittenAsLink(const std::string& address) {
    const std::string read = AddressAsRead(address);
    const size_t end = SchemeEnd(read);
    if (end == std::string::npos || read[end] != ':' || !IsSchemeName(read.substr(0, end))) return true;
    for (const char* scheme : kLinkSchemes)
        if (EqualsNoCase(read.substr(0, end), scheme)) return true;
    return false;
}

// The address for a double-quoted href: a quote cannot end it, and an "&" before
// the end of a would-be scheme is written as "&amp;", so no character reference
// can spell a scheme the check above did not see.
std::string AddressAttribute(const std::string& address) {
    const size_t end = SchemeEnd(address);
    std::string out;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '&' && (end == std::string::npos || i < end)) out += "&amp;";
        else out += address[i];
    }
    return QuoteSafeAttribute(out);
}

// The pop-up window form is written again from what it says: the name as a
// script string, the switches, and the positions that are whole numbers.
std::string PopupAttribute(const std::string& target) {
    PopupWindow popup;
    if (!ReadPopupTarget(target, popup)) {
        NoteLeftOut("Link target", target);
        return std::string();
    }
    popup.name = ScriptStringText(popup.name);
    return " onclick=\"" + QuoteSafeAttribute(PopupTargetScript(popup)) + "\"";
}

}  // namespace

std::string TargetAttribute(const std::string& target) {
    const std::string trimmed = TrimWhiteSpace(target);
    if (trimmed.empty()) return std::string();
    if (EqualsNoCase(trimmed.substr(0, 11), "window.open")) return PopupAttribute(trimmed);
    return " target=\"" + QuoteSafeAttribute(trimmed) + "\"";
}

namespace {

std::string LinkAttributes(const std::string& value) {
    const LinkValue link = ParseLinkValue(value);
    if (!IsWrittenAsLink(link.link)) {
        NoteLeftOut("Link", link.link);
        return std::string();
    }
    return "href=\"" + AddressAttribute(link.link) + "\" " + TargetAttribute(link.target);
}

// The last links written on this thread and their attributes: a site's menus
// and buttons name the same few pages on every page. A link left out is noted
// once all the same: the note itself is made once per run.
class CRecentLinks {
public:
    const std::string& Attributes(const std::string& value) {
        for (const Link& link : links_)
            if (link.value == value) return link.attributes;
        Link& oldest = links_[next_];
        next_ = (next_ + 1) % links_.size();
        oldest.attributes = LinkAttributes(value);
        oldest.value = value;
        return oldest.attributes;
    }

private:
    struct Link {
        std::string value, attributes;
    };
    std::array<Link, 8> links_;
    size_t next_ = 0;
};

}  // namespace

std::string LinkMarkup(const std::string& value, const std::string& subtype) {
    if (!EqualsNoCase(subtype, "Link")) return value;
    if (value.empty()) return LinkAttributes(value);  // the places not yet taken hold no value
    thread_local CRecentLinks recent;
    return recent.Attributes(value);
}

std::string LinkAddress(const std::string& value) { return ParseLinkValue(value).link; }
