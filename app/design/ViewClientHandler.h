#pragma once
#include "app/browser/ClientHandler.h"

class CTesseraView;

// The design view's browser callbacks: which navigations the design page may
// make, the submit and cancel requests of in-place editing, and the page load
// cycle (about:blank first, then the generated page). What the page may load at
// all is the sandbox of the view's profile (PageSandbox).
class CViewClientHandler : public ClientHandler {
    Q_OBJECT
public:
    // A page of the view's own profile.
    CViewClientHandler(CTesseraView* view, QWebEngineProfile* profile);

    void OnAfterCreated(QWebEngineView* browser) override;
    bool OnBeforeBrowse(const QUrl& url, bool isMainFrame) override;
    void OnConsoleMessage(const QString& message, const QString& source, int line) override;
    void OnLoadEnd(bool ok) override;
    // A sub-resource or navigation request: "http://submit/" and "http://cancel/"
    // queue the end of in-place editing and are cancelled. True when handled.
    bool OnBeforeResourceLoad(const QUrl& url);
    // The next main-frame navigation is the view's own load from memory.
    void ExpectOwnLoad() { ownLoadPending_ = true; }

    bool windowNotYetHooked = true;

protected:
    // The design page follows no history navigation (back, forward).
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // Pages the design page opens with window.open are not made at all.
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    CTesseraView* view_;
    bool ownLoadPending_ = false;
    bool historyRefusalLogged_ = false;
    bool popupRefusalLogged_ = false;
};

// The navigation rule of the design page: target and current main-frame URL, and
// the view's own files (the editing file, the file of pages too large for
// setHtml). Addresses are compared decoded, ignoring case.
bool DesignNavigationAllowed(const QString& target, const QString& current, const QString& editingFileUrl,
                             const QString& designFileUrl = QString());
