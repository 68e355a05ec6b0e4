/*
 * Adapts the design view to the surface editor's host interface. Most calls are forwarded to the
 * view, while the status and check-mark calls go to the optional surroundings. Only the choice
 * among hits has logic of its own: it lists the names plus a final "Select All" and takes the
 * answer from a test override or from a popup menu.
 */
#include "app/design/SurfaceHost.h"

#include <QCursor>
#include <QMenu>
#include <QWebEngineView>

#include "app/design/TesseraView.h"

std::function<int(const QStringList& items)>& CViewSurfaceHost::ChoiceOverride() {
    // A function-local static shared by every host, and empty until a test sets it.
    static std::function<int(const QStringList&)> choice;
    return choice;
}

CTsObject* CViewSurfaceHost::CurrentPage() { return view_->CurrentPage(); }

void CViewSurfaceHost::ReadScroll(int& x, int& y) { view_->ReadScroll(x, y); }

int CViewSurfaceHost::ZoomPercent() { return view_->ZoomPercent(); }

void CViewSurfaceHost::ClientSize(int& width, int& height) {
    const QWidget* client = view_->InputWidget();
    // Until the input hook has found its widget, the browser's size is used instead; with neither
    // widget both sizes are zero.
    if (!client) client = view_->Browser();
    width = client ? client->width() : 0;
    height = client ? client->height() : 0;
}

std::string CViewSurfaceHost::RunScript(const std::string& script) {
    return view_->RunReadingScript(QString::fromStdString(script)).toStdString();
}

void CViewSurfaceHost::RefreshOverlays() { view_->RefreshOverlays(); }

void CViewSurfaceHost::ApplyStyles(const std::string& statements) { view_->RefreshOverlays(statements); }

void CViewSurfaceHost::ReloadPage() { view_->LoadPage(false); }

int CViewSurfaceHost::ChooseAmongHits(const std::vector<std::string>& names) {
    QStringList items;
    for (const std::string& name : names) items << QString::fromStdString(name);
    items << "Select All";
    if (ChoiceOverride()) return ChoiceOverride()(items);
    QMenu menu(view_);
    // Each action carries its index, so for names a and b, "Select All" answers 2.
    for (int i = 0; i < items.size(); ++i) menu.addAction(items[i])->setData(i);
    const QAction* chosen = menu.exec(QCursor::pos());
    // Closing the menu without a choice answers 0.
    return chosen ? chosen->data().toInt() : 0;
}

void CViewSurfaceHost::CheckObjects(const std::vector<CTsObject*>& objects) {
    // When the surroundings lack the widget tree or the status bar, these calls do nothing.
    if (IObjectChecks* tree = surroundings_.checks) tree->CheckObjects(objects);
}

void CViewSurfaceHost::ShowPosition(int x, int y) {
    if (IStatusText* status = surroundings_.status) status->ShowPosition(x, y);
}

void CViewSurfaceHost::ShowInsertHint(const std::string& text) {
    if (IStatusText* status = surroundings_.status) status->ShowSurfaceHint(QString::fromStdString(text));
}
