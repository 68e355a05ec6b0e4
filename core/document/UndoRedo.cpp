/*
 * Implements undo records and the history that holds them. The CAction factories take references
 * to every object they name; UndoPart and RedoPart apply a record by its kind, group parts last
 * first on undo and in order on redo. A step that inserted or removed a child runs the history's
 * callback and then raises the pane and page refresh events through AppEventHub. Property changes
 * snapshot the state before the change and capture the state after it when the change is undone.
 * CUndoRedo moves each action between its two lists as it is undone or redone.
 */
#include "core/document/UndoRedo.h"

#include <cstdio>

#include "core/document/AppEventHub.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/services/Log.h"

namespace {

// The object travels as the event's first argument, cast to an integer.
void Raise(int event, const CTsObject* object = nullptr, intptr_t second = 0) {
    AppEventHub::Instance().Dispatch(event, reinterpret_cast<intptr_t>(object), second);
}

// What every tree change of the history shows afterwards.
void RaiseTreeChanged() {
    Raise(RefreshDesignPage);
    Raise(RefreshWidgetTree);
    Raise(RefreshSiteTree);
    Raise(RefreshProperties);
    Raise(SetModified);
}

void ReleaseIfAny(CTsObject* object) {
    if (object) object->Release();
}

CAction* NewAction(int kind, CTsObject* target, CTsObject* first, CTsObject* second, int index) {
    auto* action = new CAction;
    action->kind = kind;
    action->target = target;
    action->first = first;
    action->second = second;
    action->index = index;
    return action;
}

// Null pointers print as an empty name with count 0; snprintf truncates a line longer than the
// buffer.
void AppendDumpLine(std::string& text, const CAction& action) {
    auto name = [](const CTsObject* object) { return object ? object->GetName() : std::string(); };
    auto count = [](const CTsObject* object) { return object ? object->refCount : 0; };
    char line[1024];
    std::snprintf(line, sizeof line, "action=%d, obj=%s, save1=%s, refcount=%d, save2=%s, refcount=%d\n",
                  action.kind, name(action.target).c_str(), name(action.first).c_str(), count(action.first),
                  name(action.second).c_str(), count(action.second));
    text += line;
}

}  // namespace

CAction::~CAction() {
    // Parts are deleted last first, the reverse of the order they were applied, before the
    // action's own references are released.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) delete *part;
    ReleaseIfAny(first);
    ReleaseIfAny(second);
    ReleaseIfAny(target);
}

namespace {

CAction* SnapshotOf(CTsObject& object) {
    // `first` keeps a copy of the state before the change; `second` is an empty object that each
    // undo overwrites with the state being undone.
    CTsObject* before = CTsObject::MakeCopy(object);
    object.AddRef();
    // The state after the change is taken at the first undo.
    return NewAction(ActionPropertyChange, &object, before, new CTsObject, -1);
}

// Depth first, each object before its children.
void CollectDescendants(CTsObject& object, std::vector<CTsObject*>& out) {
    for (CTsObject* child : object.children) {
        out.push_back(child);
        CollectDescendants(*child, out);
    }
}

// The objects whose state a change of `object` can reach besides its own: the
// other members of its shared group, and for the site every object, whose
// viewport lists follow the site's viewports.
std::vector<CTsObject*> OtherMembers(CTsObject& object) {
    std::vector<CTsObject*> others;
    if (object.IsSite()) {
        CollectDescendants(object, others);
        return others;
    }
    const CTsObject* site = object.root;
    // An object outside a live site has no group to consult, so it gets only its own snapshot.
    if (!site || !CTsObject::IsLive(site) || !site->IsSite()) return others;
    for (CTsObject* member : FindGroup(site->sharedGroups, &object))
        if (member != &object) others.push_back(member);
    return others;
}

void UndoPropertyChange(CAction& action) {
    // The current state is saved into `second` before `first` is restored, so each undo refreshes
    // what a later redo brings back.
    action.second->CopyFrom(*action.target);
    action.target->CopyFrom(*action.first);
    for (auto& member : action.members) UndoPropertyChange(*member);
}

void RedoPropertyChange(CAction& action) {
    action.target->CopyFrom(*action.second);
    for (auto& member : action.members) RedoPropertyChange(*member);
}

}  // namespace

CAction* CAction::PropertyChange(CTsObject& object) {
    CAction* action = SnapshotOf(object);
    for (CTsObject* member : OtherMembers(object)) action->members.emplace_back(SnapshotOf(*member));
    return action;
}

CAction* CAction::Removal(CTsObject& parent, CTsObject& child, int index) {
    // Only the parent gains a reference: the child's is the one the parent gave up.
    parent.AddRef();
    return NewAction(ActionRemoval, &parent, &child, nullptr, index);
}

CAction* CAction::Insertion(CTsObject& parent, CTsObject& child, int index) {
    parent.AddRef();
    child.AddRef();
    return NewAction(ActionInsertion, &parent, &child, nullptr, index);
}

CAction* CAction::PageSwitch(CTsObject& toPage, CTsObject& fromPage) {
    toPage.AddRef();
    fromPage.AddRef();
    return NewAction(ActionPageSwitch, nullptr, &toPage, &fromPage, -1);
}

CAction* CAction::Group(std::vector<CAction*> parts) {
    if (parts.empty()) return nullptr;
    CAction* action = NewAction(ActionGroup, nullptr, nullptr, nullptr, -1);
    action->parts = std::move(parts);
    return action;
}

namespace {

// Undoes or redoes one action; true when it changed the tree. A group counts
// as one change of the tree, reported once the whole step is done: a page moved
// within the site is out of it only between the group's parts.
bool UndoPart(CAction& action) {
    switch (action.kind) {
        case ActionGroup: {
            bool changed = false;
            // Reverse order: for a page moved from 0 to 2, the insertion at 2 is undone before the
            // removal at 0.
            for (auto part = action.parts.rbegin(); part != action.parts.rend(); ++part) changed |= UndoPart(**part);
            return changed;
        }
        case ActionPropertyChange:
            UndoPropertyChange(action);
            Raise(RefreshProperties, action.target);
            Raise(SetModified);
            // A property change leaves the tree as it is, so only the properties are refreshed.
            return false;
        case ActionRemoval:
            // The re-attaching parent gets a new reference while the action keeps its own.
            action.first->AddRef();
            action.target->InsertChildAt(action.index, action.first);
            return true;
        case ActionInsertion:
            action.target->RemoveChildAt(action.index);
            // The Release here balances the AddRef of a redone insertion, so each round trip
            // leaves the count where it was.
            action.first->Release();
            return true;
        case ActionPageSwitch:
            // The view performs the switch back to the page left, so the tree is not changed here.
            Raise(ShowPage, action.second, 1);
            return false;
        default:
            return false;
    }
}

bool RedoPart(CAction& action) {
    switch (action.kind) {
        case ActionGroup: {
            bool changed = false;
            for (CAction* part : action.parts) changed |= RedoPart(*part);
            return changed;
        }
        case ActionPropertyChange:
            RedoPropertyChange(action);
            Raise(RefreshProperties, action.target);
            Raise(SetModified);
            return false;
        case ActionRemoval:
            action.target->RemoveChildAt(action.index);
            action.first->Release();
            return true;
        case ActionInsertion:
            action.first->AddRef();
            action.target->InsertChildAt(action.index, action.first);
            return true;
        case ActionPageSwitch:
            Raise(ShowPage, action.first, 1);
            return false;
        default:
            return false;
    }
}

}  // namespace

void ApplyUndo(CAction& action, const std::function<void()>& treeChanged) {
    // Only removals and insertions reach the callback and the refreshes; the other kinds raise
    // their own events inside UndoPart.
    if (!UndoPart(action)) return;
    if (treeChanged) treeChanged();
    RaiseTreeChanged();
}

void ApplyRedo(CAction& action, const std::function<void()>& treeChanged) {
    if (!RedoPart(action)) return;
    if (treeChanged) treeChanged();
    RaiseTreeChanged();
}

CUndoRedo::~CUndoRedo() { Clear(); }

void CUndoRedo::Clear() {
    for (CAction* action : undoList_) delete action;
    undoList_.clear();
    ClearRedoList();
}

void CUndoRedo::ClearRedoList() {
    for (CAction* action : redoList_) delete action;
    redoList_.clear();
}

// A null action still clears the redo list.
void CUndoRedo::AddAction(CAction* action) {
    ClearRedoList();
    if (action) undoList_.push_back(action);
}

void CUndoRedo::DropLastAction() {
    if (undoList_.empty()) return;
    delete undoList_.back();
    undoList_.pop_back();
}

bool CUndoRedo::Undo() {
    if (undoList_.empty()) return false;
    CAction* action = undoList_.back();
    undoList_.pop_back();
    // Pushing to the front keeps the most recently undone action first, which is where Redo takes
    // from.
    redoList_.push_front(action);
    ApplyUndo(*action, onTreeChanged);
    // Raised after every undo, property changes and page switches included.
    Raise(RefreshDesignPage);
    return true;
}

bool CUndoRedo::Redo() {
    if (redoList_.empty()) return false;
    CAction* action = redoList_.front();
    redoList_.pop_front();
    undoList_.push_back(action);
    ApplyRedo(*action, onTreeChanged);
    Raise(RefreshDesignPage);
    return true;
}

std::string CUndoRedo::DumpText() const {
    std::string text = "dump undolist\n";
    for (const CAction* action : undoList_) AppendDumpLine(text, *action);
    text += "dump redolist\n";
    for (const CAction* action : redoList_) AppendDumpLine(text, *action);
    return text;
}

void CUndoRedo::Dump() const {
    // One log entry per line, as the log stamps each entry.
    const std::string text = DumpText();
    size_t start = 0;
    while (start < text.size()) {
        // Every line of the text ends in '\n', so find always succeeds inside the loop; substr
        // leaves the newline out and WriteLog adds it back.
        const size_t end = text.find('\n', start);
        WriteLog("%s\n", text.substr(start, end - start).c_str());
        start = end + 1;
    }
}
