/*
 * Adds a "Publish..." action, owned by the frame, to the site menu and the toolbar; it opens the
 * modal publish dialog for the active view's document. The handler refuses a site that has no file
 * yet, then brings the shown page's shared copies up to date so the dialog reads the document with
 * them.
 */
#include "app/shell/PublishCommand.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>

#include "app/design/TesseraView.h"
#include "app/dialogs/PublishDlg.h"
#include "app/shell/MainFrame.h"
#include "core/document/TesseraDoc.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"

namespace {

void OpenPublishDialog(CMainFrame& frame) {
    CTesseraView* view = frame.ActiveView();
    if (!view || !view->Document()) return;
    CTesseraDoc& document = *view->Document();
    // An empty path means the document was never saved, and the dialog needs the path.
    if (document.path.empty()) {
        QMessageBox::information(&frame, "Publish", "Save the site before publishing it.");
        return;
    }
    // The export takes the shared copies as the shown page has them.
    if (CTsObject* page = view->CurrentPage(); page && page->root && page->root->IsSite())
        SyncShared(page->root->sharedGroups, *page);
    CPublishDlg dialog(document, QString::fromStdString(document.path), &frame);
    dialog.exec();
}

}  // namespace

void AddPublishCommand(CMainFrame& frame, QMenu& siteMenu, QToolBar& toolBar) {
    auto* action = new QAction("&Publish...", &frame);
    action->setObjectName("Publish");
    action->setIcon(QIcon::fromTheme("network-server", QIcon::fromTheme("document-send")));
    action->setStatusTip("Send the site to where it is hosted (SFTP, FTPS or S3)");
    // The frame is captured by reference; as the action's parent it lives at least as long as the
    // action.
    QObject::connect(action, &QAction::triggered, &frame, [&frame] { OpenPublishDialog(frame); });
    siteMenu.addAction(action);
    toolBar.addAction(action);
}
