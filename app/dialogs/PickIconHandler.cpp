/*
 * Handles the PickIcon event: it opens the icon picker and stores the picked value in a property
 * of the map the event carries. It then asks for the property grid and the design page to refresh.
 */
#include "app/dialogs/PickIconHandler.h"

#include "app/design/HubHandlers.h"
#include "app/dialogs/PageSelectorDlg.h"
#include "app/shell/MainFrame.h"
#include "core/document/AppEventHub.h"
#include "core/model/PropertyMap.h"

namespace {

void OnPickIcon(const EventRecord& record) {
    auto* map = reinterpret_cast<CPropertyMap*>(record.first);
    // The event text names the property to set; empty text means "icon".
    const std::string name = record.text.empty() ? "icon" : record.text;
    if (!map || !CurrentView() || !map->Find(name)) return;
    AppEventHub& hub = AppEventHub::Instance();
    CPageSelectorDlg dialog(CPageSelectorDlg::Mode::Icon, new CPageSelectorHandler, "icon", hub.mainFrame);
    // Cancel leaves the property untouched and posts nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    map->At(name).SetValue(PropertyVariant(dialog.Result().toStdString()));
    hub.Post(RefreshProperties);
    hub.Post(RefreshDesignPage);
}

}  // namespace

void InstallPickIconHandler() { AppEventHub::Instance().SetHandler(PickIcon, OnPickIcon); }
