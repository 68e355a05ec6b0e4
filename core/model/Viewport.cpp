/*
 * Reads a site's "viewport" JSON text into VIEWPORT records, and keeps one property list per
 * record for each object, in the records' order. BuildViewportLists appends a list for each record
 * when an object is made, parsing the root's text once per thread for a run of objects.
 * ApplyViewportChange later walks every object under the site. Its ReconcileViewportLists step
 * matches old lists to new records by SameRange, moves the kept lists and builds the rest afresh
 * through AddViewportList.
 */
#include "core/model/Viewport.h"

#include <json/json.h>

#include <memory>
#include <utility>

#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/services/JsonParse.h"

bool VIEWPORT::IsEnabled() const { return EqualsNoCase(enable, "yes"); }

bool VIEWPORT::SameRange(const VIEWPORT& other) const {
    return name == other.name && mediaMinWidth == other.mediaMinWidth &&
           mediaMaxWidth == other.mediaMaxWidth;
}

namespace {
// A member that is absent or not a string reads as empty, and so does every member of an element
// that is not an object.
std::string MemberText(const Json::Value& element, const char* key) {
    if (!element.isObject()) return {};
    const Json::Value& member = element[key];
    return member.isString() ? member.asString() : std::string();
}
}  // namespace

VIEWPORTARRAY ParseViewports(const std::string& text) {
    VIEWPORTARRAY records;
    if (text.empty()) return records;
    Json::Value array;
    // Text that does not parse, or parses to something other than an array, yields no records.
    if (!ParseJsonValueWithBuilderDefaults(text, array) || !array.isArray()) return records;
    for (const Json::Value& element : array) {
        VIEWPORT record;
        record.name = MemberText(element, "name");
        record.mediaMinWidth = MemberText(element, "media-min-width");
        record.mediaMaxWidth = MemberText(element, "media-max-width");
        record.pageWidth = MemberText(element, "page-width");
        record.enable = MemberText(element, "enable");
        record.previewWidth = MemberText(element, "preview-width");
        records.push_back(std::move(record));
    }
    return records;
}

void AddViewportList(CPropertyMap& map, std::vector<CPropertyMap>& lists, bool isPage,
                     const VIEWPORT& record) {
    CPropertyMap list = map.MultiViewportCopy();
    // A page without a "page-width" property gets no untyped stand-in for it.
    const CTsProperty* pageWidth = isPage ? std::as_const(map).FindOwn("page-width") : nullptr;
    if (pageWidth) {
        CTsProperty copy = *pageWidth;
        copy.SetValue(record.pageWidth);
        list.SetOwn("page-width", std::move(copy));
    }
    lists.push_back(std::move(list));
}

namespace {
// Objects are made one after another from the same text: parse it once (on each
// thread that makes them).
const VIEWPORTARRAY& ParseViewportsCached(const std::string& text) {
    // The returned reference stays valid only until this thread calls again with different text,
    // which replaces lastRecords.
    thread_local std::string lastText;
    thread_local VIEWPORTARRAY lastRecords;
    if (text != lastText) {
        lastRecords = ParseViewports(text);
        lastText = text;
    }
    return lastRecords;
}
}  // namespace

void BuildViewportLists(CTsObject& object) {
    // An object without a root has no viewport text and gets no lists.
    if (!object.root) return;
    const VIEWPORTARRAY& records = ParseViewportsCached(object.root->OwnValue("viewport"));
    auto& lists = object.properties.ViewportLists();
    // Appends to any lists already present rather than replacing them.
    lists.reserve(lists.size() + records.size());
    for (const VIEWPORT& record : records) {
        AddViewportList(object.properties, lists, object.IsPage(), record);
    }
}

// `oldRecords` is taken by value because matched records are erased from it, which keeps it
// aligned index for index with oldLists. Example: old [A, B], new [B, C]: B is found at 1 and its
// list is moved, C matches nothing and is built fresh, and A's list is dropped when the vector is
// replaced. A record repeated in the new text takes the next identical old record, or a fresh list
// once those run out.
void ReconcileViewportLists(CPropertyMap& map, VIEWPORTARRAY oldRecords,
                            const VIEWPORTARRAY& newRecords, bool isPage) {
    std::vector<CPropertyMap> oldLists = std::move(map.ViewportLists());
    std::vector<CPropertyMap> lists;
    lists.reserve(newRecords.size());
    for (const VIEWPORT& record : newRecords) {
        size_t i = 0;
        while (i < oldRecords.size() && !oldRecords[i].SameRange(record)) ++i;
        if (i < oldRecords.size() && i < oldLists.size()) {
            lists.push_back(std::move(oldLists[i]));
            oldLists.erase(oldLists.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // No list kept for this viewport (none, or fewer lists than records).
            AddViewportList(map, lists, isPage, record);
        }
        // The record is erased even when no list stood at its index, so later searches cannot
        // match it again.
        if (i < oldRecords.size()) oldRecords.erase(oldRecords.begin() + static_cast<std::ptrdiff_t>(i));
    }
    map.ViewportLists() = std::move(lists);
}

namespace {
void ReconcileSubtree(CTsObject& object, const VIEWPORTARRAY& oldRecords,
                      const VIEWPORTARRAY& newRecords) {
    for (CTsObject* child : object.children) {
        ReconcileViewportLists(child->properties, oldRecords, newRecords, child->IsPage());
        ReconcileSubtree(*child, oldRecords, newRecords);
    }
}
}  // namespace

// Both texts are parsed fresh, not through the per-thread cache. Only the site's descendants are
// reconciled, not the site itself.
void ApplyViewportChange(const std::string& oldText, CTsObject& site, const std::string& newText) {
    if (!site.IsSite()) return;
    ReconcileSubtree(site, ParseViewports(oldText), ParseViewports(newText));
}
