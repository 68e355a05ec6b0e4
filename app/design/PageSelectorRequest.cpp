#include "app/design/PageSelectorRequest.h"

#include <QDialog>
#include <QMetaObject>

#include "app/design/DialogRest.h"
#include "app/design/HubHandlers.h"
#include "app/dialogs/PageSelectorDlg.h"
#include "app/shell/MainFrame.h"
#include "core/document/AppEventHub.h"
#include "core/services/Log.h"

namespace {

std::shared_ptr<PAGESELECTORREQUEST>& Pending() {
    static std::shared_ptr<PAGESELECTORREQUEST> request;
    return request;
}

// One selector at a time, and none for a while after the user cancelled one.
CDialogRest& SelectorRest() {
    static CDialogRest rest;
    return rest;
}

}  // namespace

void RequestPageSelector(const QString& start) {
    if (SelectorRest().Resting()) {
        WriteLog("A page asked for the page selector while one was open or just cancelled: refused.\n");
        return;
    }
    auto request = std::make_shared<PAGESELECTORREQUEST>();
    request->start = start;
    Pending() = request;
    CMainFrame* frame = HubTargets().mainFrame;
    if (!frame) return;
    SelectorRest().Opened();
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
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) request->result = dialog.Result();
    request->signalled = true;
    SelectorRest().Closed(!accepted);
}
