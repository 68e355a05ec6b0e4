#pragma once
#include <QObject>
#include <QPointer>

class CTesseraDoc;
class CTesseraView;
class QMdiArea;
class QWidget;

// The document windows of the main window as the rest of the program sees them:
// which design view and document are active, the view the panes were last
// filled for, and the window a dialog opened now belongs to.
class CWorkspace : public QObject {
    Q_OBJECT
public:
    explicit CWorkspace(QMdiArea* area);

    // The design view of the active document window, or null. While the program
    // is not the active application the area remembers no active window: the
    // last one activated stands in.
    CTesseraView* ActiveView() const;
    CTesseraDoc* ActiveDocument() const;
    // The view the panes show; null once that view has gone.
    CTesseraView* PaneView() const;
    void SetPaneView(CTesseraView* view);
    // The window a dialog opened by an event belongs to: the dialog that is open
    // (the data editor's grid), else the active window.
    QWidget* DialogParent() const;
    // The main window that holds the document windows.
    QWidget* MainWindow() const;

signals:
    // Another document window became active, or the last one went.
    void activeViewChanged(CTesseraView* view);

private:
    void NoteActivation();

    QMdiArea* area_;
    QPointer<CTesseraView> lastActive_;
    QPointer<CTesseraView> paneView_;
};
