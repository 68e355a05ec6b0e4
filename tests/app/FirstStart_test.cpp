// Starts the program as a user would: without the engine flags that the other
// program tests run with, so a start that the engine refuses (as root) shows.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "tests/app/AppTestSupport.h"

namespace {

const QString kFixture = QStringLiteral(QUILLORA_FIXTURES_DIR "/app/design.quillora");
const QString kPageMark = QStringLiteral("first start: the page ran");

QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class FirstStartTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithoutTheTestEnvironmentsEngineFlags() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // The fixture with a script that reports through the console once the
        // design page has loaded and run.
        QString site = ReadAll(kFixture);
        QVERIFY(site.contains("<p>Hero</p>"));
        site.replace("<p>Hero</p>", "<p>Hero</p><script>console.log('" + kPageMark + "')</script>");
        const QString sitePath = home.filePath("start.quillora");
        QFile siteFile(sitePath);
        QVERIFY(siteFile.open(QIODevice::WriteOnly));
        siteFile.write(site.toUtf8());
        siteFile.close();

        KeepTestsOnThisMachine();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        environment.insert("XDG_DATA_HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");  // no display here; the engine runs as on one
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLORA_PROGRAM_DIR "/quillora"), {sitePath});
        QVERIFY(program.waitForStarted());

        const QString log = home.filePath("Quillora/log/quillora.log");
        const bool pageRan = WaitUntil([&] {
            return ReadAll(log).contains("console message: " + kPageMark) || program.state() == QProcess::NotRunning;
        }, 90000);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        const bool running = program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished();
        QVERIFY2(pageRan && running, qPrintable("the program ended or showed nothing:\n" + errors.right(2000)));
        QVERIFY(!errors.contains("Running as root without --no-sandbox is not supported"));
        const int sandboxLines = ReadAll(log).count("sandbox is turned off");
        QCOMPARE(sandboxLines, geteuid() == 0 ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(FirstStartTest)

#include "FirstStart_test.moc"
