#include "app/design/HubBindings.h"

#include <algorithm>
#include <iterator>

#include "app/design/FrameParts.h"
#include "core/document/AppEventHub.h"

namespace {

// The events after which an update rule of the commands may answer otherwise.
constexpr int kCommandStateEvents[] = {
    // The active window and the page it shows; the widget tree is rebuilt or
    // cleared with them (its current item is what the Move commands read).
    ActiveViewChanged, ShowPage, RefreshWidgetTree, ClearPanes,
    // The selection: the surface and the widget tree end a change of it with
    // RefreshProperties, the tree's check marks with MarkCheckedObjects.
    RefreshProperties, MarkCheckedObjects,
    // The in-place editing state.
    EditObject, EndEdit,
    // The undo lists and the modified flag: an edit records its step and ends
    // with SetModified, DropLastUndo takes a step back out, and undo, redo and a
    // new viewport reload the page.
    RecordPropertyChange, SetModified, DropLastUndo, RefreshDesignPage};

bool ChangesCommandStates(int event) {
    return std::find(std::begin(kCommandStateEvents), std::end(kCommandStateEvents), event) !=
           std::end(kCommandStateEvents);
}

}  // namespace

CHubBindings::CHubBindings(const HUBPARTS& parts) : parts_(parts) {
    InstallHubHandlers(parts_);
    commandStatesWatcher_ = AppEventHub::Instance().AddWatcher([this](const EventRecord& record) {
        if (ChangesCommandStates(record.event)) parts_.commands.InvalidateCommandStates();
    });
}

CHubBindings::~CHubBindings() {
    AppEventHub::Instance().RemoveWatcher(commandStatesWatcher_);
    AppEventHub::Instance().ClearHandlers();
}
