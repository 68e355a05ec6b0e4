#include "app/design/ViewClientHandler.h"

#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include "app/design/TesseraView.h"
#include "core/document/AppEventHub.h"
#include "core/services/Log.h"

namespace {

constexpr const char* kConsoleReloadMessage = "Uncaught TypeError: Object #<Object> has no method 'getParent'";

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Addresses arrive decoded ("José", blanks) or encoded ("Jos%C3%A9", "%20"):
// compared in their decoded form.
bool SameUrl(const QString& a, const QString& b) {
    return SameText(QUrl::fromPercentEncoding(a.toUtf8()), QUrl::fromPercentEncoding(b.toUtf8()));
}

// Watches every request of the design page for the two editing requests.
class CSubmitInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit CSubmitInterceptor(CViewClientHandler* handler) : QWebEngineUrlRequestInterceptor(handler), handler_(handler) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (handler_->OnBeforeResourceLoad(info.requestUrl())) info.block(true);
    }

private:
    CViewClientHandler* handler_;
};

}  // namespace

bool DesignNavigationAllowed(const QString& target, const QString& current, const QString& editingFileUrl,
                             const QString& designFileUrl) {
    if (target == "about:blank" && !current.isEmpty() && current != "about:blank") return false;
    if (target.startsWith(kDevToolsUrlPrefix)) return true;
    for (const QString& own : {editingFileUrl, designFileUrl})
        if (!own.isEmpty() && SameUrl(target, own)) return true;
    for (const char* allowed : {"file:///C:/a.htm", "about:blank", "http://submit/", "http://cancel/"})
        if (SameText(target, allowed)) return true;
    return false;
}

CViewClientHandler::CViewClientHandler(CTesseraView* view, QWebEngineProfile* profile)
    : ClientHandler(profile, view), view_(view) {
    // window.open without a click answers null in the page itself; any other
    // request for a window is refused by createWindow.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    setUrlRequestInterceptor(new CSubmitInterceptor(this));
}

void CViewClientHandler::OnAfterCreated(QWebEngineView* browser) {
    ClientHandler::OnAfterCreated(browser);
    view_->ApplyZoom(view_->ZoomPercent());
}

bool CViewClientHandler::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (type != NavigationTypeBackForward) return ClientHandler::acceptNavigationRequest(url, type, isMainFrame);
    if (!historyRefusalLogged_) WriteLog("The design page asked for a history navigation: refused.\n");
    historyRefusalLogged_ = true;
    return false;
}

QWebEnginePage* CViewClientHandler::createWindow(WebWindowType) {
    if (!popupRefusalLogged_) WriteLog("The design page asked for a new window: refused.\n");
    popupRefusalLogged_ = true;
    return nullptr;
}

bool CViewClientHandler::OnBeforeBrowse(const QUrl& url, bool isMainFrame) {
    if (!isMainFrame) return true;
    // The view's own loads from memory arrive as data addresses under the base URL.
    if (ownLoadPending_ && url.scheme() == "data") {
        ownLoadPending_ = false;
        return true;
    }
    const QString target = url.toString();
    if (OnBeforeResourceLoad(url)) return false;
    return DesignNavigationAllowed(target, this->url().toString(), view_->EditingFileUrl(), view_->DesignFileUrl());
}

bool CViewClientHandler::OnBeforeResourceLoad(const QUrl& url) {
    const QString text = url.toString();
    const bool submit = SameText(text, "http://submit/");
    if (!submit && !SameText(text, "http://cancel/")) return false;
    AppEventHub::Instance().Post(EndEdit, submit ? 1 : 0);
    return true;
}

void CViewClientHandler::OnConsoleMessage(const QString& message, const QString& source, int line) {
    // The editor's known failure: the editing page starts afresh (only while one is shown).
    if (message == kConsoleReloadMessage && view_->EditingFileLoaded()) load(QUrl(view_->EditingFileUrl()));
    ClientHandler::OnConsoleMessage(message, source, line);
}

void CViewClientHandler::OnLoadEnd(bool ok) {
    if (!ok) return;
    // Nothing to go back to: page script cannot send the view through its history.
    history()->clear();
    if (view_->InPageWork()) {
        view_->DeferLoadEnd();
        return;
    }
    if (url().toString() != "about:blank") {
        view_->AfterPageLoaded(true);
        return;
    }
    if (windowNotYetHooked) {
        windowNotYetHooked = false;
        view_->InstallInputHook();
    }
    view_->LoadPage(false);
}
