// quillora-cli serve SITE.quillora [--port N] [--host ADDRESS] [--library DIR]
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "cli/Commands.h"
#include "cli/OpenSite.h"
#include "core/document/TesseraDoc.h"
#include "core/preview/PreviewContent.h"
#include "core/preview/ReloadScript.h"
#include "core/preview/ServeRules.h"
#include "core/services/FolderPaths.h"
#include "core/services/TextFile.h"

namespace {

// Set by the signal handler and read by the polling loop, the event-stream providers and
// NextMessage's wait predicate, which run on different threads.
std::atomic<bool> stopping{false};

void StopOnSignal(int) { stopping = true; }

// What the site file was when last read: a save rewrites (or replaces) it.
struct FileStamp {
    // Nanoseconds: a file changed at 12 s and 500 ns stamps as 12000000500. A file that cannot be
    // stat'd stamps as {0, -1}, so its disappearing and its reappearing both count as changes.
    long long modified = 0;
    long long size = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return {};
    return {static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec,
            static_cast<long long>(status.st_size)};
}

// One browser page listening on the event stream.
struct Listener {
    std::string page;
    // Messages queued for this page and not yet sent; guarded by CServedSite's mutex.
    std::deque<std::string> messages;
};

// The site as last read, the content served from it and the listening pages.
// The model is read by one thread at a time: every use holds the lock.
class CServedSite {
public:
    explicit CServedSite(std::string path) : path_(std::move(path)) {}

    // Open takes no lock itself: Reread calls it while already holding the non-recursive mutex,
    // and RunServe calls it once before any server thread exists. The new document is fully read
    // before content_ is pointed at it; content_ is created on the first success and repointed on
    // later ones.
    bool Open() {
        auto document = std::make_unique<CTesseraDoc>();
        if (!OpenSite(path_, *document)) return false;
        if (content_) content_->SetSite(document->site, document->GetDocumentDirectory());
        else content_ = std::make_unique<CPreviewContent>(document->site, document->GetDocumentDirectory(),
                                                          UpdatesChannel::EventStream);
        document_ = std::move(document);
        return true;
    }

    ServedAnswer Answer(const ServeDecision& decision, const std::string& root) {
        std::lock_guard lock(mutex_);
        return content_->Answer(decision, root);
    }

    // `version` is what the page was built from. If that is no longer current, a reload is queued
    // at once, so a change made between page load and connection is not lost.
    std::shared_ptr<Listener> Listen(const std::string& page, const std::string& version) {
        std::lock_guard lock(mutex_);
        auto listener = std::make_shared<Listener>();
        listener->page = page;
        // A page loaded before a change it missed loads again.
        if (!content_->IsCurrent(page, version)) listener->messages.push_back(UpdateMessage(PageUpdate::Reload));
        listeners_.push_back(listener);
        return listener;
    }

    void Forget(const std::shared_ptr<Listener>& listener) {
        std::lock_guard lock(mutex_);
        listeners_.remove(listener);
    }

    // The next message for a listener; empty when none came within a second.
    std::string NextMessage(Listener& listener) {
        std::unique_lock lock(mutex_);
        // The wait ends on a notification or after one second, whichever comes first. Checking
        // `stopping` lets a wakeup at shutdown return promptly. An empty result is a timeout,
        // which the caller turns into a keep-alive comment.
        changed_.wait_for(lock, std::chrono::seconds(1), [&] { return !listener.messages.empty() || stopping; });
        if (listener.messages.empty()) return std::string();
        std::string message = std::move(listener.messages.front());
        listener.messages.pop_front();
        return message;
    }

    // Reads the site again after its file changed and tells every listening
    // page what to do. A file that cannot be read (still being written) leaves
    // the site as it was; the next change tries again.
    void Reread() {
        std::lock_guard lock(mutex_);
        // The site served until now goes only once the new one is in place.
        std::unique_ptr<CTesseraDoc> previous = std::move(document_);
        if (!Open()) {
            document_ = std::move(previous);
            return;
        }
        // Each page's message is computed once per reread, however many listeners show that page.
        // An empty message means that page needs nothing.
        std::map<std::string, std::string> messages;
        for (const auto& listener : listeners_) {
            auto [known, added] = messages.emplace(listener->page, std::string());
            if (added) known->second = MessageFor(listener->page);
            if (!known->second.empty()) listener->messages.push_back(known->second);
        }
        changed_.notify_all();
    }

    void WakeAll() { changed_.notify_all(); }

private:
    std::string MessageFor(const std::string& page) {
        // Listeners on a page the site no longer has are sent to the start page.
        if (!content_->HasPage(page)) return OpenPageMessage(content_->StartPage());
        return UpdateMessage(content_->UpdateFor(page));
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<CTesseraDoc> document_;
    std::unique_ptr<CPreviewContent> content_;
    std::list<std::shared_ptr<Listener>> listeners_;
};

// The "127." prefix covers every 127.x.x.x address. A name that merely resolves to loopback counts
// as not loopback and gets a token.
bool IsLoopback(const std::string& host) { return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1"; }

void AnswerUpdates(CServedSite& site, const httplib::Request& request, httplib::Response& response) {
    // The listener is registered before streaming starts, and it is released through the callback
    // once the stream ends.
    const auto listener = site.Listen(request.get_param_value("page"), request.get_param_value("version"));
    response.set_header("Cache-Control", "no-store");
    response.set_chunked_content_provider(
        "text/event-stream",
        [&site, listener](size_t, httplib::DataSink& sink) {
            if (stopping) return false;
            const std::string message = site.NextMessage(*listener);
            // A comment keeps the stream alive and finds browsers that left.
            const std::string event = message.empty() ? ": waiting\n\n" : "data: " + message + "\n\n";
            return sink.write(event.data(), event.size());
        },
        [&site, listener](bool) { site.Forget(listener); });
}

void Answer(CServedSite& site, const CServeRules& rules, const httplib::Request& request, httplib::Response& response) {
    // The Host header is passed along so the rules can check it against the host list built in
    // RunServe.
    const ServeDecision decision = rules.Decide(request.method, request.target, request.get_header_value("Host"));
    response.set_header("X-Content-Type-Options", "nosniff");
    if (decision.status != 200) {
        response.status = decision.status;
        response.set_content(std::to_string(decision.status) + "\n", "text/plain");
        return;
    }
    if (decision.target == ServeTarget::Updates) {
        AnswerUpdates(site, request, response);
        return;
    }
    const ServedAnswer answer = site.Answer(decision, rules.RootPath());
    response.set_header("Cache-Control", "no-store");
    response.status = answer.status;
    if (!answer.location.empty()) response.set_header("Location", answer.location);
    std::string body = answer.body;
    // A file answer is read from disk at request time; if it cannot be read, the answer becomes
    // 404.
    if (!answer.file.empty() && !ReadTextFile(answer.file, body)) response.status = 404;
    // Any status other than 200 or 302 gets only its number as a plain-text body.
    if (response.status != 200 && response.status != 302) {
        response.set_content(std::to_string(response.status) + "\n", "text/plain");
        return;
    }
    response.set_content(body, answer.contentType.empty() ? "text/plain" : answer.contentType);
}

}  // namespace

int RunServe(const CliArguments& arguments) {
    if (arguments.positional.size() != 1) {
        ReportError("serve needs SITE.quillora (see --help)");
        return 2;
    }
    const std::string host = arguments.host.empty() ? "127.0.0.1" : arguments.host;
    if (host == "0.0.0.0" || host == "::") {
        ReportError("--host needs the address of one network interface, not " + host);
        return 2;
    }
    // atoi reads "80abc" as 80, so the round trip through to_string rejects any text that is not
    // plain decimal: "080" and "+80" fail. "0" passes and, like no --port, binds any free port.
    const int wantedPort = arguments.port.empty() ? 0 : std::atoi(arguments.port.c_str());
    if (wantedPort < 0 || wantedPort > 65535 || (!arguments.port.empty() && arguments.port != std::to_string(wantedPort))) {
        ReportError("--port needs a port number");
        return 2;
    }
    if (!LoadLibrary(arguments)) return 1;
    const std::string sitePath = NormalPath(arguments.positional[0]);
    CServedSite site(sitePath);
    if (!site.Open()) return 1;

    httplib::Server server;
    // bind_to_port reports only success, so failure is mapped to -1. bind_to_any_port returns the
    // port it chose, or a value below 1 on failure.
    const int port = wantedPort ? (server.bind_to_port(host, wantedPort) ? wantedPort : -1)
                                : server.bind_to_any_port(host);
    if (port <= 0) {
        // Without --port the message ends in a bare ":".
        ReportError("cannot listen on " + host + ":" + arguments.port);
        return 1;
    }
    // Addresses other than this machine's own need the token: others on the
    // network cannot browse the site.
    const std::string suffix = ":" + std::to_string(port);
    // A loopback host is served without a token and accepts three Host values with the port. Any
    // other host gets a fresh token and accepts only its own address with the port.
    const CServeRules rules = IsLoopback(host)
                                  ? CServeRules("", {host + suffix, "localhost" + suffix, "127.0.0.1" + suffix})
                                  : CServeRules(NewPreviewToken(), {host + suffix});
    // The handler captures `site` and `rules` by reference; both outlive the server, which is
    // joined before they leave scope.
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        Answer(site, rules, request, response);
    });
    // The server runs on its own thread, while this thread watches the site file.
    std::thread serving([&] { server.listen_after_bind(); });
    std::printf("Serving %s at http://%s%s%s (Ctrl+C stops)\n", sitePath.c_str(), host.c_str(), suffix.c_str(),
                rules.RootPath().c_str());
    std::fflush(stdout);

    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    FileStamp stamp = StampOf(sitePath);
    // The file is checked every 100 ms, and any change of time or size triggers a reread. The
    // stamp is taken before Reread, so a file that fails to read is retried only after its next
    // change.
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const FileStamp now = StampOf(sitePath);
        if (now == stamp) continue;
        stamp = now;
        site.Reread();
    }
    // Wakes waiting event streams so they see `stopping` and end without waiting out their second.
    site.WakeAll();
    server.stop();
    // Joining before returning keeps `site` and `rules` alive for the last handlers.
    serving.join();
    return 0;
}
