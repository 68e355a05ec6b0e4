/*
 * Serves the live preview over HTTP and WebSocket. Start binds the loopback address, and
 * optionally a network address, on one shared port, and gives each address its own serving rules.
 * Every request and socket is judged by the rules of the local address it arrived on. The decision
 * leads to a refusal, a body or file from the answerer, or an updates socket. Accepted sockets
 * live in clients_ with the page they show, which lets Send and ShownPages reach them, and Forget
 * drops one when it disconnects.
 */
#include "app/services/PreviewServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QUrlQuery>
#include <algorithm>
#include <utility>

namespace {

using Status = QHttpServerResponder::StatusCode;

// A file larger than this is not served: the preview shows pages, not downloads.
constexpr qint64 kLargestServedFile = 256 * 1024 * 1024;

// Only GET and HEAD get names of their own; every other method reaches the rules as "OTHER".
std::string MethodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get: return "GET";
        case QHttpServerRequest::Method::Head: return "HEAD";
        default: return "OTHER";
    }
}

// The request target as the client wrote it: path and query, still encoded.
std::string TargetOf(const QUrl& url) {
    return url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment).toStdString();
}

// Leading and trailing whitespace is trimmed; an absent Host header gives an empty string.
std::string HostOf(const QByteArray& host) { return host.trimmed().toStdString(); }

// Content-Length always counts the full body, so a HEAD answer (withBody false, empty body
// written) announces the size a GET would get. An empty contentType falls back to text/plain, and
// Location is written only when given, as for a 302.
void Respond(QHttpServerResponder& responder, int status, const QByteArray& body, const std::string& contentType,
             const std::string& location, bool withBody) {
    responder.writeStatusLine(static_cast<Status>(status));
    responder.writeHeader("Content-Type", QByteArray::fromStdString(contentType.empty() ? "text/plain" : contentType));
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    if (!location.empty()) responder.writeHeader("Location", QByteArray::fromStdString(location));
    responder.writeBody(withBody ? body : QByteArray());
}

// A refusal's body is just the status number and a newline, for example "404\n".
void Refuse(QHttpServerResponder& responder, int status, bool withBody) {
    Respond(responder, status, QByteArray::number(status) + "\n", "text/plain", std::string(), withBody);
}

bool ReadServedFile(const std::string& path, QByteArray& contents) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened, or that is larger than 256 MiB, is reported as unreadable
    // before anything is read; the caller answers that with 404.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestServedFile) return false;
    contents = file.readAll();
    return true;
}

}  // namespace

CPreviewServer::CPreviewServer(Answerer answer, CurrentCheck isCurrent, QObject* parent)
    : QAbstractHttpServer(parent), answer_(std::move(answer)), isCurrent_(std::move(isCurrent)) {
    // Upgrades that handleRequest accepts reach AcceptSockets through this signal.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &CPreviewServer::AcceptSockets);
}

CPreviewServer::~CPreviewServer() {
    // Cuts the connections that call Forget, so sockets destroyed together with clients_ cannot
    // call back into a server that is being torn down.
    for (Client& client : clients_) client.socket->disconnect(this);
}

bool CPreviewServer::Start(quint16 preferredPort, const QHostAddress& network, const std::string& token) {
    const QHostAddress loopback(QHostAddress::LocalHost);
    // listen returns 0 on failure, and preferredPort 0 means no preference; both cases fall
    // through to any free port.
    quint16 port = preferredPort ? listen(loopback, preferredPort) : 0;
    if (port == 0) port = listen(loopback, 0);
    // The network address must bind on the same port as the loopback, or Start reports failure.
    if (port == 0 || (!network.isNull() && listen(network, port) == 0)) return false;
    port_ = port;
    const std::string suffix = ":" + std::to_string(port);
    local_ = std::make_unique<CServeRules>("", std::vector<std::string>{"127.0.0.1" + suffix, "localhost" + suffix});
    if (network.isNull()) return true;
    networkAddress_ = network;
    // Network requests need the token, and their Host must be the network address with the port.
    network_ = std::make_unique<CServeRules>(token, std::vector<std::string>{network.toString().toStdString() + suffix});
    return true;
}

const CServeRules* CPreviewServer::RulesFor(const QHostAddress& localAddress) const {
    // TolerantConversion lets an IPv4-mapped IPv6 local address match the IPv4 network address.
    // Every other address gets the local rules, which are null before Start.
    if (network_ && localAddress.isEqual(networkAddress_, QHostAddress::TolerantConversion)) return network_.get();
    return local_.get();
}

// A WebSocket upgrade is taken over by the server's socket end when the request
// handler accepts it without answering; one that the rules refuse is declined
// and answered as missing.
bool CPreviewServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const std::string method = MethodName(request.method());
    const bool withBody = method != "HEAD";
    const bool upgrade = request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    const CServeRules* rules = RulesFor(socket->localAddress());
    // Without rules (before Start) every request is decided as 503.
    const ServeDecision decision = rules ? rules->Decide(method, TargetOf(request.url()), HostOf(request.value("Host")))
                                         : ServeDecision{503, ServeTarget::File, {}};
    // Only an allowed request for the updates target is taken over as a socket; every other
    // decision declines the upgrade.
    if (upgrade) return decision.status == 200 && decision.target == ServeTarget::Updates;
    QHttpServerResponder responder = makeResponder(request, socket);
    if (decision.status != 200) {
        Refuse(responder, decision.status, withBody);
        return true;
    }
    // The updates channel speaks only WebSocket.
    if (decision.target == ServeTarget::Updates) {
        Refuse(responder, 400, withBody);
        return true;
    }
    // rules cannot be null here, because a null one yields 503, which was refused above.
    const ServedAnswer answer = answer_(decision, rules->RootPath());
    QByteArray body = QByteArray::fromStdString(answer.body);
    // When the answer names a file, its contents replace the body; a file that cannot be read
    // becomes 404.
    if (!answer.file.empty() && !ReadServedFile(answer.file, body)) {
        Refuse(responder, 404, withBody);
        return true;
    }
    // Only 200 and 302 go out as real answers; any other status from the answerer is sent as a
    // bare refusal, and its body and content type are dropped.
    if (answer.status != 200 && answer.status != 302) {
        Refuse(responder, answer.status, withBody);
        return true;
    }
    Respond(responder, answer.status, body, answer.contentType, answer.location, withBody);
    return true;
}

void CPreviewServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    Refuse(responder, 404, true);
}

void CPreviewServer::AcceptSockets() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket) continue;
        const QUrl address = socket->requestUrl();
        const std::string host = HostOf(socket->request().rawHeader("Host"));
        const CServeRules* rules = RulesFor(socket->localAddress());
        const ServeDecision decision =
            rules ? rules->Decide("GET", TargetOf(address), host) : ServeDecision{503, ServeTarget::File, {}};
        if (decision.status != 200 || decision.target != ServeTarget::Updates) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        const QUrlQuery query(address);
        // page is fully decoded, because Send and ShownPages compare it with page file names;
        // version is only handed to isCurrent_.
        const std::string page = query.queryItemValue("page", QUrl::FullyDecoded).toStdString();
        const std::string version = query.queryItemValue("version").toStdString();
        QWebSocket* raw = socket.get();
        // The raw pointer is captured because the unique_ptr moves into clients_; Forget then
        // finds the entry by this pointer.
        connect(raw, &QWebSocket::disconnected, this, [this, raw] { Forget(raw); });
        clients_.push_back({std::move(socket), page});
        // A page loaded before a change it missed (the server was away) loads again.
        if (isCurrent_ && !isCurrent_(page, version)) raw->sendTextMessage("reload");
        emit clientsChanged();
    }
}

void CPreviewServer::Forget(QWebSocket* socket) {
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [socket](const Client& client) { return client.socket.get() == socket; });
    if (found == clients_.end()) return;
    // Ownership is released and deletion deferred, because Forget runs inside this socket's
    // disconnected signal, and deleting the sender there would destroy it mid-emit.
    found->socket.release()->deleteLater();
    clients_.erase(found);
    emit clientsChanged();
}

std::vector<std::string> CPreviewServer::ShownPages() const {
    std::vector<std::string> pages;
    for (const Client& client : clients_)
        if (std::find(pages.begin(), pages.end(), client.page) == pages.end()) pages.push_back(client.page);
    return pages;
}

void CPreviewServer::Send(const std::string& pageFile, const std::string& message) {
    const QString text = QString::fromStdString(message);
    for (Client& client : clients_)
        if (pageFile.empty() || client.page == pageFile) client.socket->sendTextMessage(text);
}
