#include "app/design/SurfaceHandlers.h"

#include <QWidget>

#include "app/design/HubHandlers.h"
#include "app/design/TesseraView.h"
#include "core/design/SurfaceEditor.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"

namespace {

using MouseHandler = void (*)(CSurfaceEditor& editor, TSPOINT client);

// A mouse event of the hub: the screen point (first, second) in client
// coordinates of the current view's input widget. `insideOnly` events are
// dropped when the point lies outside it.
AppEventHub::Handler OnMouse(MouseHandler handle, bool insideOnly) {
    return [handle, insideOnly](const EventRecord& record) {
        CTesseraView* view = CurrentView();
        const QWidget* input = view ? view->InputWidget() : nullptr;
        if (!input) return;
        const QPoint client = input->mapFromGlobal(QPoint(int(record.first), int(record.second)));
        if (insideOnly && !input->rect().contains(client)) return;
        handle(view->Editor(), {client.x(), client.y()});
    };
}

}  // namespace

void InstallSurfaceHandlers() {
    AppEventHub& hub = AppEventHub::Instance();
    hub.SetHandler(MouseLeftDown, OnMouse([](CSurfaceEditor& e, TSPOINT p) { e.OnLeftDown(p); }, true));
    hub.SetHandler(MouseLeftUp, OnMouse([](CSurfaceEditor& e, TSPOINT p) { e.OnLeftUp(p); }, false));
    hub.SetHandler(MouseRightDown, OnMouse([](CSurfaceEditor& e, TSPOINT) { e.OnRightDown(); }, true));
    hub.SetHandler(MouseRightUp, OnMouse([](CSurfaceEditor& e, TSPOINT p) { e.OnRightUp(p); }, false));
    hub.SetHandler(MouseMove, OnMouse([](CSurfaceEditor& e, TSPOINT p) { e.OnMove(p); }, false));
    hub.SetHandler(MouseDoubleClick, OnMouse([](CSurfaceEditor& e, TSPOINT p) { e.OnDoubleClick(p); }, true));
    hub.SetHandler(ArmInsertWidget, [](const EventRecord& record) {
        if (CTesseraView* view = CurrentView()) view->Editor().ArmInsert(record.text);
    });
}
