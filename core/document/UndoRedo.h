#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTsObject;

// The kinds of undo record.
enum ActionKind : int {
    ActionNone = -1,
    ActionPropertyChange = 0,
    ActionRemoval = 1,
    ActionInsertion = 2,
    ActionPageSwitch = 3,
    ActionGroup = 4,
};

// One undo record. Every non-null pointer holds one reference of its object, so a
// removed subtree lives, untouched, for as long as some action can restore it.
//   property change: target = the object, first = its state before the change,
//                    second = its state after (filled at the first undo)
//   removal, insertion: target = the parent, first = the child, index = its place
//   page switch: first = the page switched to, second = the page switched from
//   group: parts = actions undone together, last first (one step for a command
//          that changes many objects)
// A property change of a member of a shared group holds the same record for each
// other member (`members`): the members follow each other through page switches
// and saves, which the history does not record, so undo and redo restore the
// whole group as it stood, not the one member. A change of the site holds one for
// every object of it: a change of its viewports rebuilds their viewport lists.
class CAction {
public:
    CAction() = default;
    // Releases first, second and target, in that order.
    ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // A snapshot of the object's own state (no children) before it changes, with
    // one of each other member of its shared group (of every object, for the site).
    static CAction* PropertyChange(CTsObject& object);
    // `child` has just left `parent` at `index`; the action keeps the reference
    // the parent held.
    static CAction* Removal(CTsObject& parent, CTsObject& child, int index);
    // `child` has just been attached to `parent` at `index`; references are taken.
    static CAction* Insertion(CTsObject& parent, CTsObject& child, int index);
    static CAction* PageSwitch(CTsObject& toPage, CTsObject& fromPage);
    // One step made of `parts`, which it takes over; null when there are none.
    static CAction* Group(std::vector<CAction*> parts);

    int kind = ActionNone;
    CTsObject* target = nullptr;
    CTsObject* first = nullptr;
    CTsObject* second = nullptr;
    int index = -1;
    std::vector<CAction*> parts;  // a group's actions, owned
    std::vector<std::unique_ptr<CAction>> members;
};

// Reverts / repeats one action on the tree and raises the events that show it.
// `treeChanged`, when given, runs after a removal or insertion has changed the
// tree and before those events are raised.
void ApplyUndo(CAction& action, const std::function<void()>& treeChanged = nullptr);
void ApplyRedo(CAction& action, const std::function<void()>& treeChanged = nullptr);

// A document's history: two unbounded lists of actions it owns.
class CUndoRedo {
public:
    CUndoRedo() = default;
    // Destroys the undo list's actions oldest first, then the redo list's.
    ~CUndoRedo();
    CUndoRedo(const CUndoRedo&) = delete;
    CUndoRedo& operator=(const CUndoRedo&) = delete;

    // Takes the action; destroys every action of the redo list first.
    void AddAction(CAction* action);
    // Destroys the last action of the undo list, if any.
    void DropLastAction();
    // The Undo and Redo commands: move one action to the other list, apply it and
    // raise RefreshDesignPage. False when the list was empty.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undoList_.empty(); }
    bool CanRedo() const { return !redoList_.empty(); }
    void Clear();

    // Runs whenever an undo or redo has removed or inserted an object, before the
    // refresh events: the document uses it to keep the page it shows in the site.
    std::function<void()> onTreeChanged;

    // The next action to undo is the last; the next to redo is the first.
    const std::vector<CAction*>& UndoList() const { return undoList_; }
    const std::deque<CAction*>& RedoList() const { return redoList_; }

    // "Dump Undo Redo": both lists, one line per action, to the diagnostic log.
    void Dump() const;
    std::string DumpText() const;

private:
    void ClearRedoList();

    std::vector<CAction*> undoList_;
    std::deque<CAction*> redoList_;
};
