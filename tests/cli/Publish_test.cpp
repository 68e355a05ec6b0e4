// Whole quillora-cli publish runs against real servers on 127.0.0.1: sshd (SFTP
// with a key), an asyncssh server (SFTP with a password), pyftpdlib (FTPS) and
// s3rver behind a signature check (S3). Each test starts its server in its own
// temporary folder; the published tree is read back from the server's disk.
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PublishServers.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;
using namespace publish_servers;

namespace {

const std::string kFixtures = QUILLORA_FIXTURES_DIR;
const std::string kLibrary = kFixtures + "/sites/library";
const char* const kManifest = ".quillora-publish.json";
const char* const kPassword = "pw-7f3a-never-stored";

using Tree = std::map<std::string, std::string>;  // path -> bytes

// The tree without the temporary names an interrupted upload may leave.
Tree WithoutPartFiles(Tree tree) {
    std::erase_if(tree, [](const auto& entry) { return entry.first.find(".quillora-part") != std::string::npos; });
    return tree;
}

Tree ReadTree(const fs::path& root, const std::string& suffix = "") {
    Tree tree;
    if (!fs::exists(root)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string path = entry.path().lexically_relative(root).generic_string();
        if (!suffix.empty()) {
            if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            path.resize(path.size() - suffix.size());
        }
        tree[path] = ReadWholeFile(entry.path());
    }
    return tree;
}

std::set<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
    std::set<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) found.insert(line.substr(prefix.size()));
    return found;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Reads, changes and writes the site file as JSON.
void EditSite(const fs::path& siteFile, const std::function<void(Json::Value& site)>& edit) {
    Json::Value root;
    std::ifstream(siteFile) >> root;
    edit(root["object"]);
    std::ofstream(siteFile, std::ios::trunc) << root;
}

std::string NameOf(const Json::Value& object) {
    for (const Json::Value& property : object["propertylist"])
        if (property["property"]["name"] == "name") return property["property"]["value"]["str"].asString();
    return std::string();
}

Json::Value& Page(Json::Value& site, const std::string& name) {
    for (Json::Value& page : site["children"])
        if (NameOf(page["object"]) == name) return page["object"];
    static Json::Value none;
    return none;
}

void SetProperty(Json::Value& object, const std::string& name, const std::string& value) {
    for (Json::Value& property : object["propertylist"])
        if (property["property"]["name"] == name) property["property"]["value"]["str"] = value;
}

void RemovePage(Json::Value& site, const std::string& name) {
    Json::Value kept = Json::arrayValue;
    for (const Json::Value& page : site["children"])
        if (NameOf(page["object"]) != name) kept.append(page);
    site["children"] = kept;
}

// A server of one protocol with the site it publishes; the remote tree is read
// back from the server's own folder.
class PublishFixture {
public:
    explicit PublishFixture(const std::string& protocol) : protocol_(protocol) {
        fs::copy(kFixtures + "/sites/small", SiteFolder(), fs::copy_options::recursive);
        if (protocol_ == "sftp") ssh_ = std::make_unique<SshServer>(temp_.Path() / "sshd");
        if (protocol_ == "sftp_password") ssh_ = std::make_unique<SshServer>(temp_.Path() / "sshd", kPassword);
        if (protocol_ == "ftps") ftps_ = std::make_unique<FtpsServer>(temp_.Path() / "ftpd", temp_.Path() / "ftproot", kPassword);
        if (protocol_ == "s3") s3_ = std::make_unique<S3Server>(temp_.Path() / "s3" / "data");
    }

    bool Started() const {
        return (ssh_ && ssh_->Started()) || (ftps_ && ftps_->Started()) || (s3_ && s3_->Started());
    }
    fs::path SiteFolder() const { return temp_.Path() / "site"; }
    fs::path SiteFile() const { return SiteFolder() / "small.quillora"; }
    SshServer& Ssh() { return *ssh_; }

    std::string Target() const {
        if (ssh_) return "sftp://" + ssh_->User() + "@127.0.0.1:" + std::to_string(ssh_->Port()) + RemoteFolder().string();
        if (ftps_) return "ftps://publisher@127.0.0.1:" + std::to_string(ftps_->Port()) + "/www";
        return "s3://site/www";
    }

    // Where the published files lie on the server's disk.
    fs::path RemoteFolder() const {
        if (ssh_) return temp_.Path() / "sftproot" / "www";
        if (ftps_) return temp_.Path() / "ftproot" / "www";
        return temp_.Path() / "s3" / "data" / "site" / "www";
    }

    Tree RemoteTree() const { return ReadTree(RemoteFolder(), s3_ ? "._S3rver_object" : ""); }

    // Places a file on the server as someone else would.
    void PlaceByHand(const std::string& path, const std::string& content) {
        const fs::path local = temp_.Path() / "by-hand";
        WriteFile(local, content);
        if (!s3_) {
            fs::create_directories((RemoteFolder() / path).parent_path());
            fs::copy_file(local, RemoteFolder() / path);
            return;
        }
        // The secret reaches curl through its standard input, not its arguments.
        SetSecrets();
        RunProcess("printf 'user = \"%s:%s\"\\n' \"$AWS_ACCESS_KEY_ID\" \"$AWS_SECRET_ACCESS_KEY\" | curl -sS -K - "
                   "--aws-sigv4 aws:amz:us-east-1:s3 -H 'x-amz-content-sha256: UNSIGNED-PAYLOAD' -T " +
                   Quote(local.string()) + " " + s3_->Endpoint() + "/site/www/" + path);
        ClearSecrets();
    }

    // Changes a published file behind the program's back.
    void Overwrite(const std::string& path, const std::string& content) {
        if (!s3_) {
            WriteFile(RemoteFolder() / path, content);
            return;
        }
        PlaceByHand(path, content);
    }

    // The command line of a publish (secrets go through the environment).
    std::string Command(const std::string& options = "") const {
        std::string command = Quote(ProgramPath("quillora-cli")) + " publish " + Quote(SiteFile().string()) + " " +
                              Quote(Target()) + " --library " + Quote(kLibrary) + " " + options;
        if (ssh_ && !ssh_->Identity().empty()) command += " --identity " + Quote(ssh_->Identity().string());
        if (ftps_) command += " --ca-file " + Quote(ftps_->Certificate().string());
        if (s3_) command += " --endpoint " + s3_->Endpoint() + " --region us-east-1";
        return command;
    }

    ProcessResult Publish(const std::string& options = "") {
        SetSecrets();
        ProcessResult result = RunProcess(Command(options) + " 2>&1");
        ClearSecrets();
        return result;
    }

    // Accepts the SFTP host key once, as a user would after checking it.
    void TrustHost() {
        if (!ssh_) return;
        ASSERT_EQ(Publish("--dry-run --accept-host-key " + ssh_->HostKeyFingerprint()).exitCode, 0);
    }

    // What a publish should leave on the server: the export and the sitemap.
    Tree Expected() {
        const fs::path out = temp_.Path() / "expected";
        fs::remove_all(out);
        const std::string cli = Quote(ProgramPath("quillora-cli"));
        RunProcess(cli + " export " + Quote(SiteFile().string()) + " " + Quote(out.string()) + " --library " +
                   Quote(kLibrary) + " 2>&1");
        RunProcess(cli + " sitemap " + Quote(SiteFile().string()) + " " + Quote((out / "sitemap.xml").string()) +
                   " --library " + Quote(kLibrary) + " 2>&1");
        fs::remove(out / ".quillora-export");
        return ReadTree(out);
    }

    Tree RemoteWithoutManifest() const {
        Tree tree = RemoteTree();
        tree.erase(kManifest);
        return tree;
    }

    void SetSecrets() const {
        ::setenv("QUILLORA_PUBLISH_PASSWORD", wrongSecrets_ ? "wrong-password" : kPassword, 1);
        ::setenv("AWS_ACCESS_KEY_ID", S3Server::kAccessKey, 1);
        ::setenv("AWS_SECRET_ACCESS_KEY", wrongSecrets_ ? "wrong-secret" : S3Server::kSecretKey, 1);
    }
    // Publishes from now on with a password and an S3 secret the servers refuse.
    void UseWrongSecrets() { wrongSecrets_ = true; }
    // The secret of this fixture's server.
    std::string Secret() const { return s3_ ? S3Server::kSecretKey : kPassword; }
    void ClearSecrets() const {
        ::unsetenv("QUILLORA_PUBLISH_PASSWORD");
        ::unsetenv("AWS_ACCESS_KEY_ID");
        ::unsetenv("AWS_SECRET_ACCESS_KEY");
    }

    const TemporaryDirectory& Temp() const { return temp_; }

private:
    std::string protocol_;
    TemporaryDirectory temp_{"publish"};
    std::unique_ptr<SshServer> ssh_;
    std::unique_ptr<FtpsServer> ftps_;
    std::unique_ptr<S3Server> s3_;
    bool wrongSecrets_ = false;
};

class PublishTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        fixture_ = std::make_unique<PublishFixture>(GetParam());
        ASSERT_TRUE(fixture_->Started()) << GetParam() << " server did not start";
        fixture_->TrustHost();
    }
    PublishFixture& F() { return *fixture_; }

private:
    std::unique_ptr<PublishFixture> fixture_;
};

std::string ProtocolName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

TEST_P(PublishTest, FirstPublishMirrorsTheExportAndLaterOnesSendOnlyWhatChanged) {
    const ProcessResult dryRun = F().Publish("--dry-run");
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.output;
    EXPECT_TRUE(LinesStartingWith(dryRun.output, "would upload ").count("index.htm")) << dryRun.output;
    EXPECT_TRUE(F().RemoteTree().empty()) << "a dry run sends nothing";

    const ProcessResult first = F().Publish();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const Tree expected = F().Expected();
    EXPECT_EQ(F().RemoteWithoutManifest(), expected);
    EXPECT_EQ(LinesStartingWith(first.output, "uploaded ").size(), expected.size() + 1);
    EXPECT_TRUE(F().RemoteTree().count(kManifest));

    EditSite(F().SiteFile(), [](Json::Value& site) {
        SetProperty(Page(site, "about")["children"][0]["object"], "innerHTML", "<h2>About us</h2>");
    });
    const ProcessResult second = F().Publish();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // The sitemap is dated by the day: it is sent again only on another day.
    std::set<std::string> uploaded = LinesStartingWith(second.output, "uploaded ");
    uploaded.erase("sitemap.xml");
    EXPECT_EQ(uploaded, (std::set<std::string>{"about.htm", kManifest}));
    EXPECT_EQ(F().RemoteWithoutManifest(), F().Expected());

    // An edited picture of the same size is still seen as changed.
    const fs::path logo = F().SiteFolder() / "files" / "logo.png";
    std::string bytes = ReadWholeFile(logo);
    bytes[bytes.size() - 1] ^= 0x55;
    WriteFile(logo, bytes);
    const ProcessResult third = F().Publish();
    ASSERT_EQ(third.exitCode, 0) << third.output;
    uploaded = LinesStartingWith(third.output, "uploaded ");
    uploaded.erase("sitemap.xml");
    EXPECT_EQ(uploaded, (std::set<std::string>{"files/logo.png", kManifest}));
    EXPECT_EQ(F().RemoteTree().at("files/logo.png"), bytes);

    // Verify reads everything back and names what differs on the server.
    ASSERT_EQ(F().Publish("--verify").exitCode, 0);
    F().Overwrite("about.htm", "changed on the server");
    const ProcessResult verified = F().Publish("--verify");
    EXPECT_EQ(verified.exitCode, 1) << verified.output;
    EXPECT_EQ(LinesStartingWith(verified.output, "differs "), std::set<std::string>{"about.htm: size differs"});

    const ProcessResult unchanged = F().Publish();
    ASSERT_EQ(unchanged.exitCode, 0) << unchanged.output;
    uploaded = LinesStartingWith(unchanged.output, "uploaded ");
    uploaded.erase("sitemap.xml");
    uploaded.erase(kManifest);
    EXPECT_TRUE(uploaded.empty()) << unchanged.output;
}

TEST_P(PublishTest, DeletesOnlyWhatItPublishedAndOnlyWhenAsked) {
    ASSERT_EQ(F().Publish().exitCode, 0);
    F().PlaceByHand("notes.txt", "placed by hand");
    F().PlaceByHand("files/by-hand.png", "also by hand");
    EditSite(F().SiteFile(), [](Json::Value& site) { RemovePage(site, "about"); });

    const ProcessResult kept = F().Publish();
    ASSERT_EQ(kept.exitCode, 0) << kept.output;
    EXPECT_TRUE(F().RemoteTree().count("about.htm")) << "deleting needs --delete";
    EXPECT_NE(kept.output.find("--delete"), std::string::npos) << kept.output;

    const ProcessResult limited = F().Publish("--delete --max-deletes 0");
    EXPECT_EQ(limited.exitCode, 1) << limited.output;
    EXPECT_TRUE(F().RemoteTree().count("about.htm"));

    const ProcessResult deleted = F().Publish("--delete");
    ASSERT_EQ(deleted.exitCode, 0) << deleted.output;
    EXPECT_EQ(LinesStartingWith(deleted.output, "deleted "), std::set<std::string>{"about.htm"});
    const Tree remote = F().RemoteTree();
    EXPECT_FALSE(remote.count("about.htm"));
    EXPECT_EQ(remote.at("notes.txt"), "placed by hand");
    EXPECT_EQ(remote.at("files/by-hand.png"), "also by hand");
}

INSTANTIATE_TEST_SUITE_P(Protocols, PublishTest, ::testing::Values("sftp", "sftp_password", "ftps", "s3"), ProtocolName);

// A file that cannot be put in place: a folder of the same name stands there.
class FailedPublishTest : public PublishTest {};

TEST_P(FailedPublishTest, NamesTheFailedFileAndTheNextPublishFinishesTheJob) {
    fs::create_directories(F().RemoteFolder() / "about.htm" / "in-the-way");
    const ProcessResult failed = F().Publish("--jobs 1");
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_NE(failed.output.find("failed to upload about.htm"), std::string::npos) << failed.output;
    const Tree expected = F().Expected();
    Tree remote = F().RemoteTree();
    EXPECT_FALSE(remote.count("index.htm")) << "the home page waits for the pages";
    EXPECT_FALSE(remote.count(kManifest)) << "the manifest comes last";
    for (const auto& [path, bytes] : WithoutPartFiles(remote))
        if (path != "about.htm/in-the-way") {
            EXPECT_EQ(bytes, expected.at(path)) << path;
        }

    fs::remove_all(F().RemoteFolder() / "about.htm");
    const ProcessResult resumed = F().Publish();
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_EQ(LinesStartingWith(resumed.output, "uploaded "),
              (std::set<std::string>{"about.htm", "index.htm", "sitemap.xml", kManifest}))
        << "what arrived before is not sent again";
    EXPECT_EQ(WithoutPartFiles(F().RemoteWithoutManifest()), expected);
}

INSTANTIATE_TEST_SUITE_P(Protocols, FailedPublishTest, ::testing::Values("sftp", "ftps"), ProtocolName);

// Runs a publish and kills it once it reported `files` uploads; gives what it printed.
std::string KillAfterUploads(const std::string& command, int files) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string shellCommand = "exec " + command + " 2>/dev/null";
    const char* argv[] = {"/bin/sh", "-c", shellCommand.c_str(), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    FILE* output = ::fdopen(pipeEnds[0], "r");
    std::string printed;
    int seen = 0;
    char line[4096];
    while (seen < files && std::fgets(line, sizeof line, output)) {
        printed += line;
        if (std::string(line).rfind("uploaded ", 0) == 0) ++seen;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(output);
    return printed;
}

TEST(PublishInterruption, AKilledPublishLeavesNoPartialFileAndTheNextOneCompletes) {
    PublishFixture fixture("sftp");
    ASSERT_TRUE(fixture.Started());
    fixture.TrustHost();
    for (int i = 0; i < 40; ++i) WriteFile(fixture.SiteFolder() / "files" / ("photo" + std::to_string(i) + ".jpg"),
                                           std::string(400000, static_cast<char>('a' + i % 26)));
    fixture.SetSecrets();
    const std::string before = KillAfterUploads(fixture.Command("--jobs 1"), 3);
    fixture.ClearSecrets();
    const std::set<std::string> sentBefore = LinesStartingWith(before, "uploaded ");
    ASSERT_GE(sentBefore.size(), 3u) << before;

    const Tree expected = fixture.Expected();
    const Tree remote = fixture.RemoteTree();
    EXPECT_FALSE(remote.count(kManifest));
    EXPECT_LT(remote.size(), expected.size() + 1) << "the publish was not killed in time";
    for (const auto& [path, bytes] : WithoutPartFiles(remote)) EXPECT_EQ(bytes, expected.at(path)) << path;

    const ProcessResult resumed = fixture.Publish();
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    for (const std::string& path : sentBefore)
        EXPECT_FALSE(LinesStartingWith(resumed.output, "uploaded ").count(path)) << path << " was sent again";
    EXPECT_EQ(WithoutPartFiles(fixture.RemoteWithoutManifest()), expected);
}

TEST(PublishHostKeys, AnUnknownKeyIsRefusedUntilAcceptedAndAChangedOneAlways) {
    PublishFixture fixture("sftp");
    ASSERT_TRUE(fixture.Started());
    const std::string fingerprint = fixture.Ssh().HostKeyFingerprint();
    ASSERT_FALSE(fingerprint.empty());

    const ProcessResult unknown = fixture.Publish();
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("--accept-host-key " + fingerprint), std::string::npos) << unknown.output;
    const ProcessResult otherKey = fixture.Publish("--accept-host-key SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(otherKey.exitCode, 1) << "only the key whose fingerprint was given is accepted";
    EXPECT_TRUE(fixture.RemoteTree().empty());

    const ProcessResult accepted = fixture.Publish("--accept-host-key " + fingerprint);
    ASSERT_EQ(accepted.exitCode, 0) << accepted.output;
    const std::string knownHosts = ReadWholeFile(fs::path(std::getenv("HOME")) / ".ssh" / "known_hosts");
    EXPECT_NE(knownHosts.find("[127.0.0.1]:" + std::to_string(fixture.Ssh().Port()) + " ssh-ed25519 "), std::string::npos)
        << knownHosts;
    EXPECT_EQ(fixture.Publish().exitCode, 0) << "a stored key needs no option";

    ASSERT_TRUE(fixture.Ssh().RestartWithNewHostKey());
    const std::string newFingerprint = fixture.Ssh().HostKeyFingerprint();
    const ProcessResult changed = fixture.Publish("--accept-host-key " + newFingerprint);
    EXPECT_EQ(changed.exitCode, 1) << changed.output;
    EXPECT_NE(changed.output.find("has changed"), std::string::npos) << changed.output;
}

// A secret given to a publish appears in no file the program keeps, in none
// of its output and on no command line, whether the publish worked or not.
TEST(PublishSecrets, APasswordLeavesNoTrace) {
    for (const char* protocol : {"sftp_password", "ftps", "s3"}) {
        PublishFixture fixture(protocol);
        ASSERT_TRUE(fixture.Started()) << protocol;
        fixture.TrustHost();
        const ProcessResult published = fixture.Publish();
        ASSERT_EQ(published.exitCode, 0) << published.output;
        // A publish that fails half-way must not leave the secret behind either.
        if (std::string(protocol) != "s3") {
            fs::remove(fixture.RemoteFolder() / "about.htm");
            fs::create_directories(fixture.RemoteFolder() / "about.htm" / "in-the-way");
        } else {
            fs::remove_all(fixture.RemoteFolder().parent_path());
        }
        EditSite(fixture.SiteFile(), [](Json::Value& site) {
            SetProperty(Page(site, "about")["children"][0]["object"], "innerHTML", "<h2>Changed</h2>");
        });
        const ProcessResult failed = fixture.Publish("--jobs 1");
        EXPECT_EQ(failed.exitCode, 1) << protocol;

        const std::string secret = fixture.Secret();
        EXPECT_EQ(published.output.find(secret), std::string::npos);
        EXPECT_EQ(failed.output.find(secret), std::string::npos);
        EXPECT_EQ(fixture.Command().find(secret), std::string::npos);
        std::vector<fs::path> kept = {fixture.SiteFolder()};
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            kept.emplace_back(std::getenv(variable));
        for (const fs::path& folder : kept)
            for (const auto& [path, bytes] : ReadTree(folder))
                EXPECT_EQ(bytes.find(secret), std::string::npos) << protocol << ": " << (folder / path);
    }
}

// The servers check the password (SFTP, FTPS) and the request signature (S3):
// a wrong secret is refused with a message that says so, and nothing arrives.
TEST(PublishSecrets, AWrongPasswordOrSecretIsRefusedAndNothingIsSent) {
    struct Case {
        const char* protocol;
        const char* says;
    };
    for (const Case& refused : {Case{"sftp_password", "refused the login"}, Case{"ftps", "refused the login"},
                                Case{"s3", "refused the access key or the secret"}}) {
        PublishFixture fixture(refused.protocol);
        ASSERT_TRUE(fixture.Started()) << refused.protocol;
        fixture.TrustHost();
        fixture.UseWrongSecrets();
        const ProcessResult result = fixture.Publish();
        EXPECT_EQ(result.exitCode, 1) << refused.protocol << "\n" << result.output;
        EXPECT_NE(result.output.find(refused.says), std::string::npos) << refused.protocol << "\n" << result.output;
        EXPECT_TRUE(LinesStartingWith(result.output, "uploaded ").empty()) << result.output;
        EXPECT_TRUE(fixture.RemoteTree().empty()) << refused.protocol;
    }
}

struct WrongUse {
    const char* arguments;
    int exitCode;
    const char* says;
};

TEST(PublishCommandLine, WrongUseAndRefusals) {
    const std::string cli = Quote(ProgramPath("quillora-cli")) + " publish ";
    const std::string site = Quote(kFixtures + "/sites/small/small.quillora") + " ";
    const WrongUse cases[] = {
        {"", 2, "needs SITE.quillora"},
        {"http://127.0.0.1/x", 2, "must begin with"},
        {"sftp://me:hunter2@127.0.0.1/x", 2, "must not hold a password"},
        {"sftp://127.0.0.1/x", 2, "user name"},
        {"sftp://me@127.0.0.1/a/../b", 2, "\"..\""},
        {"ftp://me@127.0.0.1/x", 2, "--allow-unencrypted"},
        {"s3://Bad_Bucket", 2, "bucket"},
        {"s3://site --endpoint file:///etc", 2, "endpoint"},
        {"sftp://me@127.0.0.1/x --jobs 0", 2, "--jobs"},
        {"sftp://me@127.0.0.1/x --max-deletes many", 2, "--max-deletes"},
        {"sftp://me@127.0.0.1/x --accept-host-key MD5:00", 2, "SHA256:"},
        {"sftp://me@127.0.0.1:1/x --identity /nonexistent", 1, "Couldn't connect"},
    };
    for (const WrongUse& use : cases) {
        const ProcessResult result = RunProcess(cli + site + use.arguments + " --library " + Quote(kLibrary) + " 2>&1");
        EXPECT_EQ(result.exitCode, use.exitCode) << use.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(use.says), std::string::npos) << use.arguments << "\n" << result.output;
        EXPECT_EQ(result.output.find("hunter2"), std::string::npos) << use.arguments;
    }
}

TEST(PublishCommandLine, AnFtpsServerWhoseCertificateIsNotTrustedIsRefused) {
    PublishFixture fixture("ftps");
    ASSERT_TRUE(fixture.Started());
    fixture.SetSecrets();
    std::string command = fixture.Command();
    command = command.substr(0, command.find(" --ca-file"));
    const ProcessResult result = RunProcess(command + " 2>&1");
    fixture.ClearSecrets();
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("certificate"), std::string::npos) << result.output;
    EXPECT_TRUE(fixture.RemoteTree().empty());
}

}  // namespace
