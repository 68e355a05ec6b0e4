/*
 * Shows the notes of a new version and, on request, downloads its package. StartDownload streams
 * the reply into a QSaveFile while hashing it with SHA-256, and OnDataArrived stops as soon as
 * more bytes arrive than the package check names. The file is committed only when the status, size
 * and hash all match. OnDownloadFinished then closes the dialog: accepted with the result in
 * Downloaded(), or rejected when Cancel set abort_. A QSaveFile destroyed without a commit
 * discards its temporary file.
 */
#include "app/services/UpdateDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/services/UpdateSources.h"
#include "core/services/Log.h"
#include "core/services/UpdateVersion.h"

namespace {

constexpr int kStalledDownloadMs = 60000;

// Status 0 (no HTTP answer) counts as failure, like any status outside 2xx.
bool Succeeded(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

}  // namespace

CUpdateDlg::CUpdateDlg(const QString& notes, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Found New Version");
    notes_ = new QPlainTextEdit(this);
    // Each widget's object name is its control id as a number, for example "1036" for the notes,
    // so findChild can locate it.
    notes_->setObjectName(QString::number(IDC_NOTES));
    notes_->setReadOnly(true);
    notes_->setPlainText(notes);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QString::number(IDC_PROGRESS));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_ = new QLabel(this);
    status_->setObjectName(QString::number(IDC_STATUS));
    update_ = new QPushButton("Update", this);
    update_->setObjectName(QString::number(IDC_UPDATE));
    update_->setDefault(true);
    later_ = new QPushButton("Later", this);
    later_->setObjectName(QString::number(IDC_LATER));
    connect(update_, &QPushButton::clicked, this, &CUpdateDlg::OnUpdate);
    connect(later_, &QPushButton::clicked, this, &CUpdateDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(update_);
    buttons->addWidget(later_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notes_, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    resize(460, 320);
}

CUpdateDlg::~CUpdateDlg() {
    // A download still running when the dialog goes away leaves nothing behind.
    if (reply_) {
        // Disconnecting first keeps the abort's finished signal away from handlers of a dialog
        // that is being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

void CUpdateDlg::OnUpdate() {
    update_->setEnabled(false);
    // reject reads this text: "Later" means no download has started, and "Cancel" means one is
    // running.
    later_->setText("Cancel");
    StartDownload();
}

void CUpdateDlg::StartDownload() {
    network_ = new QNetworkAccessManager(this);
    // The hash and the byte count are reset, so every download is checked from its first byte.
    hash_.reset();
    received_ = 0;
    package_ = std::make_unique<QSaveFile>(LocalPackagePath());
    // Without the fallback, the package reaches LocalPackagePath only through the commit's rename,
    // never by partial direct writes.
    package_->setDirectWriteFallback(false);
    const QString address =
        QString::fromStdString(PackageRequestAddress(UpdatePackageAddress().toStdString(),
                                                     int(QRandomGenerator::global()->bounded(32768))));
    if (!check_) WriteLog("The version file names no package SHA-256 and size: nothing is downloaded.\n");
    // An address that begins with '?' has nothing before its query, so there is no package address
    // to fetch.
    if (!check_ || !package_->open(QIODevice::WriteOnly) || address.startsWith('?')) {
        // Reported as the network would: after this call, not inside it.
        QMetaObject::invokeMethod(this, [this] { OnDownloadFinished(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(kStalledDownloadMs);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &CUpdateDlg::OnDataArrived);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // The -1 that Qt reports while the size is unknown becomes 0, which OnProgress treats as
        // unknown.
        OnProgress(quint64(qMax<qint64>(received, 0)), quint64(qMax<qint64>(total, 0)));
    });
    connect(reply_, &QNetworkReply::finished, this, [this] {
        // The rest of the data is read before judging. Because the && chain stops early, commit
        // runs only after the size and hash match, and a file whose writing was cancelled fails at
        // commit.
        OnDataArrived();
        const bool succeeded = Succeeded(reply_) && package_->isOpen() && MatchesCheck() && package_->commit();
        reply_->deleteLater();
        OnDownloadFinished(succeeded);
    });
}

void CUpdateDlg::OnDataArrived() {
    // An aborted reply is closed and has nothing more to read.
    if (!reply_ || !reply_->isOpen() || !package_ || !package_->isOpen()) return;
    const QByteArray data = reply_->readAll();
    // received_ and the hash count every byte read, including those of a write that then fails.
    received_ += quint64(data.size());
    hash_.addData(data);
    // More than the version file promised is not a package of ours.
    if (received_ > check_->size) {
        WriteLog("The package download grew past the size the version file names: stopped.\n");
        package_->cancelWriting();
        reply_->abort();
        return;
    }
    // A short write, such as on a full disk, drops the file and ends the download.
    if (package_->write(data) != data.size()) {
        package_->cancelWriting();
        reply_->abort();
    }
}

bool CUpdateDlg::MatchesCheck() {
    // toHex gives lowercase hex, so the version file's SHA-256 matches only when it is written in
    // lowercase.
    const QByteArray sha256 = hash_.result().toHex();
    if (received_ == check_->size && sha256 == QByteArray::fromStdString(check_->sha256)) return true;
    WriteLog("The downloaded package (%llu bytes, SHA-256 %s) is not the one the version file names (%llu bytes, "
             "SHA-256 %s): it is deleted.\n",
             static_cast<unsigned long long>(received_), sha256.constData(),
             static_cast<unsigned long long>(check_->size), check_->sha256.c_str());
    package_->cancelWriting();
    return false;
}

void CUpdateDlg::OnProgress(quint64 progress, quint64 maximum) {
    const int position = ProgressPosition(progress, maximum);
    // ProgressPosition returns kProgressUnchanged when the bar should stay where it is.
    if (position != kProgressUnchanged) progress_->setValue(position);
    status_->setText(QString::fromStdString(ProgressStatusText(progress, maximum)));
    // Once Cancel has set abort_, any later progress notification aborts the reply as well.
    if (abort_ && reply_) reply_->abort();
}

void CUpdateDlg::OnDownloadFinished(bool succeeded) {
    // Whatever did not arrive completely is removed here, not left beside a good one.
    if (package_ && !succeeded) package_.reset();
    if (abort_) {
        // Cancel wins over the outcome: even a complete download closes rejected, and Downloaded()
        // stays false.
        cancelled_ = true;
        done(Rejected);
        return;
    }
    status_->setText(succeeded ? "Download completed." : "Download failed.");
    downloaded_ = succeeded;
    // A failed download also closes as Accepted, so callers must read Downloaded().
    done(Accepted);
}

void CUpdateDlg::reject() {
    cancelled_ = true;
    abort_ = true;
    // With no download running, the dialog closes at once.
    if (later_->text() == "Later") {
        done(Rejected);
        return;
    }
    // The download ends at once; the dialog closes when it reports.
    if (reply_) QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
}
