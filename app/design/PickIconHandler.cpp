/*
 * Installs the hub's PickIcon handler, which opens the page selector in icon mode over the active
 * view and stores the picked value in one property of a property map. The event's first field
 * carries the map's address and its text the property name.
 */
#include "app/design/PickIconHandler.h"

#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/dialogs/PageSelectorDlg.h"
#include "core/design/EditorValues.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/PropertyMap.h"

namespace {

void OnPickIcon(CWorkspace& workspace, const EventRecord& record) {
    auto* map = reinterpret_cast<CPropertyMap*>(record.first);
    const std::string name = record.text.empty() ? "icon" : record.text;
    CTesseraView* view = workspace.ActiveView();
    // Nothing opens without a map or an active view, or when the map has no property of that name,
    // so no property is ever created here.
    if (!map || !view || !map->Find(name)) return;
    AppEventHub& hub = AppEventHub::Instance();
    CPageSelectorDlg dialog(CPageSelectorDlg::Mode::Icon, new CPageSelectorHandler, "icon", workspace.MainWindow());
    if (dialog.exec() != QDialog::Accepted) return;
    // Through the owning object, like every editor's result: the site is marked modified.
    StoreEditedValue(&view->Document()->site, *map, name, dialog.Result().toStdString());
    hub.Post(RefreshProperties);
    hub.Post(RefreshDesignPage);
}

}  // namespace

void InstallPickIconHandler(CWorkspace& workspace) {
    // The lambda holds the workspace by reference, so the workspace must outlive this hub handler.
    AppEventHub::Instance().SetHandler(PickIcon, [&workspace](const EventRecord& record) { OnPickIcon(workspace, record); });
}
