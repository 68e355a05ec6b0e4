#include "app/design/PageSelectorRequest.h"

#include <QDialog>
#include <QMetaObject>

#include "app/design/HubHandlers.h"
#include "app/dialogs/PageSelectorDlg.h"
#include "app/shell/MainFrame.h"
#include "core/document/AppEventHub.h"

namespace {

std::shared_ptr<PAGESELECTORREQUEST>& Pending() {
    static std::shared_ptr<PAGESELECTORREQUEST> request;
    return request;
}

}  // namespace

void RequestPageSelector(const QString& start) {
    auto request = std::make_shared<PAGESELECTORREQUEST>();
    request->start = start;
    Pending() = request;
    CMainFrame* frame = HubTargets().mainFrame;
    if (!frame) return;
    QMetaObject::invokeMethod(
        frame, [frame, request] { ServePageSelectorRequest(frame, request); }, Qt::QueuedConnection);
}

QString PollPageSelectorResult() {
    std::shared_ptr<PAGESELECTORREQUEST>& pending = Pending();
    if (!pending) return kNoPageSelector;
    if (!pending->signalled) return kNotCompleteYet;
    const QString result = pending->result;
    pending.reset();
    return result;
}

void ServePageSelectorRequest(QWidget* frame, const std::shared_ptr<PAGESELECTORREQUEST>& request) {
    CPageSelectorDlg dialog(CPageSelectorDlg::Mode::Page, new CPageSelectorHandler, request->start, frame);
    if (dialog.exec() == QDialog::Accepted) request->result = dialog.Result();
    request->signalled = true;
}
