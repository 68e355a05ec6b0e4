/*
 * Runs one update check as an object that deletes itself. Start creates it and requests the
 * version file, with a random number in the address. A successful reply is stored locally and
 * compared with this program's version. Only a newer version keeps the object alive, while its
 * dialog is shown; every other path ends in deleteLater. When the dialog finishes, a completed
 * download is opened, and then the object deletes itself.
 */
#include "app/services/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSaveFile>

#include "app/services/UpdateDlg.h"
#include "app/services/UpdateSources.h"
#include "core/services/UpdateVersion.h"

namespace {

constexpr int kVersionFileTimeoutMs = 30000;
// A version file is a line and some notes: anything much larger is not one.
constexpr qint64 kLargestVersionFile = 1 << 20;

void KeepVersionFile(const QByteArray& text) {
    QSaveFile file(LocalVersionFilePath());
    // QSaveFile replaces the local copy only when the whole text was written; a failed open or
    // short write leaves the previous file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) file.commit();
}

}  // namespace

CUpdateCheck* CUpdateCheck::Start(QWidget* parent) {
    auto* check = new CUpdateCheck(parent);
    check->FetchVersionFile();
    return check;
}

CUpdateDlg* CUpdateCheck::Dialog() const { return dialog_; }

CUpdateCheck::CUpdateCheck(QWidget* parent) : QObject(parent), parent_(parent) { network_ = new QNetworkAccessManager(this); }

void CUpdateCheck::FetchVersionFile() {
    const QString address = UpdateVersionAddress();
    // With no version address configured, nothing is fetched and the check ends at once.
    if (address.isEmpty()) {
        deleteLater();
        return;
    }
    const int random = int(QRandomGenerator::global()->bounded(32768));
    QNetworkRequest request{
        QUrl(QString::fromStdString(VersionRequestAddress(address.toStdString(), CurrentProgramVersion(), random)))};
    request.setTransferTimeout(kVersionFileTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 while unknown, so then only the received count limits the file to 1 MiB. An
        // abort ends the reply with an error, which the finished handler treats as failure.
        if (received > kLargestVersionFile || total > kLargestVersionFile) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The deletion is deferred, so the reply can still be read below while its own finished
        // signal runs.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A network error or a status outside 2xx, including 0 when no HTTP status arrived, ends
        // the check silently.
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            deleteLater();
            return;
        }
        OnVersionFile(reply->readAll());
    });
}

void CUpdateCheck::OnVersionFile(const QByteArray& text) {
    // The version file is stored whether or not it offers a newer version.
    KeepVersionFile(text);
    const std::string versionFile = text.toStdString();
    if (!OffersNewVersion(PublishedVersion(versionFile), CurrentProgramVersion())) {
        deleteLater();
        return;
    }
    dialog_ = new CUpdateDlg(QString::fromStdString(NotesWithLineEnds(versionFile)), parent_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    PACKAGECHECK check;
    // Without a readable package check the dialog still shows, but its download is never kept.
    if (ReadPackageCheck(versionFile, check)) dialog_->SetPackageCheck(check);
    // The dialog still exists while finished is emitted, since WA_DeleteOnClose deletes it only
    // afterwards.
    connect(dialog_, &QDialog::finished, this, [this] {
        if (dialog_->Downloaded()) OpenDownloadedPackage(LocalPackagePath());
        deleteLater();
    });
    dialog_->show();
}
