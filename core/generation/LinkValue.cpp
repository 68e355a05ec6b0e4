#include "core/generation/LinkValue.h"

#include <json/json.h>

#include "core/services/JsonText.h"
#include "core/services/JsonParse.h"

namespace {

std::string MemberText(const Json::Value& object, const char* key) {
    const Json::Value& member = object[key];
    return member.isConvertibleTo(Json::stringValue) ? member.asString() : std::string();
}

}  // namespace

LinkValue ParseLinkValue(const std::string& value) {
    LinkValue link;
    Json::Value root;
    if (!ParseJsonValue(value, root) || !root.isObject()) return link;
    link.link = MemberText(root, "link");
    link.target = MemberText(root, "target");
    return link;
}

std::string FormatLinkValue(const LinkValue& value) {
    return "{\"link\":\"" + EscapeJsonText(value.link) + "\", \"target\":\"" +
           EscapeJsonText(value.target) + "\"}";
}
