// Work survives a crash: the whole program runs as a child process on a copy of
// a demo site, an edit is made through the hub, and once its recovery copy is
// written the child is killed with SIGKILL. The next start with the same home
// offers the site, recovers it modified with the edit, and saving writes it to
// its own path and removes the copy. A clean end leaves no copy, and a program
// still running keeps its copies to itself.
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <unistd.h>

#include "app/dialogs/RecoverDlg.h"
#include "app/services/AutoSaver.h"
#include "app/shell/RecoveryOffer.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuilloraApp.h"
#include "app/shell/UserSettings.h"
#include "core/document/AppEventHub.h"
#include "core/document/RecoveryStore.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/SilentPrompt.h"

namespace {

const QString kDemoSite = QStringLiteral(QUILLORA_PROGRAM_DIR "/template/Business/Oakline/Oakline.quillora");
const char* const kEditedColor = "#a1b2c3";  // a value the demo site does not use
const char* const kEditThenWait = "--edit-then-wait";
const char* const kEditThenQuit = "--edit-then-quit";

// The first object of the site's first page, which the child edits.
CTsObject* EditedObject(CTesseraDoc& document) {
    CTsObject* page = document.FirstPage();
    return page && !page->children.empty() ? page->children.front() : nullptr;
}

bool HasCopyOf(qint64 processId) {
    const QString prefix = QString::number(processId) + "-";
    const QStringList names = QDir(QString::fromStdString(RecoveryDirectory())).entryList({"*.json"}, QDir::Files);
    return std::any_of(names.begin(), names.end(), [&](const QString& name) { return name.startsWith(prefix); });
}

// The child: the program on the site, an edit through the hub, then either
// running until it is killed, or closed by the user who answers No.
int RunEditingProgram(int argc, char** argv) {
    const QString mode = argv[1], site = argv[2];
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    WriteShowDemoSiteAfterStarted(0);
    CSilentPrompt silent;
    QuilloraApp program;
    program.prompt = &silent;
    if (!program.InitInstance({site})) return 1;
    CMainFrame* frame = program.MainFrame();
    CTesseraDoc* document = frame->Documents()->ActiveDocument();
    CTsObject* object = document ? EditedObject(*document) : nullptr;
    if (!object) return 2;
    AppEventHub::Instance().Dispatch(RecordPropertyChange, reinterpret_cast<intptr_t>(object));
    object->SetProperty("background-color", PropertyVariant(kEditedColor));
    if (mode == kEditThenQuit) {
        if (!WaitUntil([] { return HasCopyOf(getpid()); }, 30000)) return 3;
        CDocManager::askSaveChanges = [](const QString&) { return int(QMessageBox::No); };
        QTimer::singleShot(0, frame, &QWidget::close);
    }
    return program.ExitInstance(application.exec());
}

}  // namespace

class CrashRecoveryTest : public QObject {
    Q_OBJECT

    QString sitePath;

    QProcess* StartChild(const char* mode) {
        auto* child = new QProcess(this);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(), {mode, sitePath});
        return child->waitForStarted() ? child : nullptr;
    }

private slots:
    void initTestCase() {
        KeepTestsOnThisMachine();
        // The site lives in the test's own home, with its files folder.
        const QString folder = QDir::home().filePath("sites/Oakline");
        QVERIFY(QDir().mkpath(folder));
        sitePath = folder + "/Oakline.quillora";
        QVERIFY(QFile::copy(kDemoSite, sitePath));
        QFile::setPermissions(sitePath, QFile::ReadOwner | QFile::WriteOwner);
        WriteShowDemoSiteAfterStarted(0);
    }

    void aCleanEndLeavesNoCopy() {
        QProcess* child = StartChild(kEditThenQuit);
        QVERIFY(child);
        QVERIFY(child->waitForFinished(120000));
        QCOMPARE(child->exitCode(), 0);
        QVERIFY(!HasCopyOf(child->processId()) && AbandonedRecoveries(RecoveryDirectory()).empty());
    }

    void aKilledProgramsEditIsRecoveredAndSavedWhereItBelongs() {
        const QByteArray original = [&] {
            QFile file(sitePath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QProcess* child = StartChild(kEditThenWait);
        QVERIFY(child);
        const qint64 childId = child->processId();
        QVERIFY(WaitUntil([&] { return HasCopyOf(childId); }, 90000));
        // While it runs, its copy is nobody else's to offer.
        QVERIFY(AbandonedRecoveries(RecoveryDirectory()).empty());
        child->kill();  // SIGKILL
        QVERIFY(child->waitForFinished());
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);

        const std::vector<RecoveryRecord> left = AbandonedRecoveries(RecoveryDirectory());
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(QString::fromStdString(left[0].sitePath), sitePath);

        // The next start offers it; Recover (the default button) takes it back.
        QStringList offered;
        bool recoverIsDefault = false;
        runRecoverDialog = [&](CRecoverDlg& dialog) {
            for (int row = 0; row < dialog.Rows()->topLevelItemCount(); ++row)
                offered << dialog.Rows()->topLevelItem(row)->text(0);
            auto* recover = dialog.findChild<QPushButton*>("Recover");
            recoverIsDefault = recover->isDefault();
            recover->click();
            return int(QDialog::Accepted);
        };
        CRecordingPrompt prompt;
        QuilloraApp program;
        program.prompt = &prompt;
        QVERIFY(program.InitInstance({}));
        CDocManager* documents = program.MainFrame()->Documents();
        QVERIFY(WaitUntil([&] { return documents->Documents().size() == 2; }));
        QCOMPARE(offered, QStringList{sitePath});
        QVERIFY(recoverIsDefault);
        CTesseraDoc* recovered = documents->ActiveDocument();
        QCOMPARE(QString::fromStdString(recovered->path), sitePath);
        QVERIFY(recovered->modified);
        QCOMPARE(QString::fromStdString(EditedObject(*recovered)->OwnValue("background-color")), QString(kEditedColor));
        // Taken over: no other start would offer it now.
        CAutoSaver* autoSaver = program.MainFrame()->AutoSaver();
        autoSaver->WaitForWriter();
        QVERIFY(AbandonedRecoveries(RecoveryDirectory()).empty());

        QVERIFY(documents->SaveDocument(recovered));
        QFile saved(sitePath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes != original);
        QVERIFY(bytes.contains(kEditedColor));
        QVERIFY(WaitUntil([&] {
            autoSaver->WaitForWriter();
            return QDir(QString::fromStdString(RecoveryDirectory())).entryList(QDir::Files).isEmpty();
        }));
        runRecoverDialog = [](CRecoverDlg& dialog) { return dialog.exec(); };
        program.ExitInstance(0);
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && (QString(argv[1]) == kEditThenWait || QString(argv[1]) == kEditThenQuit))
        return RunEditingProgram(argc, argv);
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    CrashRecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CrashRecovery_test.moc"
