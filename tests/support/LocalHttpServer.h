#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 for tests: it listens on an ephemeral port,
// records the request line of every request and answers each with "200 OK" and the
// body "counted-PORT" (which tells its answers apart from those of any other server
// on the machine), unless an answer was set for the request's path (without query).
class LocalHttpServer {
public:
    struct ANSWER {
        int status = 200;
        std::string body;
        // The body goes out in pieces of this size with a pause after each (0: at once).
        size_t pieceSize = 0;
        int pauseMs = 0;
    };

    LocalHttpServer() : LocalHttpServer(true) {}

    virtual ~LocalHttpServer() { Stop(); }

protected:
    // A server whose subclass starts it (once its own part is built) with Listen().
    explicit LocalHttpServer(bool listen) {
        if (listen) Listen();
    }
    void Listen() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = LoopbackAddress(0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0)
            return;
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        worker_ = std::thread([this] { Serve(); });
    }
    // Subclasses stop the worker before their own part goes.
    void Stop() {
        stopping_ = true;
        if (worker_.joinable()) worker_.join();
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
    }
    // The connection's transport: plain by default, a subclass may wrap it.
    virtual bool Opened(int) { return true; }
    virtual ssize_t Receive(int connection, char* buffer, size_t size) { return recv(connection, buffer, size, 0); }
    virtual ssize_t Send(int connection, const char* data, size_t size) { return send(connection, data, size, MSG_NOSIGNAL); }
    virtual void Closing(int) {}
    virtual bool HasBuffered(int) { return false; }
    virtual std::string Scheme() const { return "http"; }
    std::atomic<bool> stopping_{false};

public:

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return Scheme() + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<std::string> RequestLines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requestLines_;
    }

    std::string Body() const { return "counted-" + std::to_string(port_); }

    // "/ver" of "GET /ver?ver=1.0 HTTP/1.1".
    static std::string PathOf(const std::string& requestLine) {
        const size_t begin = requestLine.find(' ') + 1;
        const size_t end = requestLine.find_first_of(" ?", begin);
        return requestLine.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }

    void SetAnswer(const std::string& path, ANSWER answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(answer);
    }

    // A port on 127.0.0.1 that nothing listens on (bound, then released).
    static int ClosedPort() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = LoopbackAddress(0);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return ntohs(address.sin_port);
    }

private:
    static sockaddr_in LoopbackAddress(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void Serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            timeval limit{2, 0};
            setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            if (Opened(connection)) Answer(connection);
            Closing(connection);
            close(connection);
        }
    }

    void Answer(int connection) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd waiting{connection, POLLIN, 0};
            if (!HasBuffered(connection) && poll(&waiting, 1, 2000) <= 0) break;
            const ssize_t received = Receive(connection, buffer, sizeof buffer);
            if (received <= 0) break;
            request.append(buffer, static_cast<size_t>(received));
        }
        const std::string requestLine = request.substr(0, request.find("\r\n"));
        ANSWER answer{200, Body()};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requestLines_.push_back(requestLine);
            const auto found = answers_.find(PathOf(requestLine));
            if (found != answers_.end()) answer = found->second;
        }
        const std::string head = "HTTP/1.1 " + std::to_string(answer.status) +
                                 " Answer\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (Send(connection, head.data(), head.size()) < 0) return;
        const size_t piece = answer.pieceSize == 0 ? answer.body.size() : answer.pieceSize;
        for (size_t at = 0; at < answer.body.size() && !stopping_; at += piece) {
            const size_t length = std::min(piece, answer.body.size() - at);
            if (Send(connection, answer.body.data() + at, length) < 0) return;
            if (answer.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
        }
    }


    int listener_ = -1;
    int port_ = 0;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
    std::map<std::string, ANSWER> answers_;
};
