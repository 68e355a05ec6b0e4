/*
 * Connects the hub's mouse events and its insert-arming event to the active view's surface editor.
 * Each mouse handler maps the event's screen point into the coordinates of the view's input widget
 * and calls one editor method. Presses and double clicks outside that widget are dropped, while
 * releases and moves reach the editor wherever they fall, so a drag that began inside still ends.
 */
#include "app/design/SurfaceHandlers.h"

#include <QWidget>

#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "core/design/SurfaceEditor.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"

namespace {

using MouseHandler = void (*)(CSurfaceEditor& editor, TSPOINT client);

// A mouse event of the hub: the screen point (first, second) in client
// coordinates of the current view's input widget. `insideOnly` events are
// dropped when the point lies outside it.
AppEventHub::Handler OnMouse(CWorkspace& workspace, MouseHandler handle, bool insideOnly) {
    // The workspace is captured by reference and must outlive these handlers. The active view is
    // looked up anew on each event.
    return [&workspace, handle, insideOnly](const EventRecord& record) {
        CTesseraView* view = workspace.ActiveView();
        const QWidget* input = view ? view->InputWidget() : nullptr;
        if (!input) return;
        // The event's first and second fields are cast to int as global x and y. A view without an
        // input widget drops the event earlier.
        const QPoint client = input->mapFromGlobal(QPoint(int(record.first), int(record.second)));
        if (insideOnly && !input->rect().contains(client)) return;
        handle(view->Editor(), {client.x(), client.y()});
    };
}

}  // namespace

void InstallSurfaceHandlers(CWorkspace& workspace) {
    AppEventHub& hub = AppEventHub::Instance();
    hub.SetHandler(MouseLeftDown, OnMouse(workspace, [](CSurfaceEditor& e, TSPOINT p) { e.OnLeftDown(p); }, true));
    hub.SetHandler(MouseLeftUp, OnMouse(workspace, [](CSurfaceEditor& e, TSPOINT p) { e.OnLeftUp(p); }, false));
    hub.SetHandler(MouseRightDown, OnMouse(workspace, [](CSurfaceEditor& e, TSPOINT) { e.OnRightDown(); }, true));
    hub.SetHandler(MouseRightUp, OnMouse(workspace, [](CSurfaceEditor& e, TSPOINT p) { e.OnRightUp(p); }, false));
    hub.SetHandler(MouseMove, OnMouse(workspace, [](CSurfaceEditor& e, TSPOINT p) { e.OnMove(p); }, false));
    hub.SetHandler(MouseDoubleClick, OnMouse(workspace, [](CSurfaceEditor& e, TSPOINT p) { e.OnDoubleClick(p); }, true));
    hub.SetHandler(ArmInsertWidget, [&workspace](const EventRecord& record) {
        // With no active view the event is ignored.
        if (CTesseraView* view = workspace.ActiveView()) view->Editor().ArmInsert(record.text);
    });
}
