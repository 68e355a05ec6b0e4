/*
 * The grid is a two-column tree of property rows with a description label under it. A delegate
 * creates each value editor through its row and commits through the row. ReportChanged passes a
 * value to the owner's callback, counting nested reports in reporting_. While a report runs,
 * RemoveAll moves the rows aside instead of deleting them, and the outermost report frees them.
 * The name column fits its captions until the user drags it. "..." clicks reach the callback on
 * the next event-loop turn, with the row found again by name.
 */
#include "app/properties/PropertyGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/properties/PropertyCallback.h"
#include "app/properties/PropertyEditors.h"
#include "app/properties/PropertyGridRows.h"

namespace {

// The name column's bounds when it fits its captions, and the room it leaves
// for the values.
constexpr int kNameColumnMin = 100;
constexpr int kNameColumnMax = 280;
constexpr int kValueColumnMin = 90;

// Items that are not property rows give null.
CCallbackPropertyGridProperty* RowOf(QTreeWidgetItem* item) { return dynamic_cast<CCallbackPropertyGridProperty*>(item); }

// Lets the view open editors on the rows that have one.
void MarkEditable(QTreeWidgetItem* item) {
    CCallbackPropertyGridProperty* row = RowOf(item);
    // Only rows that report themselves editable get the flag, at every depth.
    if (row && row->IsEditable()) row->setFlags(row->flags() | Qt::ItemIsEditable);
    for (int i = 0; i < item->childCount(); ++i) MarkEditable(item->child(i));
}

// Creates each value cell's editor through its row and commits through the row.
class CRowDelegate : public QStyledItemDelegate {
public:
    CRowDelegate(CPropertyGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        CCallbackPropertyGridProperty* row = RowAt(index);
        // Only the value column of an editable row gets an editor; null leaves the cell unedited.
        if (!row || index.column() != 1 || !row->IsEditable()) return nullptr;
        QWidget* editor = row->CreateEditor(parent, grid_);
        // createEditor is const, but the delegate's signals have to be emitted on a non-const
        // object.
        auto* self = const_cast<CRowDelegate*>(this);
        // A colour choice both commits and closes the editor.
        auto commitNow = [self, editor] {
            emit self->commitData(editor);
            emit self->closeEditor(editor);
        };
        if (auto* colors = qobject_cast<CColorEditor*>(editor)) {
            QObject::connect(colors, &CColorEditor::commitNow, self, commitNow);
        } else if (auto* line = qobject_cast<CLineButtonEditor*>(editor)) {
            // A browsed file commits but leaves the editor open.
            QObject::connect(line, &CLineButtonEditor::commitNow, self, [self, editor] { emit self->commitData(editor); });
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (CCallbackPropertyGridProperty* row = RowAt(index)) row->SetEditorData(editor);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        CCallbackPropertyGridProperty* row = RowAt(index);
        if (!row) return;
        // The counter nests. An editor destroyed during any commit waits until the outermost
        // commit returns.
        ++committing_;
        row->Commit(grid_, row->EditorValue(editor));
        if (--committing_ == 0) DeleteParkedEditors();
    }
    // The view still uses the editor when the commit returns, but the report may
    // refill the grid and wait for the page in a local event loop, which would
    // delete an editor closed meanwhile: such an editor is hidden and deleted
    // once the commit is over.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (committing_ == 0) return QStyledItemDelegate::destroyEditor(editor, index);
        editor->hide();
        // QPointer lets an editor that Qt deleted in the meantime be skipped.
        parked_.emplace_back(editor);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least eight pixels taller than the font, so a 15-pixel font gives 23.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
        return size;
    }

private:
    CCallbackPropertyGridProperty* RowAt(const QModelIndex& index) const {
        return RowOf(grid_->Tree()->itemFromIndex(index));
    }
    void DeleteParkedEditors() const {
        for (const QPointer<QWidget>& editor : parked_)
            if (editor) editor->deleteLater();
        parked_.clear();
    }
    CPropertyGrid* grid_;
    mutable int committing_ = 0;
    mutable std::vector<QPointer<QWidget>> parked_;
};

}  // namespace

CPropertyGrid::CPropertyGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("PropertyTree");
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({"Property", "Value"});
    tree_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(0, 140);
    connect(tree_->header(), &QHeaderView::sectionResized, this, [this](int section) {
        // fittingNames_ separates the grid's own resizing from the user's. After one drag by the
        // user, FitNameColumn leaves the column alone.
        if (section == 0 && !fittingNames_) nameColumnSizedByUser_ = true;
    });
    tree_->setAlternatingRowColors(true);
    tree_->setRootIsDecorated(true);
    tree_->setIndentation(12);
    tree_->setUniformRowHeights(true);
    // CurrentChanged lets moving the current row open its editor.
    tree_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tree_->setItemDelegate(new CRowDelegate(this));
    description_ = new QLabel(this);
    description_->setObjectName("Description");
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    description_->setMinimumHeight(56);
    description_->setMargin(4);
    description_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(tree_, 1);
    layout->addWidget(description_);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        ShowDescription(item);
        // A row's value cell opens its editor when the row becomes current.
        CCallbackPropertyGridProperty* row = RowOf(item);
        if (row && row->IsEditable() && tree_->currentColumn() != 1)
            QTimer::singleShot(0, this, [this, row] {
                // By the next turn the user may have moved on or the grid may have been refilled,
                // so only a row that is still current gets edited.
                if (RowOf(tree_->currentItem()) == row) EditRow(row);
            });
    });
    ApplySystemFont();
}

CPropertyGrid::~CPropertyGrid() {
    // Rows retired by a report that never ended are freed here.
    for (QTreeWidgetItem* item : retired_) delete item;
}

void CPropertyGrid::ApplySystemFont() {
    // The message-box font serves as the system font. changeEvent applies it again when the
    // application font changes.
    const QFont font = QApplication::font("QMessageBox");
    tree_->setFont(font);
    description_->setFont(font);
}

void CPropertyGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) ApplySystemFont();
}

void CPropertyGrid::ShowDescription(QTreeWidgetItem* item) {
    CCallbackPropertyGridProperty* row = RowOf(item);
    if (!row || row->IsGroup()) {
        description_->clear();
        return;
    }
    // Caption and description are HTML-escaped, so '<' or '&' show as written.
    description_->setText(QString("<b>%1</b><br>%2")
                              .arg(QString::fromStdString(row->Row().caption).toHtmlEscaped(),
                                   QString::fromStdString(row->Property().Description()).toHtmlEscaped()));
}

void CPropertyGrid::RemoveAll() {
    description_->clear();
    // With no report running, the rows are deleted at once.
    if (reporting_ == 0) {
        tree_->clear();
        return;
    }
    // A report is running on one of these rows: keep them until it ends.
    while (tree_->topLevelItemCount() > 0) retired_.push_back(tree_->takeTopLevelItem(0));
}

void CPropertyGrid::AddGroup(CCallbackPropertyGridProperty* group) {
    MarkEditable(group);
    tree_->addTopLevelItem(group);
    // A group row spans both columns; MarkEditable has already flagged its editable rows.
    if (group->IsGroup()) group->setFirstColumnSpanned(true);
    group->setExpanded(true);
    // Children are expanded too, so nested rows show without a click.
    for (int i = 0; i < group->childCount(); ++i) group->child(i)->setExpanded(true);
    FitNameColumn();
}

void CPropertyGrid::FitNameColumn() {
    // A width the user set is kept.
    if (nameColumnSizedByUser_) return;
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const CCallbackPropertyGridProperty* row = RowOf(*it);
        if (!row || row->IsGroup()) continue;
        int depth = 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        // A 90-pixel caption at depth 1 with an indentation of 12 needs 114 pixels.
        const int width = tree_->fontMetrics().horizontalAdvance((*it)->text(0)) + (depth + 1) * tree_->indentation();
        widest = std::max(widest, width);
    }
    const int room = tree_->viewport()->width() - kValueColumnMin;
    // A 300-pixel viewport leaves 210, so the column is clamp(130, 100, 210) = 130. A 150-pixel
    // viewport leaves 60, which is not more than 100, so the cap is 280 instead.
    const int most = room > kNameColumnMin ? std::min(kNameColumnMax, room) : kNameColumnMax;
    // The flag stays set only while the grid itself resizes the column.
    fittingNames_ = true;
    tree_->setColumnWidth(0, std::clamp(widest + 16, kNameColumnMin, most));
    fittingNames_ = false;
}

void CPropertyGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitNameColumn();
}

int CPropertyGrid::ScrollPosition() const { return tree_->verticalScrollBar()->value(); }

void CPropertyGrid::SetScrollPosition(int position) { tree_->verticalScrollBar()->setValue(position); }

std::vector<CCallbackPropertyGridProperty*> CPropertyGrid::ValueRows() const {
    std::vector<CCallbackPropertyGridProperty*> rows;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        CCallbackPropertyGridProperty* row = RowOf(*it);
        // Group rows and CChildPropertyGridProperty rows are left out.
        if (row && !row->IsGroup() && !dynamic_cast<CChildPropertyGridProperty*>(row)) rows.push_back(row);
    }
    return rows;
}

CCallbackPropertyGridProperty* CPropertyGrid::FindRow(const std::string& name) const {
    for (CCallbackPropertyGridProperty* row : ValueRows())
        if (row->Name() == name) return row;
    return nullptr;
}

void CPropertyGrid::EditRow(CCallbackPropertyGridProperty* row) {
    // Rows that are not editable, or that belong to another tree, are ignored, and an open editor
    // is left as it is.
    if (!row || !row->IsEditable() || row->treeWidget() != tree_) return;
    if (EditorOf(row)) return;
    tree_->setCurrentItem(row, 1);  // opens the editor as the user's click does
    // When making the row current opened no editor, for example because it was already current,
    // the editor is opened directly.
    if (!EditorOf(row)) tree_->editItem(row, 1);
}

QWidget* CPropertyGrid::EditorOf(CCallbackPropertyGridProperty* row) const {
    if (!row || row->treeWidget() != tree_) return nullptr;
    return tree_->itemWidget(row, 1);  // also the editor opened on the cell
}

bool CPropertyGrid::ReportChanged(CCallbackPropertyGridProperty* row, const std::string& name,
                                  const PropertyVariant& value) {
    CPropertyCallback* callback = row->Callback();
    // A report made while another runs is accepted without reaching the callback, as is any report
    // from a row with no callback.
    if (!callback || reporting_ > 0) return true;
    ++reporting_;
    const bool accepted = callback->OnPropertyChanged(name, value, row);
    --reporting_;
    // The rows retired during the outermost report are deleted only after it returns.
    if (reporting_ == 0) {
        for (QTreeWidgetItem* item : retired_) delete item;
        retired_.clear();
    }
    return accepted;
}

void CPropertyGrid::ReportButton(CCallbackPropertyGridProperty* row) {
    // After the click has ended: the handler may refill the grid and its editor.
    const std::string name = row->Name();
    QTimer::singleShot(0, this, [this, name] {
        CCallbackPropertyGridProperty* current = FindRow(name);
        if (current && current->Callback()) current->Callback()->OnPropertyButton(current, current->Property());
    });
}
