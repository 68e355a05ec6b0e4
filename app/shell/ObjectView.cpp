/*
 * Shows the current page of the workspace's active design view as a checkable tree, and turns menu
 * and toolbar commands into hub events that restructure the widget tree. Rebuild walks the page
 * recursively through AddObject, then restores earlier check marks and checks the objects the page
 * marks as selected; CollectChecked reads the checks back. The notifications_ flag is shared by
 * every method that changes checks in bulk: while it is false, OnItemChanged and CheckOnlySelected
 * do nothing, so changes made by code post no events. The Can... predicates gate both the command
 * handlers and the enabled state that UpdateCommandStates sets before the context menu shows.
 */
#include "app/shell/ObjectView.h"

#include <QMenu>
#include <QToolBar>

#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandPrompts.h"
#include "core/document/AppEventHub.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/services/Prompt.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

// Objects travel through the event hub as their address in an integer argument.
intptr_t Arg(const CTsObject* object) { return reinterpret_cast<intptr_t>(object); }

// Site and page objects frame the tree and are never moved or deleted from this pane.
bool Structural(const CTsObject* object) { return object->IsType("Site") || object->IsType("Page"); }

// Visits an item before its children, depth first, so callers see parents before children and
// siblings in order; a null item, as for an empty tree, visits nothing.
void ForEachItem(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit) {
    if (!item) return;
    visit(item);
    for (int i = 0; i < item->childCount(); ++i) ForEachItem(item->child(i), visit);
}

}  // namespace

CObjectView::CObjectView(CWorkspace& workspace, QWidget* parent) : CTreePane(parent), workspace_(workspace) {
    setObjectName("ObjectView");
    menu_ = new QMenu("Object", this);
    QStyle* style = QApplication::style();
    // Each action is named "ID_" plus its command id, which is how UpdateCommandStates finds it
    // again among this pane's children.
    auto command = [this](int id, const QString& text, void (CObjectView::*slot)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString("ID_%1").arg(id));
        ApplyCommandPrompt(action, id);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QAction* insert = command(ID_OBJECT_INSERT_BLOCK, "&Insert Block", &CObjectView::OnInsertBlock);
    QAction* remove = command(ID_OBJECT_DELETE, "&Delete", &CObjectView::OnDelete);
    QAction* left = command(ID_MOVE_LEFT, "Move &Left", &CObjectView::OnMoveLeft);
    QAction* right = command(ID_MOVE_RIGHT, "Move &Right", &CObjectView::OnMoveRight);
    QAction* up = command(ID_MOVE_UP, "Move &Up", &CObjectView::OnMoveUp);
    QAction* down = command(ID_MOVE_DOWN, "Move &Down", &CObjectView::OnMoveDown);
    QAction* pageProperty = command(ID_SHOW_PAGE_PROPERTY, "Show Page Property", &CObjectView::OnShowPageProperty);
    menu_->addAction(insert);
    menu_->addAction(remove);
    menu_->addSeparator();
    for (QAction* move : {left, right, up, down}) menu_->addAction(move);
    connect(menu_, &QMenu::aboutToShow, this, &CObjectView::UpdateCommandStates);

    pageProperty->setIcon(style->standardIcon(QStyle::SP_FileDialogInfoView));
    left->setIcon(style->standardIcon(QStyle::SP_ArrowLeft));
    up->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    down->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    right->setIcon(style->standardIcon(QStyle::SP_ArrowRight));
    // The toolbar holds the same action objects as the menu, so one enabled state covers both
    // places.
    for (QAction* tool : {pageProperty, left, up, down, right}) toolBar_->addAction(tool);

    connect(tree_, &QTreeWidget::currentItemChanged, this, &CObjectView::CheckOnlySelected);
    connect(tree_, &QTreeWidget::itemChanged, this, &CObjectView::OnItemChanged);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowMenuAt(menu_, at); });
}

void CObjectView::Rebuild() {
    CTesseraView* view = workspace_.ActiveView();
    if (!view) return;
    // The current label and the checked objects are captured before Clear destroys the items; the
    // label is matched again case-insensitively in AddObject.
    const QString remembered = SelectedLabel();
    const std::vector<CTsObject*> checked = CollectChecked();
    const bool saved = notifications_;
    notifications_ = false;
    {
        // The blocker keeps the tree from emitting currentItemChanged and itemChanged while items
        // are removed and created.
        const QSignalBlocker blocker(tree_);
        Clear();
        if (CTsObject* page = view->CurrentPage()) AddObject(nullptr, page, remembered);
    }
    // Checks set after the blocker ends do emit itemChanged, but OnItemChanged returns early while
    // notifications_ is false; objects that no longer have an item are skipped.
    for (CTsObject* object : checked)
        if (QTreeWidgetItem* item = ItemOf(object)) item->setCheckState(0, Qt::Checked);
    // Objects that come back selected (an undone delete) are checked too: the
    // Properties pane shows what is checked.
    ForEachItem(tree_->topLevelItem(0), [](QTreeWidgetItem* item) {
        const CTsObject* object = ObjectOf(item);
        if (object && object->selected) item->setCheckState(0, Qt::Checked);
    });
    // The earlier value is restored rather than true, so a Rebuild inside another bulk change
    // leaves notifications off.
    notifications_ = saved;
}

void CObjectView::AddObject(QTreeWidgetItem* parent, CTsObject* object, const QString& remembered) {
    Image image = WidgetImage;
    // An object without a site root gets a message and keeps the plain image; otherwise the shared
    // image marks an object whose shared group has more than one member.
    if (!object->root || !object->root->IsSite()) ShowMessage("only site object can link two object");
    else if (FindGroup(object->root->sharedGroups, object).size() > 1) image = SharedWidgetImage;
    QTreeWidgetItem* item = AddItem(parent, object, image);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    // Every matching item becomes current in turn, so with duplicate labels the last one in tree
    // order wins.
    if (!remembered.isEmpty() && item->text(0).compare(remembered, Qt::CaseInsensitive) == 0) tree_->setCurrentItem(item);
    for (CTsObject* child : object->children) AddObject(item, child, remembered);
    item->setExpanded(true);
}

void CObjectView::CheckObjects(const std::vector<CTsObject*>& objects) {
    const bool saved = notifications_;
    notifications_ = false;
    // Every check is cleared first, so only the given objects end up checked; objects without an
    // item are ignored.
    SetAllChecks(false);
    for (CTsObject* object : objects)
        if (QTreeWidgetItem* item = ItemOf(object)) item->setCheckState(0, Qt::Checked);
    notifications_ = saved;
}

std::vector<CTsObject*> CObjectView::CollectChecked() const {
    std::vector<CTsObject*> checked;
    ForEachItem(tree_->topLevelItem(0), [&](QTreeWidgetItem* item) {
        if (item->checkState(0) == Qt::Checked) checked.push_back(ObjectOf(item));
    });
    return checked;
}

void CObjectView::SetAllChecks(bool checked) {
    ForEachItem(tree_->topLevelItem(0),
                [checked](QTreeWidgetItem* item) { item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); });
}

void CObjectView::OnTreeFocus() { CheckOnlySelected(); }

void CObjectView::CheckOnlySelected() {
    if (!notifications_) return;
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    // Notifications are off so the following check changes post nothing; the flag goes back to
    // true because the early return guarantees it was true.
    notifications_ = false;
    SetAllChecks(false);
    item->setCheckState(0, Qt::Checked);
    notifications_ = true;
}

void CObjectView::OnItemChanged(QTreeWidgetItem*) {
    if (!notifications_) return;
    // Each check change the user makes posts both events: mark the checked objects, then refresh
    // the properties.
    Hub().Post(MarkCheckedObjects);
    Hub().Post(RefreshProperties);
}

void CObjectView::focusInEvent(QFocusEvent* event) {
    CTreePane::focusInEvent(event);
    // With nothing selected, gaining focus sends no events.
    if (CTsObject* object = SelectedObject()) {
        Hub().Dispatch(RefreshProperties, Arg(object));
        Hub().Dispatch(MarkCheckedObjects);
    }
}

CTsObject* CObjectView::MovableObject() const {
    CTsObject* object = SelectedObject();
    return object && !Structural(object) ? object : nullptr;
}

bool CObjectView::CanDelete() const { return MovableObject() != nullptr; }

bool CObjectView::CanMoveLeft() const {
    CTsObject* object = MovableObject();
    // An object directly under the page cannot move left; one nested in another block, or without
    // a parent, can.
    return object && (!object->parent || !object->parent->IsType("Page"));
}

bool CObjectView::CanMoveRight() const {
    CTsObject* object = MovableObject();
    // Moving right needs a previous sibling, which OnMoveRight passes along as the second event
    // argument.
    return object && object->GetPrevSibling();
}

// Moving up has the same condition as moving right.
bool CObjectView::CanMoveUp() const { return CanMoveRight(); }

bool CObjectView::CanMoveDown() const {
    CTsObject* object = MovableObject();
    return object && object->GetNextSibling();
}

void CObjectView::UpdateCommandStates() {
    auto enable = [this](int id, bool on) {
        for (QAction* action : findChildren<QAction*>(QString("ID_%1").arg(id))) action->setEnabled(on);
    };
    enable(ID_OBJECT_DELETE, CanDelete());
    enable(ID_MOVE_LEFT, CanMoveLeft());
    enable(ID_MOVE_RIGHT, CanMoveRight());
    enable(ID_MOVE_UP, CanMoveUp());
    enable(ID_MOVE_DOWN, CanMoveDown());
}

void CObjectView::OnInsertBlock() {
    CTesseraView* view = workspace_.ActiveView();
    CTsObject* selected = SelectedObject();
    CTsObject* parent = view ? view->CurrentPage() : nullptr;
    // The block goes into the selected object instead of the page when its own "position" is
    // "relative" in any letter case; "Relative" passes, "absolute" has the same 8 letters but
    // fails the comparison, and "static" fails the length test.
    if (selected && selected->OwnValue("position").size() == 8 &&
        QString::fromStdString(selected->OwnValue("position")).compare("relative", Qt::CaseInsensitive) == 0)
        parent = selected;
    // Without an active view a block can still go into a selected relative object; otherwise
    // nothing is sent.
    if (parent) Hub().Dispatch(AppendObject, Arg(parent));
}

void CObjectView::OnDelete() {
    // The check and the question concern the selected object, but every checked object is deleted,
    // parents first.
    if (!CanDelete()) return;
    if (!AskYesNo("Delete Object ?")) return;
    for (CTsObject* object : CollectChecked()) Hub().Dispatch(DeleteObject, Arg(object));
}

void CObjectView::OnMoveLeft() {
    if (CanMoveLeft()) Hub().Dispatch(MoveObjectLeft, Arg(SelectedObject()));
}

void CObjectView::OnMoveRight() {
    if (!CanMoveRight()) return;
    CTsObject* object = SelectedObject();
    Hub().Dispatch(MoveObjectRight, Arg(object), Arg(object->GetPrevSibling()));
}

void CObjectView::OnMoveUp() {
    if (CanMoveUp()) Hub().Dispatch(MoveObjectUp, Arg(SelectedObject()));
}

void CObjectView::OnMoveDown() {
    if (CanMoveDown()) Hub().Dispatch(MoveObjectDown, Arg(SelectedObject()));
}

void CObjectView::OnShowPageProperty() {
    CTesseraView* view = workspace_.ActiveView();
    if (view && view->CurrentPage()) Hub().Dispatch(RefreshProperties, Arg(view->CurrentPage()));
}
