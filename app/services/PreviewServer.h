#pragma once
#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QList>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/preview/PreviewContent.h"
#include "core/preview/ServeRules.h"

// The live preview's HTTP server: every request passes the serving rules and is
// answered by the content it is given; pages listen for updates on a WebSocket.
// It knows nothing of documents; whoever owns it says what to send.
class CPreviewServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Answerer = std::function<ServedAnswer(const ServeDecision& decision, const std::string& rootPath)>;
    // Whether a page connecting at `version` shows `pageFile` as it stands.
    using CurrentCheck = std::function<bool(const std::string& pageFile, const std::string& version)>;

    CPreviewServer(Answerer answer, CurrentCheck isCurrent, QObject* parent = nullptr);
    ~CPreviewServer() override;

    // Listens on 127.0.0.1 and, when given, on the network address, on one port:
    // `preferredPort` when it is free, else any free one. Requests that arrive on
    // the network address must carry `token`; those on 127.0.0.1 come from this
    // machine and need none. False when an address could not be bound.
    bool Start(quint16 preferredPort, const QHostAddress& network = QHostAddress(), const std::string& token = {});
    quint16 Port() const { return port_; }
    // The site's root in the addresses of the network: "/<token>/".
    std::string NetworkRootPath() const { return network_ ? network_->RootPath() : std::string(); }

    // The page files the connected browsers show (each once).
    std::vector<std::string> ShownPages() const;
    // Sends a message to every browser that shows `pageFile` (all when empty).
    void Send(const std::string& pageFile, const std::string& message);
    int ClientCount() const { return static_cast<int>(clients_.size()); }

signals:
    void clientsChanged();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Client {
        std::unique_ptr<QWebSocket> socket;
        std::string page;
    };
    void AcceptSockets();
    // The rules of the address a connection arrived on.
    const CServeRules* RulesFor(const QHostAddress& localAddress) const;
    void Forget(QWebSocket* socket);

    Answerer answer_;
    CurrentCheck isCurrent_;
    std::unique_ptr<CServeRules> local_;
    std::unique_ptr<CServeRules> network_;
    QHostAddress networkAddress_;
    quint16 port_ = 0;
    std::vector<Client> clients_;
};
