/*
 * Builds the recovery dialog: a two-column list of the unsaved sites with their last-change times,
 * plus Recover, Discard and Later buttons that each record a Choice and then close the dialog.
 * Callers read choice() after exec returns. Later rejects and the other two accept, so exec's
 * result alone cannot tell Recover from Discard.
 */
#include "app/dialogs/RecoverDlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CRecoverDlg::CRecoverDlg(const std::vector<RecoveryRecord>& records, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Recover Unsaved Work");
    setObjectName("RecoverDlg");
    auto* text = new QLabel("Quillora ended without saving these sites. Recover them now?", this);
    rows_ = new QTreeWidget(this);
    rows_->setHeaderLabels({"Site", "Last change"});
    rows_->setRootIsDecorated(false);
    for (const RecoveryRecord& record : records) {
        // lastChange is in seconds since the epoch and is shown in local time.
        const QString when = QDateTime::fromSecsSinceEpoch(record.lastChange).toString("yyyy-MM-dd hh:mm:ss");
        rows_->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(record.DisplayName()), when}));
    }
    rows_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // With last-section stretch off, the time column keeps its content width and the site column
    // takes the leftover space.
    rows_->header()->setStretchLastSection(false);
    rows_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* recover = buttons->addButton("&Recover", QDialogButtonBox::AcceptRole);
    recover->setObjectName("Recover");
    QPushButton* discard = buttons->addButton("&Discard", QDialogButtonBox::DestructiveRole);
    discard->setObjectName("Discard");
    QPushButton* later = buttons->addButton("&Later", QDialogButtonBox::RejectRole);
    later->setObjectName("Later");
    recover->setDefault(true);
    recover->setFocus();
    // Each button is wired to its own lambda so that it records its choice before the dialog
    // closes.
    connect(recover, &QPushButton::clicked, this, [this] { Choose(Recover); });
    connect(discard, &QPushButton::clicked, this, [this] { Choose(Discard); });
    connect(later, &QPushButton::clicked, this, [this] { Choose(Later); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(rows_);
    layout->addWidget(buttons);
    resize(640, 300);
}

void CRecoverDlg::Choose(Choice choice) {
    choice_ = choice;
    // Closing with Escape or the window frame rejects without calling Choose, which leaves the
    // default Later.
    choice == Later ? reject() : accept();
}
