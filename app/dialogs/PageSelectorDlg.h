#pragma once
#include <QString>
#include <QStringList>

#include "app/browser/BrowserDlg.h"
#include "app/browser/ClientHandler.h"

class CPageSelectorDlg;

// The selector's browser callbacks: its own page may load; any other navigation
// is the user's choice, handed to the dialog and cancelled.
class CPageSelectorHandler : public ClientHandler {
    Q_OBJECT
public:
    using ClientHandler::ClientHandler;
    void SetDialog(CPageSelectorDlg* dialog) { dialog_ = dialog; }
    bool OnBeforeBrowse(const QUrl& url, bool isMainFrame) override;

private:
    CPageSelectorDlg* dialog_ = nullptr;
};

// A browser dialog in which the user picks a value: an icon from the icon picker
// page beside the program, or one of the open site's pages. The picker page
// tells its choice by navigating to an address whose last path segment is the
// chosen value.
class CPageSelectorDlg : public CBrowserDlg {
    Q_OBJECT
public:
    enum class Mode { Icon, Page };

    // Takes over `handler`. `start` is the value the opener has now: the current
    // page in page mode, which the list marks among `pageFiles`.
    CPageSelectorDlg(Mode mode, CPageSelectorHandler* handler, const QString& start, QWidget* parent = nullptr,
                     const QStringList& pageFiles = {});

    Mode SelectorMode() const { return mode_; }
    const QString& StartArgument() const { return start_; }
    // The picked value; empty until a choice is made.
    const QString& Result() const { return result_; }
    // The file name of the selector's own page in this mode.
    QString OwnPageName() const;
    // Called by the handler for an intercepted navigation: the address is kept and
    // the choice is taken once the browser's callback has returned.
    void OnChoiceNavigation(const QUrl& url);

protected:
    QUrl StartUrl() const override;

private:
    void TakeChoice();

    Mode mode_;
    QString start_;
    QStringList pageFiles_;
    QString lastUrl_;
    QString result_;
};

// The text after the last "/" of `url` (after its first character), percent
// decoding undone; false when there is no such "/".
bool LastPathSegment(const QString& url, QString& segment);
// The page list of the page selector: one link per page file, the current one marked.
QString PageSelectorPageText(const QStringList& pageFiles, const QString& current);
