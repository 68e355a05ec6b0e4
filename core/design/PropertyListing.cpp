/*
 * Builds the property pane's rows from a property map. ListProperties takes the map's own
 * properties that every selected object also owns with the same subtype, and hides advanced ones
 * unless asked. It sorts them by position and name and groups them by group name in order of first
 * appearance. MakeRow fills each row's kind, caption, button, file filter and options. FillValue
 * then takes the value from the map and compares it with each selected object to mark values that
 * differ. The list helpers split and join values of List rows.
 */
#include "core/design/PropertyListing.h"

#include <algorithm>

#include <json/json.h>

#include "core/generation/TextUtil.h"
#include "core/model/PropertyMap.h"
#include "core/model/TsObject.h"
#include "core/services/TextCompare.h"
#include "core/services/JsonParse.h"

namespace {

// Appended after the site's own fonts in FontFamilyChoices; each entry is one whole family list
// offered as a single option.
const char* const kWebSafeFonts[] = {
    "arial,helvetica,sans-serif",      "comic sans ms,cursive",
    "courier new,courier,monospace",   "georgia,serif",
    "lucida sans unicode,lucida grande,sans-serif", "tahoma,geneva,sans-serif",
    "times new roman,times,serif",     "trebuchet ms,helvetica,sans-serif",
    "verdana,geneva,sans-serif"};

// Subtypes whose rows get the "..." button, matched case-insensitively by HasEditorButton.
const char* const kButtonSubtypes[] = {"Html",    "DataList", "DataTree", "Link", "CSS",   "Javascript",
                                       "LengthX", "LengthY",  "Icon",     "DoubleNumber", "Shadow"};

struct LISTED {
    // Position is joined as text and compared as text, so a position "10" sorts before "9".
    std::string key;  // Position + "_" + Name, lower-cased for the sort
    std::string name;
    const CTsProperty* property;
};

// Every selected object has the property, with the same subtype.
bool SharedBySelection(const std::string& name, const CTsProperty& property,
                       const std::vector<CTsObject*>& selection) {
    for (const CTsObject* object : selection) {
        const CTsProperty* own = object->properties.FindOwn(name);
        if (!own || !EqualsNoCase(own->Subtype(), property.Subtype())) return false;
    }
    return true;
}

std::vector<LISTED> ListedProperties(const CPropertyMap& map, const std::vector<CTsObject*>& selection,
                                     bool showAdvanced) {
    std::vector<LISTED> listed;
    for (const auto& [name, property] : map.Own()) {
        // With no selection, every own property of the map is listed.
        if (!selection.empty() && !SharedBySelection(name, property, selection)) continue;
        if (property.Definition().IsAdvanced() && !showAdvanced) continue;
        listed.push_back({FoldCase(property.Position() + "_" + name), name, &property});
    }
    // A stable sort keeps the map's order among equal keys.
    std::stable_sort(listed.begin(), listed.end(), [](const LISTED& a, const LISTED& b) { return a.key < b.key; });
    return listed;
}

std::string JoinedNames(const std::vector<CTsObject*>& selection) {
    std::string joined;
    // Gives "a,b,c" for three objects named a, b and c.
    for (const CTsObject* object : selection) joined += (joined.empty() ? "" : ",") + object->GetName();
    return joined;
}

// The shown value: the reference's, or "differs" when any selected object holds another.
void FillValue(PROPERTYROW& row, const CPropertyMap& map, const std::vector<CTsObject*>& selection) {
    // The value comes from the reference map, which need not belong to any selected object.
    row.value = ValueIn(map, row.name);
    if (row.kind == PropertyRowKind::Color) row.color = ParseColor(row.value.AsText());
    for (const CTsObject* object : selection) {
        const PropertyVariant other = ValueIn(object->properties, row.name);
        // Colours are compared after parsing, so two spellings of one colour agree. A mismatch
        // clears the colour to kNoColor instead of setting `differs`.
        if (row.kind == PropertyRowKind::Color) {
            if (ParseColor(other.AsText()) != row.color) row.color = kNoColor;
        } else if (other != row.value) {
            row.differs = true;
        }
    }
    // A List value is split into exactly as many elements as the property has sub-properties.
    if (row.kind == PropertyRowKind::List) row.elements = ListElements(row.value.AsText(), row.property.SubProperties().size());
    // Runs after `differs` is settled, which DiffersFromDefault reads.
    row.modified = DiffersFromDefault(row);
}

void FillOptions(PROPERTYROW& row, const LISTINGCONTEXT& context) {
    const std::string& subtype = row.property.Subtype();
    if (EqualsNoCase(subtype, "Socket")) {
        // Without a page or a socket type, the options stay empty.
        if (context.page && !row.property.SocketType().empty())
            context.page->CollectNames(row.options, row.property.SocketType());
    } else if (EqualsNoCase(subtype, "FontFamily")) {
        row.options = FontFamilyChoices(context.site);
    } else {
        row.options = row.property.Options();
    }
}

PROPERTYROW MakeRow(const LISTED& listed, const CPropertyMap& map, const std::vector<CTsObject*>& selection,
                    const LISTINGCONTEXT& context) {
    PROPERTYROW row;
    row.name = listed.name;
    row.property = *listed.property;
    row.kind = RowKindOf(row.property);
    // The caption falls back from DisplayName to Name, and then to the listed name.
    row.caption = row.property.DisplayName().empty() ? row.property.Name() : row.property.DisplayName();
    if (row.caption.empty()) row.caption = row.name;
    row.hasButton = HasEditorButton(row.property.Subtype());
    if (row.kind == PropertyRowKind::File) row.fileFilter = FileFilterOf(row.property.Subtype());
    if (row.kind == PropertyRowKind::Options) FillOptions(row, context);
    // With two or more objects selected, the name row is read-only and shows the joined names. It
    // returns before FillValue, so `differs` and `modified` keep their defaults.
    // CommitPropertyValue ignores a committed name that contains a comma.
    if (selection.size() >= 2 && EqualsNoCase(row.name, "name")) {
        row.readOnly = true;
        row.value = JoinedNames(selection);
        return row;
    }
    FillValue(row, map, selection);
    return row;
}

}  // namespace

// A missing property gives a default-constructed PropertyVariant.
PropertyVariant ValueIn(const CPropertyMap& map, const std::string& name) {
    const CTsProperty* property = map.Find(name);
    return property ? property->GetValue() : PropertyVariant();
}

std::string PROPERTYROW::ShownText() const {
    // A colour the selection disagrees on shows as empty text, and any other differing value shows
    // as "-", which CommitPropertyValue treats as no change.
    if (kind == PropertyRowKind::Color) return color == kNoColor ? std::string() : FormatColor(color);
    return differs ? std::string("-") : value.AsText();
}

bool DiffersFromDefault(const PROPERTYROW& row) {
    const std::string& defaultValue = row.property.DefaultValue();
    // A mixed colour (kNoColor) counts as modified unless the default also parses to kNoColor.
    if (row.kind == PropertyRowKind::Color) return ParseColor(defaultValue) != row.color;
    // A value that differs across the selection is never marked as modified.
    if (row.differs) return false;
    // Integer values are compared numerically, so an int 0 matches a default of "0".
    if (row.value.IsInt()) return row.value.AsInt() != ReadDecimalInt(defaultValue);
    return row.value.AsText() != defaultValue;
}

// The order matters: Color, file, Directory and List subtypes keep their own kind even when they
// declare options. Socket and FontFamily are options rows without declared options, and an int
// definition becomes a spin row only when it has no options.
PropertyRowKind RowKindOf(const CTsProperty& property) {
    const std::string& subtype = property.Subtype();
    if (EqualsNoCase(subtype, "Color")) return PropertyRowKind::Color;
    if (IsFileSubtype(subtype)) return PropertyRowKind::File;
    if (EqualsNoCase(subtype, "Directory")) return PropertyRowKind::Folder;
    if (EqualsNoCase(subtype, "List")) return PropertyRowKind::List;
    if (EqualsNoCase(subtype, "Socket") || EqualsNoCase(subtype, "FontFamily")) return PropertyRowKind::Options;
    if (!property.Options().empty()) return PropertyRowKind::Options;
    if (property.Definition().IsInt()) return PropertyRowKind::Spin;
    return PropertyRowKind::Text;
}

bool HasEditorButton(const std::string& subtype) {
    for (const char* word : kButtonSubtypes)
        if (EqualsNoCase(subtype, word)) return true;
    return false;
}

// Filters come as description|pattern pairs ending in "||". Every other subtype, including other
// file subtypes, gets the image filter.
std::string FileFilterOf(const std::string& subtype) {
    if (EqualsNoCase(subtype, "JSFile")) return "Javascript Files(*.js)|*.js|All Files(*.*)|*.*||";
    if (EqualsNoCase(subtype, "CSSFile")) return "Css Files(*.css)|*.css|All Files(*.*)|*.*||";
    if (EqualsNoCase(subtype, "FontFile"))
        return "Font Files(*.ttf;*.otf;*.ttc;*.fon;*.woff)|*.ttf;*.otf;*.ttc;*.fon;*.woff|All Files(*.*)|*.*||";
    return "Image Files(*.jpg;*.png;*.bmp;*.gif;*.tiff;*.svg)|*.jpg;*.png;*.bmp;*.gif;*.tiff;*.svg|All Files(*.*)|*.*||";
}

// Site fonts come first, in their order, with duplicates and empty names kept, unlike
// CustomFontListText. A null site gives only the web-safe list.
std::vector<std::string> FontFamilyChoices(const CTsObject* site) {
    std::vector<std::string> choices;
    Json::Value fonts;
    const std::string text = site ? site->OwnValue("external-font") : std::string();
    if (!text.empty() && ParseJsonValue(text, fonts) && fonts.isArray()) {
        for (const Json::Value& font : fonts)
            if (font.isObject() && font["name"].isString()) choices.push_back(font["name"].asString());
    }
    for (const char* family : kWebSafeFonts) choices.push_back(family);
    return choices;
}

std::vector<std::string> ListElements(const std::string& value, size_t count) {
    std::vector<std::string> words = SplitNonEmpty(value, ' ');
    // Extra words are dropped and missing ones become empty strings: three words with a count of 2
    // keep the first two, and one word with a count of 4 gains three empty elements.
    words.resize(count);
    return words;
}

std::string JoinListElements(const std::vector<std::string>& elements) {
    std::string value;
    // Each element is passed through NormalizeLength and followed by a space, so the result ends
    // with a space.
    for (const std::string& element : elements) value += NormalizeLength(element) + " ";
    return value;
}

std::vector<PROPERTYGROUP> ListProperties(CPropertyMap& map, const std::vector<CTsObject*>* selection,
                                          const LISTINGCONTEXT& context) {
    // A static empty vector stands for "no selection", so the map alone goes through the same
    // path.
    static const std::vector<CTsObject*> none;
    const std::vector<CTsObject*>& objects = selection ? *selection : none;
    std::vector<PROPERTYGROUP> groups;
    for (const LISTED& listed : ListedProperties(map, objects, context.showAdvanced)) {
        const std::string& groupName = listed.property->GroupName();
        // A linear search keeps groups in order of their first row in the sorted list.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const PROPERTYGROUP& g) { return g.name == groupName; });
        if (group == groups.end()) group = groups.insert(groups.end(), PROPERTYGROUP{groupName, {}});
        group->rows.push_back(MakeRow(listed, map, objects, context));
    }
    return groups;
}
