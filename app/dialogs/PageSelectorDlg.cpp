/*
 * Shows a browser page in which the user picks an icon or a page of the site, and turns the picker
 * page's navigation into the dialog's result. In page mode the page list is generated by
 * PageSelectorPageText and written to the application data folder on each StartUrl call; icon mode
 * loads a page beside the program. The handler lets the dialog's own page load and hands every
 * other address to OnChoiceNavigation, which defers TakeChoice. TakeChoice then takes the
 * address's last path segment as the result and accepts.
 */
#include "app/dialogs/PageSelectorDlg.h"

#include <QMetaObject>

#include "app/browser/PageSandbox.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"

namespace {

constexpr const char* kIconPickerPath = "pageselector/iconpicker/iconpicker.htm";
// The page list is generated into the application data directory.
constexpr const char* kPageListFile = "pageselector.htm";
// Where the page list's links point; only the last segment matters.
constexpr const char* kPageChoiceBase = "http://pageselector/pages/";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Writes the page list and returns its address; the blank page when it cannot be written.
QUrl WritePageList(const QStringList& pageFiles, const QString& current) {
    const std::string path = PathJoin(AppDataDirectory(), kPageListFile);
    AllowProgramFile(Q(path));
    // When the list cannot be written the browser opens a blank page rather than an earlier list.
    if (!WriteTextFile(path, PageSelectorPageText(pageFiles, current).toStdString())) return QUrl("about:blank");
    return QUrl(Q(FileUrlFromPath(path)));
}

}  // namespace

bool CPageSelectorHandler::OnBeforeBrowse(const QUrl& url, bool) {
    const QString address = url.toString();
    // Loads are allowed while no dialog is set or when the own page name appears after the
    // address's first character; anything else is treated as a choice and cancelled by returning
    // false.
    if (!dialog_ || address.indexOf(dialog_->OwnPageName(), 1) > 0) return true;
    dialog_->OnChoiceNavigation(url);
    return false;
}

CPageSelectorDlg::CPageSelectorDlg(Mode mode, CPageSelectorHandler* handler, const QString& start, QWidget* parent,
                                   const QStringList& pageFiles)
    : CBrowserDlg(handler, false, parent), mode_(mode), start_(start), pageFiles_(pageFiles) {
    setWindowTitle(mode == Mode::Icon ? "Choose an Icon" : "Choose a Page");
    if (handler) handler->SetDialog(this);
}

QString CPageSelectorDlg::OwnPageName() const { return mode_ == Mode::Icon ? "iconpicker.htm" : kPageListFile; }

QUrl CPageSelectorDlg::StartUrl() const {
    if (mode_ == Mode::Page) return WritePageList(pageFiles_, start_);
    return QUrl(Q(FileUrlFromPath(ProgramDirectory() + kIconPickerPath)));
}

void CPageSelectorDlg::OnChoiceNavigation(const QUrl& url) {
    lastUrl_ = url.toString();
    // Queued, so accept() runs after the browser callback has returned rather than inside it.
    QMetaObject::invokeMethod(this, &CPageSelectorDlg::TakeChoice, Qt::QueuedConnection);
}

void CPageSelectorDlg::TakeChoice() {
    QString segment;
    // An address without a usable slash leaves the dialog open with no result.
    if (!LastPathSegment(lastUrl_, segment)) return;
    result_ = segment;
    accept();
}

bool LastPathSegment(const QString& url, QString& segment) {
    const int slash = url.lastIndexOf('/');
    if (slash < 1) return false;
    segment = QUrl::fromPercentEncoding(url.mid(slash + 1).toUtf8());
    return true;
}

QString PageSelectorPageText(const QStringList& pageFiles, const QString& current) {
    const QString css = Q(FileUrlFromPath(ProgramDirectory() + "bootstrap/css/bootstrap.css"));
    QString html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Choose a page</title>\n"
                   "<link href=\"" + css + "\" rel=\"stylesheet\">\n</head>\n<body style=\"padding:16px\">\n"
                   "<h4>Choose a page of the site</h4>\n<div class=\"list-group\">\n";
    for (const QString& file : pageFiles) {
        // The match ignores case, so a current value "Index.htm" marks the "index.htm" entry as
        // active.
        const QString active = file.compare(current, Qt::CaseInsensitive) == 0 ? " active" : "";
        html += "<a class=\"list-group-item" + active + "\" href=\"" + kPageChoiceBase +
                QString::fromUtf8(QUrl::toPercentEncoding(file)) + "\">" + file.toHtmlEscaped() + "</a>\n";
    }
    if (pageFiles.isEmpty()) html += "<p>No site is open.</p>\n";
    return html + "</div>\n</body>\n</html>\n";
}
