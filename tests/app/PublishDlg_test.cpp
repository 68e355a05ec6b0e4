// The publish dialog against s3rver on 127.0.0.1: dry run, progress, cancel and
// the summary. No keyring runs here, so the dialog must say so and ask for the
// secret instead.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "app/dialogs/PublishDlg.h"
#include "app/dialogs/PublishSecrets.h"
#include "app/dialogs/PublishTargets.h"
#include "core/document/TesseraDoc.h"
#include "core/library/ConfigLoader.h"
#include "tests/support/PublishServers.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

QStringList secretPrompts;
QString AnswerSecret(QWidget*, const QString& prompt, bool* ok) {
    secretPrompts << prompt;
    *ok = true;
    return publish_servers::S3Server::kSecretKey;
}

QString openedAddress;
void RecordAddress(const QString& address) { openedAddress = address; }

}  // namespace

class PublishDlgTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dryRunListsWhatWouldBeSentAndSendsNothing();
    void publishShowsProgressAndASummaryWithOpenSite();
    void cancelStopsThePublishAndTheNextOneFinishesIt();

private:
    // Clicks a button and waits for the run (and any run it chains) to end.
    bool RunAndWait(const char* button);
    CPublishDlg& Dialog() { return *dialog_; }
    template <typename T>
    T* Child(const char* name) { return dialog_->findChild<T*>(name); }
    int RemoteObjects() const;

    std::unique_ptr<TemporaryDirectory> temp_;
    std::unique_ptr<publish_servers::S3Server> server_;
    std::unique_ptr<CTesseraDoc> document_;
    std::unique_ptr<CPublishDlg> dialog_;
    QStringList messages_;
    QTimer messageAnswerer_;
};

void PublishDlgTest::initTestCase() {
    ConfigLoader().LoadFrom(QUILLORA_FIXTURES_DIR "/sites/library/");
    askPublishSecret = AnswerSecret;
    CPublishDlg::openAddress = RecordAddress;
    // Message boxes (the missing keyring, questions) are answered with their default.
    messageAnswerer_.setInterval(20);
    connect(&messageAnswerer_, &QTimer::timeout, this, [this] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            messages_ << box->text();
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
        }
    });
    messageAnswerer_.start();
}

void PublishDlgTest::init() {
    temp_ = std::make_unique<TemporaryDirectory>("publish-dialog");
    const fs::path site = temp_->Path() / "site";
    fs::copy(QUILLORA_FIXTURES_DIR "/sites/small", site, fs::copy_options::recursive);
    server_ = std::make_unique<publish_servers::S3Server>(temp_->Path() / "s3" / "data");
    QVERIFY(server_->Started());
    document_ = std::make_unique<CTesseraDoc>();
    const std::string siteFile = (site / "small.quillora").string();
    QVERIFY(document_->OnOpenDocument(siteFile));
    NamedPublishTarget target{"local store", "s3://site/www", QString::fromStdString(server_->Endpoint()),
                              "us-east-1", publish_servers::S3Server::kAccessKey, "", "https://www.example.com/"};
    SavePublishTargets(QString::fromStdString(siteFile), {target});
    dialog_ = std::make_unique<CPublishDlg>(*document_, QString::fromStdString(siteFile));
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
}

void PublishDlgTest::cleanup() {
    dialog_.reset();
    document_.reset();
    server_.reset();
    temp_.reset();
}

bool PublishDlgTest::RunAndWait(const char* button) {
    QSignalSpy finished(dialog_.get(), &CPublishDlg::runFinished);
    QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
    return finished.wait(60000);
}

int PublishDlgTest::RemoteObjects() const {
    int count = 0;
    const fs::path folder = temp_->Path() / "s3" / "data" / "site";
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().string().ends_with("._S3rver_object")) ++count;
    return count;
}

void PublishDlgTest::dryRunListsWhatWouldBeSentAndSendsNothing() {
    QVERIFY(RunAndWait("DryRun"));
    const QString log = Child<QPlainTextEdit>("Log")->toPlainText();
    QVERIFY2(log.contains("would upload index.htm") && log.contains("would upload files/logo.png"), qPrintable(log));
    QVERIFY(Child<QLabel>("Summary")->text().startsWith("Dry run: 7 files"));
    QCOMPARE(RemoteObjects(), 0);
    // Without a keyring the user is told so and asked for the secret instead.
    QVERIFY(!secretPrompts.isEmpty());
    QVERIFY(secretPrompts.last().contains("Secret access key"));
    QVERIFY(messages_.join("\n").contains("No desktop keyring"));
}

void PublishDlgTest::publishShowsProgressAndASummaryWithOpenSite() {
    QVERIFY(!Child<QPushButton>("Cancel")->isEnabled());
    QVERIFY(!Child<QPushButton>("OpenSite")->isEnabled());
    QVERIFY(RunAndWait("Publish"));
    QVERIFY(Dialog().LastOutcome().success);
    auto* progress = Child<QProgressBar>("Progress");
    QCOMPARE(progress->value(), progress->maximum());
    QCOMPARE(progress->maximum(), 7);
    QVERIFY2(Child<QLabel>("Summary")->text().startsWith("Published: 8 files uploaded"),
             qPrintable(Child<QLabel>("Summary")->text()));
    QCOMPARE(RemoteObjects(), 8);
    auto* openSite = Child<QPushButton>("OpenSite");
    QVERIFY(openSite->isEnabled());
    QTest::mouseClick(openSite, Qt::LeftButton);
    QCOMPARE(openedAddress, QString("https://www.example.com/"));
}

void PublishDlgTest::cancelStopsThePublishAndTheNextOneFinishesIt() {
    const fs::path files = fs::path(document_->GetDocumentDirectory()) / "files";
    for (int i = 0; i < 60; ++i)
        publish_servers::WriteFile(files / ("photo" + std::to_string(i) + ".jpg"), std::string(300000, char('a' + i % 26)));
    auto* progress = Child<QProgressBar>("Progress");
    // Cancel as soon as the first file arrived, while the window keeps answering.
    auto cancelOnce = connect(progress, &QProgressBar::valueChanged, this, [this](int value) {
        if (value >= 1) QTest::mouseClick(Child<QPushButton>("Cancel"), Qt::LeftButton);
    });
    QVERIFY(RunAndWait("Publish"));
    disconnect(cancelOnce);
    QVERIFY(Dialog().LastOutcome().cancelled);
    QVERIFY(!Dialog().LastOutcome().success);
    QVERIFY(Child<QLabel>("Summary")->text().startsWith("Publish cancelled"));
    const int sentBefore = int(Dialog().LastOutcome().uploaded.size());
    QVERIFY(sentBefore < 67);

    QVERIFY(RunAndWait("Publish"));
    QVERIFY(Dialog().LastOutcome().success);
    QCOMPARE(int(Dialog().LastOutcome().uploaded.size()), 67 - sentBefore + 1);  // the rest and the manifest
    QCOMPARE(RemoteObjects(), 68);
}

QTEST_MAIN(PublishDlgTest)
#include "PublishDlg_test.moc"
