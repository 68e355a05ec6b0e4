/*
 * Exercises the main frame and the application around it: command-line handling, start-up, menus
 * that follow open sites, the document list, zoom, looks and settings kept for the next start,
 * shutdown with open sites, and the update check. Most tests start an application object with a
 * recording prompt, act on its frame and end with ExitInstance; others build a bare frame or call
 * free functions. initTestCase calls KeepTestsOnThisMachine and removes the profile ini, and init
 * keeps the demo-site list from opening at each start. Several tests write settings that a later
 * frame or start in the same test reads back.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>
#include <QToolButton>
#include <QMenu>
#include <QDockWidget>
#include <QWebEngineView>

#include "ProgramVersion.h"
#include "app/design/TesseraView.h"
#include "app/design/ViewClientHandler.h"
#include "app/shell/AboutBox.h"
#include "app/shell/AppIcon.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QtPrompt.h"
#include "app/shell/QuilloraApp.h"
#include "app/shell/UserSettings.h"
#include "app/services/Tracking.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/RecordingPrompt.h"

namespace {

QMenu* TopMenu(CMainFrame* frame, const QString& title) {
    // The title is matched exactly, mnemonic ampersand included, so "&Site" must be passed; the
    // result is null when no top-level menu carries that text.
    for (QAction* action : frame->menuBar()->actions())
        if (action->menu() && action->text() == title) return action->menu();
    return nullptr;
}

}  // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

    // Starts the program with `arguments`; its frame, or null when start-up failed.
    static CMainFrame* Start(QuilloraApp& app, CRecordingPrompt& prompt, const QStringList& arguments = {}) {
        // The prompt is set before InitInstance, so messages raised during start-up are recorded.
        app.prompt = &prompt;
        return app.InitInstance(arguments) ? app.MainFrame() : nullptr;
    }

private slots:
    void initTestCase() {
        KeepTestsOnThisMachine();
        QFile::remove(ProfileIniPath());
    }

    // Each start opens no demo-site list unless a test asks for one.
    void init() { WriteShowDemoSiteAfterStarted(0); }

    void startsWithANewSiteAndQuits() {
        CRecordingPrompt prompt;
        QuilloraApp app;
        app.prompt = &prompt;
        QVERIFY(app.InitInstance(QStringList{}));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(frame->isVisible());
        // A start with no arguments gives one unmodified site whose single page, named index,
        // holds one child.
        const std::vector<CTesseraDoc*> documents = frame->Documents()->Documents();
        QCOMPARE(documents.size(), size_t(1));
        CTsObject& site = documents.front()->site;
        QCOMPARE(site.children.size(), size_t(1));
        QCOMPARE(QString::fromStdString(site.children.front()->GetName()), QString("index"));
        QCOMPARE(site.children.front()->children.size(), size_t(1));
        QVERIFY(!documents.front()->modified);
        QCOMPARE(frame->windowTitle(), QString("Site1 - Quillora"));
        // Outside debug mode the devtools command does not exist.
        QVERIFY(!frame->Command(ID_SHOW_DEVTOOLS));
        frame->exitAction()->trigger();
        QVERIFY(!frame->isVisible());
        // A normal exit returns 0.
        QCOMPARE(app.ExitInstance(0), 0);
    }

    void debugSwitchAddsTheDebugCommands() {
        CRecordingPrompt prompt;
        QuilloraApp app;
        app.prompt = &prompt;
        QVERIFY(app.InitInstance({"/DEBUG"}));
        QVERIFY(app.DebugMode());
        // /DEBUG adds all three debug commands.
        for (int id : {ID_SHOW_DEVTOOLS, ID_DUMP_UNDO_REDO, ID_DUMP_SHARED_OBJECTS}) QVERIFY(app.MainFrame()->Command(id));
        // The developer tools of the design view open in a window of their own.
        CTesseraView* view = app.MainFrame()->ActiveView();
        QVERIFY(view);
        app.MainFrame()->Command(ID_SHOW_DEVTOOLS)->trigger();
        QWebEngineView* tools = view->Handler()->DevToolsWindow();
        QVERIFY(tools && tools->isVisible() && tools->isWindow());
        // The tools window inspects the design view's own handler page.
        QCOMPARE(tools->page()->inspectedPage(), static_cast<QWebEnginePage*>(view->Handler()));
        tools->close();
        app.MainFrame()->close();
        app.ExitInstance(0);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("debug");
        // As the rows show, a plain argument is the site file even when followed by /DEBUG. Only
        // upper-case /DEBUG asks for debug, so "/debug" counts as a file name, and --locale
        // switches yield no file.
        QTest::newRow("nothing") << QStringList{} << "" << false;
        QTest::newRow("a file") << QStringList{"/home/a/site.quillora"} << "/home/a/site.quillora" << false;
        QTest::newRow("file then debug") << QStringList{"s.quillora", "/DEBUG"} << "s.quillora" << true;
        QTest::newRow("debug in lower case") << QStringList{"/debug"} << "/debug" << false;
        QTest::newRow("engine switch only") << QStringList{"--locale=de"} << "" << false;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(bool, debug);
        QCOMPARE(SiteFileFromCommandLine(arguments), file);
        QCOMPARE(CommandLineAsksForDebug(arguments), debug);
    }

    void aSiteFileThatIsNotJsonEndsTheStart() {
        QTemporaryDir scratch;
        const QString path = scratch.filePath("broken.quillora");
        QVERIFY(WriteTestFile(path, "this is not json"));
        CRecordingPrompt prompt;
        QuilloraApp app;
        app.prompt = &prompt;
        // Start fails on a file that is not JSON, and the prompt records the open failure exactly
        // once; ExitInstance still runs to tear down.
        QVERIFY(!app.InitInstance({path}));
        QVERIFY(std::count(prompt.messages.begin(), prompt.messages.end(), "Failed to open document.") == 1);
        app.ExitInstance(1);
    }

    // The message box keeps its fixed text and unfolds the file and the reason.
    void aFailedOpenUnfoldsTheFileAndTheReason() {
        QTemporaryDir scratch;
        const QString path = scratch.filePath("notes.quillora");
        QVERIFY(WriteTestFile(path, "shopping list"));
        CQtPrompt boxes;
        SetPrompt(&boxes);
        QString text, detail;
        // A zero-delay timer fires once the message box's modal loop turns; it reads the texts and
        // accepts the box so OnOpenDocument can return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            detail = box->detailedText();
            box->accept();
        });
        CTesseraDoc document;
        QVERIFY(!document.OnOpenDocument(path.toStdString()));
        SetPrompt(nullptr);
        QCOMPARE(text, QString("Failed to open document."));
        // The detail holds the file name, a colon, and the reason.
        QCOMPARE(detail, QString("notes.quillora: The file is not JSON, or holds no site."));
    }

    void zoomSliderStaysBetween50And200() {
        CMainFrame frame;
        QCOMPARE(frame.ZoomSlider()->minimum(), 50);
        QCOMPARE(frame.ZoomSlider()->maximum(), 200);
        QCOMPARE(frame.ZoomPane()->text(), QString("100%"));
        // SetZoom clamps to the slider range: 30 shows 50% and 250 shows 200%. Moving the slider
        // also updates the pane.
        frame.SetZoom(30);
        QCOMPARE(frame.ZoomPane()->text(), QString("50%"));
        frame.SetZoom(250);
        QCOMPARE(frame.ZoomPane()->text(), QString("200%"));
        frame.ZoomSlider()->setValue(120);
        QCOMPARE(frame.ZoomPane()->text(), QString("120%"));
        frame.ShowPosition(12, 34);
        QCOMPARE(frame.PositionPane()->text(), QString("12 x 34"));
    }

    void applicationLookIsStoredAndUsedAtTheNextStart() {
        {
            // This frame is destroyed at the end of the block; the chosen look must then be in
            // settings and used by a new frame.
            CMainFrame frame;
            frame.Command(217)->trigger();
            QCOMPARE(frame.CurrentLook(), 217);
            QVERIFY(frame.Command(217)->isChecked());
        }
        QCOMPARE(QSettings("Quillora Inc", "Quillora").value("ApplicationLook").toInt(), 217);
        CMainFrame next;
        QCOMPARE(next.CurrentLook(), 217);
        // Look 205 switches the application style to the one the test compares as "windows". The
        // default look is set back afterwards so later frames start with it.
        next.OnApplicationLook(205);
        QCOMPARE(QApplication::style()->name().toLower(), QString("windows"));
        next.OnApplicationLook(ID_VIEW_APPLOOK_DEFAULT);
    }

    void advancedPropertiesArePersistedInPIni() {
        QFile::remove(ProfileIniPath());
        // With no ini file, the demo-site setting reads 1.
        QCOMPARE(ReadShowDemoSiteAfterStarted(), 1);
        CMainFrame frame;
        QVERIFY(!frame.ShowAdvanced());
        frame.Command(ID_SHOW_ADVANCED_PROPERTY)->trigger();
        QVERIFY(frame.ShowAdvanced());
        QVERIFY(frame.Command(ID_SHOW_ADVANCED_PROPERTY)->isChecked());
        // The advanced flag is written as "true" or "false" under setting/advanced and read by the
        // next frame.
        QCOMPARE(QSettings(ProfileIniPath(), QSettings::IniFormat).value("setting/advanced").toString(), QString("true"));
        CMainFrame next;
        QVERIFY(next.ShowAdvanced());
        next.OnShowAdvancedProperty();
        QCOMPARE(QSettings(ProfileIniPath(), QSettings::IniFormat).value("setting/advanced").toString(), QString("false"));
    }

    void siteMenusShowOnlyWithAnOpenSite() {
        CRecordingPrompt prompt;
        QuilloraApp app;
        app.prompt = &prompt;
        QVERIFY(app.InitInstance(QStringList{}));
        CMainFrame* frame = app.MainFrame();
        QVERIFY(TopMenu(frame, "&Site")->menuAction()->isVisible());
        frame->Command(ID_FILE_CLOSE)->trigger();
        // Waited for rather than checked at once, since the menu is hidden only after the close
        // has been handled.
        QVERIFY(WaitUntil([&] { return !TopMenu(frame, "&Site")->menuAction()->isVisible(); }));
        QVERIFY(frame->MdiArea()->subWindowList().isEmpty());
        QVERIFY(!TopMenu(frame, "&Edit")->menuAction()->isVisible());
        QVERIFY(TopMenu(frame, "&File")->menuAction()->isVisible());
        frame->Command(ID_FILE_NEW)->trigger();
        // Closing the only site hides Site and Edit but keeps File. The next new site is titled
        // Site2, not Site1.
        QCOMPARE(frame->windowTitle(), QString("Site2 - Quillora"));
        QVERIFY(TopMenu(frame, "&Site")->menuAction()->isVisible());
        frame->close();
        app.ExitInstance(0);
    }

    void documentListNamesEveryOpenSiteAndActivatesTheChosenOne() {
        CRecordingPrompt prompt;
        QuilloraApp app;
        app.prompt = &prompt;
        QVERIFY(app.InitInstance(QStringList{}));
        CMainFrame* frame = app.MainFrame();
        frame->Command(ID_FILE_NEW)->trigger();
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 2);
        auto* list = frame->MdiArea()->findChild<QToolButton*>("DocumentList");
        QVERIFY(list);
        // The test emits aboutToShow by hand before reading the entries. The newer, active site is
        // checked, and triggering the first entry activates its window.
        emit list->menu()->aboutToShow();
        const QList<QAction*> entries = list->menu()->actions();
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries[1]->isChecked());
        entries[0]->trigger();
        QCOMPARE(frame->MdiArea()->activeSubWindow(), frame->MdiArea()->subWindowList().first());
        frame->close();
        app.ExitInstance(0);
    }

    void droppedSiteFilesOpen() {
        CRecordingPrompt prompt;
        QuilloraApp app;
        app.prompt = &prompt;
        QVERIFY(app.InitInstance(QStringList{}));
        CMainFrame* frame = app.MainFrame();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QUILLORA_FIXTURES_DIR "/app/design.quillora")});
        QVERIFY(frame->acceptDrops());
        // Dropping the fixture opens it as a second document and puts its absolute path first
        // among recent files.
        QVERIFY(frame->OpenDroppedFiles(data));
        QCOMPARE(frame->Documents()->Documents().size(), size_t(2));
        QCOMPARE(frame->Documents()->RecentFiles().front(),
                 QFileInfo(QUILLORA_FIXTURES_DIR "/app/design.quillora").absoluteFilePath());
        frame->close();
        app.ExitInstance(0);
    }

    // Countling's rule: the variable when set and not empty, else the build option.
    void startEventAddress_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("address");
        QTest::newRow("variable unset") << false << "" << QUILLORA_DEFAULT_STATS_URL;
        QTest::newRow("variable empty") << true << "" << QUILLORA_DEFAULT_STATS_URL;
        QTest::newRow("variable set") << true << "http://127.0.0.1:9/count" << "http://127.0.0.1:9/count";
    }
    void startEventAddress() {
        QFETCH(bool, set);
        QFETCH(QString, variable);
        QFETCH(QString, address);
        // The variable is saved and put back around the call. The address must start with the
        // chosen base, the four given values as cat, act, label and v, and a rand parameter.
        const QByteArray saved = qgetenv("QUILLORA_STATS_URL");
        if (set) qputenv("QUILLORA_STATS_URL", variable.toUtf8());
        else qunsetenv("QUILLORA_STATS_URL");
        const QString built = TrackingAddress("program", "start", "1", 1);
        qputenv("QUILLORA_STATS_URL", saved);
        QVERIFY2(built.startsWith(address + "?cat=program&act=start&label=1&v=1&rand="), qPrintable(built));
    }

    void windowLayoutIsRestoredAtTheNextStart() {
        CRecordingPrompt prompt;
        {
            QuilloraApp app;
            // The first run sets size and pane layout and exits, which stores them; the second
            // start must restore both.
            CMainFrame* frame = Start(app, prompt);
            QVERIFY(frame);
            frame->resize(1000, 700);
            frame->addDockWidget(Qt::LeftDockWidgetArea, frame->PropertiesPane());
            frame->PageViewPane()->hide();
            frame->SiteViewPane()->hide();
            // The resize is waited for so that the stored size is 1000 x 700.
            QVERIFY(WaitUntil([&] { return frame->size() == QSize(1000, 700); }));
            frame->close();
            app.ExitInstance(0);
        }
        QuilloraApp app;
        CMainFrame* frame = Start(app, prompt);
        QVERIFY(frame);
        QCOMPARE(frame->size(), QSize(1000, 700));
        QCOMPARE(frame->dockWidgetArea(frame->PropertiesPane()), Qt::LeftDockWidgetArea);
        QVERIFY(frame->PageViewPane()->isHidden());
        QVERIFY(frame->SiteViewPane()->isHidden());
        QVERIFY(!frame->PropertiesPane()->isHidden());
        // Panes hidden in the last run open again.
        frame->PageViewPane()->show();
        frame->SiteViewPane()->show();
        QVERIFY(WaitUntil([&] { return frame->SiteViewPane()->isVisible(); }));
        frame->close();
        app.ExitInstance(0);
        // An empty layout is written so later starts do not inherit this one.
        WriteWindowLayout({});
    }

    // The frame goes while three sites are open: each window closing activates
    // the next, which must not reach the half-destroyed frame.
    void shutdownWithOpenSitesEndsCleanly() {
        CRecordingPrompt prompt;
        QuilloraApp app;
        CMainFrame* frame = Start(app, prompt, {QStringLiteral(QUILLORA_FIXTURES_DIR "/app/design.quillora")});
        QVERIFY(frame);
        // Three documents: the fixture and two new sites. The wait makes sure the last window is
        // active before exit, so each closing window activates another.
        QVERIFY(frame->Documents()->OnFileNew());
        QVERIFY(frame->Documents()->OnFileNew());
        QCOMPARE(frame->Documents()->Documents().size(), size_t(3));
        QVERIFY(WaitUntil([&] {
            const QList<QMdiSubWindow*> windows = frame->MdiArea()->subWindowList();
            return windows.size() == 3 && frame->MdiArea()->activeSubWindow() == windows.last();
        }));
        QCOMPARE(app.ExitInstance(0), 0);
        // No handler is left that could reach the frame.
        for (int event = 0; event < kAppEventCount; ++event) QVERIFY(!AppEventHub::Instance().HandlerOf(event));
    }

    void startUpAndTheHelpCommandCheckForANewVersion() {
        // The update check uses https: only: a local server with a certificate this process trusts.
        QTemporaryDir certificates;
        // A certificate made for this test is added to the default trusted authorities, so the
        // local https server passes verification.
        QVERIFY(LocalHttpsServer::MakeLocalCertificate(certificates.path().toStdString()));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        QVERIFY(configuration.addCaCertificates(certificates.filePath("cert.pem")));
        QSslConfiguration::setDefaultConfiguration(configuration);
        LocalHttpsServer server(certificates.filePath("cert.pem").toStdString(),
                                certificates.filePath("key.pem").toStdString());
        // The server answers /ver with an older version and notes; QUILLORA_VERSION_URL points the
        // check at it.
        server.SetAnswer("/ver", {200, "0.1\nOld notes"});
        qputenv("QUILLORA_VERSION_URL", QByteArray::fromStdString(server.Url("/ver")));
        CRecordingPrompt prompt;
        QuilloraApp app;
        app.prompt = &prompt;
        QVERIFY(app.InitInstance(QStringList{}));
        // One request comes at start-up, and a second comes from the Help command.
        QVERIFY(WaitUntil([&] { return server.RequestLines().size() == 1; }));
        QAction* command = app.MainFrame()->Command(ID_CHECK_NEW_VERSION);
        QVERIFY(command);
        QCOMPARE(command->text(), QString("Check for new version..."));
        QVERIFY(TopMenu(app.MainFrame(), "&Help")->actions().contains(command));
        command->trigger();
        QVERIFY(WaitUntil([&] { return server.RequestLines().size() == 2; }));
        // The variable is emptied so later starts do not reach the stopped server.
        qputenv("QUILLORA_VERSION_URL", "");
        app.MainFrame()->close();
        app.ExitInstance(0);
    }

    void aboutBoxShowsNameAndVersion() {
        CAboutDlg about;
        auto* text = about.findChild<QLabel*>("aboutText");
        QVERIFY(text);
        // The label reads the name and the version text of the build.
        QCOMPARE(text->text(), QString("Quillora, Version " QUILLORA_VERSION_TEXT));
    }

    void theIconHasThePicturesTheDesktopShows() {
        const QList<QSize> sizes = ApplicationIcon().availableSizes();
        // Seven sizes, including 16 and 256. The 48-pixel picture must match the desktop icon file
        // in size and at its centre pixel.
        QCOMPARE(sizes.size(), 7);
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));
        const QImage desktop =
            QImage(QUILLORA_FIXTURES_DIR "/../../data/desktop/icons/quillora-48.png").convertToFormat(QImage::Format_ARGB32);
        const QImage shown = ApplicationIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), desktop.size());
        QCOMPARE(shown.pixel(24, 24), desktop.pixel(24, 24));
    }
};

int main(int argc, char** argv) {
    // PrepareProcess runs before QApplication exists; qExec then runs the private slots in
    // declaration order, with init before each.
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    MainFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrame_test.moc"
