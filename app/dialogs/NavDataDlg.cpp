/*
 * Edits a list or tree of LINK items: the value is parsed into items_ on construction and mirrored
 * row for row in a QTreeWidget, and the selected item's properties are shown in a CDataProperties
 * grid. Each tree row stores the address of its LINK, so LinkOf and RowOf translate between the
 * two. Moves change items_ first through the MoveLink* helpers, and PlaceRow then re-seats the row
 * to match. The grid is pointed away from an item's properties before that item or the rows are
 * discarded. Value writes items_ back out.
 */
#include "app/dialogs/NavDataDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/properties/DataProperties.h"
#include "core/dialogs/CsvImport.h"
#include "core/dialogs/NavDataTree.h"
#include "core/services/Prompt.h"

namespace {

QString Label(const LINK& item) { return QString::fromStdString(item.Label()); }

// Recursively expands a row and every descendant below it.
void ExpandBranch(QTreeWidgetItem* row) {
    row->setExpanded(true);
    for (int i = 0; i < row->childCount(); ++i) ExpandBranch(row->child(i));
}

}  // namespace

CNavDataDlg::CNavDataDlg(const std::string& value, const CPropertyMap& dataFormat, bool tree, QWidget* parent,
                         const IListingContext* listing)
    : QDialog(parent), dataFormat_(dataFormat), treeMode_(tree) {
    setWindowTitle("Edit Data");
    setObjectName("NavDataDlg");
    NavDataRead read = ReadNavData(value, dataFormat);
    // A format error is reported, but whatever items ReadNavData returned are still used.
    if (read.formatError) ShowMessage("data format error.");
    items_ = std::move(read.items);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("1000");
    tree_->setHeaderHidden(true);
    grid_ = new CDataProperties(listing, this);
    grid_->SetListener(this);

    auto* moves = new QHBoxLayout;
    auto* edits = new QHBoxLayout;
    // Builds a push button wired to a member action; autoDefault is off so pressing Enter does not
    // trigger whichever button last had focus.
    auto button = [this](const char* text, const char* id, QHBoxLayout* row, void (CNavDataDlg::*action)()) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(id);
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, action);
        row->addWidget(pushButton);
        return pushButton;
    };
    button("Clear", "1032", moves, &CNavDataDlg::OnClear);
    QPushButton* out = button("<<", "1008", moves, &CNavDataDlg::OnMoveOut);
    button("UP", "1009", moves, &CNavDataDlg::OnUp);
    button("DOWN", "1010", moves, &CNavDataDlg::OnDown);
    QPushButton* in = button(">>", "1011", moves, &CNavDataDlg::OnMoveIn);
    button("Import", "1033", edits, &CNavDataDlg::OnImport);
    button("New", "1013", edits, &CNavDataDlg::OnNew);
    button("Delete", "1014", edits, &CNavDataDlg::OnDelete);
    edits->addStretch(1);
    button("OK", "IDOK", edits, &CNavDataDlg::accept);
    button("Cancel", "IDCANCEL", edits, &CNavDataDlg::reject);
    // A flat list has no hierarchy to re-parent in, so "<<" and ">>" stay disabled; their handlers
    // also check treeMode_.
    out->setEnabled(treeMode_);
    in->setEnabled(treeMode_);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tree_, 1);
    leftLayout->addLayout(moves);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(grid_);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(edits);
    resize(760, 480);

    connect(tree_, &QTreeWidget::currentItemChanged, this, &CNavDataDlg::ShowSelected);
    Rebuild();
}

CNavDataDlg::~CNavDataDlg() {
    // The grid goes with the dialog's children, after the items: let go of them first.
    grid_->SetMap(nullptr);
}

std::string CNavDataDlg::Value() const { return WriteNavData(items_); }

QPushButton* CNavDataDlg::Button(const QString& text) const {
    // Returns the first descendant push button whose caption equals `text`, or null when none
    // does.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

QTreeWidgetItem* CNavDataDlg::AddRow(LINK& item, QTreeWidgetItem* parent, int index) {
    // Adds a row for `item` and, recursively, for all its children; index -1 appends at the end.
    // The row keeps the LINK's address in UserRole; items are owned through unique_ptr (see
    // OnNew), so moving the owning pointer between lists keeps that address valid.
    auto* row = new QTreeWidgetItem(QStringList{Label(item)});
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&item)));
    if (!parent) tree_->insertTopLevelItem(index < 0 ? tree_->topLevelItemCount() : index, row);
    else parent->insertChild(index < 0 ? parent->childCount() : index, row);
    for (auto& child : item.children) AddRow(*child, row, -1);
    return row;
}

void CNavDataDlg::Rebuild() {
    // Detaches the grid before the rows and the properties it may show are discarded.
    grid_->SetMap(nullptr);
    tree_->clear();
    for (auto& item : items_) AddRow(*item, nullptr, -1);
    tree_->expandAll();
    // Nothing is chosen until the user picks an item ("New" then adds at the top).
    tree_->setCurrentItem(nullptr);
    ShowSelected();
}

LINK* CNavDataDlg::LinkOf(QTreeWidgetItem* row) const {
    // Turns the stored quintptr back into the LINK pointer; a null row gives null.
    return row ? reinterpret_cast<LINK*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CNavDataDlg::RowOf(const LINK* item) const {
    if (!item) return nullptr;
    // Each lookup visits rows in tree order, parents before children, until one stores this
    // address.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (LinkOf(*it) == item) return *it;
    return nullptr;
}

LINK* CNavDataDlg::Selected() const { return LinkOf(tree_->currentItem()); }

void CNavDataDlg::Select(const LINK* item) {
    if (QTreeWidgetItem* row = RowOf(item)) tree_->setCurrentItem(row);
}

void CNavDataDlg::ShowSelected() {
    LINK* item = Selected();
    // With no current row the grid is emptied.
    grid_->SetMap(item ? &item->properties : nullptr);
}

void CNavDataDlg::OnSelectedNameChange(const std::string& name) {
    // Keeps the row's caption in step when the grid renames the selected item.
    if (QTreeWidgetItem* row = tree_->currentItem()) row->setText(0, QString::fromStdString(name));
}

void CNavDataDlg::OnNew() {
    std::unique_ptr<LINK> created = MakeDefaultLink(dataFormat_);
    // The new item's name is made unique against the existing items before it is inserted
    // anywhere.
    GiveUniqueName(*created, items_);
    LINK* item = created.get();
    // In tree mode the selected item becomes the parent; otherwise, or with nothing selected, the
    // item goes to the end of the top level.
    LINK* parent = treeMode_ ? Selected() : nullptr;
    if (parent) {
        parent->children.push_back(std::move(created));
        QTreeWidgetItem* parentRow = RowOf(parent);
        AddRow(*item, parentRow, -1);
        parentRow->setExpanded(true);
    } else {
        items_.push_back(std::move(created));
        AddRow(*item, nullptr, -1);
    }
    // Selecting the new row fires currentItemChanged, which shows the item in the grid.
    Select(item);
}

void CNavDataDlg::OnDelete() {
    LINK* item = Selected();
    if (!item) return;
    // An item with children asks first, because its whole branch goes with it; Cancel leaves
    // everything as it was.
    if (!item->children.empty() && !AskOkCancel("Item has children, delete it will also delete all children items."))
        return;
    // The grid lets go of the properties before the row and the LINK are destroyed; deleting the
    // row can move the current row, so ShowSelected afterwards shows whatever is current now.
    grid_->SetMap(nullptr);
    delete RowOf(item);
    DetachLink(items_, item);  // destroyed with its children
    ShowSelected();
}

void CNavDataDlg::OnClear() {
    if (!AskOkCancel("Clear All Data ?")) return;
    grid_->SetMap(nullptr);
    tree_->clear();
    // The grid was already detached and no rows remain, so nothing is left to show.
    items_.clear();
}

void CNavDataDlg::PlaceRow(LINK* item) {
    QTreeWidgetItem* row = RowOf(item);
    LinkPlace place;
    // Nothing happens when either the row or the item's new place cannot be found.
    if (!row || !FindLinkPlace(items_, item, place)) return;
    {
        // Blocking the tree's signals keeps the take-and-insert from firing currentItemChanged
        // while the row is briefly out of the tree; selection and grid are refreshed explicitly
        // below.
        const QSignalBlocker blocker(tree_);
        if (QTreeWidgetItem* oldParent = row->parent()) oldParent->removeChild(row);
        else tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(row));
        QTreeWidgetItem* newParent = RowOf(place.parent);
        if (newParent) {
            // place.index is the item's index among its new siblings in items_, which is also the
            // row's index because rows mirror the items.
            newParent->insertChild(static_cast<int>(place.index), row);
            newParent->setExpanded(true);
        } else {
            tree_->insertTopLevelItem(static_cast<int>(place.index), row);
        }
        // The moved row and its branch are expanded again, so the tree stays expanded as Rebuild
        // left it.
        ExpandBranch(row);
    }
    tree_->setCurrentItem(row);
    ShowSelected();
}

void CNavDataDlg::OnUp() {
    LINK* item = Selected();
    // The tree is touched only when MoveLinkUp reports a move; otherwise the rows stay as they
    // are.
    if (MoveLinkUp(items_, item)) PlaceRow(item);
}

void CNavDataDlg::OnDown() {
    LINK* item = Selected();
    if (MoveLinkDown(items_, item)) PlaceRow(item);
}

void CNavDataDlg::OnMoveOut() {
    LINK* item = Selected();
    // treeMode_ is checked again, so calling the action directly on a flat list does nothing.
    if (treeMode_ && MoveLinkOut(items_, item)) PlaceRow(item);
}

void CNavDataDlg::OnMoveIn() {
    LINK* item = Selected();
    if (treeMode_ && MoveLinkIn(items_, item)) PlaceRow(item);
}

void CNavDataDlg::OnImport() {
    // A test can replace the file dialog through chooseCsvFile; an empty path means nothing was
    // chosen.
    const QString path = chooseCsvFile
                             ? chooseCsvFile()
                             : QFileDialog::getOpenFileName(this, "Import", QString(), "Csv Files(*.csv);;All Files(*.*)");
    if (!path.isEmpty()) ImportCsv(path);
}

void CNavDataDlg::ImportCsv(const QString& path) {
    const CsvTable table = ReadCsvFile(path.toStdString());
    // A read error is shown, yet the import still runs on whatever rows the table holds.
    if (!table.error.empty()) ShowMessage(table.error);
    const size_t before = items_.size();
    const std::string refusal = ImportCsvRows(table, dataFormat_, items_);
    if (!refusal.empty()) ShowMessage(refusal);
    // Only the items appended past the old count get rows, all at the top level.
    for (size_t i = before; i < items_.size(); ++i) AddRow(*items_[i], nullptr, -1);
}
