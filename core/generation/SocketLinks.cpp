/*
 * Marks the objects that a page's objects name as socketed, points each one back to its owner, and
 * adds it to the owner's socketedObjects. LinkSockets walks the page's tree and reads each
 * object's valued properties. A Socket property names an object directly. A DataTree or DataList
 * property names objects through the Socket fields of its JSON records, including records nested
 * under "children". UnlinkSockets clears the same three fields over a tree; LinkObject only
 * appends, so it does not clear them itself.
 */
#include <json/json.h>

#include "core/generation/PageRender.h"
#include "core/generation/TextUtil.h"
#include "core/model/TsObject.h"
#include "core/services/JsonParse.h"

namespace {

void LinkObject(CTsObject& owner, CTsObject& page, const std::string& name) {
    if (name.empty()) return;
    // Names are looked up on the page as a whole, not only below the owner.
    CTsObject* target = page.FindObjectByName(name);
    if (!target || target->editing) return;
    target->socketed = true;
    target->socketOwner = &owner;
    owner.socketedObjects.push_back(target);
}

void LinkRecords(CTsObject& owner, CTsObject& page, const Json::Value& records, const CPropertyMap& format) {
    if (!records.isArray()) return;
    for (const Json::Value& record : records) {
        if (!record.isObject()) continue;
        for (const auto& [fieldName, field] : format.Own()) {
            if (!EqualsNoCase(field.Subtype(), "Socket")) continue;
            // On a const JsonCpp value, a missing member reads as null, which is not a string, so
            // a record without the field is skipped.
            const Json::Value& member = record[fieldName];
            if (member.isString()) LinkObject(owner, page, member.asString());
        }
        // A record without "children" yields null, which is not an array, so the recursion stops
        // at the first check.
        LinkRecords(owner, page, record["children"], format);
    }
}

// Whether the records of a format can name an object at all; most cannot, and
// their text need not be read.
bool HasSocketField(const CPropertyMap& format) {
    for (const auto& [fieldName, field] : format.Own())
        if (EqualsNoCase(field.Subtype(), "Socket")) return true;
    return false;
}

void LinkOwner(CTsObject& owner, CTsObject& page) {
    owner.properties.VisitValued([&](const std::string&, const CTsProperty& property) {
        const std::string& text = property.value.text;
        if (text.empty()) return;
        const std::string& subtype = property.Subtype();
        if (EqualsNoCase(subtype, "Socket")) {
            LinkObject(owner, page, text);
        } else if ((EqualsNoCase(subtype, "DataTree") || EqualsNoCase(subtype, "DataList")) &&
                   HasSocketField(property.DataFormat())) {
            Json::Value records;
            // Text that does not parse links nothing.
            if (ParseJsonValue(text, records)) LinkRecords(owner, page, records, property.DataFormat());
        }
    });
    for (CTsObject* child : owner.children) LinkOwner(*child, page);
}

}  // namespace

void UnlinkSockets(CTsObject& object) {
    object.socketed = false;
    object.socketOwner = nullptr;
    object.socketedObjects.clear();
    for (CTsObject* child : object.children) UnlinkSockets(*child);
}

void LinkSockets(CTsObject& page) { LinkOwner(page, page); }
