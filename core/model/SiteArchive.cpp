/*
 * Reads and writes a site's object tree through a JSON archive, one function per level serving
 * both directions, with the archive's mode choosing whether values are written out or filled in.
 * SerializeSite checks a loading archive before anything is built, caps the messages a reading may
 * show, pauses name checks while SerializeObject recurses, and names the objects read without a
 * name only after the pause ends. Each object passes its property map (own list, then viewport
 * lists), its type and its children, and on the site also its shared groups. On loading, children
 * are made through CStoredChildMaker, and group names are resolved by CStoredGroupLoader once the
 * whole tree below the site exists.
 */
#include "core/model/SiteArchive.h"

#include "core/model/SharedObjects.h"

#include <strings.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/SiteLoading.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"
#include "core/services/DefinitionJson.h"

namespace {

// Written under "version"; a loading archive replaces it with the stored value before it is passed
// down to the objects.
constexpr int kFileVersion = 1;

// The name, type and value are copied into locals so the calls shared with loading, which take
// writable references, never touch the property itself.
void StoreProperty(const std::string& name, const CTsProperty& property, CJsonArchive& archive) {
    archive.Enter("property");
    std::string storedName = name;
    std::string type = property.Type();
    archive.TextMember("name", storedName);
    archive.TextMember("type", type);
    CPropertyValue value = property.value;
    Serialize(value, archive);
    archive.Leave();
}

// Members are read in the order StoreProperty writes them; the text is moved into the map rather
// than copied.
void LoadProperty(CPropertyMap& map, CJsonArchive& archive, uint32_t& next) {
    archive.Enter("property");
    std::string name, type;
    CPropertyValue value;
    archive.TextMember("name", name);
    archive.TextMember("type", type);
    Serialize(value, archive);
    archive.Leave();
    LoadStoredProperty(map, name, StoredTypeOf(type), value.integer, std::move(value.text), next);
}

void SerializePropertyList(CPropertyMap& map, CJsonArchive& archive) {
    archive.Enter("propertylist");
    // The index counts only the entries written, so a skipped entry leaves no gap: with own
    // entries "a", "margin", "b", the elements are 0 for "a" and 1 for "b".
    if (archive.IsStoring()) {
        int index = 0;
        for (const auto& [name, property] : std::as_const(map).Own()) {
            if (!IsStoredProperty(name, property)) continue;
            archive.EnterIndex(index++);
            StoreProperty(name, property, archive);
            archive.Leave();
        }
    } else {
        const int count = archive.Size();
        // Starts at 0 for each map, as LoadStoredProperty expects for a map's first property.
        uint32_t next = 0;
        for (int i = 0; i < count; ++i) {
            archive.EnterIndex(i);
            LoadProperty(map, archive, next);
            archive.Leave();
        }
    }
    archive.Leave();
}

void SerializeViewportLists(CPropertyMap& map, CJsonArchive& archive) {
    archive.Enter("viewportpropertylist");
    std::vector<CPropertyMap>& lists = map.ViewportLists();
    int count = static_cast<int>(lists.size());
    // A count that differs from the object's is reported, and only the shorter length is read: 3
    // stored lists against 2 own reads 2, and the third is never entered.
    if (archive.IsLoading()) {
        CheckViewportListCount(static_cast<size_t>(archive.Size()), lists.size());
        count = std::min(count, archive.Size());
    }
    for (int i = 0; i < count; ++i) {
        archive.EnterIndex(i);
        Serialize(lists[static_cast<size_t>(i)], archive);
        archive.Leave();
    }
    archive.Leave();
}

void StoreChildren(CTsObject& object, CJsonArchive& archive, int version) {
    for (size_t i = 0; i < object.children.size(); ++i) {
        archive.EnterIndex(static_cast<int>(i));
        Serialize(*object.children[i], archive, version);
        archive.Leave();
    }
}

void SerializeObject(CTsObject& object, CJsonArchive& archive, int version, UnnamedList* unnamed);

void LoadChildren(CTsObject& object, CJsonArchive& archive, int version, UnnamedList* unnamed) {
    const int count = archive.Size();
    if (count == 0) return;
    CStoredChildMaker maker(*object.root);
    for (int i = 0; i < count; ++i) {
        archive.EnterIndex(i);
        CTsObject* child = maker.Start(object, archive.PeekText("object", "type"));
        SerializeObject(*child, archive, version, unnamed);
        maker.Finish(object, child, unnamed);
        archive.Leave();
    }
}

// The members of a group that lie on a page: one kept only by the undo history
// is no member the file knows.
std::vector<std::string> StoredMemberNames(const COneSharedObjectList& group) {
    // Null members are skipped, and the group's order is kept.
    std::vector<std::string> names;
    for (const CTsObject* member : group)
        if (member && LiesInSite(*member)) names.push_back(member->GetName());
    return names;
}

// A group with fewer than two members on pages links nothing and is left out, so
// a site whose shared paste was undone saves as it did before the paste.
void StoreGroups(CSharedObjectList& groups, CJsonArchive& archive) {
    // Counts only the groups written, so their indices stay consecutive: groups with 1, 3 and 2
    // members on pages are written at 0 and 1.
    int stored = 0;
    for (const COneSharedObjectList& group : groups) {
        std::vector<std::string> names = StoredMemberNames(group);
        if (names.size() < 2) continue;
        archive.EnterIndex(stored++);
        for (size_t j = 0; j < names.size(); ++j) archive.TextElement(static_cast<int>(j), names[j]);
        archive.Leave();
    }
}

// Called after the site's children are loaded, so every name can resolve to an object that already
// exists.
void LoadGroups(CTsObject& site, CJsonArchive& archive) {
    const int count = archive.Size();
    CStoredGroupLoader loader(site);
    for (int g = 0; g < count; ++g) {
        archive.EnterIndex(g);
        std::vector<std::string> names(static_cast<size_t>(archive.Size()));
        for (size_t j = 0; j < names.size(); ++j) archive.TextElement(static_cast<int>(j), names[j]);
        loader.AddGroup(names);
        archive.Leave();
    }
}

// The site's "viewport" text as stored in the file, read before anything is built.
// Any other shape of the file reads as no text.
std::string StoredViewportText(const CJsonArchive& archive) {
    const Json::Value& list = Member("propertylist", Member("object", archive.Root()));
    if (!list.isArray()) return std::string();
    // Only the first property named "viewport" counts.
    for (const Json::Value& entry : list) {
        const Json::Value& property = Member("property", entry);
        if (StringMember("name", property) == "viewport") return StringMember("str", Member("value", property));
    }
    return std::string();
}

}  // namespace

// Compared without case, so "Margin" or "PADDING" is left out as well.
bool IsUnstoredProperty(const std::string& name) {
    return strcasecmp(name.c_str(), "margin") == 0 || strcasecmp(name.c_str(), "padding") == 0 ||
           strcasecmp(name.c_str(), "border-width") == 0;
}

bool IsStoredProperty(const std::string& name, const CTsProperty& property) {
    return !IsUnstoredProperty(name) && !property.Type().empty();
}

bool SerializeSite(CTsObject& site, CJsonArchive& archive) {
    if (!archive.parsed) return false;
    // The viewport count is checked on the raw JSON, before any object with one list per viewport
    // is made.
    if (archive.IsLoading() && !HasReasonableViewportCount(StoredViewportText(archive))) return false;
    UnnamedList unnamed;
    std::optional<CReadMessageLimit> messages;
    if (archive.IsLoading()) messages.emplace();
    {
        // The stored names replace the ones objects are made with.
        std::optional<CNameCheckPause> pause;
        if (archive.IsLoading()) pause.emplace();
        int version = kFileVersion;
        archive.IntMember("version", version);
        SerializeObject(site, archive, version, &unnamed);
    }
    NameUnnamedObjects(unnamed);
    return true;
}

void Serialize(CTsObject& object, CJsonArchive& archive, int version) {
    SerializeObject(object, archive, version, nullptr);
}

namespace {
// The order matters: children come before the site's groups, and BecomeRoot runs before those
// groups are read, so member names resolve against a finished tree.
void SerializeObject(CTsObject& object, CJsonArchive& archive, int version, UnnamedList* unnamed) {
    archive.Enter("object");
    Serialize(object.properties, archive);
    std::string type = object.type;
    archive.TextMember("type", type);
    // A node without a stored type keeps the one it was made with.
    if (archive.IsLoading() && !type.empty()) object.type = type;
    archive.Enter("children");
    if (archive.IsStoring())
        StoreChildren(object, archive, version);
    else
        LoadChildren(object, archive, version, unnamed);
    archive.Leave();
    if (object.IsSite()) {
        if (archive.IsLoading()) BecomeRoot(object);
        SerializeSharedGroups(object, archive);
    }
    archive.Leave();
}
}  // namespace

void Serialize(CPropertyMap& map, CJsonArchive& archive) {
    // Redirection is switched back on after both lists, whatever its state was before.
    map.SetRedirect(false);
    SerializePropertyList(map, archive);
    SerializeViewportLists(map, archive);
    map.SetRedirect(true);
}

// The integer goes through an int local because the archive member takes an int reference.
void Serialize(CPropertyValue& value, CJsonArchive& archive) {
    archive.Enter("value");
    int integer = value.integer;
    archive.IntMember("int", integer);
    value.integer = integer;
    archive.TextMember("str", value.text);
    archive.Leave();
}

void SerializeSharedGroups(CTsObject& site, CJsonArchive& archive) {
    archive.Enter("sharedobject");
    if (archive.IsStoring())
        StoreGroups(site.sharedGroups, archive);
    else
        LoadGroups(site, archive);
    archive.Leave();
}
