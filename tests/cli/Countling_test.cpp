/*
 * Runs the countling program against a loopback HTTP server from the test support code. It checks
 * which install event is reported, where the server's answer is left, and the behaviour with no
 * listener, an unusable temporary directory, a non-HTTP address, --version and arguments that are
 * not valid UTF-8. Each run goes through env, so the statistics address comes from
 * COUNTLING_STATS_URL, TMPDIR is set to a scratch directory or unset, and proxy variables cannot
 * divert the loopback request. Requests are checked through the request lines the server recorded,
 * matched against one regular expression whose groups give the action and the random field. A
 * parameterised suite covers how the first argument chooses between install and uninstall.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramVersion.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory that stands in for the user's temporary directory.
class ScratchDirectory : public TemporaryDirectory {
public:
    ScratchDirectory() : TemporaryDirectory("countling-test") {}
};

// Single quotes make each value one shell word and keep spaces, an empty argument and raw bytes
// intact; an empty argument becomes '' and still reaches the program. None of the values used here
// contains a single quote.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs countling with the statistics address and temporary directory given (TMPDIR
// unset when there is none), proxies switched off so the loopback server is reached directly.
ProcessResult RunCountling(const std::string& statsUrl, const std::optional<std::string>& temporaryDirectory,
                           const std::vector<std::string>& arguments) {
    // env -u removes TMPDIR from the child's environment, which is how the /tmp fallback is
    // reached.
    const std::string temporarySetting =
        temporaryDirectory ? "TMPDIR=" + Quoted(*temporaryDirectory) : std::string("-u TMPDIR");
    // NO_PROXY and no_proxy set to * keep proxy settings in the test environment from diverting
    // the loopback request.
    std::string command = "env " + temporarySetting + " NO_PROXY='*' no_proxy='*' COUNTLING_STATS_URL=" +
                          Quoted(statsUrl) + " " + ProgramPath("countling");
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    // Standard error is merged, so the tests that expect empty output also prove nothing was
    // printed on either stream.
    return RunProcess(command + " 2>&1");
}

// The whole request line must match. Group 1 is the action in lowercase letters and group 2 the
// random number; label and v are fixed at 1, and HTTP/1.0 or 1.1 is accepted.
const std::regex kEventRequest(R"(GET /count\?cat=install&act=([a-z]+)&label=1&v=1&rand=([0-9]+) HTTP/1\.[01])");

struct ActionCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* expectedAction;
};

// Lets googletest show a case by its name in failure messages instead of dumping the struct's
// bytes.
void PrintTo(const ActionCase& testCase, std::ostream* out) { *out << testCase.name; }

class CountlingAction : public testing::TestWithParam<ActionCase> {};

TEST_P(CountlingAction, SendsOneEventWithTheChosenAction) {
    const ActionCase& testCase = GetParam();
    LocalHttpServer server;
    ScratchDirectory temporary;
    // A port of 0 is taken as the server not listening, and the test stops there.
    ASSERT_NE(server.Port(), 0);

    const ProcessResult result = RunCountling(server.Url("/count"), temporary.Path().string(), testCase.arguments);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
    const std::vector<std::string> requests = server.RequestLines();
    // Exactly one request per run: no retry and no second event.
    ASSERT_EQ(requests.size(), 1u);
    std::smatch fields;
    ASSERT_TRUE(std::regex_match(requests[0], fields, kEventRequest)) << requests[0];
    EXPECT_EQ(fields[1].str(), testCase.expectedAction);
}

// Only the first argument counts, and it selects uninstall only when it equals uninstall in any
// letter case. No argument, an empty one, another word, a longer word or a non-ASCII word all give
// install.
INSTANTIATE_TEST_SUITE_P(
    Countling, CountlingAction,
    testing::Values(ActionCase{"NoArgument", {}, "install"},
                    ActionCase{"Install", {"install"}, "install"},
                    ActionCase{"UninstallInCapitals", {"UNINSTALL"}, "uninstall"},
                    ActionCase{"UninstallLowerCase", {"uninstall"}, "uninstall"},
                    ActionCase{"UninstallMixedCase", {"UnInstall"}, "uninstall"},
                    ActionCase{"OtherWord", {"remove"}, "install"},
                    ActionCase{"LongerWord", {"uninstaller"}, "install"},
                    ActionCase{"EmptyArgument", {""}, "install"},
                    ActionCase{"NonAsciiWord", {"d\xC3\xA9sinstaller"}, "install"},
                    ActionCase{"OnlyFirstArgumentCounts", {"install", "uninstall"}, "install"},
                    ActionCase{"LaterArgumentsIgnored", {"uninstall", "install"}, "uninstall"}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// The server's answer body is saved in TMPDIR under a name starting with Quillora, exactly one
// such file per run.
TEST(Countling, LeavesTheAnswerInAQuilloraFileInTheTemporaryDirectory) {
    LocalHttpServer server;
    ScratchDirectory temporary;

    const ProcessResult result = RunCountling(server.Url("/count"), temporary.Path().string(), {"install"});

    EXPECT_EQ(result.exitCode, 0);
    const std::vector<fs::path> files = temporary.FilesStartingWith("Quillora");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadWholeFile(files[0]), server.Body());
}

// The error_code overload makes a missing or unreadable folder yield an empty set instead of
// throwing. Only names beginning with Quillora are collected.
std::set<fs::path> QuilloraFilesIn(const fs::path& directory) {
    std::set<fs::path> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory, ignored))
        if (entry.path().filename().string().rfind("Quillora", 0) == 0) found.insert(entry.path());
    return found;
}

// The answer of this test's own server is told apart from files that other runs
// leave in /tmp at the same time, and removed.
TEST(Countling, WithoutTmpdirTheFileGoesToSlashTmp) {
    LocalHttpServer server;

    // nullopt unsets TMPDIR, so the program falls back to /tmp.
    const ProcessResult result = RunCountling(server.Url("/count"), std::nullopt, {});

    EXPECT_EQ(result.exitCode, 0);
    int answers = 0;
    for (const fs::path& file : QuilloraFilesIn("/tmp")) {
        // Files from other runs in /tmp are skipped because their content differs from this
        // server's body. This test's own file is counted and removed, so nothing is left behind.
        if (ReadWholeFile(file) != server.Body()) continue;
        ++answers;
        fs::remove(file);
    }
    EXPECT_EQ(answers, 1);
}

TEST(Countling, RandomFieldVariesBetweenRuns) {
    LocalHttpServer server;
    ScratchDirectory temporary;
    // Three runs against the same server, each expected to send one request.
    for (int run = 0; run < 3; ++run) RunCountling(server.Url("/count"), temporary.Path().string(), {});

    const std::vector<std::string> requests = server.RequestLines();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<std::string> randoms;
    for (const std::string& line : requests) {
        std::smatch fields;
        ASSERT_TRUE(std::regex_match(line, fields, kEventRequest)) << line;
        randoms.push_back(fields[2].str());
    }
    // Fails only when all three random fields are equal; two equal values are tolerated.
    EXPECT_FALSE(randoms[0] == randoms[1] && randoms[1] == randoms[2]);
}

TEST(Countling, ExitsZeroQuietlyWhenNothingListens) {
    ScratchDirectory temporary;
    const std::string url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/count";

    const ProcessResult result = RunCountling(url, temporary.Path().string(), {"uninstall"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
}

TEST(Countling, UnusableTemporaryDirectoryStillSendsTheEvent) {
    LocalHttpServer server;
    ScratchDirectory temporary;
    const fs::path missing = temporary.Path() / "missing";

    // TMPDIR names a folder that does not exist. The event is still sent, the folder is not
    // created, and no answer file lands in its parent.
    const ProcessResult result = RunCountling(server.Url("/count"), missing.string(), {"uninstall"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
    ASSERT_EQ(server.RequestLines().size(), 1u);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(temporary.FilesStartingWith("Quillora").empty());
}

// Only http and https addresses are fetched: a local file is not copied anywhere.
TEST(Countling, AddressThatIsNotHttpIsNotFetched) {
    ScratchDirectory temporary;
    const fs::path secret = temporary.Path() / "secret.txt";
    std::ofstream(secret) << "private";
    const fs::path inbox = temporary.Path() / "inbox";
    fs::create_directory(inbox);

    const ProcessResult result = RunCountling("file://" + secret.string(), inbox.string(), {});

    EXPECT_EQ(result.exitCode, 0);
    // Any file the run leaves in inbox must be empty, so the private text never appears there.
    for (const fs::path& file : fs::directory_iterator(inbox)) EXPECT_EQ(ReadWholeFile(file), "") << file;
}

TEST(Countling, VersionIsPrintedAndNothingIsSent) {
    LocalHttpServer server;
    ScratchDirectory temporary;

    const ProcessResult result = RunCountling(server.Url("/count"), temporary.Path().string(), {"--version"});

    EXPECT_EQ(result.exitCode, 0);
    // QUILLORA_VERSION_TEXT is a string literal joined to the neighbouring literals at compile
    // time. The exact expected line is countling, a space, the version and a newline.
    EXPECT_EQ(result.output, "countling " QUILLORA_VERSION_TEXT "\n");
    EXPECT_TRUE(server.RequestLines().empty());
}

// Arguments that are not UTF-8 text cannot be read as words: nothing is sent.
TEST(Countling, ArgumentsThatAreNotTextExitWithTen) {
    // Each list holds a byte sequence that is not valid UTF-8. In the last list the bad argument
    // comes second: a later argument never chooses the action, yet it still stops the run.
    const std::vector<std::vector<std::string>> unreadable = {
        {"\xFF"}, {"un\xC3"}, {"\xC0\xAF"}, {"\xED\xA0\x80"}, {"install", "\xF5\x80\x80\x80"}};
    for (const std::vector<std::string>& arguments : unreadable) {
        // A fresh server and directory for each case, so requests and files from earlier cases
        // cannot be counted.
        LocalHttpServer server;
        ScratchDirectory temporary;

        const ProcessResult result = RunCountling(server.Url("/count"), temporary.Path().string(), arguments);

        // Each case gives exit 10 with this exact message, no request and no answer file.
        EXPECT_EQ(result.exitCode, 10);
        EXPECT_EQ(result.output, "Error: Unable to parse command line\n");
        EXPECT_TRUE(server.RequestLines().empty());
        EXPECT_TRUE(temporary.FilesStartingWith("Quillora").empty());
    }
}

}  // namespace
