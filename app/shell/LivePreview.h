#pragma once
#include <QHostAddress>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

class CPreviewContent;
class CPreviewServer;
class CTesseraDoc;
class CTsObject;

// Live Preview: serves the export form of the active document's site over HTTP
// from the model in memory, and after every change that alters a page a browser
// shows tells that browser to reload it (or only to swap its style sheets). With
// Follow on, browsers go to the page being edited.
class CLivePreview : public QObject {
    Q_OBJECT
public:
    // Where the preview reads what it serves: the active document and the page its
    // design view shows (either may be null).
    struct Source {
        std::function<CTesseraDoc*()> document;
        std::function<CTsObject*()> shownPage;
    };

    explicit CLivePreview(Source source, QObject* parent = nullptr);
    ~CLivePreview() override;

    // Starts serving on 127.0.0.1 on a free port, the one used before when it is
    // still free; devices on the network are not let in. False when no port could
    // be bound.
    bool Start();
    // Stops serving; devices on the network must be allowed again afterwards.
    void Stop();
    bool IsRunning() const { return server_ != nullptr; }
    // The address of the page being edited on 127.0.0.1 (the start page when
    // none), empty when stopped.
    QUrl Address() const;
    quint16 Port() const;

    // Lets devices on the local network in as well, or no longer: the server then
    // listens on the machine's network address too, where every request must carry
    // a token made afresh each time. Browsers reconnect by themselves. False when
    // the preview is off, or the machine has no network address or it cannot be
    // bound (devices stay out then).
    bool AllowDevices(bool allow);
    bool DevicesAllowed() const { return !deviceToken_.empty(); }
    // The site's start address for devices on the network, token included; empty
    // while devices are not allowed. It is shown to the user, never written down.
    QUrl DeviceAddress() const;

    bool Follow() const { return follow_; }
    void SetFollow(bool follow);

    CPreviewServer* Server() const { return server_.get(); }

signals:
    void stateChanged();

private:
    // Serves on 127.0.0.1 and, when `network` is given, on that address with `token`.
    bool Listen(const QHostAddress& network, const std::string& token);
    void ScheduleCheck();
    // Renders the pages the browsers show again and tells each what to do.
    void Check();
    void FollowEditedPage();
    // Serves the active document's site; false when no document is open.
    bool BindContent();
    std::string EditedPageFile() const;

    Source source_;
    std::unique_ptr<CPreviewContent> content_;
    std::unique_ptr<CPreviewServer> server_;
    CTesseraDoc* boundDocument_ = nullptr;
    std::string boundDirectory_;
    std::string followedPage_;
    QHostAddress deviceNetwork_;
    std::string deviceToken_;
    quint16 lastPort_ = 0;
    bool checkScheduled_ = false;
    bool follow_ = true;
    int watcher_ = 0;
};
