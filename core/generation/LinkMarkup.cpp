#include "core/generation/LinkMarkup.h"

#include "core/generation/LinkValue.h"
#include "core/generation/TextUtil.h"

std::string TargetAttribute(const std::string& target) {
    const std::string trimmed = TrimWhiteSpace(target);
    if (trimmed.empty()) return std::string();
    if (EqualsNoCase(trimmed.substr(0, 11), "window.open")) return " onclick=\"" + trimmed + "\"";
    return " target=\"" + trimmed + "\"";
}

std::string LinkMarkup(const std::string& value, const std::string& subtype) {
    if (!EqualsNoCase(subtype, "Link")) return value;
    const LinkValue link = ParseLinkValue(value);
    return "href=\"" + link.link + "\" " + TargetAttribute(link.target);
}

std::string LinkAddress(const std::string& value) { return ParseLinkValue(value).link; }
