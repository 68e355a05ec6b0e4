#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/publish/PublishAddress.h"
#include "core/publish/PublishJournal.h"
#include "core/publish/PublishManifest.h"
#include "core/publish/PublishPlan.h"
#include "core/publish/Publisher.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

struct AddressCase {
    const char* text;
    bool valid;
    PublishProtocol protocol;
    const char* host;
    int port;
    const char* path;  // folder, or bucket/prefix for S3
};

TEST(PublishAddress, ParsesTheFourFormsAndRefusesTheRest) {
    const AddressCase cases[] = {
        {"sftp://deploy@example.org/var/www/", true, PublishProtocol::Sftp, "example.org", 0, "/var/www"},
        {"sftp://deploy@127.0.0.1:2222/srv", true, PublishProtocol::Sftp, "127.0.0.1", 2222, "/srv"},
        {"ftps://me@ftp.example.org:2121/public_html", true, PublishProtocol::Ftps, "ftp.example.org", 2121,
         "/public_html"},
        {"ftp://me@host", true, PublishProtocol::Ftp, "host", 0, ""},
        {"s3://my-site/blog/", true, PublishProtocol::S3, "", 0, "my-site/blog"},
        {"s3://my-site", true, PublishProtocol::S3, "", 0, "my-site/"},
        {"sftp://me:secret@host/x", false},
        {"sftp://host/x", false},
        {"sftp://me@host:0/x", false},
        {"sftp://me@host:70000/x", false},
        {"sftp://me@host/a/../../etc", false},
        {"sftp://me@ho st/x", false},
        {"sftp://me@host/a\"b", false},
        {"https://me@host/x", false},
        {"s3://UPPER", false},
        {"s3://ab", false},
        {"s3://bucket/../x", false},
    };
    for (const AddressCase& item : cases) {
        PublishTarget target;
        std::string error;
        ASSERT_EQ(ParsePublishAddress(item.text, target, error), item.valid) << item.text << ": " << error;
        if (!item.valid) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find("secret"), std::string::npos) << "the message never repeats a password";
            continue;
        }
        EXPECT_EQ(target.protocol, item.protocol) << item.text;
        EXPECT_EQ(target.host, item.host) << item.text;
        EXPECT_EQ(target.port, item.port) << item.text;
        const std::string path = target.protocol == PublishProtocol::S3 ? target.bucket + "/" + target.prefix : target.path;
        EXPECT_EQ(path, item.path) << item.text;
    }
}

TEST(PublishAddress, EndpointIsAWebAddressWithoutPathOrUser) {
    PublishTarget target;
    std::string error;
    ASSERT_TRUE(ParsePublishAddress("s3://site", target, error));
    EXPECT_TRUE(SetS3Endpoint(target, "http://127.0.0.1:9000/", "eu-west-1", error)) << error;
    EXPECT_EQ(target.endpoint, "http://127.0.0.1:9000");
    EXPECT_EQ(target.region, "eu-west-1");
    for (const char* bad : {"file:///etc", "http://user@host", "https://host/path", "http://host:99999"})
        EXPECT_FALSE(SetS3Endpoint(target, bad, "", error)) << bad;
    EXPECT_FALSE(SetS3Endpoint(target, "", "eu west", error));
}

// A manifest lies on the server, where anyone may have written it: entries that
// would name a file outside the target's folder are dropped, so they can never
// be deleted.
TEST(PublishManifest, KeepsOnlyWellFormedEntriesOfAManifestFromTheServer) {
    const std::string sha(64, 'a');
    const std::string text = R"({"version":1,"files":[
        {"path":"index.htm","size":10,"sha256":")" + sha + R"("},
        {"path":"files/a b.png","size":3,"sha256":")" + sha + R"("},
        {"path":"../outside.htm","size":1,"sha256":")" + sha + R"("},
        {"path":"/etc/passwd","size":1,"sha256":")" + sha + R"("},
        {"path":"a//b","size":1,"sha256":")" + sha + R"("},
        {"path":"a\\..\\b","size":1,"sha256":")" + sha + R"("},
        {"path":".quillora-publish.json","size":1,"sha256":")" + sha + R"("},
        {"path":"short.htm","size":1,"sha256":"abc"},
        {"path":"negative.htm","size":-1,"sha256":")" + sha + R"("}
    ]})";
    FileSet files;
    ASSERT_TRUE(ParseManifest(text, files));
    std::vector<std::string> paths;
    for (const auto& [path, file] : files) paths.push_back(path);
    EXPECT_EQ(paths, (std::vector<std::string>{"files/a b.png", "index.htm"}));

    FileSet again;
    ASSERT_TRUE(ParseManifest(ManifestText(files), again));
    EXPECT_EQ(again, files);
    EXPECT_FALSE(ParseManifest("not json", again));
    EXPECT_TRUE(again.empty());
}

PublishedFile File(const std::string& path, char fill = 'a', std::uint64_t size = 1) {
    return {path, size, std::string(64, fill)};
}

FileSet Set(const std::vector<PublishedFile>& files) {
    FileSet set;
    for (const PublishedFile& file : files) set[file.path] = file;
    return set;
}

TEST(PublishPlan, SendsChangesInTheSafeOrderAndDeletesOnlyKnownFiles) {
    const FileSet local = Set({File("sitemap.xml"), File("index.htm"), File("about.htm", 'b'), File("zeta.htm"),
                               File("files/logo.png", 'c'), File("widgets/x/y.css"), File("same.css")});
    const FileSet remote = Set({File("same.css"), File("about.htm"), File("files/logo.png"), File("gone.htm")});
    const PublishPlan plan = BuildPlan(local, remote);
    std::vector<std::string> order;
    for (const PublishedFile& file : plan.uploads) order.push_back(file.path);
    EXPECT_EQ(order, (std::vector<std::string>{"files/logo.png", "widgets/x/y.css", "about.htm", "zeta.htm",
                                               "index.htm", "sitemap.xml"}));
    EXPECT_EQ(plan.deletes, std::vector<std::string>{"gone.htm"});

    // A file kept on the server (deleting was not allowed) stays in the manifest.
    EXPECT_TRUE(FilesAfter(local, remote, {}).count("gone.htm"));
    EXPECT_FALSE(FilesAfter(local, remote, {"gone.htm"}).count("gone.htm"));
}

TEST(PublishJournal, AppliesWholeLinesOnly) {
    TemporaryDirectory folder("journal");
    const std::string path = (folder.Path() / "target.journal").string();
    PublishJournal journal(path);
    ASSERT_TRUE(journal.RecordUpload(File("files/a b.png", 'd', 7)));
    ASSERT_TRUE(journal.RecordDelete("old.htm"));
    std::ofstream(path, std::ios::app) << "put 5 " << std::string(64, 'e') << " cut.htm";  // killed mid-line

    FileSet remote = Set({File("old.htm"), File("index.htm")});
    journal.ApplyTo(remote);
    EXPECT_EQ(remote, Set({File("index.htm"), File("files/a b.png", 'd', 7)}));
    journal.Clear();
    EXPECT_FALSE(fs::exists(path));
}

// A store in memory that fails the uploads it is told to.
class MemoryStore final : public IRemoteStore {
public:
    MemoryStore(std::map<std::string, std::string>& files, const std::vector<std::string>& failing)
        : files_(files), failing_(failing) {}
    FetchResult Fetch(const std::string& path, std::size_t, std::string& content, std::string&) override {
        if (!files_.count(path)) return FetchResult::Missing;
        content = files_.at(path);
        return FetchResult::Found;
    }
    bool Upload(const std::string& localFile, const std::string& path, std::string& error) override {
        std::ifstream file(localFile, std::ios::binary);
        return UploadText(std::string(std::istreambuf_iterator<char>(file), {}), path, error);
    }
    bool UploadText(const std::string& content, const std::string& path, std::string& error) override {
        for (const std::string& failing : failing_)
            if (failing == path) {
                error = "refused";
                return false;
            }
        files_[path] = content;
        return true;
    }
    bool Remove(const std::string& path, std::string&) override {
        files_.erase(path);
        return true;
    }

private:
    std::map<std::string, std::string>& files_;
    const std::vector<std::string>& failing_;
};

class PublishFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_.Path() / "site" / "files");
        Write("index.htm", "home");
        Write("about.htm", "about");
        Write("files/logo.png", "logo");
        Write(".quillora-export", "index.htm\n");
        options_.journalPath = (folder_.Path() / "journal").string();
        options_.jobs = 2;
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(folder_.Path() / "site" / path, std::ios::binary) << text;
    }
    PublishOutcome Publish() {
        return PublishFolder((folder_.Path() / "site").string(),
                             [this] { return std::make_unique<MemoryStore>(remote_, failing_); }, options_);
    }

    TemporaryDirectory folder_{"publish-folder"};
    std::map<std::string, std::string> remote_;
    std::vector<std::string> failing_;
    PublishOptions options_;
};

TEST_F(PublishFolderTest, AnUnreadableManifestMeansNothingIsKnown) {
    ASSERT_TRUE(Publish().success);
    EXPECT_FALSE(remote_.count(".quillora-export")) << "the export's marker stays local";
    remote_["index.htm"] = "changed by hand";
    remote_[".quillora-publish.json"] = "{ broken";
    const PublishOutcome outcome = Publish();
    ASSERT_TRUE(outcome.success) << outcome.error;
    EXPECT_EQ(outcome.uploaded.size(), 4u) << "every file and the manifest";
    EXPECT_EQ(remote_["index.htm"], "home");
}

TEST_F(PublishFolderTest, AFailedPhaseStopsTheLaterOnesAndTheNextPublishGoesOn) {
    failing_ = {"about.htm"};
    PublishOutcome outcome = Publish();
    EXPECT_FALSE(outcome.success);
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].first, "about.htm");
    EXPECT_TRUE(remote_.count("files/logo.png"));
    EXPECT_FALSE(remote_.count("index.htm")) << "the home page waits for the pages";
    EXPECT_FALSE(remote_.count(".quillora-publish.json"));

    failing_.clear();
    outcome = Publish();
    ASSERT_TRUE(outcome.success) << outcome.error;
    EXPECT_EQ(outcome.uploaded, (std::vector<std::string>{"about.htm", "index.htm", ".quillora-publish.json"}));
    FileSet manifest;
    ASSERT_TRUE(ParseManifest(remote_[".quillora-publish.json"], manifest));
    EXPECT_EQ(manifest.size(), 3u);
    EXPECT_FALSE(fs::exists(options_.journalPath)) << "a finished publish leaves no journal";
}

TEST_F(PublishFolderTest, TooManyDeletesStopBeforeAnythingIsSent) {
    ASSERT_TRUE(Publish().success);
    fs::remove(folder_.Path() / "site" / "about.htm");
    Write("index.htm", "new home");
    options_.allowDelete = true;
    options_.maxDeletes = 0;
    PublishOutcome outcome = Publish();
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(remote_["index.htm"], "home");
    EXPECT_TRUE(remote_.count("about.htm"));

    options_.force = true;
    outcome = Publish();
    ASSERT_TRUE(outcome.success) << outcome.error;
    EXPECT_EQ(outcome.deleted, std::vector<std::string>{"about.htm"});
    EXPECT_FALSE(remote_.count("about.htm"));
}

}  // namespace
