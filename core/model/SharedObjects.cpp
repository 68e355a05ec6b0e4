/*
 * Keeps each site's groups of linked objects (the site's sharedGroups), where every group lists
 * the objects that are copies of one another. Pasting links each clipboard copy to its source's
 * group, and syncing copies an object's properties onto the other members while each keeps its own
 * name. RemoveFromGroups, installed as a model hook, drops an object from the groups. The rest
 * report groups in messages and the log. Lookups take the first group that holds an object, so one
 * object is meant to sit in one group.
 */
#include "core/model/SharedObjects.h"

#include <algorithm>

#include "core/model/ModelHooks.h"
#include "core/model/ModelObserver.h"
#include "core/model/TsObject.h"
#include "core/services/Log.h"
#include "core/services/Prompt.h"

namespace {

const char* const kNotSiteMessage = "only site object can link two object";

bool Contains(const COneSharedObjectList& group, const CTsObject* object) {
    return std::find(group.begin(), group.end(), object) != group.end();
}

// Where a member lies, for the dump: its page's name, or [undoredo].
std::string DumpPlace(const CTsObject* member) {
    if (member->IsPage()) return member->GetName();
    // A site has no page. Any member without a page is shown as [undoredo].
    const CTsObject* page = member->IsSite() ? nullptr : member->GetPage();
    return page ? page->GetName() : "[undoredo]";
}

}  // namespace

void InstallSharedObjectHooks() {
    SetLeaveSharedGroupsHook([](CTsObject& object, CSharedObjectList& groups) { RemoveFromGroups(&object, groups); });
}

// Returns a copy, empty when no group holds the object, so callers can loop over it while the
// groups change.
COneSharedObjectList FindGroup(const CSharedObjectList& groups, const CTsObject* object) {
    for (const COneSharedObjectList& group : groups)
        if (Contains(group, object)) return group;
    return {};
}

// Extends the first group holding a or b with the other one, or else starts a new two-member
// group. For example, {{x,y}} linked with (z,y) becomes {{x,y,z}}.
void LinkShared(CSharedObjectList& groups, CTsObject* a, CTsObject* b) {
    for (COneSharedObjectList& group : groups) {
        for (CTsObject* member : group) {
            if (member == a) {
                if (!Contains(group, b)) group.push_back(b);
                return;
            }
            if (member == b) {
                if (!Contains(group, a)) group.push_back(a);
                return;
            }
        }
    }
    groups.push_back({a, b});
}

// Groups left with one member or none stay in the list.
void RemoveFromGroups(const CTsObject* object, CSharedObjectList& groups) {
    for (COneSharedObjectList& group : groups) {
        auto found = std::find(group.begin(), group.end(), object);
        if (found != group.end()) group.erase(found);
    }
}

// Counts the object itself and every member of its group, so a page holds at most one object of
// each group.
bool IsSharedOnPage(const CSharedObjectList& groups, const CTsObject* object, const CTsObject* page) {
    if (object->GetPage() == page) return true;
    for (const CTsObject* member : FindGroup(groups, object))
        if (member->GetPage() == page) return true;
    return false;
}

void CopyPropertiesKeepName(CTsObject& member, const CTsObject& source) {
    if (&member == &source) return;
    // Assign replaces the whole map, the name included, so the member's name is kept here and
    // written back afterwards.
    const std::string name = member.GetName();
    member.properties.Assign(source.properties);
    // FindOwn skips viewport redirection, so the base name is the one restored.
    if (CTsProperty* own = member.properties.FindOwn("name")) own->SetValue(PropertyVariant(name));
}

bool LiesInSite(const CTsObject& object) {
    const CTsObject* page = object.GetPage();
    // Only a member whose page hangs directly under the site it belongs to counts; members without
    // a page are skipped.
    return page && page->parent && page->parent == object.root && page->parent->IsSite();
}

void SyncShared(const CSharedObjectList& groups, CTsObject& object) {
    for (CTsObject* member : FindGroup(groups, &object))
        if (member != &object && LiesInSite(*member)) CopyPropertiesKeepName(*member, object);
    // Recurses so that nested children belonging to groups of their own are synced too.
    for (CTsObject* child : object.children) SyncShared(groups, *child);
}

void SyncSharedFromPage(CTsObject& page) {
    CTsObject* site = page.root;
    if (!site || !site->IsSite()) {
        ShowMessage(kNotSiteMessage);
        return;
    }
    SyncShared(site->sharedGroups, page);
}

void MakeSharedCopies(const std::vector<CTsObject*>& clipboard, std::vector<CTsObject*>& copies,
                      std::vector<CTsObject*>& sources) {
    for (CTsObject* source : clipboard) {
        // The copies and sources vectors stay parallel: index i of copies was cloned from index i
        // of sources.
        copies.push_back(source->Clone(false));
        sources.push_back(source);
    }
}

// Returns how many leading copies were linked. For example, with three clipboard objects and a
// refusal on the second, it returns 1 and releases the second and third copies.
int PasteAsShared(const std::vector<CTsObject*>& clipboard, CTsObject& page) {
    std::vector<CTsObject*> copies, sources;
    MakeSharedCopies(clipboard, copies, sources);
    CTsObject* site = page.root;
    size_t pasted = 0;
    for (; pasted < copies.size(); ++pasted) {
        CTsObject* source = sources[pasted];
        const char* refusal = nullptr;
        // The checks run in this order, and the first one that fails sets the message shown.
        if (source->GetPage() == &page)
            refusal = "Can't paste shared object to same page.";
        else if (source->root != site)
            refusal = "Can't paste shared object to different site.";
        else if (!site || IsSharedOnPage(site->sharedGroups, source, &page))
            refusal = "Already has a shared copied object in this page, can't copy another.";
        if (refusal) {
            ShowMessage(refusal);
            break;
        }
        LinkShared(site->sharedGroups, copies[pasted], source);
        if (IModelObserver* observer = ModelObserver()) observer->SharedCopyMade(page, *copies[pasted]);
    }
    // Copies that a refusal left unpasted belong to nobody.
    for (size_t i = pasted; i < copies.size(); ++i) copies[i]->Release();
    return static_cast<int>(pasted);
}

void ShowRelatedShared(CTsObject& site, const CTsObject& object) {
    if (!site.IsSite()) {
        ShowMessage(kNotSiteMessage);
        return;
    }
    const COneSharedObjectList group = FindGroup(site.sharedGroups, &object);
    // A group of one member has no other members to list.
    if (group.size() <= 1) {
        ShowMessage("No related shared widget found.");
        return;
    }
    std::string text = "Found shared widgets:\n";
    for (const CTsObject* member : group) {
        text += member->GetName() + " on";
        const CTsObject* page = member->GetPage();
        text += page ? " page " + page->GetName() + "\n" : std::string(" UndoRedo\n");
    }
    ShowMessage(text);
}

std::string SharedDumpLine(size_t number, const COneSharedObjectList& group) {
    std::string line = "sharedObjList " + std::to_string(number) + ":";
    // A group 0 holding member b on page P gives "sharedObjList 0:P|b, ".
    for (const CTsObject* member : group) line += DumpPlace(member) + "|" + member->GetName() + ", ";
    return line + "\n";
}

void DumpShared(const CSharedObjectList& groups) {
    for (size_t g = 0; g < groups.size(); ++g) WriteLog("%s", SharedDumpLine(g, groups[g]).c_str());
}
