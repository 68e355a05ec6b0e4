/*
 * Registers every object in a process-wide set, guarded by a mutex, from construction to
 * destruction, so Release can tell whether the site its root field names still exists. The
 * ordinary constructors register the object and then run the hooks through Initialise. The
 * BlankTag constructor only registers, and MakeCopy fills such a blank with CopyFrom. Clone copies
 * the tree depth first, and Release deletes the object once its count reaches zero.
 */
#include "core/model/TsObject.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "core/model/ModelHooks.h"
#include "core/model/NameIndex.h"
#include "core/model/Viewport.h"
#include "core/services/Prompt.h"

namespace {
// Every object alive in the process. A detached object kept by an undo action or
// a clipboard may outlive the site its root field names; Release looks here
// before it touches that site. A site file's objects are made on two threads.
class CLiveObjects {
public:
    void Insert(const CTsObject* object) {
        const std::lock_guard<std::mutex> lock(mutex_);
        objects_.insert(object);
    }
    void Erase(const CTsObject* object) {
        const std::lock_guard<std::mutex> lock(mutex_);
        objects_.erase(object);
    }
    bool Contains(const CTsObject* object) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return objects_.count(object) != 0;
    }

private:
    std::mutex mutex_;
    std::unordered_set<const CTsObject*> objects_;
};

CLiveObjects& LiveObjects() {
    static CLiveObjects live;
    return live;
}

CTsObject*& LastRefusedSlot() {
    static CTsObject* object = nullptr;
    return object;
}

void Initialise(CTsObject& object) {
    // Insert comes first, so the object already counts as live while the hooks and the viewport
    // lists run.
    LiveObjects().Insert(&object);
    RunInstantiateHook(object, object.type);
    object.DetectNameCoincide(false);
    BuildViewportLists(object);
    object.properties.SetOwner(&object);
}
}  // namespace

CTsObject* LastRefusedObject() { return LastRefusedSlot(); }
void SetLastRefusedObject(CTsObject* object) { LastRefusedSlot() = object; }

CTsObject::CTsObject() : type("Site"), children(this), root(this) { Initialise(*this); }

CTsObject::CTsObject(CTsObject* parentObject, const std::string& typeName)
    : type(typeName), children(this), parent(parentObject), root(parentObject ? parentObject->root : nullptr) {
    Initialise(*this);
}

CTsObject::CTsObject(BlankTag) : type("Site"), children(this), root(this) {
    LiveObjects().Insert(this);
    properties.SetOwner(this);
}

CTsObject::~CTsObject() {
    std::vector<CTsObject*> owned;
    // The children are moved into a local first, so the list is already empty while each child's
    // Release runs.
    children.swap(owned);
    for (CTsObject* child : owned) child->Release();
    // Clears the slot so LastRefusedObject does not give out this object once it is gone.
    if (LastRefusedSlot() == this) LastRefusedSlot() = nullptr;
    LiveObjects().Erase(this);
}

bool CTsObject::IsLive(const CTsObject* object) { return object && LiveObjects().Contains(object); }

CTsObject* CTsObject::MakeCopy(const CTsObject& source) {
    CTsObject* copy = new CTsObject(BlankTag{});
    copy->CopyFrom(source);
    return copy;
}

void CTsObject::CopyFrom(const CTsObject& source) {
    if (this == &source) return;
    type = source.type;
    // Children and the reference count are not copied, and root and parent still name the source's
    // site and parent.
    properties = source.properties;
    rect = source.rect;
    root = source.root;
    parent = source.parent;
    socketed = source.socketed;
    canInlineEdit = source.canInlineEdit;
    noDiv = source.noDiv;
    defaultEditProperty = source.defaultEditProperty;
    externalJS = source.externalJS;
    externalCSS = source.externalCSS;
    externalFiles = source.externalFiles;
    baseKind = source.baseKind;
    selected = source.selected;
}

CTsObject* CTsObject::Clone(bool placeTop) const {
    CTsObject* copy = MakeCopy(*this);
    copy->children.reserve(children.size());
    for (const CTsObject* child : children) {
        // Passing true runs the placement hook at every level, not only at the top.
        CTsObject* childCopy = child->Clone(true);
        childCopy->selected = false;
        childCopy->parent = copy;
        copy->children.push_back(childCopy);
    }
    copy->selected = false;
    if (placeTop) RunCascadePlacementHook(*copy);
    return copy;
}

void CTsObject::AddRef() { ++refCount; }

void CTsObject::Release() {
    --refCount;
    // A count that drops below zero is only reported, and the object is not deleted: Release on a
    // count of 0 leaves -1.
    if (refCount < 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "delete object error, reference count = %d, ", static_cast<int>(refCount));
        ShowMessage(std::string(text) + GetName() +
                    ", this is a message for debug, please ignore.");
        return;
    }
    if (refCount != 0) return;
    // A missing root or a live non-site root is reported, but the object is deleted anyway.
    if (!root || (IsLive(root) && !root->IsSite())) {
        ShowMessage("only site object can link two object");
    } else if (IsLive(root)) {
        RunLeaveSharedGroupsHook(*this, root->sharedGroups);
    }
    // A site that no longer exists took its groups with it: nothing to leave.
    delete this;
}
