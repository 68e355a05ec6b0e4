/*
 * Shows the active document's site as a one-level tree, with the site item above its pages, and
 * turns menu, toolbar, rename and drag-and-drop actions into hub events or document edits.
 * Selecting an item raises events through the application's event hub so that other panes show the
 * page and its properties. Page commands raise events carrying the page's pointer in the same way.
 * Rename and drop change the document first, then rebuild the whole tree on a zero-delay timer and
 * re-select the page without raising events.
 */
#include "app/shell/SiteView.h"

#include <algorithm>

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandPrompts.h"
#include "core/design/PropertyEdits.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/model/TsObject.h"
#include "core/services/Prompt.h"

namespace {

// The object travels as an integer in the event's argument; events with no object carry 0.
void Raise(int event, const CTsObject* object = nullptr) {
    AppEventHub::Instance().Dispatch(event, reinterpret_cast<intptr_t>(object));
}

// Each command is a new action owned by `owner`, named "ID_" followed by the numeric id, with its
// prompt text applied and its trigger calling `slot` on `pane`. A null menu leaves the action for
// the caller to place, as the toolbar loop does.
QAction* AddCommand(QWidget* owner, QMenu* menu, int id, const QString& text, void (CSiteView::*slot)(),
                    CSiteView* pane) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString("ID_%1").arg(id));
    ApplyCommandPrompt(action, id);
    QObject::connect(action, &QAction::triggered, pane, slot);
    if (menu) menu->addAction(action);
    return action;
}

}  // namespace

CSiteView::CSiteView(CWorkspace& workspace, QWidget* parent) : CTreePane(parent), workspace_(workspace) {
    setObjectName("SiteView");
    menu_ = new QMenu("Site", this);
    AddCommand(this, menu_, ID_SITE_ADD_PAGE, "&Add Page", &CSiteView::OnAddPage, this);
    AddCommand(this, menu_, ID_SITE_DELETE_PAGE, "&Delete Page", &CSiteView::OnDeletePage, this);
    AddCommand(this, menu_, ID_SITE_CLONE_PAGE, "&Clone Page", &CSiteView::OnClonePage, this);
    menu_->addSeparator();
    AddCommand(this, menu_, ID_SITE_CUT_PAGE, "Cu&t Page", &CSiteView::OnCutPage, this);
    AddCommand(this, menu_, ID_SITE_COPY_PAGE, "C&opy Page", &CSiteView::OnCopyPage, this);
    AddCommand(this, menu_, ID_SITE_PASTE_PAGE, "&Paste Page", &CSiteView::OnPastePage, this);
    menu_->addSeparator();
    AddCommand(this, menu_, ID_SHOW_SITE_PROPERTY, "Show Site Property", &CSiteView::OnShowSiteProperty, this);
    AddCommand(this, menu_, ID_SITE_SHOW_PAGE_PROPERTY, "Show Page Property", &CSiteView::OnShowPageProperty, this);

    QStyle* style = QApplication::style();
    // Toolbar commands are separate actions from the menu's, with their own ids. Tools and icons
    // pair up by position, so both arrays need the same length and order.
    const std::pair<int, std::pair<const char*, void (CSiteView::*)()>> tools[] = {
        {ID_SHOW_SITE_PROPERTY, {"Show Site Property", &CSiteView::OnShowSiteProperty}},
        {ID_ADD_PAGE, {"Add Page", &CSiteView::OnAddPage}},
        {ID_DELETE_PAGE, {"Delete Page", &CSiteView::OnDeletePage}},
        {ID_CLONE_PAGE, {"Clone Page", &CSiteView::OnClonePage}},
        {ID_CUT_PAGE, {"Cut Page", &CSiteView::OnCutPage}},
        {ID_COPY_PAGE, {"Copy Page", &CSiteView::OnCopyPage}},
        {ID_PASTE_PAGE, {"Paste Page", &CSiteView::OnPastePage}},
    };
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileDialogInfoView, QStyle::SP_FileIcon,
                                            QStyle::SP_TrashIcon,          QStyle::SP_FileDialogNewFolder,
                                            QStyle::SP_DialogDiscardButton, QStyle::SP_DialogSaveButton,
                                            QStyle::SP_DialogApplyButton};
    int index = 0;
    for (const auto& [id, tool] : tools) {
        QAction* action = AddCommand(this, nullptr, id, tool.first, tool.second, this);
        action->setIcon(style->standardIcon(icons[index++]));
        toolBar_->addAction(action);
    }

    // Closing the in-place editor ends a rename, whether the edit was committed or cancelled.
    connect(tree_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &CSiteView::EndRename);
    // InternalMove lets a page be dragged within the tree; the drop itself is intercepted on the
    // viewport in eventFilter.
    tree_->setDragDropMode(QAbstractItemView::InternalMove);
    tree_->viewport()->installEventFilter(this);

    connect(tree_, &QTreeWidget::currentItemChanged, this, &CSiteView::ActOnSelection);
    // The point is in viewport coordinates. ShowMenuAt first selects the item under it, so the
    // commands act on that item.
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowMenuAt(menu_, at); });
}

// With no active view the tree keeps whatever it shows. The selection is remembered by label
// rather than by pointer and matched case-insensitively, so a page whose label changed ends up
// unselected.
void CSiteView::Rebuild() {
    CTesseraView* view = workspace_.ActiveView();
    if (!view) return;
    CTesseraDoc* document = view->Document();
    const QString remembered = SelectedLabel();
    // Blocking signals keeps Clear and the re-selection from emitting currentItemChanged, so no
    // ShowPage or property event is raised.
    const QSignalBlocker blocker(tree_);
    Clear();
    QTreeWidgetItem* root = AddItem(nullptr, &document->site, SiteImage);
    // The site item can't be dragged, and a page item can't take a drop into itself.
    root->setFlags(root->flags() & ~Qt::ItemIsDragEnabled);
    for (CTsObject* page : document->site.children) {
        QTreeWidgetItem* item = AddItem(root, page, SiteImage);
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        if (!remembered.isEmpty() && item->text(0).compare(remembered, Qt::CaseInsensitive) == 0)
            tree_->setCurrentItem(item);
    }
    root->setExpanded(true);
}

CTsObject* CSiteView::SelectedPage() const {
    CTsObject* object = SelectedObject();
    // The site item and any other type are kept from the page commands.
    return object && object->IsType("Page") ? object : nullptr;
}

void CSiteView::HighlightPage(const CTsObject* page) {
    QTreeWidgetItem* item = ItemOf(page);
    // An item that is already current is left alone. Under the blocker, setCurrentItem emits no
    // currentItemChanged.
    if (!item || item == tree_->currentItem()) return;
    const QSignalBlocker blocker(tree_);
    tree_->setCurrentItem(item);
}

void CSiteView::OnTreeFocus() { ActOnSelection(); }

void CSiteView::ActOnSelection() {
    CTsObject* object = SelectedObject();
    if (!object) return;
    // For a page, ShowPage goes first, then the properties of whatever FindSelected returns for
    // it. For the site, only its properties are refreshed.
    if (object->IsPage()) {
        Raise(ShowPage, object);
        Raise(RefreshProperties, object->FindSelected());
    } else if (object->IsSite()) {
        Raise(RefreshProperties, object);
    }
}

void CSiteView::focusInEvent(QFocusEvent* event) {
    // The base passes the focus to the tree, whose focus-in runs OnTreeFocus. The site's
    // properties are raised here as well.
    CTreePane::focusInEvent(event);
    CTsObject* object = SelectedObject();
    if (object && object->IsSite()) Raise(RefreshProperties, object);
}

void CSiteView::OnAddPage() { Raise(AddPage); }

void CSiteView::OnDeletePage() {
    // Checks run in order: a selection, not the root, the user's yes, then a parent object. Only
    // after all four is DeletePage raised with the item's object.
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) {
        ShowMessage("Please choose the page to delete.");
        return;
    }
    if (!item->parent()) {
        ShowMessage("Can't delete site.");
        return;
    }
    if (!AskYesNo("Delete Page ?")) return;
    if (!ObjectOf(item->parent())) {
        ShowMessage("want to delete a page who have no parent object.");
        return;
    }
    Raise(DeletePage, ObjectOf(item));
}

void CSiteView::OnClonePage() {
    // Clone, cut and copy do nothing without a selected page; add and paste raise their events
    // with no object.
    if (CTsObject* page = SelectedPage()) Raise(ClonePage, page);
}

void CSiteView::OnCutPage() {
    if (CTsObject* page = SelectedPage()) Raise(CutPage, page);
}

void CSiteView::OnCopyPage() {
    if (CTsObject* page = SelectedPage()) Raise(CopyPage, page);
}

void CSiteView::OnPastePage() { Raise(PastePage); }

void CSiteView::OnShowSiteProperty() {
    // Rebuild adds the site as the first top-level item, so its properties show whatever is
    // selected. An empty tree raises nothing.
    if (QTreeWidgetItem* root = tree_->topLevelItem(0)) Raise(RefreshProperties, ObjectOf(root));
}

void CSiteView::OnShowPageProperty() {
    // Any selected object has its properties raised, the site item included.
    if (CTsObject* object = SelectedObject()) Raise(RefreshProperties, object);
}

void CSiteView::RenameSelectedPage() {
    // With no page selected, ItemOf finds no item and no edit starts.
    CTsObject* page = SelectedPage();
    QTreeWidgetItem* item = ItemOf(page);
    if (!item) return;
    renaming_ = page;
    // Items are editable only during a rename. The item normally shows the file name, so the page
    // name is put in for editing.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setText(0, QString::fromStdString(page->GetName()));
    tree_->editItem(item, 0);
}

void CSiteView::EndRename() {
    // renaming_ is cleared first, so a second closeEditor finds no page. A cancelled edit also
    // arrives here and, with the name unchanged, commits nothing.
    CTsObject* page = renaming_;
    renaming_ = nullptr;
    QTreeWidgetItem* item = ItemOf(page);
    if (!item) return;
    // Leading and trailing spaces are dropped before comparing, so " Home " against a page named
    // "Home" commits nothing.
    const std::string name = item->text(0).trimmed().toStdString();
    PropertyVariant restore;
    // A new name rebuilds the tree at once: `item` is gone then.
    if (name != page->GetName()) CommitPropertyValue({page}, "name", name, restore);
    // The item shows the file name again, once the editor is gone, and stays selected.
    QTimer::singleShot(0, this, [this, page] {
        Rebuild();
        HighlightPage(page);
    });
}

bool CSiteView::eventFilter(QObject* watched, QEvent* event) {
    // F2 arrives here because the pane's constructor filters the tree's own events; the key is
    // consumed.
    if (watched == tree_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        RenameSelectedPage();
        return true;
    }
    // Everything except a viewport drop goes to the base filter, which still watches the tree
    // gaining focus.
    if (watched != tree_->viewport() || event->type() != QEvent::Drop) return CTreePane::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    // The tree's own move of the items is left out: the site's order is changed
    // and the tree rebuilt from it.
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
    // The drop position is in viewport coordinates, the same ones itemAt expects.
    DropSelectedPageAt(drop->position().toPoint());
    return true;
}

void CSiteView::DropSelectedPageAt(const QPoint& position) {
    CTsObject* page = SelectedPage();
    CTesseraView* view = workspace_.ActiveView();
    QTreeWidgetItem* target = tree_->itemAt(position);
    CTsObject* onto = ObjectOf(target);
    // Nothing moves without a selected page, an active view and a page under the point, or when
    // the page is dropped on itself.
    if (!page || !view || !onto || !onto->IsPage() || onto == page) return;
    CTsObject& site = view->Document()->site;
    const auto indexOf = [&site](const CTsObject* object) {
        return static_cast<int>(std::find(site.children.begin(), site.children.end(), object) - site.children.begin());
    };
    // With pages A, B, C, D: dragging A into C's lower half gives 2, then 3, then 2 because A's
    // own slot comes before it. Dragging D into B's upper half gives 1, unchanged.
    int index = indexOf(onto);
    if (position.y() >= tree_->visualItemRect(target).center().y()) ++index;
    if (indexOf(page) < index) --index;
    // A refused move leaves the tree as it is, with no rebuild.
    if (!CTreeEdits(*view->Document()).MovePage(page, index)) return;
    // Not inside the drop: the tree's drag still holds its items.
    QTimer::singleShot(0, this, [this, page] {
        Rebuild();
        HighlightPage(page);
    });
}
