/*
 * The Edit Link dialog. SetValue parses a stored link value into LinkFields and sets every control
 * from it, Fields reads the controls back, and OK formats them into the new stored value. The rows
 * shown depend on the chosen link kind and target kind, through the linkRows_ and targetRows_
 * tables built with the two sides. Every drop-down is sorted without regard to letter case. A
 * stored text missing from a list is inserted into it, so it survives OK.
 */
#include "app/dialogs/EditLinkDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/generation/LinkValue.h"

namespace {

// Texts of the eight popup switches, in the index order of switches_ and
// LinkFields::popupSwitches.
const char* const kSwitchTexts[] = {"Resizable", "Status Bar",      "Location Bar", "Toolbar",
                                    "Menu Bar",  "Full Screen(IE)", "Scroll Bars",  "Dependent(Netscape)"};
// Labels of positions_, in the order left, top, width, height that SetValue and Fields also use.
const char* const kPositionTexts[] = {"Left:", "Top:", "Width:", "Height:"};

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A drop-down list that keeps its entries in alphabetical order (letter case
// aside), whatever order they are added in.
QComboBox* SortedList(QWidget* parent, const QString& name, QStringList entries) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // stable_sort keeps entries that differ only in case in their given order. The combo itself is
    // not set to sort, so items Choose inserts later stay where it puts them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    combo->addItems(entries);
    return combo;
}

QStringList Texts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << Q(text);
    return list;
}

// Chooses the entry of that text (letter case aside). A text the list lacks (an
// anchor no longer on the page) is added in its sorted place, so OK keeps it.
void Choose(QComboBox* combo, const std::string& text) {
    // MatchFixedString compares without regard to case, so "page" finds "Page".
    int index = combo->findText(Q(text), Qt::MatchFixedString);
    if (index < 0 && !text.empty()) {
        // Example: with "About.htm" and "News.htm", "Links.htm" is not found. The scan stops at
        // "News.htm", which sorts after it, and inserts it at index 1. An empty text is never
        // added: setCurrentIndex(-1) then leaves no entry chosen.
        index = 0;
        while (index < combo->count() && combo->itemText(index).compare(Q(text), Qt::CaseInsensitive) < 0) ++index;
        combo->insertItem(index, Q(text));
    }
    combo->setCurrentIndex(index);
}

QLineEdit* Edit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

CEditLinkDlg::CEditLinkDlg(const std::vector<std::string>& pageFiles, const std::vector<std::string>& anchors,
                           QWidget* parent)
    : QDialog(parent), pageFiles_(pageFiles) {
    setWindowTitle("Edit Link");
    setObjectName("EditLinkDlg");
    // Each list is sorted, so the order shown is not the one written here: "Anchor" comes first.
    linkKind_ = SortedList(this, "1001", {"Link", "Page", "Anchor", "Email"});
    protocol_ = SortedList(this, "1002", {"http://", "https://", "ftp://", "news://", "<other>"});
    url_ = Edit(this, "1003");
    anchor_ = SortedList(this, "1007", Texts(anchors));
    address_ = Edit(this, "1004");
    subject_ = Edit(this, "1005");
    body_ = new QPlainTextEdit(this);
    body_->setObjectName("1006");
    body_->setTabChangesFocus(true);
    page_ = SortedList(this, "1031", Texts(pageFiles));
    // Sorted without regard to case, "<" comes before letters, so the three bracketed kinds head
    // the list, followed by "New Window(_blank)", "Parent Window(_parent)", "Same Window(_self)"
    // and "Topmost Window(_top)".
    targetKind_ = SortedList(this, "1016",
                             {"<not set>", "<frame>", "<popup window>", "New Window(_blank)", "Topmost Window(_top)",
                              "Same Window(_self)", "Parent Window(_parent)"});
    frameName_ = Edit(this, "1017");
    popupName_ = Edit(this, "1018");

    auto* sides = new QHBoxLayout;
    sides->addWidget(BuildLinkSide(), 1);
    sides->addWidget(BuildTargetSide(), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditLinkDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEditLinkDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(buttons);

    // Both kind lists re-run ShowFields, so changing either kind shows and hides rows at once.
    connect(linkKind_, &QComboBox::currentIndexChanged, this, &CEditLinkDlg::ShowFields);
    connect(targetKind_, &QComboBox::currentIndexChanged, this, &CEditLinkDlg::ShowFields);
    // Starts from the fields of an empty stored value, so every control has a state and the right
    // rows show before any SetValue.
    SetValue(std::string());
}

QWidget* CEditLinkDlg::BuildLinkSide() {
    auto* box = new QGroupBox("Link", this);
    auto* form = new QFormLayout(box);
    form->addRow("Link Type:", linkKind_);
    // Each entry pairs a control with the link kind that shows it; the labels below follow the
    // same order, one per entry.
    linkRows_ = {{"Link", protocol_}, {"Link", url_},       {"Email", address_}, {"Email", subject_},
                 {"Email", body_},    {"Anchor", anchor_}, {"Page", page_}};
    const char* labels[] = {"Protocol:", "URL:", "Email Address:", "Message Subject:", "Message Body:", "Anchor:", "Page:"};
    for (size_t i = 0; i < linkRows_.size(); ++i) form->addRow(labels[i], linkRows_[i].second);
    return box;
}

QWidget* CEditLinkDlg::BuildTargetSide() {
    auto* box = new QGroupBox("Target", this);
    auto* form = new QFormLayout(box);
    form->addRow("Target:", targetKind_);
    form->addRow("Target Frame Name: ", frameName_);
    form->addRow("Popup Window Name:", popupName_);
    auto* options = new QWidget(box);
    options->setObjectName("PopupOptions");
    auto* grid = new QGridLayout(options);
    grid->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < switches_.size(); ++i) {
        switches_[i] = new QCheckBox(kSwitchTexts[i], options);
        switches_[i]->setObjectName(QString::number(1019 + i));
        // Two switches per row on rows 0 to 3, each spanning two columns: switch 5 goes to row 2,
        // column 2.
        grid->addWidget(switches_[i], int(i / 2), int(i % 2) * 2, 1, 2);
    }
    for (size_t i = 0; i < positions_.size(); ++i) {
        positions_[i] = Edit(options, QString::number(1027 + i));
        // Label and edit pairs on rows 4 and 5: Left and Top on row 4, Width and Height on row 5,
        // with the labels in columns 0 and 2.
        grid->addWidget(new QLabel(kPositionTexts[i], options), 4 + int(i / 2), int(i % 2) * 2);
        grid->addWidget(positions_[i], 4 + int(i / 2), int(i % 2) * 2 + 1);
    }
    form->addRow(options);
    // The whole options block is a single row, shown only for "<popup window>", like the popup
    // name.
    targetRows_ = {{"<frame>", frameName_}, {"<popup window>", popupName_}, {"<popup window>", options}};
    return box;
}

void CEditLinkDlg::ShowFields() {
    auto show = [](const std::vector<std::pair<QString, QWidget*>>& rows, const QString& kind) {
        for (const auto& [shownFor, control] : rows) {
            // addRow reparented each control to its side's group box, so that box's layout is the
            // form holding its row; setRowVisible hides the label along with the control.
            auto* form = qobject_cast<QFormLayout*>(control->parentWidget()->layout());
            // A kind with no listed rows, such as "<not set>" or any window target, hides all of
            // its side's optional rows.
            if (form) form->setRowVisible(control, shownFor == kind);
        }
    };
    show(linkRows_, linkKind_->currentText());
    show(targetRows_, targetKind_->currentText());
}

void CEditLinkDlg::SetValue(const std::string& stored) {
    const LinkFields fields = ReadLinkFields(ParseLinkValue(stored), pageFiles_);
    Choose(linkKind_, fields.kind);
    Choose(protocol_, fields.protocol);
    url_->setText(Q(fields.url));
    Choose(anchor_, fields.anchor);
    address_->setText(Q(fields.address));
    subject_->setText(Q(fields.subject));
    body_->setPlainText(Q(fields.body));
    Choose(page_, fields.page);
    Choose(targetKind_, fields.targetKind);
    frameName_->setText(Q(fields.frameName));
    popupName_->setText(Q(fields.popupName));
    for (size_t i = 0; i < switches_.size(); ++i) switches_[i]->setChecked(fields.popupSwitches[i]);
    const std::string* positions[] = {&fields.left, &fields.top, &fields.width, &fields.height};
    for (size_t i = 0; i < positions_.size(); ++i) positions_[i]->setText(Q(*positions[i]));
    // value_ keeps the stored value as given until OK replaces it, so after Cancel Value() still
    // returns it.
    value_ = stored;
    // Called directly as well: when the chosen kinds are the same as before, no
    // currentIndexChanged fires.
    ShowFields();
}

LinkFields CEditLinkDlg::Fields() const {
    LinkFields fields;
    fields.kind = S(linkKind_->currentText());
    fields.protocol = S(protocol_->currentText());
    fields.url = S(url_->text());
    fields.anchor = S(anchor_->currentText());
    fields.address = S(address_->text());
    fields.subject = S(subject_->text());
    fields.body = S(body_->toPlainText());
    fields.page = S(page_->currentText());
    fields.targetKind = S(targetKind_->currentText());
    fields.frameName = S(frameName_->text());
    fields.popupName = S(popupName_->text());
    for (size_t i = 0; i < switches_.size(); ++i) fields.popupSwitches[i] = switches_[i]->isChecked();
    std::string* positions[] = {&fields.left, &fields.top, &fields.width, &fields.height};
    for (size_t i = 0; i < positions_.size(); ++i) *positions[i] = S(positions_[i]->text());
    return fields;
}

void CEditLinkDlg::accept() {
    // The controls become a new stored value only on OK.
    value_ = FormatLinkValue(BuildLinkValue(Fields()));
    QDialog::accept();
}
