/*
 * Binds each hub event to a handler over the shared HUBPARTS, unpacking the object pointers and
 * flags that the event record carries as integers. Most tree edits run through WithEdits and, when
 * the edit reports success, raise refreshes of the design page, widget tree and site tree,
 * followed by SetModified, which marks the document and updates its window title. Activation
 * handlers remember the document and view the panes show, and skip repeats until ClearPanes
 * forgets them. Page deletions and cuts end in FollowShownPage, so the view and the document agree
 * on the page shown.
 */
#include "app/design/HubHandlers.h"

#include <QDockWidget>
#include <QWebEngineView>

#include "app/design/EditorHandlers.h"
#include "app/design/FrameParts.h"
#include "app/design/PickIconHandler.h"
#include "app/design/SurfaceHandlers.h"
#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/properties/PropertiesWnd.h"
#include "app/properties/PropertyPaneHost.h"
#include "core/design/EditCommands.h"
#include "core/design/InPlaceEditing.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/model/TsObject.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

CTsObject* ObjectArg(intptr_t value) { return reinterpret_cast<CTsObject*>(value); }

void Raise(int event, intptr_t first = 0, intptr_t second = 0) { Hub().Dispatch(event, first, second); }

// Reload the view, then the widget tree, then the site tree.
void Refresh() {
    Raise(RefreshDesignPage);
    Raise(RefreshWidgetTree);
    Raise(RefreshSiteTree);
}

// Runs `work` with the tree edits of the current view's document.
template <typename Work>
void WithEdits(const HUBPARTS& parts, Work work) {
    // No edit runs while a document is being created; a fresh CTreeEdits is built over the active
    // view's document on every call.
    if (parts.documents.CreatingDocument()) return;
    if (CTesseraView* view = parts.workspace.ActiveView()) {
        CTreeEdits edits(*view->Document());
        work(*view, edits);
    }
}

// The site tree marks the page the view shows (without acting on it).
void HighlightShownPage(const HUBPARTS& parts, const CTesseraView& view) {
    if (parts.siteTree) parts.siteTree->HighlightPage(view.CurrentPage());
}

void OnActiveDocumentChanged(const HUBPARTS& parts, const EventRecord&) {
    CTesseraView* view = parts.workspace.ActiveView();
    CTesseraDoc* document = view ? view->Document() : nullptr;
    // The document already shown by the panes ends here, so a repeated activation does not rebuild
    // the site tree.
    if (document == DocumentInPanes()) return;
    SetDocumentInPanes(document);
    SetActiveDocument(document);
    if (parts.siteTree) parts.siteTree->Rebuild();
}

void OnActiveViewChanged(const HUBPARTS& parts, const EventRecord&) {
    CTesseraView* view = parts.workspace.ActiveView();
    // An unchanged pane view ends here as well; ClearPanes resets it to null so the next
    // activation goes through.
    if (view == parts.workspace.PaneView()) return;
    parts.workspace.SetPaneView(view);
    if (parts.widgetTree) parts.widgetTree->Rebuild();
    // The pane and the adjust dialogs let go of the other document's objects.
    if (parts.propertyWindow) Raise(RefreshProperties);
}

void OnRefreshProperties(const HUBPARTS& parts, const EventRecord& record) {
    // A nonzero second value keeps the adjust dialogs open; the first value is the object to show.
    const bool keepDialogs = record.second != 0;
    if (CPropertiesWnd* pane = parts.propertyWindow) {
        pane->RefreshProperties(ObjectArg(record.first), keepDialogs);
    } else {
        if (!keepDialogs) parts.paneHost.HideAdjustDialogs();
        parts.paneHost.ShowPropertiesPane();
    }
}

void OnClearPanes(const HUBPARTS& parts, const EventRecord&) {
    if (parts.siteTree) parts.siteTree->Clear();
    if (parts.widgetTree) parts.widgetTree->Clear();
    if (parts.propertyWindow) parts.propertyWindow->Clear();
    // Resetting the remembered document and view lets the next activation events rebuild the panes
    // instead of being skipped as unchanged.
    SetDocumentInPanes(nullptr);
    parts.workspace.SetPaneView(nullptr);
}

void OnInsertObject(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) {
        // A refused insertion ends without refreshes or the modified mark.
        if (!edits.InsertObject(ObjectArg(record.first), ObjectArg(record.second), static_cast<int>(record.third)))
            return;
        Refresh();
        Raise(SetModified);
    });
}

void OnAppendObject(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) {
        if (!edits.AppendObject(ObjectArg(record.first), ObjectArg(record.second), record.text)) return;
        Refresh();
        Raise(SetModified);
    });
}

void OnDeleteObject(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) {
        // A second value of exactly 1 ends after the deletion, without refreshes or the modified
        // mark; any other nonzero value passes the same flag yet still refreshes.
        if (!edits.DeleteObject(ObjectArg(record.first), record.second != 0)) return;
        if (record.second == 1) return;
        Refresh();
        Raise(RefreshProperties);
        Raise(SetModified);
    });
}

void OnMarkCheckedObjects(const HUBPARTS& parts, const EventRecord&) {
    CTesseraView* view = parts.workspace.ActiveView();
    CTsObject* page = view ? view->CurrentPage() : nullptr;
    if (!page || !parts.widgetTree) return;
    // Clears the selected flag across the page's whole object tree, recursing through children.
    std::function<void(CTsObject&)> clear = [&](CTsObject& object) {
        object.selected = false;
        for (CTsObject* child : object.children) clear(*child);
    };
    clear(*page);
    // Only the checked objects are then selected again, leaving out the site and pages, and the
    // page reloads with LoadPage(true), whereas RefreshDesignPage passes false.
    for (CTsObject* object : parts.widgetTree->CollectChecked())
        if (!object->IsSiteOrPage()) object->selected = true;
    view->LoadPage(true);
}

void OnAddPage(const HUBPARTS& parts, const EventRecord&) {
    WithEdits(parts, [](CTesseraView&, CTreeEdits& edits) {
        // A new page changes only the site tree; the view stays on its page.
        if (edits.AddPage()) Raise(RefreshSiteTree);
    });
}

// A page deletion ends with the document showing its first page; the view
// follows whichever page went, so the two never disagree on the page shown.
void FollowShownPage(const HUBPARTS& parts, CTesseraView& view) {
    if (view.CurrentPage() != view.Document()->shownPage) view.SetCurrentPage(view.Document()->shownPage);
    Raise(RefreshWidgetTree);
    Raise(RefreshProperties);
    Raise(RefreshSiteTree);
    HighlightShownPage(parts, view);
    Raise(SetModified);
}

void OnDeletePage(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView& view, CTreeEdits& edits) {
        if (edits.DeletePage(ObjectArg(record.first))) FollowShownPage(parts, view);
    });
}

void OnShowPage(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView& view, CTreeEdits& edits) {
        CTsObject* page = ObjectArg(record.first);
        // Null, non-page and already-shown pages are ignored, so a repeated ShowPage does nothing.
        if (!page || !page->IsPage() || page == view.CurrentPage()) return;
        // The model may already show it (an undo); the view follows either way.
        edits.ShowPage(page, record.second != 0 || !view.CurrentPage());
        view.SetCurrentPage(page);
        HighlightShownPage(parts, view);
        Raise(RefreshWidgetTree);
    });
}

void OnClonePage(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) {
        if (edits.ClonePage(ObjectArg(record.first))) Raise(RefreshSiteTree);
    });
}

void OnSetModified(const HUBPARTS& parts, const EventRecord&) {
    if (parts.documents.CreatingDocument()) return;
    if (CTesseraView* view = parts.workspace.ActiveView()) {
        // A temporary CTreeEdits sets the modified state, then the document's windows show the
        // marker.
        CTreeEdits(*view->Document()).SetModified();
        parts.documents.UpdateTitle(view->Document());
    }
}

// The move member is a template argument, giving one handler per direction for moves that take
// just the object; MoveObjectRight takes a second object and has its own handler.
template <bool (CTreeEdits::*Move)(CTsObject*)>
void OnMove(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) {
        if (!(edits.*Move)(ObjectArg(record.first))) return;
        Refresh();
        Raise(SetModified);
    });
}

void OnMoveObjectRight(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) {
        if (!edits.MoveObjectRight(ObjectArg(record.first), ObjectArg(record.second))) return;
        Refresh();
        Raise(SetModified);
    });
}

bool CurrentPageInEditingMode(const HUBPARTS& parts) {
    CTesseraView* view = parts.workspace.ActiveView();
    return view && PageInEditingMode(view->CurrentPage());
}

// A cut page leaves like a deleted one, so the view follows the shown page the same way.
void OnCutPage(const HUBPARTS& parts, const EventRecord& record) {
    WithEdits(parts, [&](CTesseraView& view, CTreeEdits& edits) {
        if (edits.CutPage(ObjectArg(record.first))) FollowShownPage(parts, view);
    });
}

void OnPastePage(const HUBPARTS& parts, const EventRecord&) {
    WithEdits(parts, [](CTesseraView&, CTreeEdits& edits) {
        if (!edits.PastePage()) return;
        Refresh();
        Raise(SetModified);
    });
}

void OnFocusDesignView(const HUBPARTS& parts, const EventRecord&) {
    CTesseraView* view = parts.workspace.ActiveView();
    QWebEngineView* browser = view ? view->Browser() : nullptr;
    if (!browser) return;
    // The browser's focus proxy gets the focus when it has one; otherwise the browser itself does.
    if (QWidget* proxy = browser->focusProxy()) proxy->setFocus();
    else browser->setFocus();
}

void OnLoadTemplate(const HUBPARTS& parts, const EventRecord& record) {
    // The template path is set before File > New, so it is already in place while the new document
    // is made.
    PendingTemplatePath() = record.text;
    parts.documents.NewDocument();
}

using PartsHandler = void (*)(const HUBPARTS& parts, const EventRecord& record);

void Bind(const HUBPARTS& parts, int event, PartsHandler handler) {
    // The handler holds a reference to `parts`, which must outlive it; CHubBindings passes its own
    // member and clears every handler in its destructor.
    Hub().SetHandler(event, [&parts, handler](const EventRecord& record) { handler(parts, record); });
}

}  // namespace

void InstallHubHandlers(const HUBPARTS& parts) {
    Bind(parts, ActiveDocumentChanged, OnActiveDocumentChanged);
    Bind(parts, ActiveViewChanged, OnActiveViewChanged);
    Bind(parts, RefreshProperties, OnRefreshProperties);
    Bind(parts, ClearPanes, OnClearPanes);
    Bind(parts, RefreshDesignPage, [](const HUBPARTS& parts, const EventRecord&) {
        if (CTesseraView* view = parts.workspace.ActiveView()) view->LoadPage(false);
    });
    Bind(parts, InsertObject, OnInsertObject);
    Bind(parts, AppendObject, OnAppendObject);
    Bind(parts, RefreshWidgetTree, [](const HUBPARTS& parts, const EventRecord&) {
        if (parts.widgetTree) parts.widgetTree->Rebuild();
    });
    Bind(parts, RefreshSiteTree, [](const HUBPARTS& parts, const EventRecord&) {
        if (parts.siteTree) parts.siteTree->Rebuild();
    });
    Bind(parts, RecordPropertyChange, [](const HUBPARTS& parts, const EventRecord& record) {
        WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) { edits.RecordPropertyChange(ObjectArg(record.first)); });
    });
    Bind(parts, DropLastUndo, [](const HUBPARTS& parts, const EventRecord&) {
        WithEdits(parts, [](CTesseraView&, CTreeEdits& edits) { edits.DropLastUndo(); });
    });
    Bind(parts, DeleteObject, OnDeleteObject);
    Bind(parts, MarkCheckedObjects, OnMarkCheckedObjects);
    Bind(parts, AddPage, OnAddPage);
    Bind(parts, DeletePage, OnDeletePage);
    Bind(parts, ShowPage, OnShowPage);
    Bind(parts, ClonePage, OnClonePage);
    Bind(parts, EndEdit, [](const HUBPARTS& parts, const EventRecord& record) {
        // A nonzero first value is passed on to EndEditing as true.
        if (CTesseraView* view = parts.workspace.ActiveView()) view->EndEditing(record.first != 0);
    });
    Bind(parts, EditObject, [](const HUBPARTS& parts, const EventRecord& record) {
        // In-place editing starts on the given object within the shown page.
        if (CTesseraView* view = parts.workspace.ActiveView())
            BeginInPlaceEdit(view->CurrentPage(), ObjectArg(record.first));
    });
    Bind(parts, SetModified, OnSetModified);
    Bind(parts, MoveObjectRight, OnMoveObjectRight);
    Bind(parts, MoveObjectLeft, OnMove<&CTreeEdits::MoveObjectLeft>);
    Bind(parts, MoveObjectUp, OnMove<&CTreeEdits::MoveObjectUp>);
    Bind(parts, MoveObjectDown, OnMove<&CTreeEdits::MoveObjectDown>);
    Bind(parts, ShowObjectContextMenu,
         [](const HUBPARTS& parts, const EventRecord&) { parts.commands.ShowDesignContextMenu(); });
    Bind(parts, DisableAccelerators,
         [](const HUBPARTS& parts, const EventRecord&) { parts.commands.DisableAccelerators(); });
    Bind(parts, RestoreAccelerators,
         [](const HUBPARTS& parts, const EventRecord&) { parts.commands.RestoreAccelerators(); });
    Bind(parts, SyncAccelerators, [](const HUBPARTS& parts, const EventRecord&) {
        // Accelerators are off while the shown page is in editing mode and back on otherwise, by
        // raising the matching event.
        Raise(CurrentPageInEditingMode(parts) ? DisableAccelerators : RestoreAccelerators);
    });
    Bind(parts, CutPage, OnCutPage);
    Bind(parts, CopyPage, [](const HUBPARTS& parts, const EventRecord& record) {
        WithEdits(parts, [&](CTesseraView&, CTreeEdits& edits) { edits.CopyPage(ObjectArg(record.first)); });
    });
    Bind(parts, PastePage, OnPastePage);
    Bind(parts, FocusDesignView, OnFocusDesignView);
    Bind(parts, LoadTemplate, OnLoadTemplate);
    Bind(parts, ScrollToObject, [](const HUBPARTS& parts, const EventRecord& record) {
        if (CTesseraView* view = parts.workspace.ActiveView()) view->ScrollToObject(ObjectArg(record.first));
    });
    // The surface, editor and icon-picking handlers install over the same workspace; the pane host
    // serves as the editor handlers' listing context.
    InstallSurfaceHandlers(parts.workspace);
    InstallEditorHandlers(parts.workspace, parts.commands, parts.paneHost);
    InstallPickIconHandler(parts.workspace);
}
