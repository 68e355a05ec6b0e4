#include "core/model/SiteArchive.h"

#include <strings.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/library/ConfigLoader.h"
#include "core/library/DefinitionJson.h"
#include "core/model/ModelHooks.h"
#include "core/model/NameIndex.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"
#include "core/services/Log.h"
#include "core/services/Prompt.h"

namespace {

constexpr int kFileVersion = 1;

bool IsBuiltInType(const std::string& type) {
    return type == "Site" || type == "Page" || type == "Container" || type == "Block" || type == "PageWidthBlock";
}

void CheckChildType(const std::string& type) {
    if (IsBuiltInType(type) || ConfigLoader().HasWidget(type)) return;
    ShowMessage(type + " is not a valid widget.");
}

// A stored value taken by the type it was stored with.
PropertyVariant StoredVariant(const std::string& type, const CPropertyValue& value) {
    if (strcasecmp(type.c_str(), "Int") == 0) return PropertyVariant(value.integer);
    if (strcasecmp(type.c_str(), "String") == 0) return PropertyVariant(value.text);
    return PropertyVariant(std::string());
}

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

void LoadProperty(CPropertyMap& map, CJsonArchive& archive) {
    archive.Enter("property");
    std::string name, type;
    CPropertyValue value;
    archive.TextMember("name", name);
    archive.TextMember("type", type);
    Serialize(value, archive);
    archive.Leave();
    if (!map.SetOwnValue(name, StoredVariant(type, value)))
        ShowMessage("property " + name + " in ts file, but not in config list");
}

void SerializePropertyList(CPropertyMap& map, CJsonArchive& archive) {
    archive.Enter("propertylist");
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
        for (int i = 0; i < count; ++i) {
            archive.EnterIndex(i);
            LoadProperty(map, archive);
            archive.Leave();
        }
    }
    archive.Leave();
}

void SerializeViewportLists(CPropertyMap& map, CJsonArchive& archive) {
    archive.Enter("viewportpropertylist");
    std::vector<CPropertyMap>& lists = map.ViewportLists();
    int count = static_cast<int>(lists.size());
    if (archive.IsLoading()) {
        if (archive.Size() != count) ShowMessage("viewport list is different from saved file.");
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

// Children are made under a stand-in site that carries the real site's viewports
// but no other object: it gives them their definition's properties and viewport
// lists without checking each default name against the whole tree read so far,
// which the file's names replace anyway.
class CStandInSite {
public:
    explicit CStandInSite(const CTsObject& site) {
        const CTsProperty* viewports = site.properties.FindOwn("viewport");
        CTsProperty* own = site_.properties.FindOwn("viewport");
        if (own) own->SetValue(PropertyVariant(viewports ? viewports->value.text : std::string()));
    }
    CTsObject& Parent() { return site_; }

private:
    CTsObject site_;
};

// Objects read without a stored name, to be named once the whole site is read.
using UnnamedList = std::vector<CTsObject*>;

void SerializeObject(CTsObject& object, CJsonArchive& archive, int version, UnnamedList* unnamed);

// The name a child was made with is kept aside: the stored one replaces it, and
// without one it comes back, to be checked against the whole site after reading.
CTsProperty* TakeMadeName(CTsObject& child, std::string& madeName) {
    CTsProperty* name = child.properties.FindOwn("name");
    if (name) madeName = std::exchange(name->value.text, std::string());
    return name;
}

void LoadChildren(CTsObject& object, CJsonArchive& archive, int version, UnnamedList* unnamed) {
    const int count = archive.Size();
    if (count == 0) return;
    CStandInSite standIn(*object.root);
    for (int i = 0; i < count; ++i) {
        archive.EnterIndex(i);
        const std::string type = archive.PeekText("object", "type");
        CheckChildType(type);
        auto* child = new CTsObject(&standIn.Parent(), type);
        // Attached as it stands: the names of the file are kept.
        child->parent = &object;
        child->root = object.root;
        std::string madeName;
        CTsProperty* name = TakeMadeName(*child, madeName);
        SerializeObject(*child, archive, version, unnamed);
        if (child->GetName().empty()) {
            if (name) name->value.text = madeName;
            if (unnamed) unnamed->push_back(child);
        }
        object.children.push_back(child);
        archive.Leave();
    }
}

void StoreGroups(CSharedObjectList& groups, CJsonArchive& archive) {
    for (size_t g = 0; g < groups.size(); ++g) {
        archive.EnterIndex(static_cast<int>(g));
        const COneSharedObjectList& group = groups[g];
        for (size_t j = 0; j < group.size(); ++j) {
            // A member kept only by the undo history leaves its place empty.
            if (!group[j] || !group[j]->GetPage()) continue;
            std::string name = group[j]->GetName();
            archive.TextElement(static_cast<int>(j), name);
        }
        archive.Leave();
    }
}

// The first object bearing each name, in pre-order: what a group member's name
// resolves to when several objects bear it. Built on the first such name only.
class CFirstBearers {
public:
    explicit CFirstBearers(CTsObject& site) : site_(site) {}
    CTsObject* Find(const std::string& name) {
        const std::string key = CNameIndex::Key(name);
        const auto* bearers = CNameIndex::Of(site_).Bearers(key);
        if (!bearers) return nullptr;
        if (bearers->size() == 1) return bearers->front() == &site_ ? nullptr : bearers->front();
        if (first_.empty()) Collect(site_);
        auto found = first_.find(key);
        return found == first_.end() ? nullptr : found->second;
    }

private:
    void Collect(CTsObject& object) {
        for (CTsObject* child : object.children) {
            first_.emplace(CNameIndex::Key(child->GetName()), child);
            Collect(*child);
        }
    }
    CTsObject& site_;
    std::unordered_map<std::string, CTsObject*> first_;
};

void LoadGroups(CTsObject& site, CJsonArchive& archive) {
    const int count = archive.Size();
    CFirstBearers bearers(site);
    for (int g = 0; g < count; ++g) {
        archive.EnterIndex(g);
        COneSharedObjectList group;
        const int members = archive.Size();
        for (int j = 0; j < members; ++j) {
            std::string name;
            archive.TextElement(j, name);
            if (name.empty()) continue;
            if (CTsObject* member = bearers.Find(name)) group.push_back(member);
        }
        if (group.size() > 1) site.sharedGroups.push_back(std::move(group));
        archive.Leave();
    }
}

// The site's "viewport" text as stored in the file, read before anything is built.
// Any other shape of the file reads as no text.
std::string StoredViewportText(const CJsonArchive& archive) {
    const Json::Value& list = Member("propertylist", Member("object", archive.Root()));
    if (!list.isArray()) return std::string();
    for (const Json::Value& entry : list) {
        const Json::Value& property = Member("property", entry);
        if (StringMember("name", property) == "viewport") return StringMember("str", Member("value", property));
    }
    return std::string();
}

// Every object keeps one list per viewport, so the count multiplies the memory a
// site takes: a file with more viewports than any real site is refused.
bool HasReasonableViewportCount(const CJsonArchive& archive) {
    const size_t count = ParseViewports(StoredViewportText(archive)).size();
    if (count <= kMaxViewports) return true;
    WriteLog("The site file has %zu viewports, more than the %zu a site may have: it is not read.\n", count,
             kMaxViewports);
    return false;
}

// Objects stored without a name keep the one they were made with, made unique in
// the site as for a new object.
void NameUnnamedObjects(const UnnamedList& unnamed) {
    for (CTsObject* object : unnamed) object->DetectNameCoincide(false);
}

}  // namespace

bool IsUnstoredProperty(const std::string& name) {
    return strcasecmp(name.c_str(), "margin") == 0 || strcasecmp(name.c_str(), "padding") == 0 ||
           strcasecmp(name.c_str(), "border-width") == 0;
}

bool IsStoredProperty(const std::string& name, const CTsProperty& property) {
    return !IsUnstoredProperty(name) && !property.Type().empty();
}

bool SerializeSite(CTsObject& site, CJsonArchive& archive) {
    if (!archive.parsed) return false;
    if (archive.IsLoading() && !HasReasonableViewportCount(archive)) return false;
    UnnamedList unnamed;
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
        if (archive.IsLoading()) {
            object.root = &object;
            object.SetRoot(&object, true);
        }
        SerializeSharedGroups(object, archive);
    }
    archive.Leave();
}
}  // namespace

void Serialize(CPropertyMap& map, CJsonArchive& archive) {
    map.SetRedirect(false);
    SerializePropertyList(map, archive);
    SerializeViewportLists(map, archive);
    map.SetRedirect(true);
}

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
