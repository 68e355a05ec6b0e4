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

// What a catalogue keeps from one run to the next: where and how large it was
// left (QWidget::saveGeometry, empty when never kept) and whether the demo sites
// show after start-up.
struct CATALOGUEMEMORY {
    QByteArray geometry;
    bool showAfterStart = true;
};

// The widget catalogue ("Widget List") or the demo-site catalogue ("Demo Sites"):
// the catalogue page of the widget library's tree, written into the application
// data directory and shown. In template mode the check box "Show this dialog
// after program started" stands for `showAfterStart`.
class CWidgetListDlg : public CBrowserDlg {
    Q_OBJECT
public:
    // Takes over `handler`; opens as `memory` says.
    CWidgetListDlg(CWidgetListHandler* handler, bool templateMode, bool showStartupCheckBox,
                   const CATALOGUEMEMORY& memory, QWidget* parent = nullptr);

    bool TemplateMode() const { return templateMode_; }
    // What to keep of the dialog as it is now.
    CATALOGUEMEMORY Memory() const;
    // The catalogue file of this mode; empty until it has been written.
    const QString& CatalogueFile() const { return catalogueFile_; }
    // Closes the dialog once the browser's callback has returned.
    void PostClose();

protected:
    QUrl StartUrl() const override;

private:
    bool templateMode_;
    bool showAfterStart_;
    mutable QString catalogueFile_;
};
