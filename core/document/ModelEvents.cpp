/*
 * Turns the object tree's observer reports into application hub events. While any CUserAction
 * lives, the modified and redraw events are only noted in a shared pending record. The outermost
 * action raises each of them once when it ends. Rename refusals and shared copies are raised at
 * once.
 */
#include "core/document/ModelEvents.h"

#include <cstdint>

#include "core/document/AppEventHub.h"
#include "core/model/ModelObserver.h"
#include "core/services/Prompt.h"

namespace {

intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// What the open user actions will raise when the outermost one ends.
struct PendingAction {
    // The number of CUserAction objects alive now, nested or not.
    int depth = 0;
    bool modified = false;
    bool redraw = false;
};

PendingAction& Pending() {
    static PendingAction pending;
    return pending;
}

// Inside an action this only notes the event; outside one it dispatches at once.
void RaiseModified() {
    if (Pending().depth > 0) {
        Pending().modified = true;
        return;
    }
    AppEventHub::Instance().Dispatch(SetModified);
}

void RaiseRedraw() {
    if (Pending().depth > 0) {
        Pending().redraw = true;
        return;
    }
    AppEventHub::Instance().Dispatch(RefreshDesignPage);
}

class CDocumentModelEvents : public IModelObserver {
public:
    void PropertyStored(CTsObject&, StoredProperty kind) override {
        AppEventHub& hub = AppEventHub::Instance();
        if (kind == StoredProperty::Name) {
            hub.Dispatch(RefreshWidgetTree);
            hub.Post(RefreshSiteTree);
        }
        if (kind == StoredProperty::Viewports) RaiseRedraw();
        RaiseModified();
    }

    void RenameRefused(CTsObject&) override {
        ShowMessage("Can't set to this name, cause there is already same name exists.");
        AppEventHub::Instance().Dispatch(RefreshProperties);
    }

    void SharedCopyMade(CTsObject& page, CTsObject& copy) override {
        AppEventHub::Instance().Dispatch(AppendObject, Arg(&page), Arg(&copy));
    }
};

}  // namespace

void InstallModelEvents() {
    // A function-local static, so one observer lives for the whole program and repeated calls set
    // the same pointer again.
    static CDocumentModelEvents events;
    SetModelObserver(&events);
}

CUserAction::CUserAction() { ++Pending().depth; }

CUserAction::~CUserAction() {
    PendingAction& pending = Pending();
    if (--pending.depth > 0) return;
    // The state is copied and reset before raising. With the depth back at 0, the Raise calls
    // dispatch instead of noting the events again.
    const PendingAction ended = pending;
    pending = PendingAction();
    if (ended.modified) RaiseModified();
    if (ended.redraw) RaiseRedraw();
}

void CUserAction::MarkModified() { Pending().modified = true; }
void CUserAction::RefreshDesignPage() { Pending().redraw = true; }
