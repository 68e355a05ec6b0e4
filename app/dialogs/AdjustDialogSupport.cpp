/*
 * Helpers the adjust dialogs share: placing a dialog at the mouse, and pushing a live change to
 * the page and the property grid.
 */
#include "app/dialogs/AdjustDialogSupport.h"

#include <QCursor>
#include <QWidget>

#include "core/document/AppEventHub.h"

void ShowAtMouse(QWidget* dialog) {
    const QPoint mouse = QCursor::pos();
    dialog->adjustSize();
    dialog->move(mouse.x() - dialog->width(), mouse.y() + 25);
    dialog->show();
    dialog->raise();
}

void ShowLiveChange(ILivePage* page, const std::string& script) {
    if (page && !script.empty()) page->ApplyLiveStyles(script);
    AppEventHub::Instance().Dispatch(RefreshProperties, 0, 1);
}
