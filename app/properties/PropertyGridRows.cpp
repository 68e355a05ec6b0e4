/*
 * Builds the tree rows of the property grid from listed property rows and moves values between
 * each row, its editor and the grid. MakeGridRow picks the row class from the row's kind;
 * CreateEditor, SetEditorData and EditorValue set up and read back the value cell's editor, and
 * Commit shows the new value at once and then hands it to the grid's ReportChanged. A List row
 * owns one element row per sub-property, and an element's commit rebuilds the joined list value
 * and reports it under the list's name. SetShownValue is the way back: it updates the row's own
 * copy of the value, recomputes whether it differs from the default and redraws text, weight and
 * icon.
 */
#include "app/properties/PropertyGridRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPointer>
#include <QStyle>

#include "app/properties/PropertyEditors.h"
#include "app/properties/PropertyGrid.h"
#include "core/design/ValueSummary.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Both dialogs return an empty string when the user cancels, which the browse button treats as no
// choice; the filter is only used for files.
QString BrowseForFile(QWidget* parent, const QString& filter, bool folder) {
    if (folder) return QFileDialog::getExistingDirectory(parent);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

}  // namespace

// ---- value and group rows ---------------------------------------------------------

CCallbackPropertyGridProperty::CCallbackPropertyGridProperty(const QString& groupName) : isGroup_(true) {
    setText(0, groupName);
    QFont bold = font(0);
    bold.setBold(true);
    setFont(0, bold);
    // Enabled but not selectable, and IsEditable is false through isGroup_, so a group row never
    // gets an editor.
    setFlags(Qt::ItemIsEnabled);
}

// The listed row is copied into row_: later edits change this copy, not the listing.
CCallbackPropertyGridProperty::CCallbackPropertyGridProperty(const PROPERTYROW& row, CPropertyCallback* callback)
    : row_(row), callback_(callback) {
    setText(0, Q(row.caption));
    setToolTip(0, NameToolTip());
    ShowValue();
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

bool CCallbackPropertyGridProperty::IsEditable() const { return !isGroup_ && !row_.readOnly; }

// A non-empty summary means the cell shows the summary and not the raw value.
bool CCallbackPropertyGridProperty::ShowsSummary() const { return !ValueSummary(row_).empty(); }

QString CCallbackPropertyGridProperty::NameToolTip() const {
    // The caption may be cut off in a narrow column: the tip gives it whole.
    QString tip = Q(row_.caption);
    // For caption "Width" and name "width" the tip is "Width (width)", with the description on a
    // second line when there is one.
    if (row_.caption != row_.name) tip += " (" + Q(row_.name) + ")";
    if (!row_.property.Description().empty()) tip += "\n" + Q(row_.property.Description());
    return tip;
}

void CCallbackPropertyGridProperty::ShowValue() {
    const std::string summary = ValueSummary(row_);
    ShowText(Q(summary.empty() ? row_.ShownText() : summary));
    // The icon is cleared here because ShowValue runs again after every value change.
    if (!NeedsAttention(row_)) {
        setIcon(1, QIcon());
        return;
    }
    // This replaces the value tip that ShowText just set.
    setIcon(1, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
    setToolTip(1, "Please describe the picture: screen readers and search engines read this text.");
}

void CCallbackPropertyGridProperty::ShowText(const QString& text) {
    setText(1, text);
    setToolTip(1, text);
    // Values other than the default are bold (group and element rows never).
    QFont weight = font(1);
    // Callers recompute row_.modified before calling this, so the weight follows the latest value.
    weight.setBold(!isGroup_ && row_.modified);
    setFont(1, weight);
}

PropertyVariant CCallbackPropertyGridProperty::Typed(const QString& text) const {
    // On an Int property "12" becomes the integer 12 and "-" stays text; on any other property all
    // text stays text.
    if (text == "-" || !row_.property.Definition().IsInt()) return text.toStdString();
    return ReadDecimalInt(text.toStdString());
}

void CCallbackPropertyGridProperty::SetShownValue(const PropertyVariant& value) {
    // A text "-" only sets differs: ShownValue then yields "-" while row_.value keeps the last
    // real value; any other value replaces it.
    row_.differs = value.IsText() && value.AsText() == "-";
    if (!row_.differs) row_.value = value;
    row_.modified = DiffersFromDefault(row_);
    ShowValue();
}

QWidget* CCallbackPropertyGridProperty::CreateEditor(QWidget* parent, CPropertyGrid* grid) {
    // The button takes precedence over the row kind, so an Options or Spin row with a button still
    // gets the line-and-button editor.
    if (row_.hasButton) {
        // A summarised value is edited behind the button only.
        auto* editor = new CLineButtonEditor(parent, ShowsSummary());
        // The click goes through the grid, which keeps this row alive while the callback handles
        // it.
        QObject::connect(editor, &CLineButtonEditor::buttonClicked, grid, [grid, this] { grid->ReportButton(this); });
        return editor;
    }
    if (row_.kind == PropertyRowKind::Options) {
        auto* combo = new QComboBox(parent);
        // Editable, so text not among the options can still be typed and committed.
        combo->setEditable(true);
        combo->setFrame(false);
        for (const std::string& option : row_.options) combo->addItem(Q(option));
        // The list is as wide as its longest choice, however narrow the cell.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        return combo;
    }
    // The spin editor is told whether the value differs so it can start on its placeholder instead
    // of a number.
    if (row_.kind == PropertyRowKind::Spin) return new CIntSpinEditor(parent, row_.differs);
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    return line;
}

void CCallbackPropertyGridProperty::SetEditorData(QWidget* editor) const {
    // A summarised row starts from the summary already in the cell; any other from the row's shown
    // text.
    const QString text = ShowsSummary() ? this->text(1) : Q(row_.ShownText());
    if (auto* line = qobject_cast<CLineButtonEditor*>(editor)) line->Line()->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setEditText(text);
    else if (auto* spin = qobject_cast<CIntSpinEditor*>(editor)) {
        // When the value differs the spin box is left as created, showing its placeholder.
        if (!row_.differs) spin->setValue(row_.value.AsInt());
    } else if (auto* plain = qobject_cast<QLineEdit*>(editor)) plain->setText(text);
}

PropertyVariant CCallbackPropertyGridProperty::EditorValue(QWidget* editor) const {
    // The editor of a summarised row only shows the summary, so its text is never read back: the
    // shown value is returned, and Commit then reports nothing since it equals ShownValue.
    if (ShowsSummary()) return ShownValue();
    if (auto* line = qobject_cast<CLineButtonEditor*>(editor)) return Typed(line->Line()->text());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return Typed(combo->currentText());
    if (auto* spin = qobject_cast<CIntSpinEditor*>(editor))
        return spin->ShowsPlaceholder() ? PropertyVariant("-") : PropertyVariant(spin->value());
    if (auto* plain = qobject_cast<QLineEdit*>(editor)) return Typed(plain->text());
    // An editor of an unknown type yields the shown value, which Commit ignores.
    return ShownValue();
}

void CCallbackPropertyGridProperty::Commit(CPropertyGrid* grid, const PropertyVariant& value) {
    // Closing an editor without changing anything reports nothing.
    if (value == ShownValue()) return;
    // Shown at once; the owner sets it back when it refuses the value.
    SetShownValue(value);
    grid->ReportChanged(this, row_.name, value);
}

// ---- colour rows ------------------------------------------------------------------

CCallbackPropertyGridColorProperty::CCallbackPropertyGridColorProperty(const PROPERTYROW& row,
                                                                       CPropertyCallback* callback)
    : CCallbackPropertyGridProperty(row, callback) {
    // Runs after the base constructor's ShowValue, replacing its icon with the swatch and its text
    // with the formatted colour.
    ShowColor(row.color);
}

void CCallbackPropertyGridColorProperty::ShowColor(RGBCOLOR color) {
    row_.color = color;
    row_.modified = DiffersFromDefault(row_);
    setIcon(1, ColorSwatch(color));
    // kNoColor shows an empty text beside its swatch.
    ShowText(color == kNoColor ? QString() : Q(FormatColor(color)));
}

void CCallbackPropertyGridColorProperty::SetShownValue(const PropertyVariant& value) {
    // Integers are taken as the colour itself; text goes through ParseColor.
    ShowColor(value.IsInt() ? value.AsInt() : ParseColor(value.AsText()));
}

QWidget* CCallbackPropertyGridColorProperty::CreateEditor(QWidget* parent, CPropertyGrid*) {
    return new CColorEditor(parent, row_.color);
}

PropertyVariant CCallbackPropertyGridColorProperty::EditorValue(QWidget* editor) const {
    auto* colors = qobject_cast<CColorEditor*>(editor);
    // Without a colour editor the current colour is returned, which Commit ignores as unchanged.
    return colors ? PropertyVariant(colors->Color()) : PropertyVariant(row_.color);
}

void CCallbackPropertyGridColorProperty::Commit(CPropertyGrid* grid, const PropertyVariant& value) {
    // Compares with row_.color and reads the value as an integer, as EditorValue returns.
    if (value.AsInt() == row_.color) return;
    ShowColor(value.AsInt());
    grid->ReportChanged(this, row_.name, value);
}

// ---- file and folder rows ----------------------------------------------------------

CCallbackPropertyGridFileProperty::Browser CCallbackPropertyGridFileProperty::browser = BrowseForFile;

CCallbackPropertyGridFileProperty::CCallbackPropertyGridFileProperty(const PROPERTYROW& row,
                                                                     CPropertyCallback* callback)
    : CCallbackPropertyGridProperty(row, callback) {}

QString CCallbackPropertyGridFileProperty::QtFilter(const std::string& filter) {
    // For "Images (*.png)|*.png;*.jpg||" the parts are "Images (*.png)" and "*.png;*.jpg", giving
    // "Images (*.png *.jpg)"; a description without a pattern after it is dropped by the loop
    // bound, and an empty filter gives an empty string.
    const QStringList parts = Q(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int bracket = description.indexOf('(');
        // Only a bracket after the first character cuts the description, so one starting with "("
        // is kept whole.
        if (bracket > 0) description = description.left(bracket);
        filters << QString("%1 (%2)").arg(description.trimmed(), QString(parts[i + 1]).replace(';', ' '));
    }
    return filters.join(";;");
}

QWidget* CCallbackPropertyGridFileProperty::CreateEditor(QWidget* parent, CPropertyGrid*) {
    auto* editor = new CLineButtonEditor(parent);
    const bool folder = row_.kind == PropertyRowKind::Folder;
    const QString filter = QtFilter(row_.fileFilter);
    QObject::connect(editor, &CLineButtonEditor::buttonClicked, editor, [editor, folder, filter] {
        // The grid may be refilled while the dialog is open, taking the editor with it.
        const QPointer<CLineButtonEditor> alive(editor);
        // The static browser is called, so a replaced one takes effect for every file row.
        const QString path = browser(editor->window(), filter, folder);
        if (!alive || path.isEmpty()) return;
        editor->Line()->setText(path);
        // The chosen path is committed at once instead of waiting for the editor to lose focus.
        emit editor->commitNow();
    });
    return editor;
}

// ---- List rows ------------------------------------------------------------------------

CListPropertyGridProperty::CListPropertyGridProperty(const PROPERTYROW& row, CPropertyCallback* callback)
    : CCallbackPropertyGridProperty(row, callback) {
    // Each element row takes its text from row.elements at the same index, so elements needs at
    // least as many entries as there are sub-properties.
    for (size_t i = 0; i < row.property.SubProperties().size(); ++i)
        addChild(new CChildPropertyGridProperty(row, row.property.SubProperties()[i], row.elements[i], callback));
}

void CListPropertyGridProperty::SetShownValue(const PropertyVariant& value) {
    CCallbackPropertyGridProperty::SetShownValue(value);
    // The whole value is split into as many parts as there are element rows, and each part is
    // passed to its row in order.
    const std::vector<std::string> elements = ListElements(value.AsText(), childCount());
    for (int i = 0; i < childCount(); ++i) static_cast<CCallbackPropertyGridProperty*>(child(i))->SetShownValue(elements[i]);
}

CChildPropertyGridProperty::CChildPropertyGridProperty(const PROPERTYROW& listRow, const std::string& element,
                                                       const std::string& text, CPropertyCallback* callback)
    : CCallbackPropertyGridProperty(listRow, callback) {
    // An element row starts as a copy of the list's row, then gets its own caption and text;
    // clearing differs, hasButton and modified keeps it plain, without button or bold.
    row_.caption = element;
    row_.value = text;
    row_.differs = false;
    row_.hasButton = false;
    row_.modified = false;
    setText(0, Q(element));
    setToolTip(0, Q(element));
    ShowText(Q(text));
}

QWidget* CChildPropertyGridProperty::CreateEditor(QWidget* parent, CPropertyGrid*) {
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    return line;
}

void CChildPropertyGridProperty::SetEditorData(QWidget* editor) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(text(1));
}

PropertyVariant CChildPropertyGridProperty::EditorValue(QWidget* editor) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    return line ? line->text().toStdString() : text(1).toStdString();
}

// Only the cell text changes; EditorValue and Commit read the value back from that cell.
void CChildPropertyGridProperty::SetShownValue(const PropertyVariant& value) { ShowText(Q(value.AsText())); }

void CChildPropertyGridProperty::Commit(CPropertyGrid* grid, const PropertyVariant& value) {
    auto* list = static_cast<CCallbackPropertyGridProperty*>(parent());
    // A detached row or an unchanged text reports nothing.
    if (!list || value.AsText() == text(1).toStdString()) return;
    ShowText(Q(value.AsText()));
    std::vector<std::string> elements;
    // The list value is rebuilt from every element's cell after this one's text was updated: with
    // elements "a" and "b" and the second edited to "c", {"a", "c"} is joined, shown on the list
    // row, which rewrites each element, and reported with the list row and its name.
    for (int i = 0; i < list->childCount(); ++i) elements.push_back(list->child(i)->text(1).toStdString());
    const std::string joined = JoinListElements(elements);
    list->SetShownValue(joined);
    grid->ReportChanged(list, list->Name(), joined);
}

CCallbackPropertyGridProperty* MakeGridRow(const PROPERTYROW& row, CPropertyCallback* callback) {
    switch (row.kind) {
        case PropertyRowKind::Color: return new CCallbackPropertyGridColorProperty(row, callback);
        case PropertyRowKind::File:
        case PropertyRowKind::Folder: return new CCallbackPropertyGridFileProperty(row, callback);
        case PropertyRowKind::List: return new CListPropertyGridProperty(row, callback);
        // Options, Spin and the remaining kinds all use the base row, whose editor depends on the
        // kind.
        default: return new CCallbackPropertyGridProperty(row, callback);
    }
}
