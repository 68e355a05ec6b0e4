#pragma once
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/design/FrameParts.h"

class CChildFrame;
class CMainFrame;
class CTesseraDoc;
class CTesseraView;
class QMenu;

// The document side of the program: New, Open, Save, Save As and Close of site
// documents, the recent-file list, the question to save changes before a
// modified document closes, and the document windows: each holds one design
// view, and New Window opens another on the same document. A document lives as
// long as one of its windows.
class CDocManager : public QObject, public IDocumentWindows {
    Q_OBJECT
public:
    explicit CDocManager(CMainFrame* frame);
    ~CDocManager() override;

    // The question before a modified document closes: "Save changes to %1?" with
    // Yes, No and Cancel. Returns QMessageBox::Yes, No or Cancel; tests replace it.
    static std::function<int(const QString& title)> askSaveChanges;
    // True while a document is being made or read: the events its model raises
    // then concern no open window.
    bool CreatingDocument() const override { return creating_; }

    CTesseraDoc* OnFileNew();
    void NewDocument() override { OnFileNew(); }
    void OnFileOpen();
    // Opens a site file (or activates it when it is open already); null on failure.
    CTesseraDoc* OpenDocumentFile(const QString& path);
    // Opens a recovery copy as the site it was taken from: under `sitePath`
    // (untitled when empty) and `title`, modified, so that Save writes it where it
    // belongs; a window showing that site unchanged closes. Null when the copy
    // cannot be read.
    CTesseraDoc* OpenRecoveredDocument(const QString& copyPath, const QString& sitePath, const QString& title);
    void OnFileClose();
    bool OnFileSave();
    bool OnFileSaveAs();
    // Save of one document (asks for a directory when it has no file yet).
    bool SaveDocument(CTesseraDoc* document) { return DoSave(document, false); }
    void OnLoadTemplate();
    void OnEditUndo();
    void OnEditRedo();
    // Another window on the active document.
    CChildFrame* OnWindowNew();

    // Asks to save a modified document; false when the user cancels (or saving fails).
    bool SaveModified(CTesseraDoc* document);
    // Closes a document and its windows; with `ask`, after SaveModified.
    bool CloseDocument(CTesseraDoc* document, bool ask = true);
    // Asks about every modified document first, then closes them all; a Cancel
    // (or a failed save) leaves every document open.
    bool CloseAllDocuments();
    bool CanCloseFrame(CChildFrame* frame);

    CTesseraDoc* ActiveDocument() const;
    // The active view when it shows the document, else the document's first window's.
    CTesseraView* ViewOf(const CTesseraDoc* document) const;
    // Every open document once, in the order of their first windows.
    std::vector<CTesseraDoc*> Documents() const;
    // The windows of a document, in the area's order.
    std::vector<CChildFrame*> FramesOf(const CTesseraDoc* document) const;
    QString TitleOf(const CTesseraDoc* document) const;
    // The title with "*" after it while the site has unsaved changes: the window
    // caption and the tabs show it.
    QString MarkedTitleOf(const CTesseraDoc* document) const;
    // How the save question names a site: its file name, or while it has none the
    // site's title (its name when it has no title), never the window's own name.
    QString SaveNameOf(const CTesseraDoc* document) const;
    void UpdateTitle(CTesseraDoc* document) override;

    void AttachRecentMenu(QMenu* menu);
    QStringList RecentFiles() const;
    void AddToRecentFiles(const QString& path);

private:
    CChildFrame* OpenFrame(std::unique_ptr<CTesseraDoc> document);
    CChildFrame* AddFrame(CTesseraDoc* document);
    void OnFrameDestroyed(CChildFrame* frame, CTesseraDoc* document);
    bool DoSave(CTesseraDoc* document, bool saveAs);
    // After undo or redo: every view of the document keeps to pages of the site,
    // and the site tree highlights the page shown.
    void FollowHistory(CTesseraDoc* document);
    void FillRecentMenu();
    // Brings the panes, the caption and the menus in line with the active window.
    void OnFrameActivated();

    struct FRAMEENTRY {
        CChildFrame* frame;
        CTesseraDoc* document;
    };

    static inline bool creating_ = false;
    CMainFrame* frame_;
    std::vector<std::unique_ptr<CTesseraDoc>> documents_;
    std::vector<FRAMEENTRY> frames_;
    QMenu* recentMenu_ = nullptr;
    int untitledCount_ = 0;
    bool closingWithoutQuestion_ = false;
};
