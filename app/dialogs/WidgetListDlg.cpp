/*
 * The widget catalogue and the demo-site catalogue share one browser dialog. StartUrl writes the
 * catalogue page for the current mode into the application data directory and returns its file
 * URL, or about:blank when the write fails. The handler watches every navigation: an address
 * naming insertwidget or loadtemplate becomes a hub event and is cancelled, and the dialog closes
 * through a queued accept. The constructor and Memory carry the geometry and the start-up flag
 * from one run to the next.
 */
#include "app/dialogs/WidgetListDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QMetaObject>

#include "app/browser/PageSandbox.h"
#include "core/document/AppEventHub.h"
#include "core/library/CataloguePage.h"
#include "core/library/ConfigLoader.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Both catalogue commands reach the hub the same way, as a record holding the event and one text.
void PostWithText(int event, const std::string& text) {
    EventRecord record;
    record.event = event;
    record.text = text;
    AppEventHub::Instance().Post(std::move(record));
}

}  // namespace

bool CWidgetListHandler::OnBeforeBrowse(const QUrl& url, bool) {
    const QString address = url.toString();
    const int question = address.indexOf('?');
    if (question < 0) return true;
    const QString host = address.left(question).toLower();
    // The query is percent-decoded, so "%20" in a type name arrives as a space.
    const std::string query = QUrl::fromPercentEncoding(address.mid(question + 1).toUtf8()).toStdString();
    if (host.contains("insertwidget")) {
        // PostClose only queues the accept, so the dialog still exists while this callback returns
        // false to cancel the navigation.
        if (dialog_) dialog_->PostClose();
        PostWithText(ArmInsertWidget, query);
        return false;
    }
    if (host.contains("loadtemplate")) {
        const CConfigLoader& library = ConfigLoader();
        // An empty path means no template has that type name. The lookup is logged, the navigation
        // is cancelled and the dialog stays open.
        const std::string path = TemplatePathOfTypeName(library.TemplateTree(), library.Directory(), query);
        if (path.empty()) {
            WriteLog("No demo site is named %s.\n", query.c_str());
            return false;
        }
        if (dialog_) dialog_->PostClose();
        PostWithText(LoadTemplate, path);
        return false;
    }
    // Any other address proceeds, including one with a query that matches neither command.
    return true;
}

CWidgetListDlg::CWidgetListDlg(CWidgetListHandler* handler, bool templateMode, bool showStartupCheckBox,
                               const CATALOGUEMEMORY& memory, QWidget* parent)
    : CBrowserDlg(handler, showStartupCheckBox, parent), templateMode_(templateMode),
      showAfterStart_(memory.showAfterStart) {
    setWindowTitle(templateMode ? "Demo Sites" : "Widget List");
    // The handler keeps this pointer so that a command can close this dialog.
    if (handler) handler->SetDialog(this);
    // The check box follows the remembered flag only in template mode. Otherwise the flag is only
    // kept in showAfterStart_.
    if (templateMode) StartupCheckBox()->setChecked(memory.showAfterStart);
    // It opens where and as large as the user left it.
    if (!memory.geometry.isEmpty()) restoreGeometry(memory.geometry);
}

CATALOGUEMEMORY CWidgetListDlg::Memory() const {
    CATALOGUEMEMORY memory;
    memory.geometry = saveGeometry();
    // A widget list hands back the flag it was given, so closing it never changes the demo-site
    // setting.
    memory.showAfterStart = templateMode_ ? StartupCheckBox()->isChecked() : showAfterStart_;
    return memory;
}

QUrl CWidgetListDlg::StartUrl() const {
    const CConfigLoader& library = ConfigLoader();
    const CWidgetTree& tree = templateMode_ ? library.TemplateTree() : library.WidgetTree();
    // StartUrl is const, but each call rewrites the file (truncating it) and records its path in
    // the mutable catalogueFile_.
    const std::string text = CataloguePageText(tree, templateMode_, library.Directory());
    const QString path = Q(PathJoin(AppDataDirectory(), CatalogueFileName(templateMode_)));
    QFile file(path);
    // On a failed open or a short write, catalogueFile_ keeps its earlier value, which is empty if
    // no write ever succeeded.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return QUrl("about:blank");
    catalogueFile_ = path;
    AllowProgramFile(path);
    return QUrl(Q(FileUrlFromPath(path.toStdString())));
}

// A queued accept runs only after the browser callback has returned to the event loop.
void CWidgetListDlg::PostClose() { QMetaObject::invokeMethod(this, "accept", Qt::QueuedConnection); }
