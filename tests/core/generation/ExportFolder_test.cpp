// The folder an export goes into: a folder of someone else is never emptied, an
// earlier export is removed exactly as its marker lists it, and nothing is ever
// deleted for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/generation/ExportFolder.h"
#include "core/generation/ExportSite.h"
#include "core/library/ConfigLoader.h"
#include "core/services/Paths.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/SiteBuilder.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& text = "x") {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> EntriesOf(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

class ExportFolderTest : public ::testing::Test {
protected:
    void SetUp() override { UseConfigLoader(&loader); }
    void TearDown() override { UseConfigLoader(nullptr); }

    // A trash that records what it took and moves it into the scratch folder's
    // "trash"; `failAt` makes the n-th move (from 0) fail.
    ExportFolderHandling Handling(bool subfolder, int failAt = -1) {
        ExportFolderHandling handling;
        handling.intoSubfolder = [this, subfolder](const std::string&, const std::string& offered) {
            offeredSubfolder = offered;
            return subfolder;
        };
        handling.moveToTrash = [this, failAt](const std::string& path) {
            if (static_cast<int>(trashed.size()) == failAt) return false;
            const fs::path into = fs::path(scratch.Join("trash")) / std::to_string(trashed.size());
            fs::create_directories(into);
            fs::rename(path, into / fs::path(path).filename());
            trashed.push_back(fs::path(path).filename().string());
            return true;
        };
        return handling;
    }
    // A folder holding an export of a two-page site with a copied file, then a
    // file the user put there.
    std::string EarlierExport() {
        const std::string folder = scratch.Join("out");
        WriteFile(scratch.Join("site/files/logo.png"));
        AddObject(*site.site, "Page", "about", "");
        EXPECT_TRUE(ExportSite(*site.site, folder, scratch.Join("site")));
        WriteFile(folder + "/notes.txt", "mine");
        return folder;
    }

    CConfigLoader loader;
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
    TestSite site{"index"};
    std::vector<std::string> trashed;
    std::string offeredSubfolder;
};

TEST_F(ExportFolderTest, AnExportListsWhatItWroteInItsMarker) {
    const std::string folder = EarlierExport();
    EXPECT_EQ(ClassifyExportFolder(folder), ExportFolderKind::EarlierExport);
    const std::vector<std::string> listed = MarkedEntries(folder);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              (std::set<std::string>{"index.htm", "about.htm", "files"}));
}

TEST_F(ExportFolderTest, AFolderOfSomeoneElseIsNeverEmptied) {
    const std::string folder = scratch.Join("Documents");
    WriteFile(folder + "/thesis.odt", "years of work");
    for (const bool subfolder : {false, true}) {
        SCOPED_TRACE(subfolder ? "subfolder" : "cancel");
        trashed.clear();
        const std::string target = PrepareExportFolder(folder, "Oakline", Handling(subfolder));
        EXPECT_EQ(target, subfolder ? folder + "/Oakline" : std::string());
        EXPECT_EQ(offeredSubfolder, folder + "/Oakline");
        EXPECT_TRUE(trashed.empty());
        EXPECT_TRUE(fs::exists(folder + "/thesis.odt"));
    }
    // The old question is not asked for it: its OK would have emptied the folder.
    EXPECT_TRUE(prompt.questions.empty());
    // A subfolder of that name holding other files is left alone too.
    WriteFile(folder + "/Oakline/draft.txt");
    EXPECT_EQ(PrepareExportFolder(folder, "Oakline", Handling(true)), folder + "/Oakline-2");
    EXPECT_TRUE(fs::exists(folder + "/Oakline/draft.txt"));
}

TEST_F(ExportFolderTest, AnEarlierExportLosesExactlyWhatItsMarkerLists) {
    const std::string folder = EarlierExport();
    // A marker is a file anyone can write: names leading elsewhere are ignored,
    // and so is the user's own file when a line only looks like it.
    std::ofstream(folder + "/" + kExportMarkerName, std::ios::app) << "../outside\n/etc\n.\nnotes.txt/\nmissing.htm\n";
    WriteFile(scratch.Join("outside"));

    EXPECT_EQ(PrepareExportFolder(folder, "Oakline", Handling(false)), folder);
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0],
              "Directory " + folder + " is not empty,\nclick OK to overwrite, all data in the directory will be lost!");
    EXPECT_EQ(std::set<std::string>(trashed.begin(), trashed.end()),
              (std::set<std::string>{"index.htm", "about.htm", "files", kExportMarkerName}));
    EXPECT_EQ(EntriesOf(folder), (std::set<std::string>{"notes.txt"}));
    EXPECT_TRUE(fs::exists(scratch.Join("outside")));
}

TEST_F(ExportFolderTest, CancelAndAFailingTrashRemoveNothing) {
    const std::string folder = EarlierExport();
    const std::set<std::string> before = EntriesOf(folder);
    prompt.Script(PromptAnswer::Cancel);
    EXPECT_EQ(PrepareExportFolder(folder, "Oakline", Handling(false)), "");
    EXPECT_EQ(EntriesOf(folder), before);

    EXPECT_EQ(PrepareExportFolder(folder, "Oakline", Handling(false, 0)), "");
    EXPECT_EQ(EntriesOf(folder), before);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("to the trash"), std::string::npos);
}

}  // namespace
