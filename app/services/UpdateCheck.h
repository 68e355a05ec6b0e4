#pragma once
#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QWidget;
class CUpdateDlg;

// One check for a new version: fetches the version file, and when the version it
// publishes sorts after this program's, shows "Found New Version" with its notes.
// A package downloaded from that dialog goes to OpenDownloadedPackage(). Failures
// are silent. The check runs in the background and deletes itself when done.
class CUpdateCheck : public QObject {
    Q_OBJECT
public:
    // Starts a check and returns at once. The dialog, if any, is a window of `parent`
    // that does not block it.
    static CUpdateCheck* Start(QWidget* parent);

    // The dialog while it is shown, else null.
    CUpdateDlg* Dialog() const;

private:
    explicit CUpdateCheck(QWidget* parent);
    void FetchVersionFile();
    void OnVersionFile(const QByteArray& text);

    QPointer<QWidget> parent_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<CUpdateDlg> dialog_;
};
