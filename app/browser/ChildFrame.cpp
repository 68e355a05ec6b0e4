/*
 * Hosts one design view in an MDI sub-window whose title follows the view's frame text, and which
 * closes only when the document manager agrees.
 */
#include "app/browser/ChildFrame.h"

#include <QCloseEvent>

#include "app/design/TesseraView.h"
#include "app/shell/DocManager.h"
#include "core/document/TesseraDoc.h"

CChildFrame::CChildFrame(CTesseraView* view, CDocManager* manager) : view_(view), manager_(manager) {
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(view, &CTesseraView::frameTextChanged, this, &CChildFrame::UpdateFrameText);
    UpdateFrameText();
}

void CChildFrame::UpdateFrameText() {
    const QString text = view_->FrameText();
    const QString marker = view_->Document()->modified ? "*" : "";
    // When the view gives no frame text, the manager's title for the document is used as it comes;
    // otherwise "*" marks unsaved changes, e.g. text "Home" on a modified document gives "Home*".
    setWindowTitle(text.isEmpty() ? manager_->MarkedTitleOf(view_->Document()) : text + marker);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!manager_->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
