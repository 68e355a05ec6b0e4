/*
 * Checks how a site's local files become copies in an export. LocalPathFromFileUrl turns a file
 * URL into a path. RegisterCopy records a source and destination pair in a CopyList and returns
 * the reference that the page will use. RewriteFileUrls fills the same list from the addresses it
 * finds in markup, and CopyFiles then carries the list out. The CopyFilesTest fixture opens a log
 * in the scratch folder before each test and closes it after. Its recording prompt collects the
 * messages the tests check.
 */
#include "core/generation/FileCollection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/SiteBuilder.h"

namespace fs = std::filesystem;

TEST(LocalPathFromFileUrl, DecodesTheAddressOfALocalFile) {
    // Percent escapes decode to a space and parentheses. The empty host between the second and
    // third slash leaves the absolute path.
    EXPECT_EQ(LocalPathFromFileUrl("file:///home/me/a%20b%28c%29.png"), "/home/me/a b(c).png");
    // The scheme is matched regardless of letter case, and a localhost host is dropped from the
    // path.
    EXPECT_EQ(LocalPathFromFileUrl("FILE://localhost/x.png"), "/x.png");
    // When a drive letter follows, the leading slash is dropped, giving C:/pics/a.png.
    EXPECT_EQ(LocalPathFromFileUrl("file:///C:/pics/a.png"), "C:/pics/a.png");
    // Anything that is not a file URL yields an empty string.
    EXPECT_EQ(LocalPathFromFileUrl("http://example/x.png"), "");
}

TEST(RegisterCopy, ChoosesTheDestinationAndTheReference) {
    // The trailing underscore is needed because export is a C++ keyword.
    const std::string export_ = "/out/site";
    // Relative names are appended to this directly, so the last case relies on it ending in a
    // separator.
    const std::string program = ProgramDirectory();
    CopyList copies;
    struct Case { std::string url, reference, source, destination; };
    // The cases share one list and run in order, so each clash sees the entries before it. The
    // reference stays percent-encoded while the destination is decoded. The third file gets two
    // underscores although its name differs only in case, so names clash regardless of case. A
    // file under the program folder keeps its place there rather than going to files.
    const Case cases[] = {
        {"file:///pics/a%20b.png", "files/a%20b.png", "/pics/a b.png", "/out/site/files/a b.png"},
        {"file:///other/a%20b.png", "files/_a%20b.png", "/other/a b.png", "/out/site/files/_a b.png"},
        {"file:///third/A%20B.png", "files/__A%20B.png", "/third/A B.png", "/out/site/files/__A B.png"},
        {FileUrlFromPath(program + "widgets/Slider/arrow (1).png"), "widgets/Slider/arrow%20%281%29.png",
         program + "widgets/Slider/arrow (1).png", "/out/site/widgets/Slider/arrow (1).png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterCopy(c.url, export_, copies), c.reference) << c.url;
        // Checked first because back() on an empty list would be undefined.
        ASSERT_FALSE(copies.Sources().empty());
        EXPECT_EQ(copies.Sources().back(), c.source);
        EXPECT_EQ(copies.Destinations().back(), c.destination);
    }
    // The same file again is not listed twice and keeps its name; one that differs
    // only in letter case is another file.
    EXPECT_EQ(RegisterCopy("file:///other/./a%20b.png", export_, copies), "files/_a%20b.png");
    // This path differs from /other only in case, yet it counts as a new file and takes the next
    // free prefix, ___a b.
    EXPECT_EQ(RegisterCopy("file:///OTHER/a%20b.png", export_, copies), "files/___a%20b.png");
    // A file already in the export's own files folder is only referred to.
    EXPECT_EQ(RegisterCopy("file:///out/site/files/x%20y.png", export_, copies), "files/x%20y.png");
    // Four entries come from the table and one from /OTHER. The repeated file and the file already
    // in the export add none.
    EXPECT_EQ(copies.Sources().size(), 5u);
}

TEST(RewriteFileUrls, RewritesWrappedAndDoubleQuotedAddressesOnly) {
    CopyList copies;
    const std::string text =
        "<div style=\"background:url(file:///p/a.png)\"><img src=\"file:///p/b.png\">"
        "<img src='file:///p/c.png'><img src=\"file:///p/b.png\"></div>";
    // url(...) and double-quoted addresses are rewritten, while the single-quoted one is left as
    // it stands.
    EXPECT_EQ(RewriteFileUrls(text, "/out", copies),
              "<div style=\"background:url(files/a.png)\"><img src=\"files/b.png\">"
              "<img src='file:///p/c.png'><img src=\"files/b.png\"></div>");
    // Only a.png and b.png are listed. c.png is skipped, and the second b.png reuses the first
    // entry.
    ASSERT_EQ(copies.Sources().size(), 2u);
}

// An opening that ends no address does not hide the address after it.
TEST(RewriteFileUrls, FindsTheAddressAfterAnOpeningThatEndsNone) {
    struct Case {
        const char* text;
        const char* rewritten;
    };
    const Case cases[] = {
        {"url(file://)url(file:///p/a.png)", "url(file://)url(files/a.png)"},
        {"\"file://\" \"file:///p/b.png\"", "\"file://\" \"files/b.png\""},
        {"url(file:///p/a.png", "url(file:///p/a.png"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case keeps earlier registrations from changing the chosen names.
        CopyList copies;
        EXPECT_EQ(RewriteFileUrls(c.text, "/out", copies), c.rewritten) << c.text;
    }
}

class CopyFilesTest : public ::testing::Test {
protected:
    void SetUp() override { OpenLogIn(scratch.Join("appdata"), ""); }
    void TearDown() override { CloseLog(); }
    std::string LogText() {
        // The log is closed before its file is read, and TearDown calls CloseLog again afterwards.
        CloseLog();
        std::string text;
        ReadTextFile(LogFilePath(scratch.Join("appdata")), text);
        return text;
    }
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
};

TEST_F(CopyFilesTest, CopiesFilesAndWholeFoldersCreatingTheTargets) {
    MakeDirectories(scratch.Join("src/sub"));
    WriteTextFile(scratch.Join("src/a.txt"), "A");
    WriteTextFile(scratch.Join("src/sub/b.txt"), "B");
    CopyList copies(scratch.Join("out"), scratch.Join("src"));  // copied from the site's folder
    copies.Add(scratch.Join("src/a.txt"), scratch.Join("out/files/a.txt"));
    copies.Add(scratch.Join("src/sub"), scratch.Join("out/deep/sub"));
    EXPECT_TRUE(CopyFiles(copies));
    std::string text;
    EXPECT_TRUE(ReadTextFile(scratch.Join("out/files/a.txt"), text));
    EXPECT_EQ(text, "A");
    EXPECT_TRUE(ReadTextFile(scratch.Join("out/deep/sub/b.txt"), text));
    EXPECT_EQ(text, "B");
    EXPECT_TRUE(prompt.messages.empty());
}

// Every pair is checked before any copy, so copy.txt is never written even though its pair comes
// first. The message names the source b.txt, not the long destination.
TEST_F(CopyFilesTest, RefusesADestinationOf260CharactersBeforeCopyingAnything) {
    WriteTextFile(scratch.Join("a.txt"), "A");
    const std::string longName = scratch.Join(std::string(260, 'x'));
    CopyList copies;
    copies.Add(scratch.Join("a.txt"), scratch.Join("copy.txt"));
    copies.Add(scratch.Join("b.txt"), longName);
    EXPECT_FALSE(CopyFiles(copies));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "File name is too long, please make it short, you also need to re-assign the new name to the "
              "property or re-insert it to block.\n" + scratch.Join("b.txt"));
    EXPECT_FALSE(FileExists(scratch.Join("copy.txt")));
}

TEST_F(CopyFilesTest, AFailedCopyIsLoggedWithEveryPairAndReported) {
    CopyList copies;
    copies.Add(scratch.Join("missing.png"), scratch.Join("out/files/missing.png"));
    EXPECT_FALSE(CopyFiles(copies));
    ASSERT_EQ(prompt.messages.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks the message's prefix.
    EXPECT_EQ(prompt.messages[0].rfind("Copy file failed, Return code = ", 0), 0u) << prompt.messages[0];
    const std::string log = LogText();
    EXPECT_NE(log.find("copy failed.\n"), std::string::npos);
    EXPECT_NE(log.find("from " + scratch.Join("missing.png") + " to " + scratch.Join("out/files/missing.png")),
              std::string::npos);
    EXPECT_NE(log.find("-----------------"), std::string::npos);
}

TEST_F(CopyFilesTest, SavingIntoAFolderBelowTheOldOneNeitherCopiesIntoItselfNorFollowsLinksOut) {
    WriteTextFile(scratch.Join("secret.txt"), "secret");
    MakeDirectories(scratch.Join("site/files"));
    MakeDirectories(scratch.Join("site/img"));
    WriteTextFile(scratch.Join("site/files/logo.png"), "logo");
    WriteTextFile(scratch.Join("site/img/a.png"), "a");
    fs::create_symlink(scratch.Join("secret.txt"), scratch.Join("site/img/key.png"));
    // This link points back at the site folder and would loop if it were followed.
    fs::create_directory_symlink(scratch.Join("site"), scratch.Join("site/img/loop"));
    TestSite site("index");
    SetText(*site.page, "image", FileUrlFromPath(scratch.Join("site/files/logo.png")), "File");
    // The new file lies in site/img/new, inside the old folder, so copying img must skip its own
    // target.
    CollectSiteFiles(*site.site, scratch.Join("site/img/new/site.quillora"), scratch.Join("site/site.quillora"));
    // gtest evaluates the streamed message only on failure, so front() is reached only when
    // messages is non-empty.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    std::string text;
    EXPECT_TRUE(ReadTextFile(scratch.Join("site/img/new/img/a.png"), text));
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(ReadTextFile(scratch.Join("site/img/new/files/logo.png"), text));
    EXPECT_EQ(text, "logo");
    // The property is rewritten from a file URL to the copy's reference relative to the new
    // folder.
    EXPECT_EQ(site.page->OwnValue("image"), "files/logo.png");
    EXPECT_FALSE(fs::exists(scratch.Join("site/img/new/img/new")));      // not into itself
    EXPECT_FALSE(fs::exists(scratch.Join("site/img/new/img/key.png")));  // a link out of the site
    EXPECT_FALSE(fs::exists(scratch.Join("site/img/new/img/loop")));     // a link to a folder
    const std::string log = LogText();
    EXPECT_NE(log.find("site/img/key.png leads out of the site's folder"), std::string::npos) << log;
}
