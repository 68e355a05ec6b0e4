// The user's answer to an export's notice of files left out: the chosen files are
// copied into the site's "files" folder and their addresses rewritten, as one step
// of the history.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/document/FileIntake.h"
#include "core/generation/ExportSite.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/core/document/DocumentFixture.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from the fixture's document with siteViewports already set to kTwoViewports
// when the base SetUp runs, a scratch folder for the files, and a prompt that records every
// message shown.
class FileIntakeTest : public CDocumentFixture {
protected:
    void SetUp() override {
        siteViewports = kTwoViewports;
        CDocumentFixture::SetUp();
    }
    // The result of ReadTextFile is not checked, so a caller learns that a read failed only from
    // the text it compares.
    std::string Read(const std::string& path) {
        std::string text;
        ReadTextFile(path, text);
        return text;
    }
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
};

}  // namespace

TEST_F(FileIntakeTest, ChosenFilesComeIntoTheSiteFolderInOneUndoStep) {
    // files/logo.png already exists in the site folder, so bringing in pictures/logo.png has to
    // take another name: the test expects files/_logo.png and the site's own logo to stay
    // unchanged.
    MakeDirectories(scratch.Join("pictures"));
    WriteTextFile(scratch.Join("pictures/logo.png"), "my logo");
    WriteTextFile(scratch.Join("pictures/not mine.png"), "other");
    MakeDirectories(scratch.Join("site/files"));
    WriteTextFile(scratch.Join("site/files/logo.png"), "the site's own logo");
    // The logo's address appears three times: in innerHTML, in the image property and in the first
    // viewport's "left" value as url(...). Each of these places must be rewritten.
    const std::string logo = FileUrlFromPath(scratch.Join("pictures/logo.png"));
    const std::string other = FileUrlFromPath(scratch.Join("pictures/not mine.png"));
    CTsObject* block = Page(0)->children[0];
    SetBase(*block, "innerHTML", "<img src=\"" + logo + "\"><img src=\"" + other + "\">");
    SetBase(*block, "image", logo);
    block->properties.ViewportLists()[0].FindOwn("left")->SetValue(PropertyVariant("url(" + logo + ")"));
    // Saving gives the document a path, and the "files" folder next to that path is where chosen
    // files go.
    ASSERT_TRUE(doc->OnSaveDocument(scratch.Join("site/site.quillora")));
    doc->path = scratch.Join("site/site.quillora");

    std::vector<LeftOutFile> leftOut;
    // The export reports two left-out files, not four, because logo's three mentions count once.
    ASSERT_TRUE(ExportSite(doc->site, scratch.Join("out"), doc->GetDocumentDirectory(), leftOut, 1));
    ASSERT_EQ(leftOut.size(), 2u);  // each address once, wherever the pages name it
    std::vector<LeftOutFile> chosen;
    // Only the logo is chosen, so "not mine.png" keeps its file URL in innerHTML and is never
    // copied.
    for (const LeftOutFile& file : leftOut)
        if (file.path == scratch.Join("pictures/logo.png")) chosen.push_back(file);

    // The undo list length is taken before the intake, so the test can check that the whole
    // rewrite adds exactly one step.
    const size_t steps = doc->history.UndoList().size();
    ASSERT_TRUE(BringFilesIntoSiteFolder(*doc, chosen));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Read(scratch.Join("site/files/_logo.png")), "my logo");
    EXPECT_EQ(Read(scratch.Join("site/files/logo.png")), "the site's own logo");
    EXPECT_FALSE(fs::exists(scratch.Join("site/files/not mine.png")));
    EXPECT_EQ(Base(*block, "innerHTML"), "<img src=\"files/_logo.png\"><img src=\"" + other + "\">");
    EXPECT_EQ(Base(*block, "image"), "files/_logo.png");
    EXPECT_EQ(block->properties.ViewportLists()[0].FindOwn("left")->value.text, "url(files/_logo.png)");
    EXPECT_EQ(doc->history.UndoList().size(), steps + 1);
    EXPECT_TRUE(doc->modified);

    // Undo puts the file URLs back in the properties and the viewport value, and Redo applies the
    // rewrite again.
    ASSERT_TRUE(doc->history.Undo());
    EXPECT_EQ(Base(*block, "image"), logo);
    EXPECT_EQ(block->properties.ViewportLists()[0].FindOwn("left")->value.text, "url(" + logo + ")");
    ASSERT_TRUE(doc->history.Redo());
    EXPECT_EQ(Base(*block, "innerHTML"), "<img src=\"files/_logo.png\"><img src=\"" + other + "\">");
}

// A site that was never saved has no folder. The call fails with one message and adds nothing to
// the history.
TEST_F(FileIntakeTest, AnUnsavedSiteHasNoFolderToTakeThem) {
    const std::vector<LeftOutFile> files = {{"file:///tmp/x.png", "/tmp/x.png"}};
    EXPECT_FALSE(BringFilesIntoSiteFolder(*doc, files));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Save the site first: the files go into the site's folder."});
    EXPECT_TRUE(doc->history.UndoList().empty());
}
