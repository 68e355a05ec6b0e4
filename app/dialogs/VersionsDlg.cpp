#include "app/dialogs/VersionsDlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/shell/DocManager.h"
#include "core/document/TesseraDoc.h"
#include "core/services/Prompt.h"

CVersionsDlg::CVersionsDlg(const std::vector<SavedVersion>& versions, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Revert to Saved Version");
    rows_ = new QTreeWidget(this);
    rows_->setHeaderLabels({"Saved", "Size", "Pages"});
    rows_->setRootIsDecorated(false);
    for (const SavedVersion& version : versions) {
        const QString when = QDateTime::fromMSecsSinceEpoch(version.savedAt).toString("yyyy-MM-dd hh:mm:ss");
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

int CVersionsDlg::Chosen() const { return rows_->indexOfTopLevelItem(rows_->currentItem()); }

void RevertToSavedVersion(CDocManager& documents, QWidget* parent) {
    CTesseraDoc* document = documents.ActiveDocument();
    if (!document) return;
    if (document->path.empty()) {
        ShowMessage("The site has not been saved yet, so it has no saved versions.");
        return;
    }
    const std::vector<SavedVersion> versions = ListSavedVersions(document->path);
    if (versions.empty()) {
        ShowMessage("No saved versions of this site yet: each save keeps the file it replaces.");
        return;
    }
    CVersionsDlg dialog(versions, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0) return;
    const QString path = QString::fromStdString(document->path);
    documents.OpenRecoveredDocument(QString::fromStdString(versions[static_cast<size_t>(dialog.Chosen())].path), path,
                                    QFileInfo(path).fileName());
}
