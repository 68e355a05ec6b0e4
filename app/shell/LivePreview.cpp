/*
 * Ties the application's event hub to a preview server. While a server runs, a hub watcher turns
 * each burst of output-changing events into one deferred Check. Check rebinds the content to the
 * active document, sends every shown page an update or a redirect, then follows the edited page.
 * Listen replaces any running server and reuses the last port. The server's callbacks call
 * BindContent on each request, so they read whatever document is active at that moment.
 */
#include "app/shell/LivePreview.h"

#include <QTimer>

#include "app/services/NetworkAddress.h"
#include "app/services/PreviewServer.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "core/preview/PreviewContent.h"
#include "core/preview/ReloadScript.h"
#include "core/preview/ServeRules.h"

namespace {

// The events after which a page may read differently, or another page is edited.
bool MayChangeOutput(int event) {
    // Events not listed here schedule no render.
    switch (event) {
        case RefreshDesignPage:
        case SetModified:
        case RefreshSiteTree:
        case RefreshWidgetTree:
        case AddPage:
        case DeletePage:
        case ShowPage:
        case EndEdit:
        case MouseLeftUp:
        case ActiveViewChanged:
        case ActiveDocumentChanged: return true;
        default: return false;
    }
}

// The answer while no document is open: status 404, every other field left at its default.
ServedAnswer NoSiteOpen() {
    ServedAnswer answer;
    answer.status = 404;
    return answer;
}

}  // namespace

CLivePreview::CLivePreview(Source source, QObject* parent) : QObject(parent), source_(std::move(source)) {
    // The lambda captures this, so the destructor must remove the watcher by its id.
    watcher_ = AppEventHub::Instance().AddWatcher([this](const EventRecord& record) {
        if (server_ && MayChangeOutput(record.event)) ScheduleCheck();
    });
}

CLivePreview::~CLivePreview() { AppEventHub::Instance().RemoveWatcher(watcher_); }

bool CLivePreview::Start() { return Listen(QHostAddress(), std::string()); }

bool CLivePreview::Listen(const QHostAddress& network, const std::string& token) {
    // Stopping first also clears the device network and token. The new server then asks for
    // lastPort_.
    Stop();
    auto answer = [this](const ServeDecision& decision, const std::string& root) {
        return BindContent() ? content_->Answer(decision, root) : NoSiteOpen();
    };
    auto isCurrent = [this](const std::string& page, const std::string& version) {
        return BindContent() && content_->IsCurrent(page, version);
    };
    auto server = std::make_unique<CPreviewServer>(answer, isCurrent);
    // The old server is already gone here, so a failure leaves the preview off.
    if (!server->Start(lastPort_, network, token)) return false;
    lastPort_ = server->Port();
    server_ = std::move(server);
    deviceNetwork_ = network;
    deviceToken_ = token;
    // Client connects and disconnects come out as stateChanged, so the bar recounts its browsers.
    connect(server_.get(), &CPreviewServer::clientsChanged, this, &CLivePreview::stateChanged);
    // Recording the current page means Follow sends nothing until the edited page actually
    // changes.
    followedPage_ = EditedPageFile();
    emit stateChanged();
    return true;
}

void CLivePreview::Stop() {
    if (!server_) return;
    server_.reset();
    content_.reset();
    boundDocument_ = nullptr;
    deviceNetwork_.clear();
    deviceToken_.clear();
    emit stateChanged();
}

bool CLivePreview::AllowDevices(bool allow) {
    if (!server_) return false;
    // Already in the wanted state: no restart, so the token stays the same.
    if (allow == DevicesAllowed()) return true;
    if (!allow) return Listen(QHostAddress(), std::string());
    const QHostAddress network = findNetworkAddress();
    if (network.isNull()) return false;
    // A failed network listen has already stopped the old server. Serving resumes on loopback
    // only, and the call still reports false.
    if (Listen(network, NewPreviewToken())) return true;
    Listen(QHostAddress(), std::string());
    return false;
}

QUrl CLivePreview::DeviceAddress() const {
    if (!server_ || !DevicesAllowed()) return QUrl();
    return QUrl(QString("http://%1:%2%3")
                    .arg(deviceNetwork_.toString())
                    .arg(server_->Port())
                    .arg(QString::fromStdString(server_->NetworkRootPath())));
}

quint16 CLivePreview::Port() const { return server_ ? server_->Port() : 0; }

QUrl CLivePreview::Address() const {
    if (!server_) return QUrl();
    return QUrl(QString("http://127.0.0.1:%1/%2").arg(server_->Port()).arg(QString::fromStdString(EditedPageFile())));
}

void CLivePreview::SetFollow(bool follow) {
    follow_ = follow;
    // Clearing the record makes the current page count as new, so turning Follow on sends browsers
    // there at once.
    followedPage_.clear();
    if (follow_ && server_) FollowEditedPage();
    emit stateChanged();
}

bool CLivePreview::BindContent() {
    // An unset callback counts as no document.
    CTesseraDoc* document = source_.document ? source_.document() : nullptr;
    if (!document) {
        // Content is dropped with the document, so a closed site is never served.
        content_.reset();
        boundDocument_ = nullptr;
        return false;
    }
    const std::string directory = document->GetDocumentDirectory();
    // Content is made once; afterwards it is only re-pointed when the document or its directory
    // changes.
    if (!content_) {
        content_ = std::make_unique<CPreviewContent>(document->site, directory, UpdatesChannel::WebSocket);
    } else if (document != boundDocument_ || directory != boundDirectory_) {
        content_->SetSite(document->site, directory);
    }
    boundDocument_ = document;
    boundDirectory_ = directory;
    return true;
}

std::string CLivePreview::EditedPageFile() const {
    CTsObject* page = source_.shownPage ? source_.shownPage() : nullptr;
    return page ? CPreviewContent::PageFileOf(*page) : std::string();
}

void CLivePreview::ScheduleCheck() {
    // Several events in one user action schedule a single timer.
    if (checkScheduled_) return;
    checkScheduled_ = true;
    // After the handlers of this user action have run: one render per change.
    QTimer::singleShot(0, this, [this] {
        checkScheduled_ = false;
        Check();
    });
}

void CLivePreview::Check() {
    if (!server_) return;
    if (!BindContent()) return;
    // Each page that some connected browser shows.
    for (const std::string& page : server_->ShownPages()) {
        // A page that is gone sends its browsers to the page being edited.
        if (!content_->HasPage(page)) {
            const std::string edited = EditedPageFile();
            // The start page is used when no page is being edited.
            server_->Send(page, OpenPageMessage(edited.empty() ? content_->StartPage() : edited));
            continue;
        }
        const std::string message = UpdateMessage(content_->UpdateFor(page));
        // An empty message means the page is unchanged, so nothing is sent.
        if (!message.empty()) server_->Send(page, message);
    }
    FollowEditedPage();
    emit stateChanged();
}

void CLivePreview::FollowEditedPage() {
    const std::string edited = EditedPageFile();
    // Nothing happens while the page is unchanged, and an empty page never redirects browsers.
    if (edited == followedPage_ || edited.empty()) return;
    followedPage_ = edited;
    // The page is recorded even with Follow off or no content bound yet, which is the case when
    // SetFollow runs before any Check.
    if (!follow_ || !content_) return;
    const std::string message = OpenPageMessage(edited);
    for (const std::string& page : server_->ShownPages())
        if (page != edited) server_->Send(page, message);
}
