#pragma once
// Real servers for the publish tests, started on 127.0.0.1 on a free port with
// everything they need in a temporary folder, and stopped when the object goes:
// OpenSSH's sshd run as the test's own user (key logins), an asyncssh SFTP
// server (password logins, which an unprivileged sshd cannot check),
// pyftpdlib with TLS, and s3rver behind a gate that checks every signature.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunProcess.h"

extern char** environ;

namespace publish_servers {

inline int FreePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

inline bool Accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string UserName() {
    const passwd* entry = getpwuid(geteuid());
    return entry ? entry->pw_name : "root";
}

// A child process with its output in `log`, ended (SIGTERM, then waited for) on Stop.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { Stop(); }

    bool Start(const std::vector<std::string>& arguments, const std::filesystem::path& log, int port) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = -1;
            return false;
        }
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (Accepts(port)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Starts a server with one secret handed over in the environment variable
// `variable`, so that it never shows on a command line.
inline bool StartWithSecret(ServerProcess& process, const char* variable, const std::string& secret,
                            const std::vector<std::string>& arguments, const std::filesystem::path& log, int port) {
    ::setenv(variable, secret.c_str(), 1);
    const bool started = process.Start(arguments, log, port);
    ::unsetenv(variable);
    return started;
}

inline std::string SupportScript(const char* name) {
    return std::string(QUILLORA_SOURCE_DIR) + "/tests/support/" + name;
}

// An SFTP server with a host key of its own; the user is the test's. Without a
// password it is sshd with one user key; with one, a server that takes only
// that password.
class SshServer {
public:
    explicit SshServer(const std::filesystem::path& folder, const std::string& password = std::string())
        : folder_(folder), port_(FreePort()), password_(password) {
        std::filesystem::create_directories(folder_);
        // sshd started by root needs its privilege separation folder.
        if (geteuid() == 0) ::mkdir("/run/sshd", 0755);
        MakeKey("userkey");
        std::filesystem::copy_file(folder_ / "userkey.pub", folder_ / "authorized_keys");
        MakeKey("hostkey");
        started_ = StartDaemon();
    }

    // Starts again on the same port with a new host key.
    bool RestartWithNewHostKey() {
        process_.Stop();
        std::filesystem::remove(folder_ / "hostkey");
        std::filesystem::remove(folder_ / "hostkey.pub");
        MakeKey("hostkey");
        started_ = StartDaemon();
        return started_;
    }

    bool Started() const { return started_; }
    int Port() const { return port_; }
    std::string User() const { return UserName(); }
    // The key a login needs; empty when the server takes a password instead.
    std::filesystem::path Identity() const { return password_.empty() ? folder_ / "userkey" : std::filesystem::path(); }
    // The host key's fingerprint as ssh-keygen prints it ("SHA256:...").
    std::string HostKeyFingerprint() const {
        const ProcessResult result = RunProcess("ssh-keygen -l -f '" + (folder_ / "hostkey.pub").string() + "'");
        const size_t start = result.output.find("SHA256:");
        return start == std::string::npos ? std::string() : result.output.substr(start, result.output.find(' ', start) - start);
    }

private:
    void MakeKey(const std::string& name) {
        RunProcess("ssh-keygen -q -t ed25519 -N '' -f '" + (folder_ / name).string() + "' >/dev/null 2>&1");
    }

    bool StartDaemon() {
        if (!password_.empty()) {
            return StartWithSecret(process_, "PUBLISH_TEST_SFTP_PASSWORD", password_,
                                   {"/usr/bin/python3", SupportScript("sftp_password_server.py"),
                                    (folder_ / "hostkey").string(), std::to_string(port_), User()},
                                   folder_ / "sftpd.log", port_);
        }
        WriteFile(folder_ / "sshd_config",
                  "ListenAddress 127.0.0.1\nPort " + std::to_string(port_) + "\nHostKey " + (folder_ / "hostkey").string() +
                      "\nAuthorizedKeysFile " + (folder_ / "authorized_keys").string() + "\nPidFile none\n"
                      "StrictModes no\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                      "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\nLogLevel ERROR\n");
        return process_.Start({"/usr/sbin/sshd", "-D", "-e", "-f", (folder_ / "sshd_config").string()},
                              folder_ / "sshd.log", port_);
    }

    std::filesystem::path folder_;
    int port_;
    std::string password_;
    ServerProcess process_;
    bool started_ = false;
};

// pyftpdlib with explicit TLS on control and data, one user "publisher" whose
// folder is `root`, a self-signed certificate for 127.0.0.1.
class FtpsServer {
public:
    FtpsServer(const std::filesystem::path& folder, const std::filesystem::path& root, const std::string& password)
        : folder_(folder), port_(FreePort()) {
        std::filesystem::create_directories(folder_);
        std::filesystem::create_directories(root);
        RunProcess("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                   "subjectAltName=IP:127.0.0.1 -keyout '" + (folder_ / "key.pem").string() + "' -out '" +
                   Certificate().string() + "' >/dev/null 2>&1");
        WriteFile(folder_ / "ftpd.py", kScript);
        started_ = StartWithSecret(process_, "PUBLISH_TEST_FTP_PASSWORD", password,
                                   {"/usr/bin/python3", (folder_ / "ftpd.py").string(), root.string(),
                                    std::to_string(port_), Certificate().string(), (folder_ / "key.pem").string()},
                                   folder_ / "ftpd.log", port_);
    }

    bool Started() const { return started_; }
    int Port() const { return port_; }
    std::filesystem::path Certificate() const { return folder_ / "cert.pem"; }

private:
    // curl begins the TLS handshake of a passive data connection before it sends
    // the transfer command; pyftpdlib's data handler would take that early data
    // for a hang-up, so it is told to read while the handshake is open.
    static constexpr const char* kScript = R"(import os, sys
from OpenSSL import SSL
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
from pyftpdlib.servers import FTPServer

class DataHandler(TLS_DTPHandler):
    def readable(self):
        if self._ssl_requested and not self._ssl_established:
            return True
        return super().readable()

root, port, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
authorizer = DummyAuthorizer()
authorizer.add_user("publisher", os.environ["PUBLISH_TEST_FTP_PASSWORD"], root, perm="elradfmwMT")
context = SSL.Context(SSL.TLS_SERVER_METHOD)
context.set_session_id(b"publish-tests")
context.use_certificate_chain_file(cert)
context.use_privatekey_file(key)
TLS_FTPHandler.ssl_context = context
TLS_FTPHandler.dtp_handler = DataHandler
TLS_FTPHandler.tls_control_required = True
TLS_FTPHandler.tls_data_required = True
TLS_FTPHandler.authorizer = authorizer
FTPServer(("127.0.0.1", port), TLS_FTPHandler).serve_forever()
)";

    std::filesystem::path folder_;
    int port_;
    ServerProcess process_;
    bool started_ = false;
};

// s3rver with the bucket "site"; objects are stored below `data` as
// "<bucket>/<key>._S3rver_object". s3rver itself does not check signatures, so
// clients reach it only through a gate that checks each request's Signature V4
// against the secret kSecretKey.
class S3Server {
public:
    explicit S3Server(const std::filesystem::path& data) : port_(FreePort()) {
        std::filesystem::create_directories(data);
        const std::filesystem::path logs = data.parent_path();
        const int storePort = FreePort();
        started_ = store_.Start({std::string(QUILLORA_SOURCE_DIR) + "/node_modules/.bin/s3rver", "-d", data.string(),
                                 "-p", std::to_string(storePort), "-a", "127.0.0.1", "--configure-bucket", "site",
                                 "--silent"},
                                logs / "s3rver.log", storePort) &&
                   StartWithSecret(gate_, "PUBLISH_TEST_S3_SECRET", kSecretKey,
                                   {"/usr/bin/python3", SupportScript("s3_signature_gate.py"), std::to_string(port_),
                                    std::to_string(storePort), "us-east-1", kAccessKey},
                                   logs / "s3gate.log", port_);
    }
    bool Started() const { return started_; }
    int Port() const { return port_; }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The access key s3rver knows, and the secret the gate checks signatures with.
    static constexpr const char* kAccessKey = "S3RVER";
    static constexpr const char* kSecretKey = "s3-secret-5b1d-never-stored";

private:
    int port_;
    ServerProcess store_;
    ServerProcess gate_;
    bool started_ = false;
};

}  // namespace publish_servers
