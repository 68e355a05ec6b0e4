/*
 * Finds the recovery records left in the autosaver's directory and, when there are any, shows the
 * recovery dialog and acts on its choice. Recover reopens each copy through the document manager
 * and hands it to the autosaver. Discard sends records and copies to the trash, and Later leaves
 * everything in place.
 */
#include "app/shell/RecoveryOffer.h"

#include <QApplication>
#include <QFile>

#include "app/dialogs/RecoverDlg.h"
#include "app/services/AutoSaver.h"
#include "app/shell/DocManager.h"
#include "core/services/Prompt.h"

// The exec result is ignored by OfferRecovery; only the dialog's choice() decides what happens.
std::function<int(CRecoverDlg& dialog)> runRecoverDialog = [](CRecoverDlg& dialog) { return dialog.exec(); };

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void Recover(const std::vector<RecoveryRecord>& records, CDocManager& documents, CAutoSaver& autoSaver) {
    for (const RecoveryRecord& record : records) {
        CTesseraDoc* document =
            documents.OpenRecoveredDocument(Q(record.CopyPath(autoSaver.directory)), Q(record.sitePath), Q(record.title));
        // A copy that fails to open is not adopted and stays in the directory.
        if (document) autoSaver.Adopt(document, record);
    }
}

void Discard(const std::vector<RecoveryRecord>& records, const std::string& directory) {
    for (const RecoveryRecord& record : records) {
        for (const std::string& path : {record.RecordPath(directory), record.CopyPath(directory)}) {
            // The record file goes before its copy. The first failure stops all further moves, so
            // that file and every file after it stay.
            if (QFile::moveToTrash(Q(path))) continue;
            ShowMessage("Can't move " + path + " to the trash; it is kept.");
            return;
        }
    }
}

}  // namespace

void OfferRecovery(CDocManager& documents, CAutoSaver& autoSaver) {
    const std::vector<RecoveryRecord> records = AbandonedRecoveries(autoSaver.directory);
    if (records.empty()) return;
    CRecoverDlg dialog(records, QApplication::activeWindow());
    runRecoverDialog(dialog);
    switch (dialog.choice()) {
        case CRecoverDlg::Recover: Recover(records, documents, autoSaver); break;
        case CRecoverDlg::Discard: Discard(records, autoSaver.directory); break;
        case CRecoverDlg::Later: break;
    }
}
