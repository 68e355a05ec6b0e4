/*
 * Defines the design view's editing commands once, in a table. Each row gives a command's
 * Edit-menu id, its context-menu id and both texts. Enabling and running answer for either id
 * alike, because MainId folds a context id onto its menu id and each switch then needs one case
 * per command. RunDesignCommand checks the rule before acting, so RunEnabledCommand can assume a
 * view that shows a page. Afterwards it invalidates the frame's command states. The context menu
 * is built from the same table, preceded by one entry for each socketed object of the first
 * selected object.
 */
#include "app/shell/DesignCommands.h"

#include <QMenu>
#include <vector>

#include <cassert>

#include "app/design/TesseraView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "core/design/EditCommands.h"
#include "core/design/SurfaceEditor.h"
#include "core/design/ViewportArrangement.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/model/ViewportValues.h"

namespace {

// Rows with id 0 are separators. The last row has context id 0, so it appears only in the Edit
// menu. The two insert rows and the related-shared row use the same id in both places.
const DESIGNCOMMAND kDesignCommands[] = {
    {ID_INSERT_BLOCK, ID_INSERT_BLOCK, "Insert &Block", "Insert &Block", "Ctrl+I"},
    {ID_INSERT_PAGE_WIDTH_BLOCK, ID_INSERT_PAGE_WIDTH_BLOCK, "Insert Page &Width Block", "Insert Page &Width Block", ""},
    {0, 0, nullptr, nullptr, nullptr},
    {ID_EDIT_OBJECT, ID_CONTEXT_EDIT, "&Edit", "&Edit", ""},
    {ID_STOP_EDITING, ID_CONTEXT_STOP_EDITING, "Stop Editing", "&Stop Editing", ""},
    {ID_DELETE_OBJECT, ID_CONTEXT_DELETE, "&Delete", "&Delete", ""},
    {0, 0, nullptr, nullptr, nullptr},
    {ID_EDIT_UNDO, ID_CONTEXT_UNDO, "&Undo", "&Undo", "Ctrl+Z"},
    {ID_EDIT_REDO, ID_CONTEXT_REDO, "&Redo", "&Redo", "Ctrl+Y"},
    {0, 0, nullptr, nullptr, nullptr},
    {ID_EDIT_CUT, ID_CONTEXT_CUT, "Cu&t", "Cu&t", "Ctrl+X"},
    {ID_EDIT_COPY, ID_CONTEXT_COPY, "&Copy", "&Copy", "Ctrl+C"},
    {ID_EDIT_PASTE, ID_CONTEXT_PASTE, "&Paste", "&Paste", "Ctrl+V"},
    {ID_PASTE_AS_SHARED, ID_CONTEXT_PASTE_AS_SHARED, "Paste As &Shared", "Paste as &Shared", ""},
    {0, 0, nullptr, nullptr, nullptr},
    {ID_BRING_TO_TOP, ID_CONTEXT_BRING_TO_TOP, "&Bring to Top", "&Bring to Top", ""},
    {ID_SEND_TO_BOTTOM, ID_CONTEXT_SEND_TO_BOTTOM, "Sen&d to Bottom", "Sen&d to Bottom", ""},
    {0, 0, nullptr, nullptr, nullptr},
    {ID_ALIGN_CENTER, ID_CONTEXT_ALIGN_CENTER, "&Fixed width and Align center", "Fixed width and Align center", ""},
    {ID_SHOW_RELATED_SHARED, ID_SHOW_RELATED_SHARED, "Show Related Share Widget", "Show Related Share Widget", ""},
    {0, 0, nullptr, nullptr, nullptr},
    {ID_ARRANGE_FOR_VIEWPORT, ID_CONTEXT_ARRANGE_FOR_VIEWPORT, "A&rrange for This Viewport", "Arrange for This Viewport", ""},
    {ID_ARRANGE_ALL_PAGES, 0, "Arrange All Pages for This &Viewport", nullptr, ""},
};

AppEventHub& Hub() { return AppEventHub::Instance(); }

// Hub events carry integer arguments, so object pointers travel as their intptr_t value.
intptr_t Arg(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

// The Edit menu id of a command given by either of its ids.
int MainId(int id) {
    // Separator rows are skipped by the id check, so an id of 0 never matches. Like any unknown
    // id, it comes back unchanged and falls to the switches' default cases.
    for (const DESIGNCOMMAND& command : kDesignCommands)
        if (command.id && (command.id == id || command.contextId == id)) return command.id;
    return id;
}

CTsObject* PageOf(CTesseraView* view) { return view ? view->CurrentPage() : nullptr; }

CTsObject* FirstSelected(CTesseraView* view) {
    CTsObject* page = PageOf(view);
    CTsObject* selected = page ? page->FindSelected() : nullptr;
    // A selection that is the page itself counts as no selected object.
    return selected == page ? nullptr : selected;
}

// A viewport other than the base layout is current and the page is not being edited.
bool CanArrange(CTesseraView* view) {
    CTsObject* page = PageOf(view);
    if (!page || PageInEditingMode(page)) return false;
    // Only the indices 1 to ViewportCount pass. For example, with two extra viewports, 1 and 2 are
    // allowed, while 0 (the base layout) and 3 are not.
    const int viewport = view->Document()->currentViewport;
    return viewport >= 1 && viewport <= ViewportCount(*page);
}

void Arrange(CTesseraView* view, const std::vector<CTsObject*>& pages) {
    CTesseraDoc* document = view->Document();
    const int viewport = document->currentViewport;
    CTreeEdits edits(*document);
    ArrangePagesForViewport(edits, pages, viewport);
    // Once the page shows the column, the heights of text that follows its content
    // are known: the shown page closes up on them, within the same undo step.
    QObject::connect(view, &CTesseraView::pageLoaded, view, [view, document, viewport] {
        CTsObject* page = view->CurrentPage();
        if (!page || document->currentViewport != viewport) return;
        ArrangeForViewport(*page, viewport, true);
        Hub().Dispatch(RefreshDesignPage);
    }, Qt::SingleShotConnection);
    Hub().Dispatch(RefreshDesignPage);
    Hub().Dispatch(RefreshProperties);
    Hub().Dispatch(SetModified);
}

bool CanBeginEditing(CTesseraView* view) {
    CTsObject* object = FirstSelected(view);
    // An object can be edited when it supports inline editing or names a default property to edit,
    // and only while its page is not already in editing mode.
    return object && !PageInEditingMode(PageOf(view)) && (object->canInlineEdit || !object->defaultEditProperty.empty());
}

// Runs a command that DesignCommandEnabled allows: every such command has a view
// showing a page, and those on the selection have a selected object.
void RunEnabledCommand(int id, CTesseraView* view, CMainFrame* frame) {
    assert(view && PageOf(view));
    CTsObject& page = *PageOf(view);
    // Socketed ids form a contiguous range, and the offset picks the object. For example,
    // ID_EDIT_SOCKETED_FIRST + 2 edits the third socketed object. An offset past the owner's list
    // does nothing.
    if (id >= ID_EDIT_SOCKETED_FIRST && id <= ID_EDIT_SOCKETED_LAST) {
        CTsObject* owner = FirstSelected(view);
        const size_t index = static_cast<size_t>(id - ID_EDIT_SOCKETED_FIRST);
        if (owner && index < owner->socketedObjects.size()) Hub().Dispatch(EditObject, Arg(owner->socketedObjects[index]));
        return;
    }
    switch (MainId(id)) {
    case ID_INSERT_BLOCK: view->Editor().ArmInsert("Block"); break;
    case ID_INSERT_PAGE_WIDTH_BLOCK: view->Editor().ArmInsert("PageWidthBlock"); break;
    case ID_EDIT_CUT: CutSelection(page); break;
    case ID_EDIT_COPY: CopySelection(page); break;
    case ID_EDIT_PASTE: PasteClipboard(page); break;
    case ID_PASTE_AS_SHARED: PasteClipboardAsShared(page); break;
    case ID_DELETE_OBJECT: DeleteSelection(page); break;
    case ID_EDIT_OBJECT: Hub().Dispatch(EditObject, Arg(FirstSelected(view))); break;
    case ID_STOP_EDITING: Hub().Dispatch(EndEdit, 1); break;
    case ID_BRING_TO_TOP: BringSelectionToTop(page); break;
    case ID_SEND_TO_BOTTOM: SendSelectionToBottom(page); break;
    case ID_ALIGN_CENTER: AlignSelectionCentre(page); break;
    case ID_SHOW_RELATED_SHARED:
        assert(FirstSelected(view));
        ShowRelatedShared(view->Document()->site, *FirstSelected(view));
        break;
    // Undo and redo go through the document manager so that every window on the document follows
    // the history.
    case ID_EDIT_UNDO: frame->Documents()->OnEditUndo(); break;
    case ID_EDIT_REDO: frame->Documents()->OnEditRedo(); break;
    case ID_ARRANGE_FOR_VIEWPORT: Arrange(view, {&page}); break;
    case ID_ARRANGE_ALL_PAGES:
        // Every child of the site is taken as a page, and all of them go through one CTreeEdits.
        Arrange(view, {view->Document()->site.children.begin(), view->Document()->site.children.end()});
        break;
    default: break;
    }
}

}  // namespace

std::span<const DESIGNCOMMAND> DesignCommands() { return kDesignCommands; }

bool DesignCommandEnabled(int id, CTesseraView* view) {
    CTsObject* page = PageOf(view);
    // Socketed entries need only a page that is not being edited; whether the index is in range is
    // checked when the command runs.
    if (id >= ID_EDIT_SOCKETED_FIRST && id <= ID_EDIT_SOCKETED_LAST) return page && !PageInEditingMode(page);
    switch (MainId(id)) {
    case ID_INSERT_BLOCK:
    case ID_INSERT_PAGE_WIDTH_BLOCK: return page != nullptr;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_BRING_TO_TOP:
    case ID_SEND_TO_BOTTOM:
    case ID_ALIGN_CENTER:
    case ID_SHOW_RELATED_SHARED: return CanEditSelection(page);
    case ID_EDIT_PASTE: return CanPaste(page);
    case ID_PASTE_AS_SHARED: return CanPasteAsShared(page);
    case ID_DELETE_OBJECT: return page && !PageInEditingMode(page) && page->HasSelected();
    case ID_EDIT_OBJECT: return CanBeginEditing(view);
    case ID_STOP_EDITING: return PageInEditingMode(page);
    case ID_EDIT_UNDO: return page && !PageInEditingMode(page) && view->Document()->history.CanUndo();
    case ID_EDIT_REDO: return page && !PageInEditingMode(page) && view->Document()->history.CanRedo();
    case ID_ARRANGE_FOR_VIEWPORT:
    case ID_ARRANGE_ALL_PAGES: return CanArrange(view);
    // Ids outside the table and outside the socketed range are never enabled, so RunDesignCommand
    // ignores them.
    default: return false;
    }
}

void RunDesignCommand(int id, CTesseraView* view, CMainFrame* frame) {
    if (!DesignCommandEnabled(id, view)) return;
    RunEnabledCommand(id, view, frame);
    frame->InvalidateCommandStates();  // the object clipboard is read by the rules too
}
void FillDesignContextMenu(QMenu& menu, CTesseraView* view, CMainFrame* frame) {
    auto add = [&](int id, const QString& text) {
        QAction* action = menu.addAction(text);
        // Each action is named ID_<id> and carries its id as data, so it can be found either way.
        action->setObjectName(QString("ID_%1").arg(id));
        action->setData(id);
        action->setEnabled(DesignCommandEnabled(id, view));
        // The command runs on the frame's active view at the moment it is triggered, not on the
        // view the menu was built for.
        QObject::connect(action, &QAction::triggered, frame, [id, frame] { RunDesignCommand(id, frame->ActiveView(), frame); });
    };
    if (CTsObject* owner = FirstSelected(view)) {
        // The size of the socketed id range caps the entries. An owner with more socketed objects
        // than the range holds shows only the first ones.
        const int count = std::min<int>(owner->socketedObjects.size(), ID_EDIT_SOCKETED_LAST - ID_EDIT_SOCKETED_FIRST + 1);
        for (int i = 0; i < count; ++i)
            add(ID_EDIT_SOCKETED_FIRST + i, QString("Edit %1").arg(QString::fromStdString(owner->socketedObjects[i]->GetName())));
        if (count > 0) menu.addSeparator();
    }
    for (const DESIGNCOMMAND& command : kDesignCommands) {
        // Rows that exist only in the Edit menu (context id 0) are left out, but every separator
        // row is still added.
        if (!command.id) menu.addSeparator();
        else if (command.contextId) add(command.contextId, command.contextText);
    }
}
