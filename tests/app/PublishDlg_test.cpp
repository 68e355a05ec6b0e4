// The publish dialog against s3rver on 127.0.0.1 (and sshd for host keys): the
// target form, dry run, progress, cancel, the delete limit and the summary. No
// keyring runs here, so the dialog must say so and ask for the secret instead.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>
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
    void targetFormRefusesWhatCannotBePublishedTo();
    void targetFormAddsAndEditsATargetWithItsJobsAndDeleteLimit();
    void moreDeletesThanTheTargetAllowsPublishNothing();
    void anUnknownHostKeyIsShownWithItsFingerprintAndKeptOnlyWhenAccepted();

private:
    // Clicks a button and waits for the run (and any run it chains) to end.
    bool RunAndWait(const char* button);
    CPublishDlg& Dialog() { return *dialog_; }
    template <typename T>
    T* Child(const char* name) { return dialog_->findChild<T*>(name); }
    int RemoteObjects() const;
    NamedPublishTarget StoreTarget() const;
    // Saves `targets` as the site's and opens the dialog afresh on them.
    void ReopenWith(const QList<NamedPublishTarget>& targets);
    // Clicks `button`, which opens the target form, and runs `fill` on the form.
    void WithTargetForm(const char* button, const std::function<void(QDialog& form)>& fill);

    std::unique_ptr<TemporaryDirectory> temp_;
    QString siteFile_;
    std::unique_ptr<publish_servers::S3Server> server_;
    std::unique_ptr<CTesseraDoc> document_;
    std::unique_ptr<CPublishDlg> dialog_;
    QStringList messages_;
    QTimer messageAnswerer_;
    // How a message box is answered: by default its default button.
    std::function<void(QMessageBox&)> answer_;
};

namespace {

void AnswerWithDefault(QMessageBox& box) { box.defaultButton() ? box.defaultButton()->click() : box.accept(); }

void SetText(QDialog& form, const char* field, const QString& text) {
    form.findChild<QLineEdit*>(field)->setText(text);
}

void ClickOk(QDialog& form) { form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

}  // namespace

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
            answer_(*box);
        }
    });
    messageAnswerer_.start();
}

void PublishDlgTest::init() {
    answer_ = AnswerWithDefault;
    messages_.clear();
    temp_ = std::make_unique<TemporaryDirectory>("publish-dialog");
    const fs::path site = temp_->Path() / "site";
    fs::copy(QUILLORA_FIXTURES_DIR "/sites/small", site, fs::copy_options::recursive);
    server_ = std::make_unique<publish_servers::S3Server>(temp_->Path() / "s3" / "data");
    QVERIFY(server_->Started());
    document_ = std::make_unique<CTesseraDoc>();
    const std::string siteFile = (site / "small.quillora").string();
    QVERIFY(document_->OnOpenDocument(siteFile));
    siteFile_ = QString::fromStdString(siteFile);
    ReopenWith({StoreTarget()});
}

NamedPublishTarget PublishDlgTest::StoreTarget() const {
    return {"local store", "s3://site/www", QString::fromStdString(server_->Endpoint()),
            "us-east-1", publish_servers::S3Server::kAccessKey, "", "https://www.example.com/"};
}

void PublishDlgTest::ReopenWith(const QList<NamedPublishTarget>& targets) {
    dialog_.reset();
    SavePublishTargets(siteFile_, targets);
    dialog_ = std::make_unique<CPublishDlg>(*document_, siteFile_);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
}

void PublishDlgTest::WithTargetForm(const char* button, const std::function<void(QDialog& form)>& fill) {
    bool filled = false;
    QTimer waiter;
    waiter.setInterval(20);
    connect(&waiter, &QTimer::timeout, this, [&] {
        auto* form = dialog_->findChild<QDialog*>("PublishTargetForm");
        if (!form || !form->isVisible() || filled) return;
        filled = true;
        fill(*form);
    });
    waiter.start();
    QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton);
    QVERIFY2(filled, "the target form did not open");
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

void PublishDlgTest::targetFormRefusesWhatCannotBePublishedTo() {
    struct Invalid {
        const char* name;
        const char* address;
        const char* endpoint;
        const char* says;
    };
    const Invalid cases[] = {
        {"", "s3://site/x", "", "Give the target a name"},
        {"staging", "http://example.com/", "", "must begin with"},
        {"staging", "sftp://me:hunter2@example.com/www", "", "must not hold a password"},
        {"staging", "sftp://me@example.com/a/../b", "", "\"..\""},
        {"staging", "s3://site/x", "file:///etc", "endpoint"},
    };
    QStringList refusals;
    WithTargetForm("Add", [&](QDialog& form) {
        for (const Invalid& invalid : cases) {
            SetText(form, "Name", invalid.name);
            SetText(form, "Address", invalid.address);
            SetText(form, "S3endpoint", invalid.endpoint);
            messages_.clear();
            ClickOk(form);
            refusals << (form.isVisible() ? messages_.join("\n") : QString("the form closed"));
        }
        form.reject();
    });
    for (int i = 0; i < int(std::size(cases)); ++i)
        QVERIFY2(refusals.value(i).contains(cases[i].says), qPrintable(cases[i].address + (": " + refusals.value(i))));
    QCOMPARE(LoadPublishTargets(siteFile_).size(), 1);
    QCOMPARE(Child<QListWidget>("Targets")->count(), 1);
}

void PublishDlgTest::targetFormAddsAndEditsATargetWithItsJobsAndDeleteLimit() {
    WithTargetForm("Add", [](QDialog& form) {
        QCOMPARE(form.findChild<QSpinBox*>("Jobs")->value(), 4);
        QCOMPARE(form.findChild<QSpinBox*>("MaxDeletes")->value(), 100);
        SetText(form, "Name", "staging");
        SetText(form, "Address", "s3://site/stage");
        SetText(form, "S3endpoint", "https://store.example.com");
        SetText(form, "S3region", "eu-central-1");
        SetText(form, "S3accesskey", "AKIDSTAGING");
        SetText(form, "Webaddress", "https://stage.example.com/");
        form.findChild<QSpinBox*>("Jobs")->setValue(2);
        form.findChild<QSpinBox*>("MaxDeletes")->setValue(5);
        ClickOk(form);
    });
    QList<NamedPublishTarget> saved = LoadPublishTargets(siteFile_);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved[1].name, QString("staging"));
    QCOMPARE(saved[1].address, QString("s3://site/stage"));
    QCOMPARE(saved[1].endpoint, QString("https://store.example.com"));
    QCOMPARE(saved[1].region, QString("eu-central-1"));
    QCOMPARE(saved[1].accessKey, QString("AKIDSTAGING"));
    QCOMPARE(saved[1].jobs, 2);
    QCOMPARE(saved[1].maxDeletes, 5);
    QCOMPARE(Child<QListWidget>("Targets")->currentRow(), 1);

    // Edit shows what was kept; OK keeps the change, Cancel drops it.
    QString shownAddress;
    WithTargetForm("Edit", [&](QDialog& form) {
        shownAddress = form.findChild<QLineEdit*>("Address")->text();
        QCOMPARE(form.findChild<QSpinBox*>("MaxDeletes")->value(), 5);
        SetText(form, "Address", "s3://site/other");
        form.findChild<QSpinBox*>("Jobs")->setValue(3);
        ClickOk(form);
    });
    QCOMPARE(shownAddress, QString("s3://site/stage"));
    WithTargetForm("Edit", [](QDialog& form) {
        SetText(form, "Name", "renamed");
        form.reject();
    });
    saved = LoadPublishTargets(siteFile_);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved[0].address, QString("s3://site/www"));
    QCOMPARE(saved[1].name, QString("staging"));
    QCOMPARE(saved[1].address, QString("s3://site/other"));
    QCOMPARE(saved[1].jobs, 3);
    QCOMPARE(saved[1].maxDeletes, 5);
}

void PublishDlgTest::moreDeletesThanTheTargetAllowsPublishNothing() {
    const fs::path extra = fs::path(document_->GetDocumentDirectory()) / "files" / "extra.jpg";
    publish_servers::WriteFile(extra, "an extra picture");
    NamedPublishTarget target = StoreTarget();
    target.maxDeletes = 0;
    ReopenWith({target});
    QVERIFY(RunAndWait("Publish"));
    QVERIFY(Dialog().LastOutcome().success);
    const int published = RemoteObjects();

    fs::remove(extra);
    Child<QCheckBox>("DeleteRemoved")->setChecked(true);
    QVERIFY(RunAndWait("Publish"));
    QVERIFY(!Dialog().LastOutcome().success);
    QVERIFY2(Child<QLabel>("Summary")->text().contains("more than the limit of 0"),
             qPrintable(Child<QLabel>("Summary")->text()));
    QCOMPARE(RemoteObjects(), published);

    target.maxDeletes = 1;
    ReopenWith({target});
    answer_ = [](QMessageBox& box) {
        box.objectName() == "ConfirmDeletes" ? box.button(QMessageBox::Yes)->click() : AnswerWithDefault(box);
    };
    Child<QCheckBox>("DeleteRemoved")->setChecked(true);
    QVERIFY(RunAndWait("Publish"));
    QVERIFY(Dialog().LastOutcome().success);
    QCOMPARE(Dialog().LastOutcome().deleted, std::vector<std::string>{"files/extra.jpg"});
    QCOMPARE(RemoteObjects(), published - 1);
}

void PublishDlgTest::anUnknownHostKeyIsShownWithItsFingerprintAndKeptOnlyWhenAccepted() {
    publish_servers::SshServer ssh(temp_->Path() / "sshd");
    QVERIFY(ssh.Started());
    const fs::path remote = temp_->Path() / "sftproot" / "www";
    const QString address = QString::fromStdString("sftp://" + ssh.User() + "@127.0.0.1:" + std::to_string(ssh.Port()) +
                                                   remote.string());
    ReopenWith({{"ssh host", address, "", "", "", QString::fromStdString(ssh.Identity().string()), ""}});
    const fs::path knownHosts = fs::path(qgetenv("HOME").toStdString()) / ".ssh" / "known_hosts";
    const std::string hostEntry = "[127.0.0.1]:" + std::to_string(ssh.Port()) + " ssh-ed25519 ";
    QStringList questions;
    QMessageBox::StandardButton reply = QMessageBox::No;
    answer_ = [&](QMessageBox& box) {
        if (!box.text().contains("host key")) return AnswerWithDefault(box);
        questions << box.text();
        box.button(reply)->click();
    };

    QVERIFY(RunAndWait("Publish"));
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].contains(QString::fromStdString(ssh.HostKeyFingerprint())), qPrintable(questions[0]));
    QVERIFY(!Dialog().LastOutcome().success);
    QVERIFY(!fs::exists(remote));
    QVERIFY(!fs::exists(knownHosts) || ReadWholeFile(knownHosts).find(hostEntry) == std::string::npos);

    reply = QMessageBox::Yes;
    QVERIFY(RunAndWait("Publish"));
    QCOMPARE(questions.size(), 2);
    QVERIFY2(Dialog().LastOutcome().success, qPrintable(Child<QLabel>("Summary")->text()));
    QVERIFY(fs::exists(remote / "index.htm"));
    QVERIFY(ReadWholeFile(knownHosts).find(hostEntry) != std::string::npos);

    // A key that is kept is not asked about again.
    QVERIFY(RunAndWait("DryRun"));
    QVERIFY(Dialog().LastOutcome().success);
    QCOMPARE(questions.size(), 2);
}

QTEST_MAIN(PublishDlgTest)
#include "PublishDlg_test.moc"
