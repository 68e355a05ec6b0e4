/*
 * Builds the script's font list from the site's own "external-font" JSON array. Each non-empty
 * string "name" is kept once, letter case ignored, and joined as "name/name;" pairs.
 */
#include "core/design/CustomFontList.h"

#include <json/json.h>

#include <vector>

#include "core/generation/TextUtil.h"
#include "core/model/TsObject.h"
#include "core/services/JsonParse.h"

std::string CustomFontListText(const CTsObject& site) {
    const std::string text = site.OwnValue("external-font");
    Json::Value fonts;
    // Malformed JSON or a value that is not an array gives the empty text, the same as having no
    // fonts.
    if (text.empty() || !ParseJsonValue(text, fonts) || !fonts.isArray()) return std::string();
    std::vector<std::string> names;
    for (const Json::Value& font : fonts)
        if (font.isObject() && font["name"].isString() && !font["name"].asString().empty())
            AddDistinctNoCase(names, font["name"].asString());
    std::string out;
    // Names "Lato" and "Roboto" give "Lato/Lato;Roboto/Roboto;".
    for (const std::string& name : names) out += name + "/" + name + ";";
    return out;
}
