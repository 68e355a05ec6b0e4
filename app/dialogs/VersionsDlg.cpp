/*
 * Lists saved versions, one row each with save time, size and page count, in the order given, and
 * reports the chosen row's index. The first row is preselected, so OK without a click picks it,
 * and a double-click accepts directly.
 */
#include "app/dialogs/VersionsDlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

CVersionsDlg::CVersionsDlg(const std::vector<SavedVersion>& versions, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Revert to Saved Version");
    rows_ = new QTreeWidget(this);
    rows_->setHeaderLabels({"Saved", "Size", "Pages"});
    rows_->setRootIsDecorated(false);
    for (const SavedVersion& version : versions) {
        // savedAt is in milliseconds since the epoch.
        const QString when = QDateTime::fromMSecsSinceEpoch(version.savedAt).toString("yyyy-MM-dd hh:mm:ss");
        // A negative page count means unknown and is shown as "?".
        const QString pages = version.pages < 0 ? QString("?") : QString::number(version.pages);
        rows_->addTopLevelItem(
            new QTreeWidgetItem({when, QLocale().formattedDataSize(static_cast<qint64>(version.size)), pages}));
    }
    if (rows_->topLevelItemCount() > 0) rows_->setCurrentItem(rows_->topLevelItem(0));
    rows_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(rows_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows_);
    layout->addWidget(buttons);
    resize(520, 320);
}

// Rows are added in vector order, so this is an index into the versions passed in; it is -1 when
// the list is empty and there is no current item.
int CVersionsDlg::Chosen() const { return rows_->indexOfTopLevelItem(rows_->currentItem()); }
