/*
 * Implements the browser behaviour shared by every page of the program. The constructor refuses
 * downloads, installs the page-script extension and watches loading state. Qt's page overrides
 * forward to the virtual On... hooks, and subclasses override those hooks. javaScriptPrompt
 * doubles as the channel for native calls from page script. createWindow hands back a PopupProbe
 * that decides at its first navigation. A network failure is replaced by a generated HTML page,
 * since ApplyBrowserSettings turns the engine's own error page off.
 */
#include "app/browser/ClientHandler.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

#include "app/browser/EngineSetup.h"
#include "app/browser/PageScriptBridge.h"
#include "core/services/Log.h"

namespace {

// Chromium's "aborted": what a refused or superseded navigation ends with.
constexpr int kAbortedError = -3;

bool IsNetworkError(const QWebEngineLoadingInfo& info) {
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::InternalErrorDomain:
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
        // Aborted loads are left out, so a navigation refused by OnBeforeBrowse shows no "Load
        // Failed" page. Errors in other domains, such as HTTP status errors, keep the page the
        // server sent.
        return info.errorCode() != kAbortedError;
    default:
        return false;
    }
}

// A window asked for by page script. The address is known only at its first
// navigation, so the popup filter is asked then: an allowed popup gets a window,
// any other is dropped without ever showing.
class PopupProbe : public QWebEnginePage {
public:
    PopupProbe(ClientHandler* opener) : QWebEnginePage(opener->profile(), opener), opener_(opener) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        // Subframe navigations, and any main-frame navigation after the first, pass untouched;
        // only the first main-frame address decides.
        if (!isMainFrame || decided_) return true;
        decided_ = true;
        if (opener_ && opener_->OnBeforePopup(url)) {
            auto* window = new QWebEngineView;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setPage(this);
            // The probe was parented to the opener. Reparenting it to its window, which deletes
            // itself on close, ties the page's lifetime to that window.
            setParent(window);
            window->resize(900, 600);
            window->show();
            return true;
        }
        // deleteLater is used because the probe is still inside the engine's callback on itself.
        deleteLater();
        return false;
    }

private:
    // If the opener is gone, the pointer reads null and the popup is refused.
    QPointer<ClientHandler> opener_;
    bool decided_ = false;
};

}  // namespace

std::string LoadErrorText(int errorCode, const std::string& failedUrl) {
    if (errorCode == -400)
        return "<html><head><title>Expired Form Data</title></head><body><h1>Expired Form Data</h1><h2>Your form "
               "request has expired. Click reload to re-submit the form data.</h2></body></html>";
    return "<html><head><title>Load Failed</title></head><body><h1>Load Failed</h1><h2>Load of URL " + failedUrl +
           " failed with error code " + std::to_string(errorCode) + ".</h2></body></html>";
}

ClientHandler::ClientHandler(QObject* parent) : QWebEnginePage(parent) {
    RefuseDownloads(profile());
    InstallPageScriptExtension(this);
    connect(this, &QWebEnginePage::loadingChanged, this, &ClientHandler::OnLoadingChanged);
}

void ClientHandler::OnAfterCreated(QWebEngineView* browser) {
    // Later calls are ignored; only the first browser is kept.
    if (!browser_) browser_ = browser;
}

void ClientHandler::ShowDevTools() {
    // The pointer turns null once the window closes and deletes itself, so the next call builds a
    // new tools window.
    if (!devTools_) {
        devTools_ = new QWebEngineView;
        devTools_->setAttribute(Qt::WA_DeleteOnClose);
        devTools_->setWindowTitle("Developer Tools");
        devTools_->resize(900, 600);
        setDevToolsPage(devTools_->page());
    }
    devTools_->show();
    devTools_->raise();
}

// This is a prefix match: any address starting with the tools page, including one with a query,
// may open; every other popup is refused.
bool ClientHandler::OnBeforePopup(const QUrl& url) { return url.toString().startsWith(kDevToolsUrlPrefix); }

bool ClientHandler::OnBeforeBrowse(const QUrl&, bool) { return true; }

void ClientHandler::OnConsoleMessage(const QString& message, const QString& source, int line) {
    WriteLog("console message: %s, source: %s, line: %d\n", message.toUtf8().constData(),
             source.toUtf8().constData(), line);
}

void ClientHandler::OnLoadEnd(bool) {}

bool ClientHandler::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return OnBeforeBrowse(url, isMainFrame);
}

// The window type is ignored; every request gets a probe.
QWebEnginePage* ClientHandler::createWindow(WebWindowType) { return new PopupProbe(this); }

void ClientHandler::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                             const QString& source) {
    OnConsoleMessage(message, source, line);
}

bool ClientHandler::javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                                     QString* result) {
    QString answer;
    // Messages without the native-call prefix fall through to Qt's usual prompt dialog.
    if (!AnswerNativeCall(message, answer))
        return QWebEnginePage::javaScriptPrompt(securityOrigin, message, defaultValue, result);
    // The engine may pass no result slot.
    if (result) *result = answer;
    return true;
}

void ClientHandler::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        // Only successful loads reach OnLoadEnd, and always with true.
        OnLoadEnd(true);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (IsNetworkError(info)) {
            const std::string text = LoadErrorText(info.errorCode(), info.url().toString().toStdString());
            // The current address is used as the base URL, so the error page shows under the
            // address that failed.
            setHtml(QString::fromStdString(text), info.url());
        }
        break;
    default:
        break;
    }
}
