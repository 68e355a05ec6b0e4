/*
 * Serves the base server's answers over TLS by overriding its transport hooks. The constructor
 * loads a PEM certificate and key into one context and only then calls Listen, so if loading fails
 * nothing listens and Port() stays 0. On the worker thread, Opened makes one session per
 * connection, Receive, Send and HasBuffered go through it, and Closing ends it. The destructor
 * calls Stop before freeing the context, because the worker still uses it.
 */
#pragma once
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/LocalHttpServer.h"

// LocalHttpServer over TLS, with a certificate for 127.0.0.1 that the caller
// makes (see MakeLocalCertificate) and trusts on the client side.
class LocalHttpsServer : public LocalHttpServer {
public:
    // The base must not start the worker here: the worker would use context_ before it is set.
    LocalHttpsServer(const std::string& certificateFile, const std::string& keyFile) : LocalHttpServer(false) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (context_ && SSL_CTX_use_certificate_file(context_, certificateFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
            SSL_CTX_use_PrivateKey_file(context_, keyFile.c_str(), SSL_FILETYPE_PEM) == 1)
            Listen();
    }
    ~LocalHttpsServer() override {
        Stop();
        if (context_) SSL_CTX_free(context_);
    }

    // A self-signed certificate and key for 127.0.0.1, made with the openssl tool
    // into `folder` ("cert.pem", "key.pem"). False when that fails.
    static bool MakeLocalCertificate(const std::string& folder) {
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                                    " -addext subjectAltName=IP:127.0.0.1 -keyout '" + folder + "/key.pem' -out '" +
                                    folder + "/cert.pem' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

protected:
    std::string Scheme() const override { return "https"; }
    bool Opened(int connection) override {
        SSL* session = SSL_new(context_);
        SSL_set_fd(session, connection);
        // Stored even if the handshake fails, because Serve calls Closing either way and Closing
        // frees it.
        sessions_[connection] = session;
        return SSL_accept(session) == 1;
    }
    ssize_t Receive(int connection, char* buffer, size_t size) override {
        return SSL_read(sessions_[connection], buffer, static_cast<int>(size));
    }
    ssize_t Send(int connection, const char* data, size_t size) override {
        // A positive SSL_write is reported as the whole piece; any failure becomes -1, which ends
        // the answer.
        return SSL_write(sessions_[connection], data, static_cast<int>(size)) > 0 ? static_cast<ssize_t>(size) : -1;
    }
    // Bytes already decrypted by SSL_read wait inside the session, where poll on the socket cannot
    // see them.
    bool HasBuffered(int connection) override { return SSL_pending(sessions_[connection]) > 0; }
    void Closing(int connection) override {
        SSL* session = sessions_[connection];
        sessions_.erase(connection);
        if (!session) return;
        SSL_shutdown(session);
        SSL_free(session);
    }

private:
    SSL_CTX* context_ = nullptr;
    std::map<int, SSL*> sessions_;  // used by the worker thread only
};
