/*
 * Tests site export to a folder and the commands around it. ExportSite writes each page as a .htm
 * file and copies the local files the site names into the output, rewriting their addresses.
 * Outside folders are logged as not copied. Pages are exported in tree order, on one or more
 * threads, and a page that cannot be written stops the export. Failures are checked through the
 * messages CRecordingPrompt collects and the log read back from a scratch folder. The fixture
 * installs a CConfigLoader before each test and removes it after, and TestSite gives a site whose
 * first page is "index".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/generation/ExportCommands.h"
#include "core/generation/ExportSite.h"
#include "core/library/ConfigLoader.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/SiteBuilder.h"

namespace fs = std::filesystem;

namespace {

// Creates missing parent folders first, so tests can place files at any depth in the scratch
// folder.
void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// ReadTextFile's result is ignored, so a missing file reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::string text;
    ReadTextFile(path, text);
    return text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ExportSiteTest : public ::testing::Test {
protected:
    void SetUp() override { UseConfigLoader(&loader); }
    void TearDown() override { UseConfigLoader(nullptr); }
    // Joins a name onto the export folder "out" in the scratch folder; with no name it gives the
    // folder itself.
    std::string Out(const std::string& name = "") const { return PathJoin(scratch.Join("out"), name); }

    CConfigLoader loader;  // no widgets needed
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
    TestSite site{"index"};
};

}  // namespace

// Two pictures share the name "a b.png", one is single-quoted, and one already lies in the
// output's files folder.
TEST_F(ExportSiteTest, PagesAreWrittenWithCrLfAndFileAddressesRewritten) {
    const std::string siteFolder = scratch.Join("site");
    const std::string pictures = siteFolder + "/pics";
    WriteFile(pictures + "/a b.png", "first");
    WriteFile(pictures + "/other/a b.png", "second");
    WriteFile(pictures + "/quoted.png", "q");
    WriteFile(pictures + "/single.png", "s");
    WriteFile(Out("files/own.png"), "own");
    CTsObject& about = AddObject(*site.site, "Page", "about", "");
    CTsObject& box = AddObject(*site.page, "Container", "Box1");
    SetText(box, "background-image", FileUrlFromPath(pictures + "/a b.png"), "File");
    SetText(box, "innerHTML",
            "<img src=\"" + FileUrlFromPath(pictures + "/quoted.png") + "\" />\n"
            "<img src='" + FileUrlFromPath(pictures + "/single.png") + "' />\n"
            "<img src=\"" + FileUrlFromPath(Out("files/own.png")) + "\" />\n");
    SetText(about, "innerHTML", "<div style=\"background: url(" + FileUrlFromPath(pictures + "/other/a b.png") + ")\"></div>");

    ASSERT_TRUE(ExportSite(*site.site, Out(), siteFolder));
    EXPECT_TRUE(prompt.messages.empty());
    const std::string index = ReadFile(Out("index.htm"));
    const std::string aboutPage = ReadFile(Out("about.htm"));
    ASSERT_FALSE(index.empty());
    ASSERT_FALSE(aboutPage.empty());
    // Every line end is CR LF.
    for (size_t at = index.find('\n'); at != std::string::npos; at = index.find('\n', at + 1)) ASSERT_EQ(index[at - 1], '\r');
    EXPECT_TRUE(Contains(index, "background-image: url(files/a%20b.png);"));
    EXPECT_TRUE(Contains(index, "<img src=\"files/quoted.png\" />"));
    // Only double-quoted addresses are rewritten; the single-quoted one stays a file URL and its
    // file is not copied.
    EXPECT_TRUE(Contains(index, "<img src='" + FileUrlFromPath(pictures + "/single.png") + "' />"));  // single quotes stay
    EXPECT_FALSE(fs::exists(Out("files/single.png")));
    EXPECT_TRUE(Contains(index, "<img src=\"files/own.png\" />"));
    // The about page's picture has the same file name as the index's, so its copy is stored as "_a
    // b.png" and named so.
    EXPECT_TRUE(Contains(aboutPage, "url(files/_a%20b.png)"));
    EXPECT_EQ(ReadFile(Out("files/a b.png")), "first");
    EXPECT_EQ(ReadFile(Out("files/_a b.png")), "second");
    EXPECT_EQ(ReadFile(Out("files/quoted.png")), "q");
    EXPECT_FALSE(fs::exists(Out("files/_own.png")));  // already there: not copied again
}

TEST_F(ExportSiteTest, LibraryFilesKeepTheirRelativePlace) {
    CTsObject& box = AddObject(*site.page, "_Widget", "W1");
    // externalFiles is a ';'-separated list copied under the same relative path from the program
    // folder; externalCSS is also linked from the page.
    box.externalFiles = "bootstrap/css/bootstrap-responsive.css;";
    box.externalCSS = "bootstrap/css/bootstrap.css";
    ASSERT_TRUE(ExportSite(*site.site, Out(), ""));
    EXPECT_TRUE(Contains(ReadFile(Out("index.htm")), "<link rel=\"stylesheet\" href=\"bootstrap/css/bootstrap.css\""));
    EXPECT_EQ(ReadFile(Out("bootstrap/css/bootstrap-responsive.css")),
              ReadFile(ProgramDirectory() + "bootstrap/css/bootstrap-responsive.css"));
    EXPECT_TRUE(fs::exists(Out("bootstrap/css/bootstrap.css")));
}

// The files objects name are taken in the order of the tree: the site's own,
// then each page's objects, page by page (folders outside the site are noted
// as left out, in that order).
TEST_F(ExportSiteTest, NamedFilesAreTakenInTreeOrder) {
    // Three empty folders outside any site folder, since the export is given "" as the site
    // folder, so each is logged as not copied.
    std::vector<std::string> urls;
    for (const char* name : {"site", "first", "second"}) {
        fs::create_directories(scratch.Join(std::string("folders/") + name));
        urls.push_back(FileUrlFromPath(scratch.Join(std::string("folders/") + name)));
    }
    site.site->externalFiles = urls[0];
    AddObject(*site.page, "_Widget", "W1").externalFiles = urls[1] + ";";
    CTsObject& about = AddObject(*site.site, "Page", "about", "");
    // The leading and trailing ';' leave empty entries in the lists, which the export must skip.
    AddObject(about, "_Widget", "W2").externalFiles = ";" + urls[2];
    const std::string appData = scratch.Join("appdata");
    OpenLogIn(appData, "");
    // Two threads, yet the log must still follow tree order.
    ASSERT_TRUE(ExportSite(*site.site, Out(), "", 2));
    CloseLog();
    const std::string log = ReadFile(LogFilePath(appData));
    std::vector<size_t> noted;
    for (const std::string& url : urls) noted.push_back(log.find("Not copied: " + url + " "));
    // Only the last one is checked against npos: npos is the largest value, so a missing earlier
    // entry fails one of the EXPECT_LT checks.
    ASSERT_NE(noted[2], std::string::npos) << log;
    EXPECT_LT(noted[0], noted[1]) << log;
    EXPECT_LT(noted[1], noted[2]) << log;
}

// A reference climbing out of the program's folder names a file elsewhere: it is
// neither copied nor rewritten.
TEST_F(ExportSiteTest, DotDotStepsCannotLeadACopyOutOfTheDirectory) {
    WriteFile(scratch.Join("secret.txt"), "secret");
    // From below the program directory back up to the root, then down to the file.
    std::string up = "widgets/../";
    // Adds one "../" per folder in the program directory's path. A trailing separator yields an
    // empty last part, which is skipped; for "/opt/q/" the parts are "opt", "q" and "", giving two
    // steps up to the root.
    for (const auto& part : fs::path(ProgramDirectory()).relative_path())
        if (!part.empty()) up += "../";
    const std::string sneaky = FileUrlFromPath(ProgramDirectory() + up + fs::path(scratch.Join("secret.txt")).relative_path().string());
    SetText(*site.page, "innerHTML", "<a href=\"" + sneaky + "\">x</a>");
    ASSERT_TRUE(ExportSite(*site.site, Out(), scratch.Join("site")));
    // The link is left exactly as written, not rewritten to a files/ address.
    EXPECT_TRUE(Contains(ReadFile(Out("index.htm")), "<a href=\"" + sneaky + "\">x</a>"));
    EXPECT_FALSE(fs::exists(Out("files/secret.txt")));
}

TEST_F(ExportSiteTest, TheSiteFilesFolderIsCopied) {
    const std::string siteFolder = scratch.Join("site");
    WriteFile(siteFolder + "/files/logo.png", "logo");
    ASSERT_TRUE(ExportSite(*site.site, Out(), siteFolder));
    EXPECT_EQ(ReadFile(Out("files/logo.png")), "logo");
}

TEST_F(ExportSiteTest, RefusesAPageNameThatLeavesTheDirectory) {
    // The page name would put its .htm file two folders above the output.
    AddObject(*site.site, "Page", "../../escaped", "");
    EXPECT_FALSE(ExportSite(*site.site, Out(), ""));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(Contains(prompt.messages[0], "\"../../escaped\""));
    EXPECT_FALSE(fs::exists(Out("index.htm")));  // nothing written at all
    EXPECT_FALSE(fs::exists(scratch.Join("escaped.htm")));
}

TEST_F(ExportSiteTest, FailuresAreReported) {
    CTsObject& page = *site.page;
    // Exporting from a page rather than the site is refused.
    EXPECT_FALSE(ExportSite(page, Out(), ""));
    EXPECT_EQ(prompt.messages.back(), "Must export from site object.");

    // A file named "blocker" stands where the export folder should be, so writing index.htm inside
    // it fails.
    WriteFile(scratch.Join("blocker"), "a file where the directory should be");
    EXPECT_FALSE(ExportSite(*site.site, scratch.Join("blocker"), ""));
    EXPECT_EQ(prompt.messages.back(), "Can't write to file " + scratch.Join("blocker/index.htm") + ".");

    SetText(*site.site, "export-directory", "");
    // The directory is stored in "export-directory" even though the export fails, as the check
    // below shows.
    EXPECT_FALSE(ExportToDirectory(*site.site, scratch.Join("blocker"), ""));
    EXPECT_EQ(prompt.messages.back(), "Export failed.");
    EXPECT_EQ(site.site->OwnValue("export-directory"), scratch.Join("blocker"));
}

// A page that can't be written ends the export there: the pages before it stay
// written, no later one is written, and no later page has its files registered
// (each page names a folder of its own outside the site, which is logged as not
// copied), whether
// the pages name local files or not, on one thread and on several.
TEST_F(ExportSiteTest, APageThatCannotBeWrittenEndsTheExportThere) {
    // Six pages: "index", then "page1" to "page5", each with one box.
    std::vector<CTsObject*> pages{site.page};
    for (int i = 1; i < 6; ++i) pages.push_back(&AddObject(*site.site, "Page", "page" + std::to_string(i), ""));
    std::vector<CTsObject*> boxes;
    for (CTsObject* page : pages) boxes.push_back(&AddObject(*page, "Container", "Box" + page->GetName()));
    struct Case {
        bool namesFiles;
        unsigned threads;
        size_t blocked;
    };
    // Each case is (pages name a local folder, threads, index of the blocked page); blocking index
    // 0 and the last page covers both ends.
    const Case cases[] = {{false, 1, 2}, {false, 4, 2}, {true, 1, 2}, {true, 4, 2}, {true, 4, 0}, {false, 4, 5}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.namesFiles) + " " + std::to_string(c.threads) + " " + std::to_string(c.blocked));
        // Each run gets its own output and log folders, so neither files nor log lines from an
        // earlier run count.
        const std::string out = scratch.Join("out" + std::to_string(++run));
        const std::string appData = scratch.Join("appdata" + std::to_string(run));
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string folder = scratch.Join("folders/" + pages[i]->GetName());
            fs::create_directories(folder);
            SetText(*boxes[i], "innerHTML", c.namesFiles ? "<a href=\"" + FileUrlFromPath(folder) + "\">x</a>" : "<p>x</p>");
        }
        const std::string blocked = PathJoin(out, pages[c.blocked]->GetName() + ".htm");
        // A folder at the page's own .htm path makes that page's write fail.
        WriteFile(blocked + "/keep", "a folder where the page goes");
        OpenLogIn(appData, "");
        EXPECT_FALSE(ExportSite(*site.site, out, "", c.threads));
        CloseLog();
        EXPECT_EQ(prompt.messages.back(), "Can't write to file " + blocked + ".");
        const std::string log = ReadFile(LogFilePath(appData));
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string& name = pages[i]->GetName();
            // For blocked = 2, "index" and "page1" are written, and with namesFiles the log notes
            // "index", "page1" and "page2" but no later page.
            EXPECT_EQ(fs::is_regular_file(PathJoin(out, name + ".htm")), i < c.blocked) << name;
            EXPECT_EQ(Contains(log, "Not copied: " + FileUrlFromPath(scratch.Join("folders/" + name)) + " "), c.namesFiles && i <= c.blocked) << name;
        }
    }
}

TEST_F(ExportSiteTest, DirectoriesOfTheCommands) {
    // The surrounding spaces do not reach the folder name: the default is "Shop" under the
    // documents folder.
    SetText(*site.site, "name", " Shop ");
    SetText(*site.site, "export-directory", "");
    EXPECT_EQ(ExportDirectoryOf(*site.site), PathJoin(DocumentsDirectory(), "Shop"));
    EXPECT_TRUE(StoreExportDirectory(*site.site, "/srv/www"));
    // Storing the same path in other letter case returns false and keeps the stored "/srv/www".
    EXPECT_FALSE(StoreExportDirectory(*site.site, "/SRV/www"));
    EXPECT_EQ(ExportDirectoryOf(*site.site), "/srv/www");
    EXPECT_EQ(fs::path(PreviewDirectory()).filename(), "Quillora");

    EXPECT_TRUE(CreateExportDirectory(scratch.Join("a/b")));
    EXPECT_TRUE(CreateExportDirectory(scratch.Join("a/b")));  // already there: no failure
    WriteFile(scratch.Join("file"), "x");
    EXPECT_FALSE(CreateExportDirectory(scratch.Join("file/sub")));
    // rfind with position 0 checks that the message starts with this text.
    EXPECT_EQ(prompt.messages.back().rfind("SHCreateDirectoryEx returns ", 0), 0u);

    // Preview starts from an empty scratch folder every time.
    WriteFile(PathJoin(PreviewDirectory(), "stale.htm"), "old");
    std::string page;
    // The stale file must be gone after the preview, so the preview folder is emptied first.
    ASSERT_TRUE(PreviewSite(*site.site, "", "index", page));
    EXPECT_EQ(page, PathJoin(PreviewDirectory(), "index.htm"));
    EXPECT_TRUE(fs::exists(page));
    EXPECT_FALSE(fs::exists(PathJoin(PreviewDirectory(), "stale.htm")));
}

TEST_F(ExportSiteTest, TheExportCommandNeverEmptiesTheSiteOrItsFilesFolder) {
    const std::string siteFolder = scratch.Join("home/site");
    WriteFile(siteFolder + "/files/logo.png", "logo");
    struct Case {
        std::string directory;
        bool allowed;
    } const cases[] = {
        {scratch.Join("home/export"), true},
        {siteFolder + "/export", true},
        {siteFolder, false},                      // the site itself
        {scratch.Join("home"), false},            // a folder holding it
        {siteFolder + "/files", false},           // what the export copies
        {siteFolder + "/files/../files/sub", false},
        {"", false},
    };
    for (const Case& c : cases) {
        prompt.messages.clear();
        // The site folder is passed with a trailing '/'. The ".." case still names a place inside
        // files/ and is refused like the others. Each refusal adds exactly one message.
        EXPECT_EQ(MayEmptyExportDirectory(c.directory, siteFolder + "/"), c.allowed) << c.directory;
        EXPECT_EQ(prompt.messages.size(), c.allowed ? 0u : 1u) << c.directory;
    }
    // With no site folder, even the folder that would hold a site may be emptied.
    EXPECT_TRUE(MayEmptyExportDirectory(scratch.Join("home"), ""));  // a site without a folder
    EXPECT_EQ(ReadFile(siteFolder + "/files/logo.png"), "logo");
}

// A site icon picked from the site's folder travels into the export's files folder
// and every page names the copy.
TEST_F(ExportSiteTest, TheSiteIconIsCollectedIntoTheExport) {
    // The space in the file name tests that the copy keeps it while the pages' link escapes it as
    // %20.
    const std::string icon = scratch.Join("site/art/logo mark.svg");
    WriteFile(icon, "<svg/>");
    AddObject(*site.site, "Page", "about", "");
    SetText(*site.site, "site-icon", FileUrlFromPath(icon), "File");
    ASSERT_TRUE(ExportSite(*site.site, Out(), scratch.Join("site")));
    EXPECT_TRUE(prompt.messages.empty());
    for (const char* page : {"index.htm", "about.htm"})
        EXPECT_TRUE(Contains(ReadFile(Out(page)), "<link rel=\"icon\" href=\"files/logo%20mark.svg\" />")) << page;
    EXPECT_EQ(ReadFile(Out("files/logo mark.svg")), "<svg/>");
}
