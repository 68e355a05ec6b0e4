/*
 * Hosts one design view in a document window whose title tracks the view's frame text and modified
 * marker, and whose close can be vetoed by the owner's check.
 */
#include "app/design/ChildFrame.h"

#include <QCloseEvent>
#include <utility>

#include "app/design/TesseraView.h"
#include "core/document/TesseraDoc.h"

CChildFrame::CChildFrame(CTesseraView* view, CloseCheck canClose, DefaultTitle defaultTitle)
    : view_(view), canClose_(std::move(canClose)), defaultTitle_(std::move(defaultTitle)) {
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(view, &CTesseraView::frameTextChanged, this, &CChildFrame::UpdateFrameText);
    UpdateFrameText();
}

void CChildFrame::UpdateFrameText() {
    const QString text = view_->FrameText();
    // A modified site shows "*" after its name.
    const QString marker = view_->Document()->modified ? "*" : "";
    // Empty text with a default title shows that title, unmarked; otherwise a modified "Site :
    // Home" reads "Site : Home*".
    setWindowTitle(text.isEmpty() && defaultTitle_ ? defaultTitle_() : text + marker);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // With no check set, the close always proceeds.
    if (canClose_ && !canClose_(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
