#include "app/browser/ClientHandler.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

#include "app/browser/EngineSetup.h"
#include "app/browser/PageScriptBridge.h"
#include "core/services/Log.h"

namespace {

// Dialog texts of one page written to the log; a page that keeps asking is not
// followed further.
constexpr qsizetype kMaxLoggedDialogs = 20;
// A popup whose first navigation has not come by then is never going to show.
constexpr int kUndecidedPopupMs = 2000;

// Chromium's "aborted": what a refused or superseded navigation ends with.
constexpr int kAbortedError = -3;

bool IsNetworkError(const QWebEngineLoadingInfo& info) {
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::InternalErrorDomain:
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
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
    PopupProbe(ClientHandler* opener) : QWebEnginePage(opener->profile(), opener), opener_(opener) {
        // window.open('') never navigates: such a page is released all the same.
        QTimer::singleShot(kUndecidedPopupMs, this, [this] {
            if (!decided_) deleteLater();
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || decided_) return true;
        decided_ = true;
        if (opener_ && opener_->OnBeforePopup(url)) {
            auto* window = new QWebEngineView;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setPage(this);
            setParent(window);
            window->resize(900, 600);
            window->show();
            return true;
        }
        deleteLater();
        return false;
    }

private:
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

ClientHandler::ClientHandler(QObject* parent) : QWebEnginePage(parent) { Setup(); }

ClientHandler::ClientHandler(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    Setup();
}

void ClientHandler::Setup() {
    RefuseDownloads(profile());
    InstallPageScriptExtension(this);
    connect(this, &QWebEnginePage::loadingChanged, this, &ClientHandler::OnLoadingChanged);
    connect(this, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(this, &QWebEnginePage::loadFinished, this, [this] { loading_ = false; });
}

void ClientHandler::OnAfterCreated(QWebEngineView* browser) {
    if (!browser_) browser_ = browser;
}

void ClientHandler::ShowDevTools() {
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

QWebEnginePage* ClientHandler::createWindow(WebWindowType) { return new PopupProbe(this); }

void ClientHandler::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                             const QString& source) {
    OnConsoleMessage(message, source, line);
}

bool ClientHandler::javaScriptPrompt(const QUrl&, const QString& message, const QString&,
                                     QString* result) {
    QString answer;
    if (!AnswerNativeCall(message, answer)) {
        LogRefusedDialog("prompt", message);
        return false;
    }
    if (result) *result = answer;
    return true;
}

void ClientHandler::javaScriptAlert(const QUrl&, const QString& message) { LogRefusedDialog("alert", message); }

bool ClientHandler::javaScriptConfirm(const QUrl&, const QString& message) {
    LogRefusedDialog("confirmation", message);
    return false;
}

void ClientHandler::LogRefusedDialog(const char* kind, const QString& message) {
    if (dialogsLogged_.size() > kMaxLoggedDialogs || dialogsLogged_.contains(message)) return;
    dialogsLogged_.insert(message);
    if (dialogsLogged_.size() > kMaxLoggedDialogs) {
        WriteLog("The page keeps asking for dialogs; no more of them are logged.\n");
        return;
    }
    WriteLog("A page's %s was not shown (answered as cancelled): %s\n", kind,
             message.left(300).toUtf8().constData());
}

void ClientHandler::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        OnLoadEnd(true);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (IsNetworkError(info)) {
            const std::string text = LoadErrorText(info.errorCode(), info.url().toString().toStdString());
            setHtml(QString::fromStdString(text), info.url());
        }
        break;
    default:
        break;
    }
}
