#include "core/dialogs/LinkFields.h"

#include "core/generation/TextUtil.h"
#include "core/services/Regex.h"
#include "core/services/TextCompare.h"

const std::array<const char*, 8> kPopupSwitches = {"resizable", "status",     "location",   "toolbar",
                                                   "menubar",   "fullscreen", "scrollbars", "dependent"};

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

std::string Group(const std::string& text, const regmatch_t& group) {
    if (group.rm_so < 0) return std::string();
    return text.substr(group.rm_so, group.rm_eo - group.rm_so);
}

// Undoes the escaping of a mail subject or body: \" gives ", \\ gives \.
std::string UnescapeMailText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
        out += text[i];
    }
    return out;
}

std::string EscapeMailText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

void ReadMail(const std::string& link, LinkFields& fields) {
    fields.kind = "Email";
    static const CRegex mail("emailto:([^?]+)\\?subject=([^&]*)&body=(.*)", REG_ICASE);
    regmatch_t groups[4];
    if (!mail.SearchGroups(link, 0, groups, 4)) return;
    fields.address = Group(link, groups[1]);
    fields.subject = UnescapeMailText(Group(link, groups[2]));
    fields.body = UnescapeMailText(Group(link, groups[3]));
}

void ReadLink(const std::string& stored, const std::vector<std::string>& pageFiles, LinkFields& fields) {
    const std::string link = TrimWhiteSpace(stored);
    if (link.empty()) return;
    if (link[0] == '#') {
        fields.kind = "Anchor";
        fields.anchor = link;
        return;
    }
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
    fields.protocol = "<other>";
    fields.url = link;
}

void ReadPopupOption(const std::string& item, LinkFields& fields) {
    size_t equals = item.find('=');
    if (equals == std::string::npos || equals + 1 == item.size()) return;
    const std::string key = item.substr(0, equals);
    const std::string value = item.substr(equals + 1);
    for (size_t i = 0; i < kPopupSwitches.size(); ++i)
        if (EqualsNoCase(key, kPopupSwitches[i])) fields.popupSwitches[i] = value == "yes";
    std::string* positions[] = {&fields.left, &fields.top, &fields.width, &fields.height};
    const char* positionKeys[] = {"left", "top", "width", "height"};
    for (size_t i = 0; i < 4; ++i)
        if (EqualsNoCase(key, positionKeys[i])) *positions[i] = value;
}

void ReadPopup(const std::string& target, LinkFields& fields) {
    fields.targetKind = "<popup window>";
    static const CRegex popup("\\(this.href, '([^']*)', '([^']*)'\\)");
    regmatch_t groups[3];
    if (!popup.SearchGroups(target, 0, groups, 3)) return;
    fields.popupName = Group(target, groups[1]);
    for (const std::string& item : SplitNonEmpty(Group(target, groups[2]), ','))
        ReadPopupOption(item, fields);
}

void ReadTarget(const std::string& stored, LinkFields& fields) {
    const std::string target = TrimWhiteSpace(stored);
    if (target.empty()) return;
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
        return "emailto:" + fields.address + "?subject=" + EscapeMailText(fields.subject) +
               "&body=" + EscapeMailText(fields.body);
    return fields.protocol == "<other>" ? fields.url : fields.protocol + fields.url;
}

std::string BuildPopup(const LinkFields& fields) {
    std::string options;
    for (size_t i = 0; i < kPopupSwitches.size(); ++i)
        options += std::string(i ? "," : "") + kPopupSwitches[i] + "=" +
                   (fields.popupSwitches[i] ? "yes" : "no");
    const std::pair<const char*, const std::string*> positions[] = {
        {",left=", &fields.left}, {",top=", &fields.top}, {",width=", &fields.width}, {",height=", &fields.height}};
    for (const auto& [key, value] : positions)
        if (!TrimWhiteSpace(*value).empty()) options += key + *value;
    return "window.open(this.href, '" + fields.popupName + "', '" + options + "'); return false;";
}

std::string BuildTarget(const LinkFields& fields) {
    if (fields.targetKind == "<frame>") return fields.frameName;
    if (fields.targetKind == "<popup window>") return BuildPopup(fields);
    for (const NamedTarget& named : kNamedTargets)
        if (fields.targetKind == named.kind) return named.target;
    return std::string();
}

}  // namespace

LinkFields ReadLinkFields(const LinkValue& value, const std::vector<std::string>& pageFiles) {
    LinkFields fields;
    ReadLink(value.link, pageFiles, fields);
    ReadTarget(value.target, fields);
    return fields;
}

LinkValue BuildLinkValue(const LinkFields& fields) { return {BuildLink(fields), BuildTarget(fields)}; }
