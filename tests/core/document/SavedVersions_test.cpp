#include <gtest/gtest.h>

#include <filesystem>

#include "core/document/SavedVersions.h"
#include "core/services/TextFile.h"
#include "tests/core/document/DocumentFixture.h"
#include "tests/core/document/ScratchDirectory.h"

namespace fs = std::filesystem;

namespace {

class SavedVersionsTest : public CDocumentFixture {
protected:
    CScratchDirectory scratch;
};

// Three saves leave the two files they replaced; the older one opens with its
// own content, as a modified site under the site's path is made of it.
TEST_F(SavedVersionsTest, EachSaveKeepsTheFileItReplaces) {
    const std::string path = scratch.Join("site.quillora");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    edits->AddPage();
    ASSERT_TRUE(doc->OnSaveDocument(path));
    edits->AddPage();
    ASSERT_TRUE(doc->OnSaveDocument(path));

    const std::vector<SavedVersion> versions = ListSavedVersions(path);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_GT(versions[0].savedAt, versions[1].savedAt);  // newest first
    EXPECT_EQ(versions[0].pages, 2);
    EXPECT_EQ(versions[1].pages, 1);
    EXPECT_EQ(versions[1].size, fs::file_size(versions[1].path));

    CTesseraDoc older;
    ASSERT_TRUE(older.OnOpenDocument(versions[1].path));
    EXPECT_EQ(older.site.children.size(), 1u);
    // Another site's versions are its own.
    EXPECT_TRUE(ListSavedVersions(scratch.Join("other.quillora")).empty());
}

TEST_F(SavedVersionsTest, TheLimitsDropTheOldestFirst) {
    const std::string path = scratch.Join("site.quillora");
    for (int save = 0; save < 5; ++save) {
        ASSERT_TRUE(WriteTextFile(path, std::string(100 + save, 'x')));
        ASSERT_TRUE(KeepSavedVersion(path, 3, 1000));
    }
    std::vector<SavedVersion> versions = ListSavedVersions(path);
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].size, 104u);
    EXPECT_EQ(versions[2].size, 102u);
    // By size: the newest two (104 bytes each) fit in 250 bytes, no third.
    ASSERT_TRUE(KeepSavedVersion(path, 20, 250));
    versions = ListSavedVersions(path);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].size, 104u);
}

// A kept version named later than now (saves within one millisecond whose older
// names the limits removed, or a clock set back) must not make the next save
// sort as the oldest and be the one the limits drop.
TEST_F(SavedVersionsTest, ANewVersionIsNewerThanEveryKeptOne) {
    const std::string path = scratch.Join("site.quillora");
    ASSERT_TRUE(WriteTextFile(path, "first"));
    ASSERT_TRUE(KeepSavedVersion(path, 20, 1000));
    const std::vector<SavedVersion> first = ListSavedVersions(path);
    ASSERT_EQ(first.size(), 1u);
    const fs::path ahead = fs::path(first[0].path).parent_path() / (std::to_string(first[0].savedAt + 3600000) + ".quillora");
    fs::rename(first[0].path, ahead);

    ASSERT_TRUE(WriteTextFile(path, "second!"));
    ASSERT_TRUE(KeepSavedVersion(path, 1, 1000));
    const std::vector<SavedVersion> kept = ListSavedVersions(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].size, 7u);
}

}  // namespace
