/*
 * Builds the short text the property grid shows for JSON-stored values. ValueSummary picks a
 * summary by the property's subtype: a Link row reads its link and target, and a DataList or
 * DataTree row counts the array's records and names them by the property's caption. Any other case
 * gives empty text, so the raw value shows.
 */
#include "core/design/ValueSummary.h"

#include "core/generation/LinkValue.h"
#include "core/services/JsonParse.h"
#include "core/services/TextCompare.h"

namespace {

std::string LinkSummary(const std::string& text) {
    Json::Value value;
    // The text is parsed here only to check that it is a JSON object; ParseLinkValue then reads it
    // again for its fields.
    if (!ParseJsonValue(text, value) || !value.isObject()) return {};
    const LinkValue link = ParseLinkValue(text);
    if (link.link.empty()) return "no link";
    if (EqualsNoCase(link.target, "_blank")) return link.link + ", new window";
    return link.link;
}

// "menu items" counted: "1 menu item", "5 menu items".
std::string CountOf(Json::ArrayIndex count, std::string noun) {
    // Only an exact count of 1 with a noun longer than one letter ending in "s" drops the "s":
    // caption "viewports" with 1 gives "1 viewport", while 0 keeps the plural.
    if (count == 1 && noun.size() > 1 && noun.back() == 's') noun.pop_back();
    return std::to_string(count) + " " + noun;
}

// The records are named by the property's caption ("menu items", "viewports").
std::string RecordsSummary(const std::string& text, const CTsProperty& property) {
    const std::string& caption = property.DisplayName().empty() ? property.Name() : property.DisplayName();
    const std::string noun = caption.empty() ? "items" : caption;
    // Blank text counts as zero records rather than as unreadable, giving "0 menu items".
    if (TrimWhiteSpace(text).empty()) return CountOf(0, noun);
    Json::Value value;
    if (!ParseJsonValue(text, value) || !value.isArray()) return {};
    return CountOf(value.size(), noun);
}

}  // namespace

std::string ValueSummary(const PROPERTYROW& row) {
    if (row.differs || !row.value.IsText()) return {};
    const std::string& subtype = row.property.Subtype();
    if (EqualsNoCase(subtype, "Link")) return LinkSummary(row.value.AsText());
    if (EqualsNoCase(subtype, "DataList") || EqualsNoCase(subtype, "DataTree"))
        return RecordsSummary(row.value.AsText(), row.property);
    return {};
}

bool NeedsAttention(const PROPERTYROW& row) {
    // An empty alt is flagged only when the property's default is non-empty.
    return !row.differs && EqualsNoCase(row.name, "alt") && !row.property.DefaultValue().empty() &&
           TrimWhiteSpace(row.value.AsText()).empty();
}
