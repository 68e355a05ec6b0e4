/*
 * Lets the user pick one of the active site's saved versions, then opens that version's file
 * through the document manager under the site's own path, with the file name as title.
 */
#include "app/shell/VersionRevert.h"

#include <QFileInfo>

#include "app/dialogs/VersionsDlg.h"
#include "app/shell/DocManager.h"
#include "core/document/TesseraDoc.h"
#include "core/services/Prompt.h"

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
    // A cancel, or a negative choice meaning none, ends here. Otherwise the index picks from the
    // same list the dialog was given.
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0) return;
    const QString path = QString::fromStdString(document->path);
    documents.OpenRecoveredDocument(QString::fromStdString(versions[static_cast<size_t>(dialog.Chosen())].path), path,
                                    QFileInfo(path).fileName());
}
