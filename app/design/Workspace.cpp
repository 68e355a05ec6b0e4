/*
 * Follows the main window's document area to answer which design view and document are active,
 * falling back when the area reports no active window. It turns the area's activation signal into
 * activeViewChanged, and it keeps the view the panes were last filled for. Both remembered views
 * are guarded pointers, so either reads null once its view is destroyed.
 */
#include "app/design/Workspace.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/design/TesseraView.h"

CWorkspace::CWorkspace(QMdiArea* area) : QObject(area), area_(area) {
    connect(area_, &QMdiArea::subWindowActivated, this, &CWorkspace::NoteActivation);
}

CTesseraView* CWorkspace::ActiveView() const {
    QMdiSubWindow* window = area_->activeSubWindow();
    // When activeSubWindow is null, currentSubWindow is tried next; failing that, the last window
    // in activation-history order, the one activated most recently, is used.
    if (!window) window = area_->currentSubWindow();
    if (!window && !area_->subWindowList().isEmpty())
        window = area_->subWindowList(QMdiArea::ActivationHistoryOrder).last();
    // A sub-window holding some other widget gives null through qobject_cast.
    return window ? qobject_cast<CTesseraView*>(window->widget()) : nullptr;
}

CTesseraDoc* CWorkspace::ActiveDocument() const {
    CTesseraView* view = ActiveView();
    return view ? view->Document() : nullptr;
}

CTesseraView* CWorkspace::PaneView() const { return paneView_; }

void CWorkspace::SetPaneView(CTesseraView* view) { paneView_ = view; }

QWidget* CWorkspace::DialogParent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QWidget* CWorkspace::MainWindow() const { return area_->window(); }

void CWorkspace::NoteActivation() {
    CTesseraView* view = ActiveView();
    // subWindowActivated also fires with null and for the same window again; comparing with
    // lastActive_ emits only on a real change, including null once the last window goes.
    if (view == lastActive_) return;
    lastActive_ = view;
    emit activeViewChanged(view);
}
