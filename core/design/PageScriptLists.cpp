/*
 * Answers page script's questions about a site from its model. PageFileNames walks only the site's
 * direct children, and CustomFontListText parses the site's "external-font" JSON text.
 */
#include "core/design/PageScriptLists.h"

#include <json/json.h>

#include "core/generation/TextUtil.h"
#include "core/model/TsObject.h"

std::vector<std::string> PageFileNames(const CTsObject& site) {
    std::vector<std::string> names;
    for (const CTsObject* child : site.children)
        if (child->IsPage()) names.push_back(child->GetName() + ".htm");
    return names;
}

std::string CustomFontListText(const CTsObject& site) {
    const std::string text = site.OwnValue("external-font");
    Json::Value fonts;
    Json::Reader reader;
    // Empty text, a parse failure or a non-array all give an empty list text.
    if (text.empty() || !reader.parse(text, fonts, false) || !fonts.isArray()) return std::string();
    std::vector<std::string> names;
    // Entries without a non-empty string "name" are skipped.
    for (const Json::Value& font : fonts)
        if (font.isObject() && font["name"].isString() && !font["name"].asString().empty())
            AddDistinctNoCase(names, font["name"].asString());
    std::string out;
    for (const std::string& name : names) out += name + "/" + name + ";";
    return out;
}
