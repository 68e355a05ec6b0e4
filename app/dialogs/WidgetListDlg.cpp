#include "app/dialogs/WidgetListDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QMetaObject>

#include "app/browser/PageSandbox.h"
#include "app/shell/UserSettings.h"
#include "core/document/AppEventHub.h"
#include "core/library/CataloguePage.h"
#include "core/library/ConfigLoader.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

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
    const std::string query = QUrl::fromPercentEncoding(address.mid(question + 1).toUtf8()).toStdString();
    if (host.contains("insertwidget")) {
        if (dialog_) dialog_->PostClose();
        PostWithText(ArmInsertWidget, query);
        return false;
    }
    if (host.contains("loadtemplate")) {
        const CConfigLoader& library = ConfigLoader();
        const std::string path = TemplatePathOfTypeName(library.TemplateTree(), library.Directory(), query);
        if (path.empty()) {
            WriteLog("No demo site is named %s.\n", query.c_str());
            return false;
        }
        if (dialog_) dialog_->PostClose();
        PostWithText(LoadTemplate, path);
        return false;
    }
    return true;
}

CWidgetListDlg::CWidgetListDlg(CWidgetListHandler* handler, bool templateMode, bool showStartupCheckBox,
                               QWidget* parent)
    : CBrowserDlg(handler, showStartupCheckBox, parent), templateMode_(templateMode) {
    setWindowTitle(templateMode ? "Demo Sites" : "Widget List");
    if (handler) handler->SetDialog(this);
    if (templateMode) StartupCheckBox()->setChecked(ReadShowDemoSiteAfterStarted() != 0);
    // It opens where and as large as the user left it.
    const QByteArray geometry = ReadDialogGeometry(GeometryName());
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

QString CWidgetListDlg::GeometryName() const { return templateMode_ ? "DemoSites" : "WidgetList"; }

QUrl CWidgetListDlg::StartUrl() const {
    const CConfigLoader& library = ConfigLoader();
    const CWidgetTree& tree = templateMode_ ? library.TemplateTree() : library.WidgetTree();
    const std::string text = CataloguePageText(tree, templateMode_, library.Directory());
    const QString path = Q(PathJoin(AppDataDirectory(), CatalogueFileName(templateMode_)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return QUrl("about:blank");
    catalogueFile_ = path;
    AllowProgramFile(path);
    return QUrl(Q(FileUrlFromPath(path.toStdString())));
}

void CWidgetListDlg::PostClose() { QMetaObject::invokeMethod(this, "accept", Qt::QueuedConnection); }

void CWidgetListDlg::done(int result) {
    WriteDialogGeometry(GeometryName(), saveGeometry());
    if (templateMode_) WriteShowDemoSiteAfterStarted(StartupCheckBox()->isChecked() ? 1 : 0);
    CBrowserDlg::done(result);
}

void ShowWidgetsList(QWidget* parent) {
    CWidgetListDlg dialog(new CWidgetListHandler, false, false, parent);
    dialog.exec();
}

void ShowDemoSites(QWidget* parent) {
    CWidgetListDlg dialog(new CWidgetListHandler, true, true, parent);
    dialog.exec();
}

void ShowStartupList(QWidget* parent) {
    if (ReadShowDemoSiteAfterStarted() != 0) ShowDemoSites(parent);
}
