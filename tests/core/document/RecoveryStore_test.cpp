/*
 * Tests the recovery store. A record turned into text parses back field by field, whether or not
 * it has a site path. Only the copies of processes that are no longer running are offered, oldest
 * change first, and files that do not match are ignored. Removing an offered copy deletes both its
 * copy file and its record file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/document/RecoveryStore.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

// The title comes from the file name, so "/home/me/site \"one\".quillora" gives "site
// \"one\".quillora". A record with no path is titled "Quillora1".
RecoveryRecord Record(const std::string& id, int64_t pid, int64_t lastChange, const std::string& path = "") {
    RecoveryRecord record;
    record.id = id;
    record.processId = pid;
    record.lastChange = lastChange;
    record.sitePath = path;
    record.title = path.empty() ? "Quillora1" : fs::path(path).filename().string();
    return record;
}

TEST(RecoveryStore, ARecordReadsBackAsWritten) {
    // The second path, with a space and quotes, checks that escaping survives the round trip.
    // DisplayName gives the path when there is one and the title when there is not.
    for (const std::string& path : {std::string(), std::string("/home/me/site \"one\".quillora")}) {
        const RecoveryRecord written = Record("42-1", 42, 1700000000, path);
        RecoveryRecord read;
        ASSERT_TRUE(ParseRecord(RecordText(written), read));
        EXPECT_EQ(read.id, written.id);
        EXPECT_EQ(read.sitePath, path);
        EXPECT_EQ(read.title, written.title);
        EXPECT_EQ(read.lastChange, written.lastChange);
        EXPECT_EQ(read.processId, 42);
        EXPECT_EQ(read.DisplayName(), path.empty() ? "Quillora1" : path);
    }
    // The text of a record with no site path carries an "untitled" marker.
    EXPECT_NE(RecordText(Record("1-1", 1, 0)).find("\"untitled\""), std::string::npos);
}

TEST(RecoveryStore, OnlyCopiesOfProcessesThatAreGoneAreOffered) {
    CScratchDirectory scratch;
    const std::string folder = scratch.Path();
    // Process 200 stays running and the copy of 300-1 is deleted, so only the two copies of
    // process 100 are left to offer.
    ASSERT_TRUE(WriteRecoveryCopy(folder, Record("100-1", 100, 30, "/s/b.quillora"), "{}"));
    ASSERT_TRUE(WriteRecoveryCopy(folder, Record("100-2", 100, 10), "{}"));
    ASSERT_TRUE(WriteRecoveryCopy(folder, Record("200-1", 200, 20), "{}"));  // still running
    ASSERT_TRUE(WriteRecoveryCopy(folder, Record("300-1", 300, 5), "{}"));
    fs::remove(Record("300-1", 300, 5).CopyPath(folder));  // its copy is gone
    // Files a stranger put there: a record naming another file, not JSON, a link.
    WriteTextFile(folder + "/evil.json", RecordText(Record("100-3", 100, 1, "/x")));
    WriteTextFile(folder + "/100-4.json", "not json");
    fs::create_symlink(Record("100-1", 100, 30).RecordPath(folder), folder + "/100-5.json");

    // This predicate stands in for the process check: only pid 200 counts as alive. The result is
    // ordered by lastChange, so 10 comes before 30.
    const auto abandoned = AbandonedRecoveries(folder, [](int64_t pid) { return pid == 200; });
    ASSERT_EQ(abandoned.size(), 2u);
    EXPECT_EQ(abandoned[0].id, "100-2");  // the older change first
    EXPECT_EQ(abandoned[1].id, "100-1");
    EXPECT_EQ(abandoned[1].sitePath, "/s/b.quillora");

    // Removing an offered copy deletes its record file as well as its copy.
    RemoveRecoveryCopy(folder, abandoned[0]);
    EXPECT_FALSE(fs::exists(abandoned[0].CopyPath(folder)));
    EXPECT_FALSE(fs::exists(abandoned[0].RecordPath(folder)));
}

TEST(RecoveryStore, ThisProcessIsRunning) {
    // A process ID of 0 is not reported as running.
    EXPECT_TRUE(ProcessIsRunning(getpid()));
    EXPECT_FALSE(ProcessIsRunning(0));
}

}  // namespace
