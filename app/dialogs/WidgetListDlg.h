#pragma once
#include "app/browser/BrowserDlg.h"
#include "app/browser/ClientHandler.h"

class CWidgetListDlg;

// The catalogue's browser callbacks: an entry's button navigates to
// "http://InsertWidget?TYPE" or "http://LoadTemplate?TYPE"; these are turned into
// the hub events ArmInsertWidget and LoadTemplate, the dialog is closed and the
// navigation cancelled. Every other navigation proceeds.
class CWidgetListHandler : public ClientHandler {
    Q_OBJECT
public:
    using ClientHandler::ClientHandler;
    void SetDialog(CWidgetListDlg* dialog) { dialog_ = dialog; }
    bool OnBeforeBrowse(const QUrl& url, bool isMainFrame) override;

private:
    CWidgetListDlg* dialog_ = nullptr;
};

// The widget catalogue ("Widget List") or the demo-site catalogue ("Demo Sites"):
// the catalogue page of the widget library's tree, written into the application
// data directory and shown. In template mode the check box "Show this dialog
// after program started" stands for the setting ShowDemoSiteAfterStarted.
class CWidgetListDlg : public CBrowserDlg {
    Q_OBJECT
public:
    // Takes over `handler`.
    CWidgetListDlg(CWidgetListHandler* handler, bool templateMode, bool showStartupCheckBox, QWidget* parent = nullptr);

    bool TemplateMode() const { return templateMode_; }
    // The catalogue file of this mode; empty until it has been written.
    const QString& CatalogueFile() const { return catalogueFile_; }
    // Closes the dialog once the browser's callback has returned.
    void PostClose();
    void done(int result) override;

protected:
    QUrl StartUrl() const override;

private:
    // The name its size and position are kept under.
    QString GeometryName() const;

    bool templateMode_;
    mutable QString catalogueFile_;
};

// Runs the catalogue modally: the widget list without the check box, or the demo
// sites with it.
void ShowWidgetsList(QWidget* parent);
void ShowDemoSites(QWidget* parent);
// After start-up: the demo sites, while the setting asks for them.
void ShowStartupList(QWidget* parent);
