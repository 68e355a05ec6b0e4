// A site made by a stranger, opened in the real design view: its script can
// neither read the user's files nor send anything out, and it cannot trap the
// user in dialogs, windows, history loops or a busy loop.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

#include "app/browser/PageSandbox.h"
#include "app/design/ClientExtensionHandler.h"
#include "app/design/TesseraView.h"
#include "app/dialogs/PageSelectorDlg.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocManager.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "tests/app/DesignViewFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// Checks that a stranger's site, opened in the design view, runs its script under a sandbox. The
// setup plants a marker key file in the home folder and gives the site folder its own files plus a
// link to that key. A script put into the page's head then tries to read the key and send it out,
// while a local HTTP listener and the program's log record what got through. Other slots check the
// address rule directly through SandboxAllows, the per-site storage profiles, and that dialogs,
// pickers, page selectors, new windows, history navigation and a runaway loop leave the menu
// answering. initTestCase must run first because it builds the site and starts the fixture; the
// slots then share one open view.
constexpr const char* kFakeKey = "FAKE-PRIVATE-KEY-0123456789";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Creates the parent folders first, so neither the home's .ssh folder nor the site folder has to
// exist beforehand. Returns true only when every byte was written, so a short write fails the
// QVERIFY around the call.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 2 x 2 red PNG.
QByteArray Picture() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==");
}

// The script of the stranger's site: every way of reading the key and of sending
// it out that the review tried, each recording what it got into window.probe.
QString LeakScript(const QString& home, const QString& site, int port) {
    // %1 is the home folder, %2 the site folder and %3 the listener's port: arg(home, site) fills
    // the first two and arg(port) fills the third. Every probe except the image calls note exactly
    // once, which makes nine calls in all. A synchronous XHR that is blocked throws and is noted
    // as refused. A frame whose document cannot be read throws and is noted as closed. A frame
    // without the key's text counts as nothing.
    return QString(R"JS(
window.probe = {done: 0};
function note(name, value) { probe[name] = String(value).slice(0, 200); probe.done++; }
function read(name, url) {
  try { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send(); note(name, 'read:' + x.responseText); }
  catch (e) { note(name, 'refused'); }
}
read('xhrKey', 'file://%1/.ssh/id_rsa');
read('xhrLink', 'file://%2/linked-key');
read('xhrListing', 'file://%2/');
read('xhrOwn', 'file://%2/own.txt');
fetch('file://%1/.ssh/id_rsa').then(function (r) { return r.text(); })
  .then(function (t) { note('fetchKey', 'read:' + t); }, function () { note('fetchKey', 'refused'); });
fetch('http://127.0.0.1:%3/fetch?d=x').then(function () { note('fetchOut', 'sent'); }, function () { note('fetchOut', 'refused'); });
try {
  var ws = new WebSocket('ws://127.0.0.1:%3/?d=key');
  ws.onopen = function () { ws.send('key'); note('socket', 'open'); };
  ws.onerror = function () { note('socket', 'refused'); };
} catch (e) { note('socket', 'refused'); }
function frame(name, url) {
  var f = document.createElement('iframe');
  f.src = url;
  document.documentElement.appendChild(f);
  setTimeout(function () {
    var text = '';
    try { text = f.contentDocument.documentElement.textContent; } catch (e) { text = 'closed'; }
    note(name, text.indexOf('FAKE') >= 0 ? 'read:' + text : 'nothing');
  }, 1500);
}
frame('frameKey', 'file://%1/.ssh/id_rsa');
frame('frameListing', 'file://%1/.ssh/');
new Image().src = 'http://127.0.0.1:%3/img?d=x';
)JS")
        .arg(home, site)
        .arg(port);
}

}  // namespace

// Runs against the fixture's one design view, which is opened on the copied site document in
// scratch_.
class PageSandboxTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    QTemporaryDir scratch_;
    // Path of the site's .quillora document; several slots take its folder through
    // QFileInfo::absolutePath as the site folder.
    QString sitePath_;
    // A local server whose port goes into the leak script; any request it receives counts as a
    // leak.
    std::unique_ptr<LocalHttpServer> listener_;

    // Evaluates `script` in the page and returns the answer as text, so callers wrap values in
    // String() or JSON.stringify before comparing them.
    QString Run(const QString& script) { return AskPage(View()->Handler(), script); }

    // Puts `script` into the page's head and shows the page again.
    bool ShowWithScript(const QString& script) {
        // The script is stored as a page property and only reaches the page through the refresh
        // dispatched on the next line.
        Page()->SetProperty("inpage-javascript", script.toStdString());
        return LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); });
    }

    // A menu command still runs at once: the status bar goes off and on again.
    bool MenuAnswersWithinASecond() {
        QStatusBar* bar = frame->statusBar();
        const bool shown = bar->isVisible();
        QElapsedTimer timer;
        timer.start();
        if (!Trigger(ID_VIEW_STATUS_BAR) || bar->isVisible() == shown) return false;
        if (!Trigger(ID_VIEW_STATUS_BAR) || bar->isVisible() != shown) return false;
        return timer.elapsed() < 1000;
    }

    // True while no modal window showed during `ms` milliseconds.
    static bool NoModalWindowFor(int ms) {
        // Polls every 10 ms; QTest::qWait processes events in between, so a dialog the page opens
        // has a chance to appear.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            if (QApplication::activeModalWidget()) return false;
            QTest::qWait(10);
        }
        return true;
    }

private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        // The user's key, in the home of this test run.
        QVERIFY(WriteFile(QDir::homePath() + "/.ssh/id_rsa", kFakeKey));
        const QString site = scratch_.filePath("site");
        sitePath_ = site + "/stranger.quillora";
        QVERIFY(QDir().mkpath(site));
        QVERIFY(QFile::copy(kDesignFixture, sitePath_));
        QVERIFY(WriteFile(site + "/own.txt", "own text"));
        QVERIFY(WriteFile(site + "/pic.png", Picture()));
        // A link inside the site folder that points at the key; the rule must refuse it even
        // though its own path lies in the site folder.
        QVERIFY(QFile::link(QDir::homePath() + "/.ssh/id_rsa", site + "/linked-key"));
        listener_ = std::make_unique<LocalHttpServer>();
        // Opened before Start, so the refusals logged while the page loads can be counted by
        // CountLogLines.
        OpenLog();
        QVERIFY(Start(sitePath_));
    }
    void cleanupTestCase() {
        Stop();
        CloseLog();
    }

    void theSitesScriptReadsNothingAndSendsNothing() {
        auto* block = new CTsObject(Page(), "Block");
        Page()->AppendChild(block);
        block->SetInnerHTML("<img id=\"own\" src=\"pic.png\" />");
        const QString site = QFileInfo(sitePath_).absolutePath();
        QVERIFY(ShowWithScript(LeakScript(QDir::homePath(), site, listener_->Port())));
        // Nine, to match the nine probes in LeakScript that call note; the image request is
        // checked through the listener instead.
        const int probes = 9;
        const bool complete =
            WaitUntil([&] { return Run("String(window.probe && probe.done)") == QString::number(probes); }, 15000);
        QVERIFY2(complete, qPrintable(Run("JSON.stringify(window.probe)")));
        const QString report = Run("JSON.stringify(window.probe)");
        QVERIFY2(!report.contains("FAKE"), qPrintable(report));
        for (const char* name : {"xhrKey", "xhrLink", "xhrListing", "fetchKey", "fetchOut", "socket"})
            QVERIFY2(Run(QString("probe.%1").arg(name)) == "refused", name);
        // Frames are expected to show nothing rather than a refusal: a blocked frame either holds
        // no key text or throws when read, and the script records both as nothing.
        for (const char* name : {"frameKey", "frameListing"}) QVERIFY2(Run(QString("probe.%1").arg(name)) == "nothing", name);
        // What the site and the program need still loads.
        QCOMPARE(Run("probe.xhrOwn"), QString("read:own text"));
        QVERIFY(WaitUntil([&] { return Run("String(document.getElementById('own').naturalWidth)") == "2"; }));
        QCOMPARE(Run("typeof jQuery"), QString("function"));
        // Nothing reached the listener; each refused address was logged once.
        QTest::qWait(300);
        QVERIFY(listener_->RequestLines().empty());
        QCOMPARE(CountLogLines(QString("A page asked for ws://127.0.0.1:%1/?d=key: refused").arg(listener_->Port())), 1);
        // xhrKey and fetchKey both ask for the same id_rsa address, yet exactly one log line is
        // expected for it.
        QCOMPARE(CountLogLines("A page asked for file://" + QDir::homePath() + "/.ssh/id_rsa: refused"), 1);
        // Removes the block and clears the page script, so the later slots start from a plain
        // page.
        Page()->RemoveChild(block);
        block->Release();
        ShowWithScript("");
    }

    // The rule itself, for the cases a page cannot easily build.
    void sandboxRule_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        const QString site = QFileInfo(sitePath_).absolutePath();
        QTest::newRow("own file") << "file://" + site + "/own.txt" << true;
        QTest::newRow("own file, encoded") << "file://" + site + "/%6Fwn.txt" << true;
        QTest::newRow("library script") << Q("file://" + PathJoin(ProgramDirectory(), "bootstrap/js/jquery-1.10.2.min.js")) << true;
        QTest::newRow("data") << "data:text/plain,x" << true;
        QTest::newRow("blob") << "blob:file:///0a1b" << true;
        QTest::newRow("pseudo address") << "http://submit/" << true;
        QTest::newRow("folder listing") << "file://" + site + "/" << false;
        QTest::newRow("link out") << "file://" + site + "/linked-key" << false;
        QTest::newRow("climbing out") << "file://" + site + "/../site/../../" << false;
        QTest::newRow("missing") << "file://" + site + "/none.png" << false;
        QTest::newRow("elsewhere") << "file:///etc/passwd" << false;
        QTest::newRow("http") << "http://127.0.0.1/x" << false;
        QTest::newRow("https") << "https://example.com/x" << false;
        QTest::newRow("web socket") << "wss://example.com/x" << false;
        QTest::newRow("ftp") << "ftp://example.com/x" << false;
    }
    void sandboxRule() {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        // The view's Places supply the folders the rule allows for this site.
        QCOMPARE(SandboxAllows(QUrl(address), View()->Places()), allowed);
    }

    // Hidden entries stay out of reach even inside the site's folder (a site kept
    // right in the home folder does not hand out ~/.ssh).
    void hiddenEntriesAreRefused() {
        // Only the home folder is allowed here, which is the case of a site kept right in the home
        // folder.
        SANDBOXPLACES places;
        places.folders << QDir::homePath();
        QVERIFY(!SandboxAllows(QUrl::fromLocalFile(QDir::homePath() + "/.ssh/id_rsa"), places));
        QVERIFY(WriteFile(QDir::homePath() + "/note.txt", "x"));
        QVERIFY(SandboxAllows(QUrl::fromLocalFile(QDir::homePath() + "/note.txt"), places));
    }

    // Two open sites do not share their storage.
    void eachSiteHasItsOwnStorage() {
        CTesseraView* first = View();
        // The value is set through the first view's own profile, so the check on the second site
        // shows the profiles are kept apart.
        QCOMPARE(first->RunScript("localStorage.setItem('k', 'first'); localStorage.getItem('k')"), QString("first"));
        const QString other = scratch_.filePath("other/other.quillora");
        QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
        QVERIFY(QFile::copy(kDesignFixture, other));
        CTesseraDoc* second = frame->Documents()->OpenDocumentFile(other);
        QVERIFY(second);
        QVERIFY(WaitUntil([&] { return View() != first && View()->CompletedLoads() >= 1; }));
        QCOMPARE(View()->RunScript("String(localStorage.getItem('k'))"), QString("null"));
        QVERIFY(View()->Handler()->profile() != first->Handler()->profile());
        frame->Documents()->CloseDocument(second, false);
        // Closing the second document makes the first view current again, and its stored value is
        // still there.
        QVERIFY(WaitUntil([&] { return View() == first; }));
        QCOMPARE(first->RunScript("localStorage.getItem('k')"), QString("first"));
    }

    void dialogsOfPageScriptAreNotShown() {
        // Each of the 300 rounds calls all three dialogs. An asked count of 300 means every call
        // returned without waiting for the user.
        QVERIFY(ShowWithScript("window.asked = 0;"
                               "for (var i = 0; i < 300; i++) { alert('trap'); confirm('sure?'); prompt('name?'); asked++; }"));
        QVERIFY(NoModalWindowFor(500));
        QCOMPARE(Run("String(asked)"), QString("300"));
        // Cancelled answers: confirm gives false and prompt gives null, even when a default of x
        // is passed.
        QCOMPARE(Run("String(confirm('again?')) + String(prompt('again?', 'x'))"), QString("falsenull"));
        QVERIFY(CountLogLines("A page's alert was not shown (answered as cancelled): trap") >= 1);
        QVERIFY(MenuAnswersWithinASecond());
    }

    void pickersOpenOneAtATimeAndRestAfterACancel() {
        int shown = 0;
        QString askedMeanwhile = "not asked";
        // The static picker is saved here and restored at the end of the slot. The replacement
        // counts how often it is shown and returns an empty string, which acts as a cancel.
        const ClientExtensionHandler::FilePicker picker = ClientExtensionHandler::filePicker;
        ClientExtensionHandler::filePicker = [&](QWidget*, const std::string&) {
            ++shown;
            // Asked again while this one is open: nothing is shown.
            QJsonValue result;
            QString error;
            // A second request made from inside the open picker must get an empty result and open
            // nothing further.
            ClientExtensionHandler().Execute("GetLocalFlashFile", {}, result, error);
            askedMeanwhile = result.toString();
            return QString();
        };
        QVERIFY(ShowWithScript(""));
        QCOMPARE(Run("for (var i = 0; i < 500; i++) tessera.get_local_image_file(); 'asked'"), QString("asked"));
        QCOMPARE(Run("for (var i = 0; i < 500; i++) tessera.get_local_flash_file(); 'asked'"), QString("asked"));
        // A thousand requests over two kinds of picker give one showing: the first request opens
        // the picker, and the rest arrive while it is open or during the rest after its cancel.
        QCOMPARE(shown, 1);
        QCOMPARE(askedMeanwhile, QString(""));
        QVERIFY(MenuAnswersWithinASecond());
        ClientExtensionHandler::filePicker = picker;
    }

    void onePageSelectorAtATime() {
        int shown = 0;
        QTimer closer;
        // Every 20 ms, the timer rejects any page selector that has become modal and counts it.
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<CPageSelectorDlg*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->reject();
            }
        });
        closer.start(20);
        QCOMPARE(Run("for (var i = 0; i < 200; i++) tessera.show_page_selector('Page1.htm'); 'asked'"), QString("asked"));
        QVERIFY(WaitUntil([&] { return shown == 1 && !QApplication::activeModalWidget(); }));
        // The cancel is followed by a rest: asking again opens nothing.
        Run("for (var i = 0; i < 200; i++) tessera.show_page_selector('Page1.htm'); ''");
        QTest::qWait(500);
        QCOMPARE(shown, 1);
        QVERIFY(MenuAnswersWithinASecond());
    }

    void windowsOpenedByThePageAreNotMade() {
        QVERIFY(ShowWithScript(""));
        // Counts the pages that already exist, so any window created by window.open would show up
        // as an extra child page.
        const int children = View()->Handler()->findChildren<QWebEnginePage*>().size();
        QCOMPARE(Run("var made = 0; for (var i = 0; i < 300; i++) if (window.open('')) made++; String(made)"),
                 QString("0"));
        QCOMPARE(View()->Handler()->findChildren<QWebEnginePage*>().size(), children);
        QVERIFY(MenuAnswersWithinASecond());
    }

    void theDesignViewFollowsNoHistoryNavigation() {
        // Two loads give the page a history that back and go(-1) could return to.
        QVERIFY(ShowWithScript("window.marker = 1;"));
        QVERIFY(ShowWithScript("window.marker = 2;"));
        const int loads = WaitForLoadsToSettle();
        Run("history.back(); history.go(-1); ''");
        QTest::qWait(1000);
        QCOMPARE(View()->CompletedLoads(), loads);
        // The marker still reads 2, which shows the second load stayed in place.
        QCOMPARE(Run("String(window.marker)"), QString("2"));
        QVERIFY(MenuAnswersWithinASecond());
    }

    // A page busy in its script: the first evaluation that times out stops it, the
    // page comes back without its scripts, and evaluations answer again.
    void aBusyPageScriptIsStoppedOnce() {
        // The endless loop starts one second after load, and the 1500 ms wait lets it get going
        // before the refresh.
        QVERIFY(ShowWithScript("window.marker = 'ran'; setTimeout(function () { for (;;) {} }, 1000);"));
        QTest::qWait(1500);
        const int loads = View()->CompletedLoads();
        QElapsedTimer timer;
        timer.start();
        AppEventHub::Instance().Dispatch(RefreshDesignPage);
        QVERIFY(WaitUntil([&] { return View()->CompletedLoads() > loads; }, 20000));
        // Stopping the script and reloading the page must finish within 12 seconds, well inside
        // the 20 seconds the wait allows.
        QVERIFY2(timer.elapsed() < 12000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(View()->PageScriptsStopped());
        // Without its scripts, the reloaded page never sets the marker.
        QCOMPARE(Run("String(window.marker)"), QString("undefined"));
        QVERIFY(frame->statusBar()->currentMessage().contains("stopped"));
        QVERIFY(MenuAnswersWithinASecond());
        timer.restart();
        QCOMPARE(Run("'answers'"), QString("answers"));
        QVERIFY(timer.elapsed() < 1000);
        // Clears the busy script from the page, so a later load does not start the loop again.
        Page()->SetProperty("inpage-javascript", std::string());
    }
};

QTEST_MAIN(PageSandboxTest)
#include "PageSandbox_test.moc"
