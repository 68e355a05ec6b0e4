/*
 * Runs one page selector request at a time for a page that asks for it. A request is stored, and
 * the dialog is opened later from the workspace's event loop. The page polls until the dialog has
 * set the result and marked the request signalled. A rest period turns away requests while a
 * selector is open or shortly after one was cancelled.
 */
#include "app/design/PageSelectorRequest.h"

#include <QDialog>
#include <QMetaObject>

#include "app/design/DialogRest.h"
#include "app/design/Workspace.h"
#include "app/dialogs/PageSelectorDlg.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/PageLists.h"
#include "core/services/Log.h"

namespace {

// Holds a single pending request. A new request replaces the old one, which its queued serving
// call still keeps alive.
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

void RequestPageSelector(CWorkspace* workspace, const QString& start) {
    if (SelectorRest().Resting()) {
        WriteLog("A page asked for the page selector while one was open or just cancelled: refused.\n");
        return;
    }
    auto request = std::make_shared<PAGESELECTORREQUEST>();
    request->start = start;
    Pending() = request;
    // Without a workspace the request stays pending and is never served.
    if (!workspace) return;
    SelectorRest().Opened();
    // Queued, so the modal dialog opens after this call returns rather than inside it.
    QMetaObject::invokeMethod(
        workspace, [workspace, request] { ServePageSelectorRequest(*workspace, request); }, Qt::QueuedConnection);
}

QString PollPageSelectorResult() {
    std::shared_ptr<PAGESELECTORREQUEST>& pending = Pending();
    if (!pending) return kNoPageSelector;
    // Until the dialog closes, the page is told to ask again. Once it has closed, the result is
    // handed out exactly once and the slot is cleared.
    if (!pending->signalled) return kNotCompleteYet;
    const QString result = pending->result;
    pending.reset();
    return result;
}

void ServePageSelectorRequest(const CWorkspace& workspace, const std::shared_ptr<PAGESELECTORREQUEST>& request) {
    QStringList pageFiles;
    if (const CTesseraDoc* document = workspace.ActiveDocument())
        for (const std::string& name : PageFileNames(document->site)) pageFiles << QString::fromStdString(name);
    CPageSelectorDlg dialog(CPageSelectorDlg::Mode::Page, new CPageSelectorHandler, request->start,
                            workspace.MainWindow(), pageFiles);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A cancelled dialog leaves the result empty.
    if (accepted) request->result = dialog.Result();
    request->signalled = true;
    // Passing whether the dialog was cancelled lets the rest period refuse new requests for a
    // while after a cancel.
    SelectorRest().Closed(!accepted);
}
