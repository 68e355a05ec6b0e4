#include "app/dialogs/AdjustDialogSupport.h"

#include <QCursor>
#include <QWidget>

#include "app/design/HubHandlers.h"
#include "app/design/TesseraView.h"
#include "core/document/AppEventHub.h"

void ShowAtMouse(QWidget* dialog) {
    const QPoint mouse = QCursor::pos();
    dialog->adjustSize();
    dialog->move(mouse.x() - dialog->width(), mouse.y() + 25);
    dialog->show();
    dialog->raise();
}

void ShowLiveChange(const std::string& script) {
    CTesseraView* view = CurrentView();
    if (view && !script.empty()) {
        view->RunScript(QString::fromStdString(script));
        view->AfterPageLoaded(false);  // measures again and moves the selection frames
    }
    AppEventHub::Instance().Dispatch(RefreshProperties, 0, 1);
}
