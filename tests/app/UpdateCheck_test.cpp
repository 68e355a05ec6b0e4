/*
 * Tests the update check end to end against a local HTTPS server whose self-made certificate is
 * added to the process's default SSL configuration. Before each test, environment variables point
 * the version and package addresses at a fresh server. The package opener is replaced by a
 * recorder, and the application data directory is emptied. A test starts the check, drives the
 * dialog it shows with simulated clicks, and then inspects the dialog's controls, the server's
 * request lines, the files left in app data, the recorded paths and log line counts. cleanup
 * deletes leftover dialogs before resetting the opener and the server.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

#include "app/services/UpdateCheck.h"
#include "app/services/UpdateDlg.h"
#include "app/services/UpdateSources.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/UpdateVersion.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/LocalHttpsServer.h"

namespace {

template <typename T>
T* Control(CUpdateDlg* dialog, int id) {
    // Controls are found by object name, which is the decimal text of the control id; the result
    // is null if no child of type T carries that name.
    return dialog->findChild<T*>(QString::number(id));
}

// Dereferences the label without a check, so it is only called while the dialog is alive, as the
// waits and the finished handlers below do.
QString StatusOf(CUpdateDlg* dialog) { return Control<QLabel>(dialog, CUpdateDlg::IDC_STATUS)->text(); }

// Every file the update check left in the application data directory.
QStringList FilesInAppData() {
    // QDir::Hidden is included so that a leftover file whose name starts with a dot also counts.
    return QDir(QString::fromStdString(AppDataDirectory())).entryList(QDir::Files | QDir::Hidden);
}

// The version file's second line for a package.
std::string CheckLine(const QByteArray& package) {
    // Lowercase hex SHA-256 of the bytes, a space, then the byte count; for a 1000-byte package
    // that is 64 hex digits followed by " 1000".
    return QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex().toStdString() + " " +
           std::to_string(package.size());
}

QByteArray PackageBytes(int size) {
    QByteArray bytes(size, '\0');
    // Cycles through a to z, so changing a single byte changes the hash without changing the size;
    // 1000 bytes hold 38 full alphabets plus a to l.
    for (int i = 0; i < size; ++i) bytes[i] = char('a' + i % 26);
    return bytes;
}

}  // namespace

class UpdateCheckTest : public QObject {
    Q_OBJECT
private:
    // Holds cert.pem and key.pem for the whole test case, since every per-test server is built
    // from them.
    QTemporaryDir certificates_;
    // Built in init and reset in cleanup, so each test sees only its own request lines and
    // answers.
    std::unique_ptr<LocalHttpsServer> server_;
    // Paths passed to the replaced package opener, in call order; a non-empty list means a package
    // was handed on.
    QStringList opened_;

    // Runs a check against the local server and waits until it shows its dialog or ends.
    QPointer<CUpdateCheck> RunCheck() {
        QPointer<CUpdateCheck> check = CUpdateCheck::Start(nullptr);
        // Stops once the QPointer turns null, when the check has deleted itself, or once its
        // dialog is visible; callers treat a null result as a check that ended without offering
        // anything.
        WaitUntil([&] { return !check || (check->Dialog() && check->Dialog()->isVisible()); });
        return check;
    }

    void ServeVersionFile(const std::string& text) { server_->SetAnswer("/ver", {200, text}); }

    // A check that offers version 9.0 of `package` and returns its dialog.
    CUpdateDlg* OfferedDialog(const QByteArray& package = PackageBytes(1000)) {
        // The body has three lines: the version, the check line for `package`, and the notes. The
        // check line must match the bytes later served at /q.deb, or the download is rejected, as
        // the wrong-size-or-hash test shows.
        ServeVersionFile("9.0\n" + CheckLine(package) + "\nFaster export\n");
        QPointer<CUpdateCheck> check = RunCheck();
        return check ? check->Dialog() : nullptr;
    }

    int PackageRequests() const {
        int count = 0;
        // PathOf drops the query, so requests carrying different rand values all count; the
        // comparison adds 1 or 0.
        for (const std::string& line : server_->RequestLines()) count += LocalHttpServer::PathOf(line) == "/q.deb";
        return count;
    }

private slots:
    void initTestCase() {
        // The test's server has a certificate of its own, which this process trusts.
        QVERIFY(certificates_.isValid());
        // Writes cert.pem and key.pem into the temporary directory; this must succeed before the
        // next steps can load the certificate.
        QVERIFY(LocalHttpsServer::MakeLocalCertificate(certificates_.path().toStdString()));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        QVERIFY(configuration.addCaCertificates(certificates_.filePath("cert.pem")));
        // Set as the process default before any check runs, so the check's HTTPS requests accept
        // the local server's certificate.
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    void init() {
        server_ = std::make_unique<LocalHttpsServer>(certificates_.filePath("cert.pem").toStdString(),
                                                     certificates_.filePath("key.pem").toStdString());
        // Both addresses are set again for every test because each server has its own port, and
        // some tests overwrite them.
        qputenv("QUILLORA_VERSION_URL", QByteArray::fromStdString(server_->Url("/ver")));
        qputenv("QUILLORA_PACKAGE_URL", QByteArray::fromStdString(server_->Url("/q.deb")));
        opened_.clear();
        // Records the path instead of opening it, so no downloaded package is ever run.
        SetPackageOpener([this](const QString& path) { opened_ << path; });
        // Empties app data so that comparisons such as FilesInAppData() == {"ver"} see only what
        // this test produced.
        for (const QString& file : FilesInAppData())
            QFile::remove(QDir(QString::fromStdString(AppDataDirectory())).filePath(file));
    }

    void cleanup() {
        // Removes any update dialog a test left open, before the opener and the server go away
        // underneath it.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<CUpdateDlg*>(window)) delete window;
        SetPackageOpener({});
        server_.reset();
    }

    void aNewerVersionShowsTheNotes() {
        CUpdateDlg* dialog = OfferedDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Found New Version"));
        auto* notes = Control<QPlainTextEdit>(dialog, CUpdateDlg::IDC_NOTES);
        QVERIFY(notes->isReadOnly());
        // The notes show the whole version file; splitting the text on newlines gives "9.0", the
        // check line, "Faster export" and an empty part after the final newline.
        QCOMPARE(notes->toPlainText().split('\n').size(), 4);
        QVERIFY(notes->toPlainText().startsWith("9.0\n" + QString::fromStdString(CheckLine(PackageBytes(1000)))));
        QCOMPARE(Control<QPushButton>(dialog, CUpdateDlg::IDC_LATER)->text(), QString("Later"));
        QCOMPARE(Control<QProgressBar>(dialog, CUpdateDlg::IDC_PROGRESS)->maximum(), 100);
        // The version file is requested with this program's version and a random number.
        const std::string line = server_->RequestLines().front();
        // rfind(prefix, 0) == 0 tests whether the line starts with the prefix, since the rand
        // value differs on each run; on failure the line itself is printed.
        QVERIFY2(line.rfind(std::string("GET /ver?ver=") + CurrentProgramVersion() + "&rand=", 0) == 0, line.c_str());
        // The fetched version file is stored in app data as "ver".
        QVERIFY(FilesInAppData().contains("ver"));
    }

    void versionsThatAreNotNewerShowNothing() {
        // In turn: an older version with notes, an older version alone, the program's own version,
        // and an empty file. None of these may leave a check, a modal widget or an update dialog
        // behind.
        for (const char* version : {"1.0\nOld notes", "0.9", CurrentProgramVersion(), ""}) {
            ServeVersionFile(version);
            QVERIFY2(!RunCheck(), version);
            QVERIFY(!QApplication::activeModalWidget());
            for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<CUpdateDlg*>(window));
        }
    }

    void laterBeforeDownloadingClosesAndStartsNothing() {
        CUpdateDlg* dialog = OfferedDialog();
        QVERIFY(dialog);
        QPointer<CUpdateDlg> alive = dialog;
        QTest::mouseClick(Control<QPushButton>(dialog, CUpdateDlg::IDC_LATER), Qt::LeftButton);
        // Gone with the dialog is everything it could have started.
        QVERIFY(WaitUntil([&] { return !alive; }));
        QCOMPARE(PackageRequests(), 0);
        QVERIFY(opened_.isEmpty());
    }

    void cancelDuringASlowDownloadWaitsForItsEndAndLeavesNoFile() {
        // A 400000-byte body with the two further answer settings, so the download is still
        // running when it is cancelled.
        server_->SetAnswer("/q.deb", {200, PackageBytes(400000).toStdString(), 2000, 20});
        // Any warning from Qt's I/O or network classes during the cancel fails the test.
        QTest::failOnWarning(QRegularExpression("QIODevice|QNetwork"));
        CUpdateDlg* dialog = OfferedDialog(PackageBytes(400000));
        QVERIFY(dialog);
        QPointer<CUpdateDlg> alive = dialog;
        auto* later = Control<QPushButton>(dialog, CUpdateDlg::IDC_LATER);
        QTest::mouseClick(Control<QPushButton>(dialog, CUpdateDlg::IDC_UPDATE), Qt::LeftButton);
        QVERIFY(!Control<QPushButton>(dialog, CUpdateDlg::IDC_UPDATE)->isEnabled());
        QCOMPARE(later->text(), QString("Cancel"));
        // Waits for reported progress above 0, so the cancel lands in the middle of the download
        // rather than before it starts.
        QVERIFY(WaitUntil([&] { return StatusOf(dialog).startsWith("Downloading ... ") &&
                                       Control<QProgressBar>(dialog, CUpdateDlg::IDC_PROGRESS)->value() > 0; }));
        // reject() is what the Cancel button and Escape lead to; the dialog must not close until
        // the download has ended.
        dialog->reject();
        // The dialog stays until the download has reported its end.
        QVERIFY(alive && dialog->isVisible());
        QVERIFY(WaitUntil([&] { return !alive; }));
        QVERIFY(opened_.isEmpty());
        // The partial package is removed; only the version file remains.
        QCOMPARE(FilesInAppData(), QStringList{"ver"});
    }

    void aCompletedDownloadIsHandedToTheOpener() {
        const QByteArray package = PackageBytes(200000);
        server_->SetAnswer("/q.deb", {200, package.toStdString(), 50000, 5});
        CUpdateDlg* dialog = OfferedDialog(package);
        QVERIFY(dialog);
        // Expects exactly one finished signal, carrying QDialog::Accepted, by the time the opener
        // has been called.
        QSignalSpy finished(dialog, &QDialog::finished);
        QTest::mouseClick(Control<QPushButton>(dialog, CUpdateDlg::IDC_UPDATE), Qt::LeftButton);
        QVERIFY(WaitUntil([&] { return !opened_.isEmpty(); }));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.front().front().toInt(), int(QDialog::Accepted));
        QCOMPARE(opened_, QStringList{LocalPackagePath()});
        QFile file(LocalPackagePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file handed to the opener holds exactly the served bytes.
        QVERIFY(file.readAll() == package);
        QCOMPARE(PackageRequests(), 1);
        const std::string line = server_->RequestLines().back();
        // The package request also carries a rand query.
        QVERIFY2(line.rfind("GET /q.deb?rand=", 0) == 0, line.c_str());
    }

    void aFailedDownloadReportsItOpensNothingAndLeavesNoFile() {
        server_->SetAnswer("/q.deb", {404, "not here"});
        CUpdateDlg* dialog = OfferedDialog();
        QVERIFY(dialog);
        QPointer<CUpdateDlg> alive = dialog;
        QString statusAtClose;
        // The status is captured when finished fires, because the dialog deletes itself afterwards
        // and its label can no longer be read.
        connect(dialog, &QDialog::finished, this, [&] { statusAtClose = StatusOf(dialog); });
        QTest::mouseClick(Control<QPushButton>(dialog, CUpdateDlg::IDC_UPDATE), Qt::LeftButton);
        QVERIFY(WaitUntil([&] { return !statusAtClose.isEmpty(); }));
        QCOMPARE(statusAtClose, QString("Download failed."));
        QVERIFY(WaitUntil([&] { return !alive; }));
        QVERIFY(opened_.isEmpty());
        QCOMPARE(FilesInAppData(), QStringList{"ver"});
    }

    // A package that is not the one the version file names is deleted and reported.
    void aPackageOfTheWrongSizeOrHashIsDeleted_data() {
        QTest::addColumn<QByteArray>("served");
        // Each row serves different bytes while the version file still names the unchanged
        // 100000-byte package: byte 500 changed at the same size, 99999 bytes, or 100001 bytes.
        const QByteArray package = PackageBytes(100000);
        QByteArray changed = package;
        changed[500] = '#';
        QTest::newRow("wrong hash") << changed;
        QTest::newRow("too short") << package.left(99999);
        QTest::newRow("too long") << package + "x";
    }
    void aPackageOfTheWrongSizeOrHashIsDeleted() {
        QFETCH(QByteArray, served);
        // The log is opened so that the rejection is written and can be counted. Counts are
        // compared before and after because earlier rows leave their own lines.
        OpenLog();
        server_->SetAnswer("/q.deb", {200, served.toStdString()});
        CUpdateDlg* dialog = OfferedDialog(PackageBytes(100000));
        QVERIFY(dialog);
        QString statusAtClose;
        connect(dialog, &QDialog::finished, this, [&] { statusAtClose = StatusOf(dialog); });
        // Either of two messages may report the rejection, so their sum is compared.
        const int deleted = CountLogLines("is not the one the version file names") + CountLogLines("grew past the size");
        QTest::mouseClick(Control<QPushButton>(dialog, CUpdateDlg::IDC_UPDATE), Qt::LeftButton);
        QVERIFY(WaitUntil([&] { return !statusAtClose.isEmpty(); }));
        QCOMPARE(statusAtClose, QString("Download failed."));
        QVERIFY(opened_.isEmpty());
        QCOMPARE(FilesInAppData(), QStringList{"ver"});
        QCOMPARE(CountLogLines("is not the one the version file names") + CountLogLines("grew past the size"), deleted + 1);
        CloseLog();
    }

    // Without the package line nothing is downloaded.
    void aVersionFileWithoutTheCheckDownloadsNothing() {
        // Only the version and the notes, with no check line; clicking Update must end the check
        // without any package request.
        ServeVersionFile("9.0\nFaster export\n");
        QPointer<CUpdateCheck> check = RunCheck();
        QVERIFY(check && check->Dialog());
        QTest::mouseClick(Control<QPushButton>(check->Dialog(), CUpdateDlg::IDC_UPDATE), Qt::LeftButton);
        QVERIFY(WaitUntil([&] { return !check; }));
        QCOMPARE(PackageRequests(), 0);
        QVERIFY(opened_.isEmpty());
    }

    // Plain http: addresses are never used, wherever they come from.
    void httpAddressesAreRefused() {
        OpenLog();
        // The same local server, addressed over plain http, so any request it received would show
        // up in RequestLines.
        const QByteArray plain = QByteArray("http://127.0.0.1:") + QByteArray::number(server_->Port()) + "/ver";
        qputenv("QUILLORA_VERSION_URL", plain);
        const int before = CountLogLines("is not an https: address: it is not used.");
        QVERIFY(!RunCheck());
        QVERIFY(server_->RequestLines().empty());
        // The refusal names both the address and the environment variable it came from.
        QCOMPARE(CountLogLines("The update address " + QString(plain) + " (QUILLORA_VERSION_URL) is not an https:"),
                 1);
        qputenv("QUILLORA_PACKAGE_URL", "http://127.0.0.1:1/q.deb");
        // The package address is checked when it is read, and an empty result means it was
        // refused; together with the version address, that makes two refusal lines.
        QVERIFY(UpdatePackageAddress().isEmpty());
        QCOMPARE(CountLogLines("is not an https: address: it is not used."), before + 2);
        CloseLog();
    }

    void completedStatusAndProgressTexts() {
        // Built directly with its notes, with no check or server, to test the dialog's own texts.
        CUpdateDlg dialog("notes");
        auto* bar = Control<QProgressBar>(&dialog, CUpdateDlg::IDC_PROGRESS);
        // Progress of 1 out of 4 sets the bar to 25 and the status to two decimals.
        dialog.OnProgress(1, 4);
        QCOMPARE(bar->value(), 25);
        QCOMPARE(StatusOf(&dialog), QString("Downloading ... 25.00%"));
        // An unknown size leaves the bar where it is and shows 0.00.
        dialog.OnProgress(700, 0);
        QCOMPARE(bar->value(), 25);
        QCOMPARE(StatusOf(&dialog), QString("Downloading ... 0.00%"));
        // A successful end sets the status text, marks the dialog as downloaded and accepts it.
        dialog.OnDownloadFinished(true);
        QCOMPARE(StatusOf(&dialog), QString("Download completed."));
        QVERIFY(dialog.Downloaded());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void noServerShowsAndLogsNothing() {
        const QString logDirectory = QDir::temp().filePath("quillora-update-log");
        QDir(logDirectory).removeRecursively();
        QDir().mkpath(logDirectory);
        // Logs to a fresh directory, and the file size is taken after the header is written, so
        // any line the check writes would make the file grow.
        OpenLogIn(logDirectory.toStdString(), "");
        QFile log(QString::fromStdString(LogFilePath(logDirectory.toStdString())));
        const qint64 headerSize = log.size();
        const QByteArray closed =
            QByteArray("https://127.0.0.1:") + QByteArray::number(LocalHttpServer::ClosedPort()) + "/ver";
        qputenv("QUILLORA_VERSION_URL", closed);
        // Any warning at all fails the test; an unreachable server must stay silent.
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(!RunCheck());
        CloseLog();
        QCOMPARE(log.size(), headerSize);
        // An unreachable server leaves no version file behind.
        QVERIFY(!FilesInAppData().contains("ver"));
        QDir(logDirectory).removeRecursively();
    }

    void anEmptyAddressSwitchesTheCheckOff() {
        // An empty address turns the check off: it ends at once and sends no request.
        qputenv("QUILLORA_VERSION_URL", "");
        QVERIFY(!RunCheck());
        QVERIFY(server_->RequestLines().empty());
    }
};

// QTEST_MAIN builds the application object and runs every private slot in order, with init and
// cleanup around each test.
QTEST_MAIN(UpdateCheckTest)
#include "UpdateCheck_test.moc"
