#include "app/design/HubHandlers.h"

#include <QDockWidget>
#include <QWebEngineView>

#include "app/design/EditorHandlers.h"
#include "app/design/SurfaceHandlers.h"
#include "app/design/TesseraView.h"
#include "app/dialogs/PickIconHandler.h"
#include "app/properties/PropertiesWnd.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/SiteView.h"
#include "core/design/EditCommands.h"
#include "core/design/InPlaceEditing.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/generation/PageRender.h"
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
void WithEdits(Work work) {
    if (CDocManager::Creating()) return;
    if (CTesseraView* view = CurrentView()) {
        CTreeEdits edits(*view->Document());
        work(*view, edits);
    }
}

// The site tree marks the page the view shows (without acting on it).
void HighlightShownPage(const CTesseraView& view) {
    if (HubTargets().siteTree) HubTargets().siteTree->HighlightPage(view.CurrentPage());
}

void OnActiveDocumentChanged(const EventRecord&) {
    CTesseraView* view = CurrentView();
    CTesseraDoc* document = view ? view->Document() : nullptr;
    if (document == DocumentInPanes()) return;
    SetDocumentInPanes(document);
    SetActiveDocument(document);
    if (HubTargets().siteTree) HubTargets().siteTree->Rebuild();
}

void OnActiveViewChanged(const EventRecord&) {
    CTesseraView* view = CurrentView();
    if (view == HubTargets().lastView) return;
    HubTargets().lastView = view;
    if (HubTargets().widgetTree) HubTargets().widgetTree->Rebuild();
    // The pane and the adjust dialogs let go of the other document's objects.
    if (HubTargets().propertyWindow) Raise(RefreshProperties);
}

void OnRefreshProperties(const EventRecord& record) {
    if (HubTargets().mainFrame) HubTargets().mainFrame->UpdateCommandStates();  // the selection may have changed
    const bool keepDialogs = record.second != 0;
    if (CPropertiesWnd* pane = HubTargets().propertyWindow) {
        pane->RefreshProperties(ObjectArg(record.first), keepDialogs);
    } else if (CMainFrame* frame = HubTargets().mainFrame) {
        if (!keepDialogs) frame->HideAdjustDialogs();
        frame->ShowPropertiesPane();
    }
}

void OnClearPanes(const EventRecord&) {
    if (HubTargets().siteTree) HubTargets().siteTree->Clear();
    if (HubTargets().widgetTree) HubTargets().widgetTree->Clear();
    if (HubTargets().propertyWindow) HubTargets().propertyWindow->Clear();
    SetDocumentInPanes(nullptr);
    HubTargets().lastView = nullptr;
}

void OnInsertObject(const EventRecord& record) {
    WithEdits([&](CTesseraView&, CTreeEdits& edits) {
        if (!edits.InsertObject(ObjectArg(record.first), ObjectArg(record.second), static_cast<int>(record.third)))
            return;
        Refresh();
        Raise(SetModified);
    });
}

void OnAppendObject(const EventRecord& record) {
    WithEdits([&](CTesseraView&, CTreeEdits& edits) {
        if (!edits.AppendObject(ObjectArg(record.first), ObjectArg(record.second), record.text)) return;
        Refresh();
        Raise(SetModified);
    });
}

void OnDeleteObject(const EventRecord& record) {
    WithEdits([&](CTesseraView&, CTreeEdits& edits) {
        if (!edits.DeleteObject(ObjectArg(record.first), record.second != 0)) return;
        if (record.second == 1) return;
        Refresh();
        Raise(RefreshProperties);
        Raise(SetModified);
    });
}

void OnMarkCheckedObjects(const EventRecord&) {
    CTesseraView* view = CurrentView();
    CTsObject* page = view ? view->CurrentPage() : nullptr;
    if (!page || !HubTargets().widgetTree) return;
    std::function<void(CTsObject&)> clear = [&](CTsObject& object) {
        object.selected = false;
        for (CTsObject* child : object.children) clear(*child);
    };
    clear(*page);
    for (CTsObject* object : HubTargets().widgetTree->CollectChecked())
        if (!object->IsSiteOrPage()) object->selected = true;
    view->LoadPage(true);
}

void OnAddPage(const EventRecord&) {
    WithEdits([](CTesseraView&, CTreeEdits& edits) {
        if (edits.AddPage()) Raise(RefreshSiteTree);
    });
}

// A page deletion ends with the document showing its first page; the view
// follows whichever page went, so the two never disagree on the page shown.
void FollowShownPage(CTesseraView& view) {
    if (view.CurrentPage() != view.Document()->shownPage) view.SetCurrentPage(view.Document()->shownPage);
    Raise(RefreshWidgetTree);
    Raise(RefreshProperties);
    Raise(RefreshSiteTree);
    HighlightShownPage(view);
    Raise(SetModified);
}

void OnDeletePage(const EventRecord& record) {
    WithEdits([&](CTesseraView& view, CTreeEdits& edits) {
        if (edits.DeletePage(ObjectArg(record.first))) FollowShownPage(view);
    });
}

void OnShowPage(const EventRecord& record) {
    WithEdits([&](CTesseraView& view, CTreeEdits& edits) {
        CTsObject* page = ObjectArg(record.first);
        if (!page || !page->IsPage() || page == view.CurrentPage()) return;
        // The model may already show it (an undo); the view follows either way.
        edits.ShowPage(page, record.second != 0 || !view.CurrentPage());
        view.SetCurrentPage(page);
        HighlightShownPage(view);
        Raise(RefreshWidgetTree);
    });
}

void OnClonePage(const EventRecord& record) {
    WithEdits([&](CTesseraView&, CTreeEdits& edits) {
        if (edits.ClonePage(ObjectArg(record.first))) Raise(RefreshSiteTree);
    });
}

void OnSetModified(const EventRecord&) {
    if (CDocManager::Creating()) return;
    if (CTesseraView* view = CurrentView()) {
        CTreeEdits(*view->Document()).SetModified();
        if (HubTargets().mainFrame) HubTargets().mainFrame->Documents()->UpdateTitle(view->Document());
    }
    if (HubTargets().mainFrame) HubTargets().mainFrame->UpdateCommandStates();
}

template <bool (CTreeEdits::*Move)(CTsObject*)>
void OnMove(const EventRecord& record) {
    WithEdits([&](CTesseraView&, CTreeEdits& edits) {
        if (!(edits.*Move)(ObjectArg(record.first))) return;
        Refresh();
        Raise(SetModified);
    });
}

void OnMoveObjectRight(const EventRecord& record) {
    WithEdits([&](CTesseraView&, CTreeEdits& edits) {
        if (!edits.MoveObjectRight(ObjectArg(record.first), ObjectArg(record.second))) return;
        Refresh();
        Raise(SetModified);
    });
}

bool CurrentPageInEditingMode() {
    CTesseraView* view = CurrentView();
    return view && PageInEditingMode(view->CurrentPage());
}

void OnCutPage(const EventRecord& record) {
    WithEdits([&](CTesseraView& view, CTreeEdits& edits) {
        if (edits.CutPage(ObjectArg(record.first))) FollowShownPage(view);
    });
}

void OnPastePage(const EventRecord&) {
    WithEdits([](CTesseraView&, CTreeEdits& edits) {
        if (!edits.PastePage()) return;
        Refresh();
        Raise(SetModified);
    });
}

void OnFocusDesignView(const EventRecord&) {
    CTesseraView* view = CurrentView();
    QWebEngineView* browser = view ? view->Browser() : nullptr;
    if (!browser) return;
    if (QWidget* proxy = browser->focusProxy()) proxy->setFocus();
    else browser->setFocus();
}

void OnLoadTemplate(const EventRecord& record) {
    PendingTemplatePath() = record.text;
    if (HubTargets().mainFrame) HubTargets().mainFrame->Documents()->OnFileNew();
}

}  // namespace

HUBTARGETS& HubTargets() {
    static HUBTARGETS targets;
    return targets;
}

CTesseraView* CurrentView() { return HubTargets().mainFrame ? HubTargets().mainFrame->ActiveView() : nullptr; }

void InstallHubHandlers() {
    SetDocumentDirectoryAccessor([](std::string& directory) {
        CTesseraView* view = CurrentView();
        if (!view) return false;
        directory = view->Document()->GetDocumentDirectory();
        return true;
    });
    AppEventHub& hub = Hub();
    hub.SetHandler(ActiveDocumentChanged, OnActiveDocumentChanged);
    hub.SetHandler(ActiveViewChanged, OnActiveViewChanged);
    hub.SetHandler(RefreshProperties, OnRefreshProperties);
    hub.SetHandler(ClearPanes, OnClearPanes);
    hub.SetHandler(RefreshDesignPage, [](const EventRecord&) {
        if (CTesseraView* view = CurrentView()) view->LoadPage(false);
        if (HubTargets().mainFrame) HubTargets().mainFrame->UpdateCommandStates();
    });
    hub.SetHandler(InsertObject, OnInsertObject);
    hub.SetHandler(AppendObject, OnAppendObject);
    hub.SetHandler(RefreshWidgetTree, [](const EventRecord&) {
        if (HubTargets().widgetTree) HubTargets().widgetTree->Rebuild();
    });
    hub.SetHandler(RefreshSiteTree, [](const EventRecord&) {
        if (HubTargets().siteTree) HubTargets().siteTree->Rebuild();
    });
    hub.SetHandler(RecordPropertyChange, [](const EventRecord& record) {
        WithEdits([&](CTesseraView&, CTreeEdits& edits) { edits.RecordPropertyChange(ObjectArg(record.first)); });
    });
    hub.SetHandler(DropLastUndo, [](const EventRecord&) {
        WithEdits([](CTesseraView&, CTreeEdits& edits) { edits.DropLastUndo(); });
    });
    hub.SetHandler(DeleteObject, OnDeleteObject);
    hub.SetHandler(MarkCheckedObjects, OnMarkCheckedObjects);
    hub.SetHandler(AddPage, OnAddPage);
    hub.SetHandler(DeletePage, OnDeletePage);
    hub.SetHandler(ShowPage, OnShowPage);
    hub.SetHandler(ClonePage, OnClonePage);
    hub.SetHandler(EndEdit, [](const EventRecord& record) {
        if (CTesseraView* view = CurrentView()) view->EndEditing(record.first != 0);
    });
    hub.SetHandler(EditObject, [](const EventRecord& record) {
        if (CTesseraView* view = CurrentView()) BeginInPlaceEdit(view->CurrentPage(), ObjectArg(record.first));
    });
    hub.SetHandler(SetModified, OnSetModified);
    hub.SetHandler(MoveObjectRight, OnMoveObjectRight);
    hub.SetHandler(MoveObjectLeft, OnMove<&CTreeEdits::MoveObjectLeft>);
    hub.SetHandler(MoveObjectUp, OnMove<&CTreeEdits::MoveObjectUp>);
    hub.SetHandler(MoveObjectDown, OnMove<&CTreeEdits::MoveObjectDown>);
    hub.SetHandler(ShowObjectContextMenu, [](const EventRecord&) {
        if (HubTargets().mainFrame) HubTargets().mainFrame->ShowDesignContextMenu();
    });
    hub.SetHandler(DisableAccelerators, [](const EventRecord&) {
        if (HubTargets().mainFrame) HubTargets().mainFrame->DisableAccelerators();
    });
    hub.SetHandler(RestoreAccelerators, [](const EventRecord&) {
        if (HubTargets().mainFrame) HubTargets().mainFrame->RestoreAccelerators();
    });
    hub.SetHandler(SyncAccelerators, [](const EventRecord&) {
        Raise(CurrentPageInEditingMode() ? DisableAccelerators : RestoreAccelerators);
    });
    hub.SetHandler(CutPage, OnCutPage);
    hub.SetHandler(CopyPage, [](const EventRecord& record) {
        WithEdits([&](CTesseraView&, CTreeEdits& edits) { edits.CopyPage(ObjectArg(record.first)); });
    });
    hub.SetHandler(PastePage, OnPastePage);
    hub.SetHandler(FocusDesignView, OnFocusDesignView);
    hub.SetHandler(LoadTemplate, OnLoadTemplate);
    hub.SetHandler(ScrollToObject, [](const EventRecord& record) {
        if (CTesseraView* view = CurrentView()) view->ScrollToObject(ObjectArg(record.first));
    });
    InstallSurfaceHandlers();
    InstallEditorHandlers();
    InstallPickIconHandler();
}
