/*
 * Drives the live preview of a design fixture from the outside. Hand-written HTTP requests and
 * update-channel web sockets are sent to the preview server, and the tests edit, undo and switch
 * pages through the fixture, then check what a browser is served and told. RawGet stands in for a
 * page load and Listener for a browser's updates channel. Listen chains the two: it reads the
 * version stamped in a served page and connects at that version, so only later changes produce
 * messages. initTestCase replaces the desktop-handler, network-address and cannot-open hooks
 * before Start, and init turns preview back on before every test because some tests switch it off.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>

#include "app/design/SiteCommands.h"
#include "app/services/AddressOpener.h"
#include "app/services/NetworkAddress.h"
#include "app/services/PreviewServer.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DevicesPanel.h"
#include "app/shell/LivePreviewBar.h"
#include "core/design/PropertyEdits.h"
#include "core/generation/ExportSite.h"
#include "core/preview/ReloadScript.h"
#include "core/services/TextFile.h"
#include "tests/app/DesignViewFixture.h"

namespace {

// A browser hears of a change this soon at the latest.
constexpr qint64 kReloadLimitMs = 300;

// Status stays 0 when no connection is made or no status line arrives, which tests use to show
// that nothing answers on a port.
struct RawAnswer {
    int status = 0;
    QByteArray headers;
    QByteArray body;
};

// A request written by hand, so the Host header and the path go out exactly as
// given. The server runs on this thread: the event loop turns while waiting.
RawAnswer RawGet(const QString& address, quint16 port, const QByteArray& target, const QByteArray& host) {
    QTcpSocket socket;
    QByteArray reply;
    // Data is gathered as it arrives because the request asks for Connection: close, so the end of
    // the reply is the socket going unconnected, not a length.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { reply += socket.readAll(); });
    socket.connectToHost(address, port);
    RawAnswer answer;
    // If no connection is up within three seconds, the default answer with status 0 is returned.
    if (!WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000)) return answer;
    socket.write("GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
    WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    // Headers and body split at the first blank line: for "HTTP/1.1 302 Found\r\nLocation:
    // /index.htm\r\n\r\n" the headers hold the two lines and the body is empty.
    const qsizetype split = reply.indexOf("\r\n\r\n");
    answer.headers = reply.left(split);
    answer.body = reply.mid(split + 4);
    // The status is the second space-separated word of the first line, so "HTTP/1.1 404 Not Found"
    // gives 404.
    const QList<QByteArray> statusLine = reply.left(reply.indexOf("\r\n")).split(' ');
    if (statusLine.size() > 1) answer.status = statusLine[1].toInt();
    return answer;
}

QString VersionIn(const QByteArray& page) {
    // The value runs from just after "version=" (8 characters) to the next single quote, so a page
    // holding version=ab12' gives "ab12".
    const qsizetype at = page.indexOf("version=") + 8;
    return QString::fromUtf8(page.mid(at, page.indexOf('\'', at) - at));
}

// A browser's end of the updates channel, recording what it hears and when.
struct Listener {
    QWebSocket socket;
    QStringList heard;
    QElapsedTimer clock;
    // Milliseconds from StartClock to the first message after it. It stays -1 until one arrives,
    // and messages heard before any StartClock are not timed because the clock is not yet valid.
    qint64 heardAt = -1;
    Listener() {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& message) {
            heard << message;
            if (heardAt < 0 && clock.isValid()) heardAt = clock.elapsed();
        });
    }
    bool Connect(quint16 port, const QString& page, const QString& version) {
        // Page and version travel in the query, so the server can compare the browser's version
        // with its own; a stale one is answered straight after connecting, as
        // aBrowserThatMissedAChangeReloadsWhenItConnects checks.
        socket.open(QUrl(QString("ws://127.0.0.1:%1/__updates__?page=%2&version=%3").arg(port).arg(page, version)));
        return WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    // Starts the clock for the next message.
    void StartClock() {
        // Earlier messages are dropped, so a test sees only what the following change causes.
        heard.clear();
        heardAt = -1;
        clock.start();
    }
};

// A second loopback address stands in for the machine's address on the network.
QHostAddress StandInNetworkAddress() { return QHostAddress("127.0.0.2"); }

// What a QR code picture reads as, by a reader of its own.
QString DecodedQrCode(const QImage& image) {
    // The image goes through a temporary PNG and an external reader with quiet, raw output. An
    // empty result means the save, the start or the 30-second wait failed.
    QTemporaryDir directory;
    const QString path = directory.filePath("code.png");
    if (!image.save(path)) return QString();
    QProcess reader;
    reader.start("zbarimg", {"--quiet", "--raw", path});
    if (!reader.waitForFinished(30000)) return QString();
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// The last address handed to the cannot-open hook and how many calls there were; tests reset it
// before each command.
struct Opened {
    QUrl address;
    int count = 0;
} cannotOpen;

// Installed as tellCannotOpen in initTestCase, so each call the program makes is recorded here for
// the tests to compare.
void RecordCannotOpen(const QUrl& address, QWidget*) {
    cannotOpen.address = address;
    ++cannotOpen.count;
}

}  // namespace

// Each test relies on init having switched live preview on. Port and Get follow the preview's
// current port, which is kept across an off-and-on toggle, as
// theToggleSitsInTheSiteMenuAndTheToolbar checks.
class LivePreviewTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

    CLivePreview* Preview() const { return frame->LivePreview()->Preview(); }
    quint16 Port() const { return Preview()->Port(); }
    RawAnswer Get(const QByteArray& target) {
        // Loopback address with a matching loopback Host header, the combination the server
        // answers without a token.
        const QByteArray host = "127.0.0.1:" + QByteArray::number(Port());
        return RawGet("127.0.0.1", Port(), target, host);
    }
    // Connects a listener to the index page as it is served now.
    bool Listen(Listener& listener, const QString& page = "index.htm") {
        const RawAnswer served = Get("/" + page.toUtf8());
        // The page must come back with 200 before connecting, so a failed load fails the test
        // instead of connecting at an empty version.
        return served.status == 200 && listener.Connect(Port(), page, VersionIn(served.body));
    }
    bool Commit(const char* object, const char* name, const char* value) {
        PropertyVariant restore;
        // The restore value filled in by the commit is dropped; undo is exercised through the
        // ID_EDIT_UNDO command instead.
        return CommitPropertyValue({Named(object)}, name, PropertyVariant(value), restore);
    }

private slots:
    void initTestCase() {
        // Hooks are set before Start, so the frame built there already uses them. The desktop
        // handler "true" exits with success, and the network address is a second loopback address.
        tellCannotOpen = RecordCannotOpen;
        desktopHandlerProgram = "true";
        findNetworkAddress = StandInNetworkAddress;
        QVERIFY(Start());
    }

    void cleanupTestCase() { Stop(); }

    void init() {
        // A test that switched preview off leaves it off, so preview is turned on again here when
        // needed.
        QAction* toggle = frame->LivePreview()->Toggle();
        if (!toggle->isChecked()) toggle->trigger();
        QVERIFY(Preview()->IsRunning());
        QVERIFY(frame->LivePreview()->isVisible());
    }

    void theToggleSitsInTheSiteMenuAndTheToolbar() {
        QAction* toggle = frame->LivePreview()->Toggle();
        QVERIFY(toggle->isCheckable());
        // The action must be attached to two or more widgets or menus.
        QVERIFY(toggle->associatedObjects().size() >= 2);
        QVERIFY(frame->LivePreview()->AddressLabel()->text().contains(QString("http://127.0.0.1:%1/index.htm").arg(Port())));
        const quint16 port = Port();
        toggle->trigger();
        QVERIFY(!Preview()->IsRunning());
        QVERIFY(!frame->LivePreview()->isVisible());
        // With preview off, a request to the old port gets status 0 because no server answers.
        QCOMPARE(RawGet("127.0.0.1", port, "/", "127.0.0.1:" + QByteArray::number(port)).status, 0);
        // Started again, it takes the same port: browsers left open reconnect by themselves.
        toggle->trigger();
        QCOMPARE(Port(), port);
    }

    void pagesAreServedWithTheReloadScriptTheExportHasNot() {
        // The bare root redirects with 302 to the index page.
        const RawAnswer start = Get("/");
        QCOMPARE(start.status, 302);
        QVERIFY(start.headers.contains("Location: /index.htm"));
        const RawAnswer page = Get("/index.htm");
        QCOMPARE(page.status, 200);
        QVERIFY(page.headers.contains("Content-Type: text/html; charset=utf-8"));
        QVERIFY(page.body.contains("__updates__"));
        QVERIFY(page.body.contains("id=\"Hero\""));
        QTemporaryDir out;
        // The same site exported to a temporary directory must hold the page content but not the
        // updates-channel script, which only served pages carry.
        QVERIFY(ExportSite(Document()->site, out.path().toStdString(), Document()->GetDocumentDirectory()));
        std::string exported;
        QVERIFY(ReadTextFile(out.filePath("index.htm").toStdString(), exported));
        QVERIFY(exported.find("id=\"Hero\"") != std::string::npos);
        QVERIFY(exported.find("__updates__") == std::string::npos);
        // A path climbing out with .. is refused with 403 and an unknown page gets 404. A Host
        // header naming another host is refused even on the loopback address.
        QCOMPARE(Get("/files/../design.quillora").status, 403);
        QCOMPARE(Get("/nothing.htm").status, 404);
        const QByteArray wrongHost = "evil.example:" + QByteArray::number(Port());
        QCOMPARE(RawGet("127.0.0.1", Port(), "/index.htm", wrongHost).status, 403);
    }

    void anEditReloadsConnectedBrowsersWithinTheLimit() {
        Listener listener;
        QVERIFY(Listen(listener));
        // A short wait shows that connecting at the current version produces no message.
        QTest::qWait(50);
        QVERIFY(listener.heard.isEmpty());  // connected at the current version: nothing to do
        listener.StartClock();
        QVERIFY(Commit("Hero", "innerHTML", "<p>Changed for the preview</p>"));
        QVERIFY(WaitUntil([&] { return !listener.heard.isEmpty(); }, 3000));
        qInfo("change to reload message: %lld ms", listener.heardAt);
        QCOMPARE(listener.heard, QStringList{"reload"});
        // Timing starts at StartClock, before the commit, so the limit covers the whole path from
        // edit to message.
        QVERIFY(listener.heardAt <= kReloadLimitMs);
        // After the reload message, the page served again holds the edited content.
        QVERIFY(Get("/index.htm").body.contains("Changed for the preview"));
    }

    void aStyleOnlyChangeSwapsTheStyleSheet() {
        Listener listener;
        QVERIFY(Listen(listener));
        listener.StartClock();
        // Changing only a position property is answered with "style" rather than "reload".
        QVERIFY(Commit("Hero", "left", "37px"));
        QVERIFY(WaitUntil([&] { return !listener.heard.isEmpty(); }, 3000));
        QCOMPARE(listener.heard, QStringList{"style"});
        QVERIFY(listener.heardAt <= kReloadLimitMs);
    }

    void undoReloadsAndBrowsersOfOtherPagesHearNothing() {
        // This edit gives undo something to revert. The listeners connect after it, so the undo is
        // the only change they hear.
        QVERIFY(Commit("Hero", "innerHTML", "<p>Before undo</p>"));
        Listener index, about;
        QVERIFY(Listen(index));
        QVERIFY(Listen(about, "about.htm"));
        index.StartClock();
        about.StartClock();
        QVERIFY(Trigger(ID_EDIT_UNDO));
        QVERIFY(WaitUntil([&] { return !index.heard.isEmpty(); }, 3000));
        // The extra wait gives the other page's listener time to receive a message if one were
        // sent, before it is checked to be empty.
        QTest::qWait(100);
        QCOMPARE(index.heard, QStringList{"reload"});
        QVERIFY(about.heard.isEmpty());
    }

    void aBrowserThatMissedAChangeReloadsWhenItConnects() {
        Listener listener;
        // Connecting with a version other than the current one makes the server send reload as
        // soon as the channel opens.
        QVERIFY(listener.Connect(Port(), "index.htm", "0000000000000000"));
        QVERIFY(WaitUntil([&] { return !listener.heard.isEmpty(); }, 3000));
        QCOMPARE(listener.heard, QStringList{"reload"});
    }

    void followSendsBrowsersToThePageBeingEdited() {
        Listener listener;
        QVERIFY(Listen(listener));
        listener.StartClock();
        // The site's second page; ShowPage carries the object pointer cast to an integer as its
        // argument.
        CTsObject* about = Document()->site.children.at(1);
        QVERIFY(LoadsAfter([&] { AppEventHub::Instance().Dispatch(ShowPage, reinterpret_cast<intptr_t>(about)); }));
        QVERIFY(WaitUntil([&] { return listener.heard.contains("open about.htm"); }, 3000));
        // Showing the first page again leaves the editor where later tests expect it.
        QVERIFY(LoadsAfter([&] {
            AppEventHub::Instance().Dispatch(ShowPage, reinterpret_cast<intptr_t>(Document()->site.children.front()));
        }));
    }

    void devicesNeedTheTokenAndTheirOwnHostName() {
        // A separate server whose answer function ignores the design: Start gets 302 with a
        // Location of the given root plus index.htm, and anything else gets 200 with the decided
        // path as body.
        CPreviewServer server([](const ServeDecision& decision, const std::string& root) {
            ServedAnswer answer;
            answer.status = decision.target == ServeTarget::Start ? 302 : 200;
            answer.location = root + "index.htm";
            answer.body = decision.path;
            return answer;
        }, nullptr);
        // A second loopback address stands in for the machine's address on the network.
        const QHostAddress network("127.0.0.2");
        // Port 0 takes a free port; the server listens on the network address and requires the
        // given token there.
        QVERIFY(server.Start(0, network, "secret0token"));
        const quint16 port = server.Port();
        const QByteArray networkHost = "127.0.0.2:" + QByteArray::number(port);
        // On the network address a request needs the token as the first path segment and a Host
        // naming that address. On loopback, no token is needed but the Host must be loopback, and
        // a network Host is refused there.
        const struct {
            const char* address;
            QByteArray target;
            QByteArray host;
            int status;
        } cases[] = {
            {"127.0.0.2", "/index.htm", networkHost, 403},
            {"127.0.0.2", "/wrong/index.htm", networkHost, 403},
            {"127.0.0.2", "/secret0token/index.htm", networkHost, 200},
            {"127.0.0.2", "/secret0token/", networkHost, 302},
            {"127.0.0.2", "/secret0token/index.htm", "attacker.example:" + QByteArray::number(port), 403},
            {"127.0.0.1", "/index.htm", "127.0.0.1:" + QByteArray::number(port), 200},
            {"127.0.0.1", "/index.htm", networkHost, 403},
        };
        for (const auto& c : cases) {
            const RawAnswer answer = RawGet(c.address, port, c.target, c.host);
            QVERIFY2(answer.status == c.status, (c.address + (" " + c.target) + " -> " + QByteArray::number(answer.status)).constData());
        }
        // The redirect's Location keeps the token prefix because the answer function builds it
        // from the root it receives.
        QVERIFY(RawGet("127.0.0.2", port, "/secret0token/", networkHost).headers.contains("Location: /secret0token/index.htm"));
        // The updates channel is refused without the token too.
        QWebSocket refused;
        refused.open(QUrl(QString("ws://127.0.0.2:%1/__updates__?page=index.htm").arg(port)));
        QVERIFY(WaitUntil([&] { return refused.state() == QAbstractSocket::UnconnectedState; }, 3000));
        // No client was counted, so the refused socket never joined the updates channel.
        QCOMPARE(server.ClientCount(), 0);
    }

    // "Allow Devices on This Network" opens the network address with a fresh token,
    // shown as a QR code and as text; it goes off with its switch and with Live
    // Preview, and the token is never written down.
    void allowingDevicesOpensTheNetworkAddressWithItsToken() {
        QAction* devices = frame->LivePreview()->DevicesToggle();
        CDevicesPanel* panel = frame->LivePreview()->DevicesPanel();
        QVERIFY(devices->isEnabled());
        QVERIFY(!devices->isChecked());
        devices->trigger();
        QVERIFY(Preview()->DevicesAllowed());
        const quint16 port = Port();
        const QUrl address = Preview()->DeviceAddress();
        QCOMPARE(address.host(), QString("127.0.0.2"));
        QCOMPARE(address.port(), int(port));
        // The path is exactly one segment of 32 lowercase hex characters between slashes.
        QVERIFY(QRegularExpression("^/[0-9a-f]{32}/$").match(address.path()).hasMatch());
        const QByteArray root = address.path().toUtf8();
        const QByteArray host = "127.0.0.2:" + QByteArray::number(port);
        QCOMPARE(RawGet("127.0.0.2", port, "/index.htm", host).status, 403);
        const RawAnswer served = RawGet("127.0.0.2", port, root + "index.htm", host);
        QCOMPARE(served.status, 200);
        QVERIFY(served.body.contains("id=\"Hero\""));
        QCOMPARE(Get("/index.htm").status, 200);  // this machine needs no token
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->AddressField()->text(), address.toString());
        QCOMPARE(DecodedQrCode(panel->Code()->pixmap().toImage()), address.toString());
        // The token, read from the path after its leading slash, must appear in no log line and in
        // no stored setting.
        const QString token = address.path().mid(1, 32);
        QCOMPARE(CountLogLines(token), 0);
        QSettings settings;
        for (const QString& key : settings.allKeys()) QVERIFY2(!settings.value(key).toString().contains(token), qPrintable(key));

        // Switching devices off closes the network side, so the token address gets no answer while
        // loopback keeps working.
        devices->trigger();
        QVERIFY(!Preview()->DevicesAllowed());
        QVERIFY(!panel->isVisible());
        QVERIFY(panel->AddressField()->text().isEmpty());
        QCOMPARE(RawGet("127.0.0.2", port, root + "index.htm", host).status, 0);
        QCOMPARE(Get("/index.htm").status, 200);

        // Switched on again, the devices address gets a new token. Turning preview off then
        // unchecks and disables the devices switch, so turning preview on does not bring devices
        // back.
        devices->trigger();
        const QUrl again = Preview()->DeviceAddress();
        QVERIFY(!again.isEmpty() && again != address);
        frame->LivePreview()->Toggle()->trigger();
        QVERIFY(!devices->isChecked());
        QVERIFY(!devices->isEnabled());
        frame->LivePreview()->Toggle()->trigger();
        QVERIFY(!Preview()->DevicesAllowed());
        QCOMPARE(RawGet("127.0.0.2", port, again.path().toUtf8() + "index.htm", host).status, 0);
    }

    void aMachineWithoutANetworkAddressSaysSo() {
        ResetPrompt();
        findNetworkAddress = [] { return QHostAddress(); };
        frame->LivePreview()->DevicesToggle()->trigger();
        findNetworkAddress = StandInNetworkAddress;
        QVERIFY(!Preview()->DevicesAllowed());
        QVERIFY(!frame->LivePreview()->DevicesToggle()->isChecked());
        // Exactly one message is expected, and preview keeps running.
        QCOMPARE(prompt.messages.size(), size_t(1));
        QVERIFY(Preview()->IsRunning());
    }

    // Preview Site (F5) and Show Manual say so when the desktop cannot open the page.
    void aPageTheDesktopCannotOpenIsToldWithItsAddress() {
        // A handler that exits with failure and one that cannot be started both lead to the
        // message with the address. "true" succeeds and leads to none.
        const struct {
            int command;
            const char* handler;
            bool told;
            QString address;
        } cases[] = {
            {ID_PREVIEW_SITE, "false", true, PreviewDirectoryPath() + "/index.htm"},
            {ID_PREVIEW_SITE, "/nonexistent/handler", true, PreviewDirectoryPath() + "/index.htm"},
            {ID_SHOW_MANUAL, "false", true, "https://quillora.app/manual"},
            {ID_PREVIEW_SITE, "true", false, ""},
        };
        for (const auto& c : cases) {
            desktopHandlerProgram = c.handler;
            cannotOpen = {};
            frame->Command(c.command)->trigger();
            if (c.told) {
                QVERIFY2(WaitUntil([&] { return cannotOpen.count == 1; }, 5000), c.handler);
                // Addresses starting with a slash are local paths and are compared as file URLs;
                // the others are compared as web addresses.
                const QUrl expected = c.address.startsWith("/") ? QUrl::fromLocalFile(c.address) : QUrl(c.address);
                QCOMPARE(cannotOpen.address, expected);
            } else {
                // With no call expected there is nothing to wait for, so a fixed half second gives
                // a late call time to show.
                QTest::qWait(500);
                QCOMPARE(cannotOpen.count, 0);
            }
        }
        // The message text carries the page's path, so the user can open it by hand.
        QVERIFY(CannotOpenText(QUrl::fromLocalFile("/tmp/Quillora/index.htm")).contains("/tmp/Quillora/index.htm"));
        // The succeeding handler is restored for any later test.
        desktopHandlerProgram = "true";
    }
};

int main(int argc, char** argv) {
    // PrepareProcess runs before QApplication exists; qExec then runs the private slots in
    // declaration order, with init before each.
    QuilloraApp::PrepareProcess(argc, argv);
    QApplication application(argc, argv);
    LivePreviewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LivePreview_test.moc"
