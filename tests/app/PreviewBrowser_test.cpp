/*
 * Runs one end-to-end test: it turns on the live preview, opens its address in a headless Chromium
 * started as a child process, and checks that a property committed in the program appears in the
 * page text without anything being done in the browser. CDrivenBrowser starts the browser with a
 * temporary profile and reads the debugging port the browser writes there. It then picks the page
 * target's web socket and sends Runtime.evaluate calls, keeping only the latest reply. The test
 * waits until the preview server counts one client before editing, then logs two timings.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>

#include "app/services/PreviewServer.h"
#include "app/shell/LivePreviewBar.h"
#include "core/design/PropertyEdits.h"
#include "tests/app/DesignViewFixture.h"
#include "tests/support/HeadlessBrowser.h"

namespace {

// Headless Chromium driven through its debugging channel: the test reads what
// the page shows with the browser's own script evaluation.
class CDrivenBrowser {
public:
    ~CDrivenBrowser() {
        // The browser is killed before waiting so that destruction never blocks on a browser that
        // would not exit; the wait is capped at 5 s.
        browser_.kill();
        browser_.waitForFinished(5000);
    }

    bool Open(const QUrl& page) {
        // Port 0 lets the browser choose a free port and write it to DevToolsActivePort in the
        // profile folder given here, where DebuggingPort looks for it.
        browser_.start("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                    "--disable-background-networking", "--remote-debugging-port=0",
                                    "--user-data-dir=" + profile_.path(), page.toString()});
        QString port;
        // The assignment inside the lambda keeps the last port read, so it is ready once the wait
        // succeeds; Open gives up after 20 s.
        if (!WaitUntil([&] { return !(port = DebuggingPort()).isEmpty(); }, 20000)) return false;
        QString socketAddress;
        if (!WaitUntil([&] { return !(socketAddress = PageSocket(port)).isEmpty(); }, 10000)) return false;
        socket_.open(QUrl(socketAddress));
        // Each text message overwrites last_ and replies are not matched by id, so Evaluate relies
        // on one call being outstanding at a time.
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) { last_ = text; });
        return WaitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000);
    }

    // The page's text as the browser shows it now (empty when it does not answer).
    QString BodyText() { return Evaluate("document.body ? document.body.innerText : ''").toString(); }
    // When the shown document began to load, in milliseconds since the epoch.
    qint64 LoadStart() { return qint64(Evaluate("performance.timeOrigin").toDouble()); }

    // On a 3 s timeout an undefined value comes back, which reads as an empty string in BodyText
    // and as 0 in LoadStart.
    QJsonValue Evaluate(const QString& expression) {
        last_.clear();
        const QJsonObject call{{"id", ++id_},
                               {"method", "Runtime.evaluate"},
                               {"params", QJsonObject{{"expression", expression}}}};
        socket_.sendTextMessage(QJsonDocument(call).toJson(QJsonDocument::Compact));
        if (!WaitUntil([&] { return !last_.isEmpty(); }, 3000)) return QJsonValue();
        // Runtime.evaluate answers with a RemoteObject under result.result, whose value holds the
        // plain result.
        return QJsonDocument::fromJson(last_.toUtf8())["result"]["result"]["value"];
    }

private:
    // Returns empty until the browser has written the file, which makes Open poll again.
    QString DebuggingPort() const {
        QFile file(profile_.filePath("DevToolsActivePort"));
        if (!file.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(file.readLine()).trimmed();
    }
    QString PageSocket(const QString& port) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl("http://127.0.0.1:" + port + "/json/list")));
        // The wait's outcome is not checked: an unfinished reply reads as empty, gives no targets,
        // and PageSocket returns empty so Open retries.
        WaitUntil([&] { return reply->isFinished(); }, 3000);
        const QJsonArray targets = QJsonDocument::fromJson(reply->readAll()).array();
        reply->deleteLater();
        // The first target of type page is the tab opened with the URL given on the command line.
        for (const QJsonValue& target : targets)
            if (target["type"].toString() == "page") return target["webSocketDebuggerUrl"].toString();
        return QString();
    }

    QProcess browser_;
    QTemporaryDir profile_;
    QWebSocket socket_;
    QString last_;
    int id_ = 0;
};

}  // namespace

class PreviewBrowserTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(CHeadlessBrowser::Available(), CHeadlessBrowser::kMissing);
        QVERIFY(Start());
    }
    void cleanupTestCase() { Stop(); }

    // The whole way: an edit in the program shows in a real browser by itself.
    void aBrowserShowsAnEditWithoutBeingTouched() {
        frame->LivePreview()->Toggle()->trigger();
        CLivePreview* preview = frame->LivePreview()->Preview();
        QVERIFY(preview->IsRunning());
        CDrivenBrowser browser;
        QVERIFY(browser.Open(preview->Address()));
        // Editing only after the page has connected to the preview server keeps the change from
        // being sent before the browser listens.
        QVERIFY(WaitUntil([&] { return preview->Server()->ClientCount() == 1; }, 20000));
        // Checking that the text is absent first shows that the later match comes from this edit.
        QVERIFY(!browser.BodyText().contains("Shown by the browser"));

        QElapsedTimer clock;
        clock.start();
        // Stamped in epoch milliseconds to compare with the reloaded page's
        // performance.timeOrigin: an edit at t and a reload starting at t+350 log 350 ms.
        const qint64 changed = QDateTime::currentMSecsSinceEpoch();
        PropertyVariant restore;
        QVERIFY(CommitPropertyValue({Named("Hero")}, "innerHTML", PropertyVariant("<p>Shown by the browser</p>"), restore));
        QVERIFY(WaitUntil([&] { return browser.BodyText().contains("Shown by the browser"); }, 10000));
        // The timings are only logged; the test passes on the text check alone.
        qInfo("change to reload start: %lld ms; change to text shown: %lld ms", browser.LoadStart() - changed,
              clock.elapsed());
    }
};

int main(int argc, char** argv) {
    // Runs before the QApplication is built from the same arguments.
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    PreviewBrowserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PreviewBrowser_test.moc"
