#pragma once
#include <QCryptographicHash>
#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

#include "core/services/UpdateVersion.h"

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSaveFile;

// "Found New Version": the release notes, and the download of the new package on
// "Update" with a progress bar. "Later" closes it before a download; during one the
// button reads "Cancel", which aborts the download and closes the dialog once the
// download has reported its end. A download that does not finish, or whose size
// or SHA-256 differs from the version file's, leaves no file and is reported.
class CUpdateDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { IDC_UPDATE = 1034, IDC_LATER = 1035, IDC_NOTES = 1036, IDC_PROGRESS = 1037, IDC_STATUS = 1038 };

    CUpdateDlg(const QString& notes, QWidget* parent = nullptr);
    ~CUpdateDlg() override;

    // What the package must be (from the version file); without it a download
    // is never kept.
    void SetPackageCheck(const PACKAGECHECK& check) { check_ = check; }

    // True once the package was downloaded completely into LocalPackagePath().
    bool Downloaded() const { return downloaded_; }
    bool Cancelled() const { return cancelled_; }

    // A progress notification of the download (received bytes and the size, 0
    // while it is not known).
    void OnProgress(quint64 progress, quint64 maximum);
    // The download ended; `succeeded` when the whole package is on disk.
    void OnDownloadFinished(bool succeeded);

    // The "Later"/"Cancel" button, and Escape or the window's close button.
    void reject() override;

private:
    void OnUpdate();
    void StartDownload();
    void OnDataArrived();
    // Whether what arrived has the size and SHA-256 of the check; a mismatch is
    // logged and the file dropped.
    bool MatchesCheck();

    QPlainTextEdit* notes_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* later_ = nullptr;
    QLabel* status_ = nullptr;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QSaveFile> package_;
    std::optional<PACKAGECHECK> check_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    quint64 received_ = 0;
    bool downloaded_ = false;
    bool cancelled_ = false;
    bool abort_ = false;
};
