/*
 * Opens the property editing dialogs for the hub events EditCode, EditNavData and EditLink, and
 * writes an accepted value back through StoreEditedValue. Each handler reads its property map from
 * the record's first value and the property name from its text, and works on the active view's
 * site. While an object's link is edited, the in-place editing flags are raised and posted
 * requests are held until the dialog closes.
 */
#include "app/design/EditorHandlers.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/design/FrameParts.h"
#include "app/design/PageEvaluator.h"
#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/dialogs/EditLinkDlg.h"
#include "app/dialogs/EditorDlg.h"
#include "app/dialogs/NavDataDlg.h"
#include "core/design/EditCommands.h"
#include "core/design/EditorValues.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/generation/PageLists.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"
#include "core/services/Prompt.h"
#include "core/services/TextCompare.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

// The record's first value carries the map's address as an integer, as EditSiteListCommand stores
// it.
CPropertyMap* MapArg(const EventRecord& record) { return reinterpret_cast<CPropertyMap*>(record.first); }

std::string NameArg(const EventRecord& record, const char* fallback) {
    return record.text.empty() ? fallback : record.text;
}

CTsObject* SiteOf(CTesseraView* view) { return view ? &view->Document()->site : nullptr; }

void PostRefreshes() {
    Hub().Post(RefreshProperties);
    Hub().Post(RefreshDesignPage);
}

// The record's second value is a C string naming the code kind for the editor mode; null reads as
// empty.
void OnEditCode(CWorkspace& workspace, const EventRecord& record) {
    CTesseraView* view = workspace.ActiveView();
    if (view && PageInEditingMode(view->CurrentPage())) {
        ShowMessage("Can't change innerHTML while in editing mode.");
        return;
    }
    CPropertyMap* map = MapArg(record);
    const CTsProperty* property = map ? map->Find(record.text) : nullptr;
    if (!property) return;
    const char* kind = reinterpret_cast<const char*>(record.second);
    CEditorDlg dialog(QString::fromStdString(property->GetValue().AsText()), CodeEditorMode(kind ? kind : ""),
                      workspace.DialogParent());
    if (dialog.exec() != QDialog::Accepted) return;
    StoreEditedValue(SiteOf(view), *map, record.text, dialog.Text().toStdString());
    PostRefreshes();
}

// A viewport list that shrank below the viewport being edited: back to the base.
void KeepViewportInRange(CTesseraDoc& document) {
    // Index 0 is the base and 1..count the listed viewports: with two left, 2 stays and 3 falls
    // back to 0.
    const size_t count = ParseViewports(document.site.OwnValue("viewport")).size();
    if (document.currentViewport > static_cast<int>(count)) document.currentViewport = 0;
}

void OnEditNavData(CWorkspace& workspace, const IListingContext& listing, const EventRecord& record) {
    CTesseraView* view = workspace.ActiveView();
    CPropertyMap* map = MapArg(record);
    if (!view || !map) return;
    const std::string name = NameArg(record, "data");
    CTsProperty property;
    // Lookup fills a local property, so the dialog works on its own value; an unknown name ends
    // here.
    if (!map->Lookup(name, property)) return;
    CNavDataDlg dialog(property.GetValue().AsText(), property.DataFormat(),
                       EqualsNoCase(property.Subtype(), "DataTree"), workspace.DialogParent(), &listing);
    if (dialog.exec() != QDialog::Accepted) return;
    StoreEditedValue(SiteOf(view), *map, name, dialog.Value());
    // Editing the viewport list can shorten it, so the view's index is checked afterwards.
    KeepViewportInRange(*view->Document());
    PostRefreshes();
}

// While a link of an object is edited, the object and the page shown carry the
// in-place editing flag, so the page counts as being edited and the editing
// commands stay off; both get their own flags back afterwards.
class CEditingScope {
public:
    // Null pointers are skipped; each flagged object's prior flag is saved before it is raised,
    // and the commands are told their states may change.
    CEditingScope(ICommandStates& commands, CTsObject* object, CTsObject* page) : commands_(commands) {
        for (CTsObject* flagged : {object, page}) {
            if (!flagged) continue;
            saved_.emplace_back(flagged, flagged->editing);
            flagged->editing = true;
        }
        commands_.InvalidateCommandStates();
    }
    // Restores the saved flags and invalidates the command states again, so they follow the
    // restored flags.
    ~CEditingScope() {
        for (auto& [flagged, was] : saved_) flagged->editing = was;
        commands_.InvalidateCommandStates();
    }
    CEditingScope(const CEditingScope&) = delete;
    CEditingScope& operator=(const CEditingScope&) = delete;

private:
    ICommandStates& commands_;
    std::vector<std::pair<CTsObject*, bool>> saved_;
};

void OnEditLink(CWorkspace& workspace, ICommandStates& commands, const EventRecord& record) {
    CTesseraView* view = workspace.ActiveView();
    CPropertyMap* map = MapArg(record);
    if (!view || !map) return;
    const std::string name = NameArg(record, "titlelink");
    const CTsProperty* property = map->Find(name);
    if (!property) return;
    // The record's third value is the object whose link is edited; when null, no flags are raised,
    // nothing is held and nothing is refreshed.
    CTsObject* object = reinterpret_cast<CTsObject*>(record.third);
    CPageScriptEvaluator page(view);
    // Anchors are read from the shown page through a script evaluator, only when the view shows a
    // page.
    CEditLinkDlg dialog(PageFileNames(*SiteOf(view)), PageAnchors(view->CurrentPage() ? &page : nullptr),
                        workspace.DialogParent());
    dialog.SetValue(property->GetValue().AsText());
    bool accepted = false;
    {
        // A reload while the flags are up would show the page in its editing form:
        // requests posted meanwhile wait until the dialog has closed.
        std::optional<AppEventHub::CHoldPosted> hold;
        if (object) hold.emplace();
        // Declared after the hold, the scope is destroyed first, so the flags are back before held
        // requests are released.
        CEditingScope editing(commands, object, object ? view->CurrentPage() : nullptr);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) return;
    StoreEditedValue(SiteOf(view), *map, name, dialog.Value());
    if (object) PostRefreshes();
}

}  // namespace

// The handlers keep references to all three arguments, which must outlive the handlers.
void InstallEditorHandlers(CWorkspace& workspace, ICommandStates& commands, const IListingContext& listing) {
    Hub().SetHandler(EditCode, [&workspace](const EventRecord& record) { OnEditCode(workspace, record); });
    Hub().SetHandler(EditNavData,
                     [&workspace, &listing](const EventRecord& record) { OnEditNavData(workspace, listing, record); });
    Hub().SetHandler(EditLink,
                     [&workspace, &commands](const EventRecord& record) { OnEditLink(workspace, commands, record); });
}

void EditSiteListCommand(CTesseraView* view, const char* name) {
    if (!view) return;
    EventRecord record;
    record.event = EditNavData;
    // The site's property map and the list name travel as the record's first value and text, which
    // OnEditNavData reads back.
    record.first = reinterpret_cast<intptr_t>(&view->Document()->site.properties);
    record.text = name;
    Hub().Dispatch(record);
}
