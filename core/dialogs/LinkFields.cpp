/*
 * Translates between a stored link value (link text and target text) and the separate fields of
 * the link editor. ReadLinkFields fills a default LinkFields from the link, then from the target.
 * Each read step recognises one form and leaves the other fields at their defaults. BuildLinkValue
 * reverses this, choosing the link form by kind and the target form by targetKind. It shares the
 * kNamedTargets table with ReadTarget, so both directions use the same names.
 */
#include "core/dialogs/LinkFields.h"

#include <cctype>

#include "core/generation/TextUtil.h"
#include "core/services/Paths.h"
#include "core/services/Regex.h"
#include "core/services/TextCompare.h"

namespace {

const char* const kProtocols[] = {"http://", "https://", "ftp://", "news://"};

struct NamedTarget {
    const char* target;
    const char* kind;
};
const NamedTarget kNamedTargets[] = {{"_self", "Same Window(_self)"},
                                     {"_top", "Topmost Window(_top)"},
                                     {"_parent", "Parent Window(_parent)"},
                                     {"_blank", "New Window(_blank)"}};

// A group that did not take part in the match has rm_so set to -1 and gives empty text.
std::string Group(const std::string& text, const regmatch_t& group) {
    if (group.rm_so < 0) return std::string();
    return text.substr(group.rm_so, group.rm_eo - group.rm_so);
}

// Undoes the escaping of a mail subject or body: \" gives ", \\ gives \.
std::string UnescapeMailText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by any other character is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
        out += text[i];
    }
    return out;
}

// Everything but the unreserved characters of an address is percent-encoded, so
// no subject or body can end the address or the attribute that holds it.
bool IsReservedInMailText(unsigned char c) {
    return !(std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~');
}

std::string EncodeMailText(const std::string& text) { return PercentEncode(text, IsReservedInMailText); }

void ReadMail(const std::string& link, LinkFields& fields) {
    fields.kind = "Email";
    // Static, so it is compiled once on first use; REG_ICASE lets the scheme and the subject and
    // body keys match in any case.
    static const CRegex mail("emailto:([^?]+)\\?subject=([^&]*)&body=(.*)", REG_ICASE);
    regmatch_t groups[4];
    // When the text does not match, the kind is still Email, but address, subject and body stay
    // empty.
    if (!mail.SearchGroups(link, 0, groups, 4)) return;
    fields.address = Group(link, groups[1]);
    // Backslash escapes are undone before percent-decoding. Text written by EncodeMailText has its
    // backslashes and quotes percent-encoded, so only the older form has escapes to remove.
    fields.subject = PercentDecode(UnescapeMailText(Group(link, groups[2])));
    fields.body = PercentDecode(UnescapeMailText(Group(link, groups[3])));
}

void ReadLink(const std::string& stored, const std::vector<std::string>& pageFiles, LinkFields& fields) {
    const std::string link = TrimWhiteSpace(stored);
    if (link.empty()) return;
    // The checks run in this order and the first match wins: anchor, e-mail, a known page, a known
    // protocol, then any other text.
    if (link[0] == '#') {
        fields.kind = "Anchor";
        fields.anchor = link;
        return;
    }
    // substr clips to the text's length, so a link shorter than eight characters just fails the
    // comparison.
    if (EqualsNoCase(link.substr(0, 8), "emailto:")) return ReadMail(link, fields);
    for (const std::string& page : pageFiles) {
        if (EqualsNoCase(page, link)) {
            fields.kind = "Page";
            fields.page = link;
            return;
        }
    }
    for (const char* protocol : kProtocols) {
        if (StartsWith(link, protocol)) {
            fields.protocol = protocol;
            fields.url = link.substr(std::string(protocol).size());
            return;
        }
    }
    // Unrecognised text is kept whole under "<other>", which BuildLink writes back unchanged.
    fields.protocol = "<other>";
    fields.url = link;
}

void ReadPopup(const std::string& target, LinkFields& fields) {
    fields.targetKind = "<popup window>";
    PopupWindow popup;
    // When the script cannot be read, the target kind is still pop-up, but its fields keep their
    // defaults.
    if (!ReadPopupTarget(target, popup)) return;
    fields.popupName = popup.name;
    fields.popupSwitches = popup.switches;
    fields.left = popup.left;
    fields.top = popup.top;
    fields.width = popup.width;
    fields.height = popup.height;
}

void ReadTarget(const std::string& stored, LinkFields& fields) {
    const std::string target = TrimWhiteSpace(stored);
    if (target.empty()) return;
    // A target that starts with window.open is a pop-up script. A name from kNamedTargets picks
    // its kind, and anything else is taken as a frame name.
    if (EqualsNoCase(target.substr(0, 11), "window.open")) return ReadPopup(target, fields);
    for (const NamedTarget& named : kNamedTargets) {
        if (EqualsNoCase(target, named.target)) {
            fields.targetKind = named.kind;
            return;
        }
    }
    fields.targetKind = "<frame>";
    fields.frameName = target;
}

std::string BuildLink(const LinkFields& fields) {
    if (fields.kind == "Anchor") return fields.anchor;
    if (fields.kind == "Page") return fields.page;
    if (fields.kind == "Email")
        return "emailto:" + fields.address + "?subject=" + EncodeMailText(fields.subject) +
               "&body=" + EncodeMailText(fields.body);
    // The default kind "Link" and any unknown kind end up here.
    return fields.protocol == "<other>" ? fields.url : fields.protocol + fields.url;
}

std::string BuildPopup(const LinkFields& fields) {
    return PopupTargetScript({fields.popupName, fields.popupSwitches, fields.left, fields.top, fields.width, fields.height});
}

std::string BuildTarget(const LinkFields& fields) {
    if (fields.targetKind == "<frame>") return fields.frameName;
    if (fields.targetKind == "<popup window>") return BuildPopup(fields);
    for (const NamedTarget& named : kNamedTargets)
        if (fields.targetKind == named.kind) return named.target;
    // The default "<not set>" matches no entry and gives an empty target.
    return std::string();
}

}  // namespace

LinkFields ReadLinkFields(const LinkValue& value, const std::vector<std::string>& pageFiles) {
    LinkFields fields;
    ReadLink(value.link, pageFiles, fields);
    // Link and target are read independently, and neither affects the other's fields.
    ReadTarget(value.target, fields);
    return fields;
}

LinkValue BuildLinkValue(const LinkFields& fields) { return {BuildLink(fields), BuildTarget(fields)}; }
