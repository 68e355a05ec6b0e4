/*
 * Reads and writes the JSON text of navigation data and keeps item names unique. ReadNavData
 * parses the text, and ReadItems walks the array depth first, building each object into a LINK
 * through MakeLink, whose properties start from the data format's defaults. WriteNavData and
 * WriteItem write the tree back with every property as a JSON string. CUniqueNamer gathers the
 * case-folded names of a whole tree once. It then renames each new item by counting up a trailing
 * number until the name is free, and remembers how far each starting name got.
 */
#include "core/dialogs/NavData.h"

#include <json/json.h>

#include <set>

#include "core/services/JsonText.h"
#include "core/services/TextCompare.h"
#include "core/services/JsonParse.h"

namespace {

// The text a property holds, whatever its type.
std::string PropertyText(const CTsProperty& property) {
    return property.GetValue().AsText();
}

// A member's text: strings as they are, numbers and booleans in their JSON
// spelling; objects and arrays give nothing.
bool MemberText(const Json::Value& member, std::string& text) {
    // Nested values are refused, so the property keeps its default.
    if (member.isObject() || member.isArray()) return false;
    text = member.asString();
    return true;
}

void ReadItems(const Json::Value& array, const CPropertyMap& dataFormat, LinkList& items,
               bool& formatError) {
    for (const Json::Value& element : array) {
        if (!element.isObject()) continue;
        auto item = MakeLink(element, dataFormat);
        // A children member that is not a non-empty array sets the error flag, yet the item is
        // still kept, without children.
        if (element.isMember("children")) {
            const Json::Value& children = element["children"];
            if (children.isArray() && !children.empty())
                ReadItems(children, dataFormat, item->children, formatError);
            else
                formatError = true;
        }
        items.push_back(std::move(item));
    }
}

void WriteItem(const LINK& item, std::string& out) {
    out += "{";
    bool first = true;
    for (const auto& [name, property] : item.properties.Own()) {
        if (!first) out += ", ";
        first = false;
        // Every value is written as a string whatever its property type, with the name and the
        // text escaped for JSON.
        out += "\"" + EscapeJsonText(name) + "\":\"" + EscapeJsonText(PropertyText(property)) + "\"";
    }
    if (!item.children.empty()) out += ", \"children\":" + WriteNavData(item.children);
    out += "}";
}

void CollectNames(const LinkList& items, std::set<std::string>& names) {
    for (const auto& item : items) {
        // Items without a name property add nothing, but their children are still visited.
        if (item->properties.HasOwn("name")) names.insert(FoldCase(item->Label()));
        CollectNames(item->children, names);
    }
}

// Adds one to a string of decimal digits, dropping leading zeros ("09" gives "10").
std::string CountUp(std::string digits) {
    size_t firstNonZero = digits.find_first_not_of('0');
    // All zeros become "0", so the loop below has a digit to raise.
    digits = firstNonZero == std::string::npos ? "0" : digits.substr(firstNonZero);
    // Carries from the last digit: each 9 becomes 0, and the first digit that is not 9 goes up by
    // one.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    // Every digit was 9: "99" has become "00" and gives "100".
    return "1" + digits;
}

// "item9" gives "item10", "link" gives "link1"; surrounding spaces are dropped.
std::string NextName(const std::string& name) {
    std::string trimmed = TrimWhiteSpace(name);
    size_t digitsStart = trimmed.size();
    // Walks back over the trailing digits; for "a07" it stops with the digits "07", giving "a" +
    // "8".
    while (digitsStart > 0 && trimmed[digitsStart - 1] >= '0' && trimmed[digitsStart - 1] <= '9')
        --digitsStart;
    // No trailing digits: "link" gives "link1".
    if (digitsStart == trimmed.size()) return trimmed + "1";
    return trimmed.substr(0, digitsStart) + CountUp(trimmed.substr(digitsStart));
}

}  // namespace

std::string LINK::Label() const {
    const CTsProperty* name = properties.FindOwn("name");
    return name ? PropertyText(*name) : std::string();
}

std::unique_ptr<LINK> MakeDefaultLink(const CPropertyMap& dataFormat) {
    auto item = std::make_unique<LINK>();
    item->dataFormat = &dataFormat;
    // Copies each property of the format, so every item holds its own values.
    for (const auto& [name, property] : dataFormat.Own()) item->properties.SetOwn(name, property);
    return item;
}

std::unique_ptr<LINK> MakeLink(const Json::Value& object, const CPropertyMap& dataFormat) {
    auto item = MakeDefaultLink(dataFormat);
    for (auto& [name, property] : item->properties.Own()) {
        std::string text;
        // Members that name no property are ignored, and properties missing from the object keep
        // their defaults.
        if (object.isMember(name) && MemberText(object[name], text))
            property.value = CPropertyValue::FromText(text, property.Type());
    }
    return item;
}

NavDataRead ReadNavData(const std::string& text, const CPropertyMap& dataFormat) {
    NavDataRead result;
    // Empty text counts as an empty value, not an error.
    if (text.empty()) return result;
    Json::Value root;
    if (!ParseJsonValueWithBuilderDefaults(text, root) || !root.isArray() || root.empty()) {
        result.formatError = true;
        return result;
    }
    ReadItems(root, dataFormat, result.items, result.formatError);
    return result;
}

std::string WriteNavData(const LinkList& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        WriteItem(*items[i], out);
    }
    return out + "]";
}

CUniqueNamer::CUniqueNamer(const LinkList& items) { CollectNames(items, taken_); }

void CUniqueNamer::Name(LINK& item) {
    CTsProperty* name = item.properties.FindOwn("name");
    if (!name) return;
    const std::string start = PropertyText(*name);
    std::string current = start;
    // Names are only ever added, so every name of the chain up to the last one
    // given from the same start is still taken: go on from there.
    if (auto resume = resumeAt_.find(start); resume != resumeAt_.end()) current = resume->second;
    while (taken_.count(FoldCase(current))) {
        const std::string next = NextName(current);
        // The candidate is put through the property's type and read back, so the name checked is
        // the text the property will really hold.
        const std::string stored = PropertyText(CTsProperty(name->SharedDefinition(),
                                                            CPropertyValue::FromText(next, name->Type())));
        if (stored == current) break;  // a type that holds no text cannot change
        current = stored;
    }
    name->value = CPropertyValue::FromText(current, name->Type());
    // Only a name that changed is recorded; the next item starting from the same name resumes from
    // here instead of walking the chain again.
    if (current != start) resumeAt_[start] = current;
    // Taking the final name makes later items named by this namer avoid it.
    taken_.insert(FoldCase(current));
}

// A one-off namer that collects the names of the whole tree for a single item.
void GiveUniqueName(LINK& item, const LinkList& items) { CUniqueNamer(items).Name(item); }
