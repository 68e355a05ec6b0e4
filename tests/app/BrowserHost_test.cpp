/*
 * Tests the program's embedded browser host through Qt Test. Most tests build a LoadedBrowser, a
 * host widget holding a view whose page is the recording handler, and drive that page with
 * InvokeScript or AskPage. They check script answers, the diagnostic log, popup and download
 * refusal, error pages, settings built from command-line switches, the browser dialog's layout and
 * the site directory chooser's checks. The prompt doubles record messages and questions, so a test
 * can compare what a dialog said without a user.
 */
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

#include "app/browser/BrowserDlg.h"
#include "app/browser/BrowserWindow.h"
#include "app/browser/ChooseDirDlg.h"
#include "app/browser/ClientHandler.h"
#include "app/browser/EngineSetup.h"
#include "app/browser/InvokeScript.h"
#include "app/shell/QuilloraApp.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingPrompt.h"

namespace {

// The program's handler, recording the popups it was asked about.
class CRecordingHandler : public ClientHandler {
public:
    using ClientHandler::ClientHandler;
    // Records the address before deferring to the program's decision, so refused popups are
    // recorded too and a test can wait for the filter to have answered.
    bool OnBeforePopup(const QUrl& url) override {
        popups << url.toString();
        return ClientHandler::OnBeforePopup(url);
    }
    QStringList popups;
};

// An address on this machine that refuses connections.
QString RefusedAddress(const QString& path = "/") {
    return QString("http://127.0.0.1:%1%2").arg(LocalHttpServer::ClosedPort()).arg(path);
}

// A browser in a host window with a loaded page.
struct LoadedBrowser {
    QWidget host;
    // The handler is created with host as its Qt parent, which needs host to be declared, and so
    // constructed, before this member.
    CRecordingHandler* handler = new CRecordingHandler(&host);
    QWebEngineView* browser = nullptr;

    explicit LoadedBrowser(const QString& html) {
        host.resize(400, 300);
        // Starting on about:blank lets the wait below tell when the real page has replaced it.
        browser = CreateBrowserInWindow(&host, handler, QUrl("about:blank"));
        host.show();
        QSignalSpy loaded(handler, &QWebEnginePage::loadFinished);
        handler->setHtml(html, QUrl("file:///c:/a.htm"));
        // Waits until the address has changed and the latest loadFinished reported success, since
        // an earlier signal may belong to about:blank.
        WaitUntil([&] { return handler->url().toString() != "about:blank" && !loaded.isEmpty() &&
                               loaded.last().at(0).toBool(); });
    }
    // Detaches the page from the view in the destructor body, which runs before host and the
    // handler it parents are destroyed.
    ~LoadedBrowser() { browser->setPage(nullptr); }
};

// Counts visible top-level web views, so a popup that opened its own window would raise the count.
int TopLevelBrowsers() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QWebEngineView*>(widget) && widget->isVisible()) ++count;
    return count;
}

}  // namespace

class BrowserHostTest : public QObject {
    Q_OBJECT
private slots:
    void invokeScriptReturnsOnlyStrings() {
        LoadedBrowser page("<html><body><p id='p'>hello</p></body></html>");
        QCOMPARE(AskPage(page.handler, "document.getElementById('p').textContent"), QString("hello"));
        QCOMPARE(AskPage(page.handler, "'a' + 'b'"), QString("ab"));
        // Only string results come back: a number such as 6 * 7 gives empty text, as does a null
        // page.
        QCOMPARE(InvokeScript(page.handler, "6 * 7"), QString());
        QCOMPARE(InvokeScript(nullptr, "'x'"), QString());
    }

    void throwingScriptIsLoggedOnceAndGivesEmptyText() {
        LoadedBrowser page("<html><body></body></html>");
        // The log is shared across runs, so the test compares counts before and after rather than
        // absolute numbers.
        const int before = CountLogLines("InvokeScript no_such_thing.value error");
        QCOMPARE(InvokeScript(page.handler, "no_such_thing.value"), QString());
        QCOMPARE(CountLogLines("InvokeScript no_such_thing.value error"), before + 1);
        QVERIFY(CountLogLines("no_such_thing is not defined") >= 1);
    }

    void consoleMessagesAreLogged() {
        const int before = CountLogLines("console message: from the page, source:");
        LoadedBrowser page("<html><body><script>console.log('from the page')</script></body></html>");
        // The console message is logged asynchronously after the load, hence the wait of up to
        // five seconds.
        QVERIFY(WaitUntil([&] { return CountLogLines("console message: from the page, source:") == before + 1; }, 5000));
    }

    void popupsAreRefusedExceptDeveloperTools() {
        LoadedBrowser page("<html><body></body></html>");
        // The developer tools address is let through (true) while any other address is refused
        // (false).
        QVERIFY(page.handler->OnBeforePopup(QUrl("chrome-devtools://devtools/devtools.html?ws=1")));
        const QString popup = RefusedAddress("/popup");
        QVERIFY(!page.handler->OnBeforePopup(QUrl(popup)));
        // The direct call above was recorded too, so the list is cleared before the script's
        // popup.
        page.handler->popups.clear();
        const int before = TopLevelBrowsers();
        // The script ends with '' so its result is a string and not the window object.
        InvokeScript(page.handler, QString("window.open('%1'); ''").arg(popup));
        // Once the filter has answered, a refused popup leaves no window behind.
        QVERIFY(WaitUntil([&] { return !page.handler->popups.isEmpty(); }, 10000));
        QCOMPARE(page.handler->popups, QStringList{popup});
        // Flushes deferred deletions so a window already scheduled for deletion is gone before
        // counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(TopLevelBrowsers(), before);
        page.handler->ShowDevTools();
        QVERIFY(page.handler->DevToolsWindow());
        QVERIFY(page.handler->DevToolsWindow()->isVisible());
        page.handler->DevToolsWindow()->close();
    }

    void loadErrorPages() {
        // Code -400 has its own page; other codes get the generic page with the address and the
        // code, as -102 shows below.
        QCOMPARE(QString::fromStdString(LoadErrorText(-400, "http://x/")),
                 QString("<html><head><title>Expired Form Data</title></head><body><h1>Expired Form Data</h1><h2>Your "
                         "form request has expired. Click reload to re-submit the form data.</h2></body></html>"));
        QCOMPARE(QString::fromStdString(LoadErrorText(-102, "http://127.0.0.1:1/")),
                 QString("<html><head><title>Load Failed</title></head><body><h1>Load Failed</h1><h2>Load of URL "
                         "http://127.0.0.1:1/ failed with error code -102.</h2></body></html>"));
    }

    void failedLoadShowsTheErrorPage() {
        LoadedBrowser page("<html><body></body></html>");
        const QString refused = RefusedAddress();
        page.handler->load(QUrl(refused));
        // The error page arrives asynchronously, so the title is polled until it reads Load
        // Failed.
        QVERIFY(WaitUntil([&] { return InvokeScript(page.handler, "document.title") == "Load Failed"; }, 20000));
        QVERIFY(AskPage(page.handler, "document.body.textContent").contains("Load of URL " + refused));
    }

    // A download a page starts is cancelled before anything is written.
    void downloadsAreRefused() {
        LoadedBrowser page("<html><body><a id='get' download='note.txt' href='data:text/plain,hello'>get</a>"
                           "</body></html>");
        QWebEngineProfile* profile = page.handler->profile();
        QList<QWebEngineDownloadRequest*> requests;
        // The host is the connection's context, so the lambda stops being called once the host is
        // destroyed.
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, &page.host,
                         [&](QWebEngineDownloadRequest* request) { requests << request; });
        InvokeScript(page.handler, "document.getElementById('get').click(); ''");
        QVERIFY(WaitUntil([&] { return !requests.isEmpty(); }, 10000));
        // One click must give exactly one request, and that request must already be cancelled.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.front()->state(), QWebEngineDownloadRequest::DownloadCancelled);
        QVERIFY(!QFile::exists(requests.front()->downloadDirectory() + "/" + requests.front()->downloadFileName()));
    }

    // The switches of the command line reach the settings of every browser.
    void browserSettingsReachThePage_data() {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<int>("attribute");
        QTest::addColumn<bool>("value");
        using A = QWebEngineSettings;
        // With no switches, error pages are off and script is on.
        QTest::newRow("nothing: error pages off") << QStringList{} << int(A::ErrorPageEnabled) << false;
        QTest::newRow("nothing: script on") << QStringList{} << int(A::JavascriptEnabled) << true;
        QTest::newRow("script off") << QStringList{"--javascript-disabled"} << int(A::JavascriptEnabled) << false;
        QTest::newRow("no windows") << QStringList{"--javascript-open-windows-disallowed"}
                                    << int(A::JavascriptCanOpenWindows) << false;
        QTest::newRow("images off") << QStringList{"--image-load-disabled"} << int(A::AutoLoadImages) << false;
        QTest::newRow("local storage off") << QStringList{"--local-storage-disabled"}
                                           << int(A::LocalStorageEnabled) << false;
        QTest::newRow("file access") << QStringList{"--file-access-from-file-urls-allowed"}
                                     << int(A::LocalContentCanAccessFileUrls) << true;
        // Pages come from strangers: no switch lets them reach other origins.
        QTest::newRow("remote access stays off") << QStringList{"--universal-access-from-file-urls-allowed"}
                                                 << int(A::LocalContentCanAccessRemoteUrls) << false;
        QTest::newRow("full screen") << QStringList{"--fullscreen-enabled"} << int(A::FullScreenSupportEnabled)
                                     << true;
    }
    void browserSettingsReachThePage() {
        QFETCH(QStringList, switches);
        QFETCH(int, attribute);
        QFETCH(bool, value);
        std::vector<std::string> arguments;
        for (const QString& text : switches) arguments.push_back(text.toStdString());
        BROWSER_SETTINGS settings;
        // The command line is built from the switches alone, with no program name in front.
        BuildBrowserSettings(CCommandLine(arguments), settings);
        // A bare page without a view is enough, since only its settings are read.
        QWebEnginePage page;
        ApplyBrowserSettings(page.settings(), settings);
        QCOMPARE(page.settings()->testAttribute(QWebEngineSettings::WebAttribute(attribute)), value);
    }

    void browserDialogLeavesRoomForTheCheckBox() {
        for (bool withCheckBox : {true, false}) {
            CBrowserDlg dialog(nullptr, withCheckBox);
            dialog.resize(600, 400);
            dialog.show();
            QVERIFY(dialog.Browser());
            // The browser fills the dialog except for 20 pixels for the check box when it is
            // shown, so 400 gives 380; without the check box it gives 400.
            QCOMPARE(dialog.Browser()->height(), dialog.height() - (withCheckBox ? 20 : 0));
            QCOMPARE(dialog.StartupCheckBox()->isVisible(), withCheckBox);
            QCOMPARE(dialog.StartupCheckBox()->text(), QString("Show this dialog after program started"));
            dialog.close();
        }
    }

    void chooseDirectoryChecks_data() {
        QTest::addColumn<QString>("directoryKind");
        QTest::addColumn<QString>("initialName");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("result");  // 1 accepted, 0 rejected, -1 still open
        // "none" leaves the directory empty, "empty" uses the existing empty scratch directory,
        // "missing" names a path inside it that does not exist, and "full" holds one file.
        QTest::newRow("no directory") << "none" << "Site1" << "Site1" << 0
                                      << "Please choose directory, or click cancel." << false << -1;
        QTest::newRow("no site name") << "empty" << "Site1" << "" << 0 << "Please set site name, or click cancel."
                                      << false << -1;
        QTest::newRow("empty directory") << "empty" << "Site1" << "Site1" << 0 << "" << false << 1;
        QTest::newRow("full directory, OK") << "full" << "Site1" << "Site1" << int(PromptAnswer::Ok) << "" << true << 1;
        QTest::newRow("full directory, Cancel")
            << "full" << "Site1" << "Site1" << int(PromptAnswer::Cancel) << "" << true << 0;
        QTest::newRow("missing directory asks") << "missing" << "" << "" << int(PromptAnswer::Ok) << "" << true << 1;
    }
    void chooseDirectoryChecks() {
        QFETCH(QString, directoryKind);
        QFETCH(QString, initialName);
        QFETCH(QString, typedName);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, asked);
        QFETCH(int, result);
        QTemporaryDir scratch;
        QString directory;
        if (directoryKind == "empty") directory = scratch.path();
        if (directoryKind == "missing") directory = scratch.filePath("missing");
        if (directoryKind == "full") {
            directory = scratch.path();
            QFile file(scratch.filePath("old.htm"));
            // Opening for writing creates an empty old.htm, so the directory is not empty; the
            // file closes at the end of the block.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        CRecordingPrompt prompt;
        // The scripted answer is given to the overwrite question, if one is asked.
        prompt.Script(PromptAnswer(answer));
        CChooseDirDlg dialog;
        dialog.caption = "Save Site to Directory";
        dialog.directory = directory;
        dialog.siteName = initialName;
        dialog.InitDialog();
        QCOMPARE(dialog.windowTitle(), QString("Save Site to Directory"));
        // The site name field is hidden when the dialog starts with no site name.
        QCOMPARE(dialog.SiteNameEdit()->isHidden(), initialName.isEmpty());
        dialog.SiteNameEdit()->setText(typedName);
        // Setting -1 first means a result of -1 after OnOK shows the dialog was neither accepted
        // nor rejected.
        dialog.setResult(-1);
        dialog.OnOK();
        QCOMPARE(prompt.messages.empty() ? QString() : QString::fromStdString(prompt.messages.front()), message);
        QCOMPARE(!prompt.questions.empty(), asked);
        if (asked)
            QCOMPARE(QString::fromStdString(prompt.questions.front()),
                     QString("Directory %1 is not empty,\nclick OK to overwrite, all data in the directory will be "
                             "lost!")
                         .arg(directory));
        // Maps the column's 1, 0 and -1 to Accepted, Rejected and still open.
        QCOMPARE(dialog.result(), result == 1 ? int(QDialog::Accepted) : result == 0 ? int(QDialog::Rejected) : -1);
    }
};

int main(int argc, char** argv) {
    // Prepares the process before the QApplication exists, as the program itself does.
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    BrowserHostTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BrowserHost_test.moc"
