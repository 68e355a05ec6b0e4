/*
 * Starts `quillora-cli serve` on a scratch copy of the small fixture site and drives it over HTTP.
 * ServeProcess forks the server with its standard output on a pipe, reads the first line to learn
 * the port, and signals and reaps the server when destroyed. The ServeCommand fixture copies the
 * site into a folder named by process id before each test, removes it afterwards, and rewrites the
 * site file by renaming a new one over it. The test checks the redirect from "/", the page, file
 * serving and two refused requests, then holds an update stream open and expects a reload event
 * once the file on disk changes.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

// Root of the fixture folders; both the small site and the widget library are taken from beneath
// it.
const std::string kFixtures = QUILLORA_FIXTURES_DIR;

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes exactly, so RewriteSite writes back the original text apart from
    // the one replacement.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `quillora-cli serve` running in the background until the test ends; the
// address comes from the line it prints first.
class ServeProcess {
public:
    explicit ServeProcess(const std::string& arguments) {
        int pipeEnds[2];
        // If the pipe cannot be made, pid_ stays -1 and port_ stays 0, so Port() reports 0 and the
        // test's ASSERT_GT stops it.
        if (pipe(pipeEnds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // In the child, standard output goes to the pipe's write end so the address line
            // reaches the parent.
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            // The leading exec makes the shell replace itself with the program, so the pid the
            // destructor signals is the server's own.
            execl("/bin/sh", "sh", "-c", ("exec " + ProgramPath("quillora-cli") + " serve " + arguments).c_str(),
                  static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit leaves the process without running the test
            // binary's exit handlers a second time.
            _exit(127);
        }
        // The parent drops its copy of the write end, so once the child is gone a read sees end of
        // file instead of waiting.
        close(pipeEnds[1]);
        output_ = pipeEnds[0];
        ReadAddress();
    }
    ~ServeProcess() {
        if (pid_ > 0) {
            // SIGTERM asks the server to stop and waitpid waits for it, so no server process
            // outlives the test object.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    int Port() const { return port_; }

private:
    void ReadAddress() {
        std::string line;
        pollfd wait{output_, POLLIN, 0};
        char c = 0;
        while (line.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0 && read(output_, &c, 1) == 1) line += c;
        std::smatch match;
        if (std::regex_search(line, match, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/"))) port_ = std::stoi(match[1]);
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

class ServeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs apart, and remove_all clears anything left from an
        // earlier run with the same id.
        directory = fs::temp_directory_path() / ("quillora-serve-" + std::to_string(getpid()));
        fs::remove_all(directory);
        fs::copy(kFixtures + "/sites/small", directory, fs::copy_options::recursive);
        site = directory / "small.quillora";
    }
    void TearDown() override { fs::remove_all(directory); }
    // Rewrites the site file the way a save does: a new file put in its place.
    void RewriteSite(const std::string& from, const std::string& to) {
        std::string text = ReadFile(site);
        const size_t at = text.find(from);
        // ASSERT_NE in a void helper ends only this helper on failure; the test goes on.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
        // Writing a sibling and renaming it over the site replaces the file in one step, so the
        // server never reads a half-written file.
        const fs::path written = directory / "small.quillora.new";
        std::ofstream(written, std::ios::binary) << text;
        fs::rename(written, site);
    }
    fs::path directory;
    fs::path site;
};

}  // namespace

TEST_F(ServeCommand, ServesTheSiteAndReloadsBrowsersWhenTheFileIsRewritten) {
    ServeProcess serve(site.string() + " --library " + kFixtures + "/sites/library");
    ASSERT_GT(serve.Port(), 0);
    httplib::Client client("127.0.0.1", serve.Port());

    // "/" answers with a 302 whose Location is the first page's path; that path is used for every
    // later page request.
    const auto start = client.Get("/");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->status, 302);
    const std::string first = start->get_header_value("Location");
    ASSERT_FALSE(first.empty());
    const auto page = client.Get(first.c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("new EventSource("), std::string::npos);
    EXPECT_NE(page->body.find("Hello"), std::string::npos);
    EXPECT_EQ(client.Get("/files/logo.png")->status, 200);
    // %2e%2e is a percent-encoded "..", which must be refused rather than reach the site file
    // above the files folder.
    EXPECT_EQ(client.Get("/files/%2e%2e/small.quillora")->status, 403);
    // A Host header naming a different host is refused even though the connection reaches the
    // local port.
    EXPECT_EQ(client.Get("/index.htm", {{"Host", "rebound.example:" + std::to_string(serve.Port())}})->status, 403);

    // The page embeds "version=" followed by its version up to the next single quote; adding 8
    // skips "version=" itself.
    const size_t at = page->body.find("version=") + 8;
    const std::string version = page->body.substr(at, page->body.find('\'', at) - at);
    std::atomic<bool> reloaded{false};
    std::string heard;
    // The listener asks for updates on this page at its current version; its callback returns
    // false once "data: reload\n\n" has arrived, which ends the request and the thread, and the 10
    // second read timeout bounds the wait otherwise.
    std::thread listener([&] {
        httplib::Client stream("127.0.0.1", serve.Port());
        stream.set_read_timeout(10, 0);
        stream.Get(("/__updates__?page=" + first.substr(1) + "&version=" + version).c_str(),
                   [&](const char* data, size_t length) {
                       heard.append(data, length);
                       reloaded = heard.find("data: reload\n\n") != std::string::npos;
                       return !reloaded;
                   });
    });
    // Half a second lets the stream open and shows that a page at its current version gets no
    // reload.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(reloaded);  // the page is current: nothing to do yet
    RewriteSite("Hello", "Rewritten on disk");
    // Returns once the reload has been heard or the stream's read timeout has ended it.
    listener.join();
    EXPECT_TRUE(reloaded) << heard;
    EXPECT_NE(client.Get(first.c_str())->body.find("Rewritten on disk"), std::string::npos);
}
