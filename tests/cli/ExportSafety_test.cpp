// Whole quillora-cli runs that export small generated sites the way someone else
// might have made them: canary files outside the site and the export prove that
// nothing leaks, nothing is overwritten and nothing runs away.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

// Content of every canary file. Finding it in any exported file means something from outside the
// site was copied.
const char* const kSecret = "canary: private content";

using Properties = std::vector<std::pair<std::string, std::string>>;

// Builds one object in the site file's JSON shape: a type, then a propertylist of String
// properties whose value carries int 0 and the text in str. The children and a null
// viewportpropertylist complete it.
Json::Value Object(const std::string& type, const Properties& properties, const std::vector<Json::Value>& children = {}) {
    Json::Value object;
    Json::Value& body = object["object"];
    body["type"] = type;
    body["propertylist"] = Json::arrayValue;
    for (const auto& [name, value] : properties) {
        Json::Value property;
        property["property"]["name"] = name;
        property["property"]["type"] = "String";
        property["property"]["value"]["int"] = 0;
        property["property"]["value"]["str"] = value;
        body["propertylist"].append(property);
    }
    // children starts as null, and append turns it into an array on the first child, so an object
    // without children keeps null there.
    body["children"] = Json::nullValue;
    for (const Json::Value& child : children) body["children"].append(child);
    body["viewportpropertylist"] = Json::nullValue;
    return object;
}

// A page named `name` holding one block with `html`.
Json::Value Page(const std::string& name, const std::string& html) {
    // The block is named Text_ followed by the page name, so blocks on different pages have
    // different names.
    return Object("Page", {{"name", name}}, {Object("Block", {{"name", "Text_" + name}, {"innerHTML", html}})});
}

// A site file text without viewports.
std::string SiteText(const std::vector<Json::Value>& pages, const Json::Value& groups = Json::nullValue) {
    // The viewport property holds the text [], an empty JSON list stored as a string.
    Json::Value site = Object("Site", {{"name", "shared"}, {"viewport", "[]"}}, pages);
    // One empty property list, appended below to the site's null viewportpropertylist, which
    // append turns into a one-element array.
    Json::Value emptyList;
    emptyList["propertylist"] = Json::arrayValue;
    emptyList["viewportpropertylist"] = Json::nullValue;
    site["object"]["viewportpropertylist"].append(emptyList);  // the one its definition gives the site
    // groups fills sharedobject; with the default it stays null.
    site["object"]["sharedobject"] = groups;
    site["version"] = 1;
    // StyledWriter writes entries as "str" : "..." with spaces around the colon, the spelling the
    // runaway viewport test searches for.
    return Json::StyledWriter().write(site);
}

// A site file text with site properties set (replaced or added).
std::string WithSiteProperties(const std::string& siteText, const Properties& properties) {
    Json::Value site;
    // The parse result is not checked; the text given here always comes from SiteText.
    Json::Reader().parse(siteText, site);
    Json::Value& list = site["object"]["propertylist"];
    for (const auto& [name, value] : properties) {
        Json::Value* entry = nullptr;
        // If several entries share the name, the last one found is the one changed.
        for (Json::Value& existing : list)
            if (existing["property"]["name"] == name) entry = &existing;
        // For a new name, a one-property Object is built and its property entry appended. append
        // returns a reference to the stored element, so entry points into the list itself.
        if (!entry) entry = &list.append(Object("", {{name, value}})["object"]["propertylist"][0]);
        (*entry)["property"]["value"]["str"] = value;
    }
    return Json::StyledWriter().write(site);
}

void WriteFile(const fs::path& path, const std::string& text) {
    // Parent folders are created first, so nested paths such as docs/.ssh/id_rsa need no setup.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Url(const fs::path& path) { return "file://" + path.string(); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The next search starts one past the last match, so overlapping occurrences count: aa appears
    // twice in aaa.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Every regular file below a folder (links not followed) whose content holds `part`.
std::vector<std::string> FilesHolding(const fs::path& folder, const std::string& part) {
    std::vector<std::string> found;
    std::error_code error;
    // The error_code form makes a folder that was never created give an empty list, and iteration
    // stops at the first error. Directory links are not descended into, since the default options
    // are used.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file() && !entry->is_symlink() && Contains(ReadWholeFile(entry->path()), part))
            found.push_back(entry->path().string());
    return found;
}

class ExportSafety : public ::testing::Test {
protected:
    // Each test gets canaries outside the site, one under docs/.ssh, and a logo in the site's
    // files folder for export to copy.
    void SetUp() override {
        site = root / "site";
        out = root / "out";
        outside = root / "outside";
        WriteFile(outside / "secret.txt", kSecret);
        WriteFile(outside / "docs/.ssh/id_rsa", kSecret);
        WriteFile(site / "files/logo.png", "site logo");
    }

    // The site file always lands at site/site.quillora and replaces any earlier one, so a test can
    // rewrite its site between runs.
    void WriteSite(const std::vector<Json::Value>& pages, const Json::Value& groups = Json::nullValue) {
        WriteFile(site / "site.quillora", SiteText(pages, groups));
    }
    // Runs quillora-cli in `directory` (the test's folder by default) with its own
    // log; standard error is part of the output.
    ProcessResult Cli(const std::string& arguments, const fs::path& directory = {}) {
        // Runs from root by default, so relative arguments such as out or site resolve inside the
        // test's folder. Setting XDG_DATA_HOME under root gives each test its own log, which Log
        // reads back.
        const fs::path where = directory.empty() ? root : directory;
        return RunProcess("cd '" + where.string() + "' && XDG_DATA_HOME='" + (root / "xdg").string() + "' " +
                          ProgramPath("quillora-cli") + " " + arguments + " 2>&1");
    }
    // The log path follows from the XDG_DATA_HOME that Cli sets.
    std::string Log() { return ReadWholeFile(root / "xdg/Quillora/log/quillora.log"); }
    std::string SiteFile() const { return (site / "site.quillora").string(); }
    // The canaries are as they were, and no export file holds their content.
    void ExpectNoLeak() {
        EXPECT_EQ(ReadWholeFile(outside / "secret.txt"), kSecret);
        EXPECT_EQ(ReadWholeFile(outside / "docs/.ssh/id_rsa"), kSecret);
        EXPECT_EQ(ReadWholeFile(site / "files/logo.png"), "site logo");
        // FilesHolding returns an empty list when out does not exist, so this check also holds for
        // exports that wrote nothing.
        EXPECT_EQ(FilesHolding(out, kSecret), std::vector<std::string>{});
    }

    TemporaryDirectory scratch{"quillora-export-safety"};
    // root is initialised from scratch, which works because scratch is declared first and members
    // are built in declaration order.
    const fs::path root = scratch.Path();
    // Set in SetUp from root: the site folder, the export folder and the folder of canaries
    // outside both.
    fs::path site, out, outside;
};

}  // namespace

// An empty OUTDIR is a usage error with exit 2. Nothing is written to the current folder, whose
// own index.htm stays as it was.
TEST_F(ExportSafety, AnEmptyOutputDirectoryIsAUsageError) {
    WriteSite({Page("index", "<p>hi</p>")});
    const fs::path work = root / "work";
    fs::create_directories(work);
    WriteFile(work / "index.htm", "mine");
    // '' passes an empty argument through the shell. The run happens in work, so any write to the
    // current folder would show there.
    ProcessResult result = Cli("export " + SiteFile() + " ''", work);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_TRUE(Contains(result.output, "OUTDIR must not be empty")) << result.output;
    EXPECT_EQ(ReadWholeFile(work / "index.htm"), "mine");
    EXPECT_FALSE(fs::exists(work / "files"));
    EXPECT_FALSE(fs::exists(work / "bootstrap"));
}

TEST_F(ExportSafety, AnOutputDirectoryInsideTheSiteFilesFolderIsRefusedBeforeAnythingIsWritten) {
    WriteSite({Page("index", "<img src=\"" + Url(site / "files/logo.png") + "\">")});
    fs::create_directories(root / "elsewhere");
    fs::create_symlink(site / "files", root / "elsewhere/files-link");
    // Each target reaches site/files by another spelling: the folder itself, a sub-folder, a
    // deeper path that need not exist, a relative path through .., and a path through a link to
    // the folder. All must be refused even with --force.
    for (const std::string& target : {(site / "files").string(), (site / "files/export").string(),
                                      (site / "files/a/b").string(), std::string("site/pages/../files/x"),
                                      (root / "elsewhere/files-link/out").string()}) {
        ProcessResult result = Cli("export " + SiteFile() + " " + target + " --force");
        EXPECT_EQ(result.exitCode, 1) << target << "\n" << result.output;
        EXPECT_TRUE(Contains(result.output, "inside the site's files folder")) << target << "\n" << result.output;
    }
    // files still holds only logo.png, so none of the refused runs wrote there.
    EXPECT_EQ(std::distance(fs::directory_iterator(site / "files"), fs::directory_iterator()), 1);
    // Beside it, and in the site's own folder, export works.
    EXPECT_EQ(Cli("export " + SiteFile() + " " + (site / "export").string()).exitCode, 0);
    EXPECT_EQ(ReadWholeFile(site / "export/files/logo.png"), "site logo");
}

TEST_F(ExportSafety, AReferenceToAFolderIsLeftAsWrittenAndLoggedOnce) {
    WriteFile(site / "docs/readme.txt", "the site's own");
    // The trailing slash makes the address name a folder.
    const std::string folderUrl = Url(site / "docs") + "/";
    // The folder address appears on two pages and /dev/zero on one. Each is left as written,
    // copied nowhere under files, and logged once.
    WriteSite({Page("index", "<a href=\"" + folderUrl + "\">docs</a>"),
               Page("about", "<a href=\"" + folderUrl + "\">docs again</a><a href=\"file:///dev/zero\">zero</a>")});
    ProcessResult result = Cli("export " + SiteFile() + " out");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Contains(ReadWholeFile(out / "index.htm"), "<a href=\"" + folderUrl + "\">docs</a>"));
    EXPECT_TRUE(Contains(ReadWholeFile(out / "about.htm"), "<a href=\"file:///dev/zero\">zero</a>"));
    EXPECT_FALSE(fs::exists(out / "files/docs"));
    EXPECT_FALSE(fs::exists(out / "files/zero"));
    EXPECT_EQ(Count(Log(), folderUrl + " names a folder"), 1u) << Log();
    EXPECT_EQ(Count(Log(), "file:///dev/zero lies outside the site's folder"), 1u) << Log();
    ExpectNoLeak();
}

// Four links are placed by where their targets lie: out of the site from files, a folder link into
// docs/.ssh, one kept inside the site, and one outside both site and files.
TEST_F(ExportSafety, LinksOutOfTheSiteFolderAreNotFollowed) {
    WriteFile(site / "pictures/real.png", "real picture");
    fs::create_symlink(outside / "secret.txt", site / "files/key.png");         // named by the page
    fs::create_symlink(outside / "docs/.ssh", site / "files/ssh");              // a folder link in "files"
    fs::create_symlink(site / "pictures/real.png", site / "files/inner.png");   // stays inside the site
    fs::create_symlink(outside / "secret.txt", root / "outside-link.png");     // a link outside both
    WriteSite({Page("index", "<img src=\"" + Url(site / "files/key.png") + "\"><img src=\"" +
                                 Url(site / "files/inner.png") + "\"><img src=\"" + Url(root / "outside-link.png") +
                                 "\"><img src=\"" + Url(site / "pictures/real.png") + "\">")});
    ProcessResult result = Cli("export " + SiteFile() + " out");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ExpectNoLeak();
    EXPECT_FALSE(fs::exists(out / "files/key.png"));
    EXPECT_FALSE(fs::exists(out / "files/ssh"));
    EXPECT_FALSE(fs::exists(out / "files/outside-link.png"));
    // The inner link is copied as a regular file with its target's content, not as a link.
    EXPECT_EQ(ReadWholeFile(out / "files/inner.png"), "real picture");
    EXPECT_FALSE(fs::is_symlink(out / "files/inner.png"));
    EXPECT_EQ(ReadWholeFile(out / "files/real.png"), "real picture");
    const std::string log = Log();
    // Each link that was not followed is named in the log.
    for (const char* name : {"files/key.png", "files/ssh", "outside-link.png"}) EXPECT_TRUE(Contains(log, name)) << name;

    // A "files" folder that is itself a link out of the site is not copied at all.
    fs::remove_all(site / "files");
    // The page names no file here, so only the copying of the whole files folder is at stake.
    fs::create_directory_symlink(outside / "docs", site / "files");
    // The earlier export is cleared so the checks below see only this run.
    fs::remove_all(out);
    WriteSite({Page("index", "<p>plain</p>")});
    result = Cli("export " + SiteFile() + " out");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(fs::exists(out / "files/.ssh"));
    EXPECT_EQ(FilesHolding(out, kSecret), std::vector<std::string>{});
}

// The output folder holds links in place of index.htm, files and bootstrap, all pointing at the
// canaries. With --force, each must be replaced by a real entry rather than written through.
TEST_F(ExportSafety, ForceReplacesLinksInTheOutputDirectoryInsteadOfWritingThroughThem) {
    WriteSite({Page("index", "<img src=\"" + Url(site / "files/logo.png") + "\">")});
    fs::create_directories(out);
    fs::create_symlink(outside / "secret.txt", out / "index.htm");
    fs::create_directory_symlink(outside / "docs", out / "files");
    fs::create_directory_symlink(outside, out / "bootstrap");
    ProcessResult result = Cli("export " + SiteFile() + " out --force");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ExpectNoLeak();
    // Writing through the links would have put logo.png into outside/docs and js into outside.
    EXPECT_FALSE(fs::exists(outside / "docs/logo.png"));
    EXPECT_FALSE(fs::exists(outside / "js"));
    for (const char* entry : {"index.htm", "files", "bootstrap"}) EXPECT_FALSE(fs::is_symlink(out / entry)) << entry;
    EXPECT_TRUE(Contains(ReadWholeFile(out / "index.htm"), "<img src=\"files/logo.png\">"));
    EXPECT_EQ(ReadWholeFile(out / "files/logo.png"), "site logo");
    // The support files that export adds under bootstrap are present in the new folder.
    EXPECT_TRUE(fs::exists(out / "bootstrap/js/jquery-1.10.2.min.js"));
}

TEST_F(ExportSafety, CollectedFilesNeverTakeANameAlreadyPresent) {
    // Two different files are named logo.png. The site's own keeps the name, and the second gets a
    // leading underscore.
    WriteFile(site / "pictures/logo.png", "other logo");
    const std::string html =
        "<img src=\"" + Url(site / "files/logo.png") + "\"><img src=\"" + Url(site / "pictures/logo.png") + "\">";
    WriteSite({Page("index", html)});
    ASSERT_EQ(Cli("export " + SiteFile() + " out").exitCode, 0);
    const std::string page = ReadWholeFile(out / "index.htm");
    EXPECT_TRUE(Contains(page, "<img src=\"files/logo.png\"><img src=\"files/_logo.png\">")) << page;
    EXPECT_EQ(ReadWholeFile(out / "files/logo.png"), "site logo");
    EXPECT_EQ(ReadWholeFile(out / "files/_logo.png"), "other logo");

    // Into the site's own folder: the site's files stay as they are.
    ProcessResult result = Cli("export " + SiteFile() + " site --force");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The site's logo.png keeps its content, and the picture from pictures is collected beside it
    // as _logo.png.
    EXPECT_EQ(ReadWholeFile(site / "files/logo.png"), "site logo");
    EXPECT_EQ(ReadWholeFile(site / "files/_logo.png"), "other logo");
    EXPECT_TRUE(Contains(ReadWholeFile(site / "index.htm"), "<img src=\"files/logo.png\"><img src=\"files/_logo.png\">"));
}

TEST_F(ExportSafety, PagesWhoseNamesMakeTheSameFileAreRefusedBeforeAnythingIsWritten) {
    // Each pair is a third page name and the name shown in the refusal. An exact duplicate,
    // capitals and a name padded with spaces all clash with index, so names are compared after
    // trimming and regardless of case; for example, " Index " is shown as Index.
    const std::pair<std::string, std::string> cases[] = {{"index", "index"}, {"INDEX", "INDEX"}, {" Index ", "Index"}};
    for (const auto& [second, shown] : cases) {
        WriteSite({Page("index", "<p>one</p>"), Page("about", "<p>two</p>"), Page(second, "<p>three</p>")});
        ProcessResult result = Cli("export " + SiteFile() + " out");
        EXPECT_EQ(result.exitCode, 1) << second;
        EXPECT_TRUE(Contains(result.output, "Can't export page \"" + shown + "\": another page has the same name."))
            << result.output;
        // Not even the output folder is created when names clash.
        EXPECT_FALSE(fs::exists(out)) << second;
    }
}

TEST_F(ExportSafety, PathsAreComparedAsFolders) {
    WriteSite({Page("index", "<p>hi</p>")});
    // A bare site file name still has its folder, and its "files" folder is exported.
    ProcessResult bare = Cli("export site.quillora " + out.string(), site);
    ASSERT_EQ(bare.exitCode, 0) << bare.output;
    EXPECT_EQ(ReadWholeFile(out / "files/logo.png"), "site logo");
    // The site's own folder spelled another way is still the same folder.
    ProcessResult same = Cli("export ./site/../site/site.quillora ./site --force");
    ASSERT_EQ(same.exitCode, 0) << same.output;
    EXPECT_TRUE(fs::exists(site / "index.htm"));
    EXPECT_EQ(ReadWholeFile(site / "files/logo.png"), "site logo");
    // No files/files folder appears, so the files folder is not copied into itself when the output
    // is the site's own folder.
    EXPECT_FALSE(fs::exists(site / "files/files"));
    // A folder holding the site takes the whole "files" folder, sub-folders too.
    WriteFile(site / "files/sub/deep.png", "deep");
    ProcessResult above = Cli("export site/site.quillora . --force");
    ASSERT_EQ(above.exitCode, 0) << above.output;
    // With root as the output, the whole files folder is copied, including sub/deep.png, which no
    // page names.
    EXPECT_EQ(ReadWholeFile(root / "files/sub/deep.png"), "deep");
}

// Addresses differing only in letter case are two files. Their exported names are treated as
// clashing, so the second becomes _a.png.
TEST_F(ExportSafety, FileUrlsThatDifferOnlyInLetterCaseAreTwoFiles) {
    WriteFile(site / "pics/A.png", "upper");
    WriteFile(site / "pics/a.png", "lower");
    WriteSite({Page("index", "<img src=\"" + Url(site / "pics/A.png") + "\"><img src=\"" + Url(site / "pics/a.png") +
                                 "\">")});
    ASSERT_EQ(Cli("export " + SiteFile() + " out").exitCode, 0);
    const std::string page = ReadWholeFile(out / "index.htm");
    EXPECT_TRUE(Contains(page, "<img src=\"files/A.png\"><img src=\"files/_a.png\">")) << page;
    EXPECT_FALSE(Contains(page, "file://"));
    EXPECT_EQ(ReadWholeFile(out / "files/A.png"), "upper");
    EXPECT_EQ(ReadWholeFile(out / "files/_a.png"), "lower");
}

// The short address is a prefix of the long one. The long one must be rewritten whole, not as
// files/img followed by 2.png.
TEST_F(ExportSafety, OnlyWholeMatchedReferencesAreRewritten) {
    WriteFile(site / "p/img", "short");
    WriteFile(site / "p/img2.png", "long");
    const std::string shortUrl = Url(site / "p/img"), longUrl = Url(site / "p/img2.png");
    // The third use sits inside quotes in text rather than in an attribute, and it is left
    // unrewritten.
    WriteSite({Page("index", "<img src=\"" + shortUrl + "\"><img src=\"" + longUrl + "\"><p>'" + shortUrl + "'</p>")});
    ASSERT_EQ(Cli("export " + SiteFile() + " out").exitCode, 0);
    const std::string page = ReadWholeFile(out / "index.htm");
    EXPECT_TRUE(Contains(page, "<img src=\"files/img\"><img src=\"files/img2.png\">")) << page;
    EXPECT_TRUE(Contains(page, "<p>'" + shortUrl + "'</p>")) << page;  // not a matched reference
    EXPECT_EQ(ReadWholeFile(out / "files/img2.png"), "long");
}

// 400 distinct images on one page, plus a CSS url() on another page that reuses p7.
TEST_F(ExportSafety, ManyDistinctImagesAreAllRewrittenAndCopied) {
    std::string html;
    for (int i = 0; i < 400; ++i) {
        WriteFile(site / "many" / ("p" + std::to_string(i) + ".png"), std::to_string(i));
        html += "<img src=\"" + Url(site / "many" / ("p" + std::to_string(i) + ".png")) + "\">";
    }
    WriteSite({Page("index", html), Page("about", "<div style=\"background: url(" + Url(site / "many/p7.png") + ")\">")});
    ASSERT_EQ(Cli("export " + SiteFile() + " out").exitCode, 0);
    const std::string page = ReadWholeFile(out / "index.htm");
    EXPECT_FALSE(Contains(page, "file://"));
    EXPECT_TRUE(Contains(page, "<img src=\"files/p1.png\"><img src=\"files/p2.png\">")) << page;
    EXPECT_TRUE(Contains(ReadWholeFile(out / "about.htm"), "url(files/p7.png)"));
    EXPECT_EQ(ReadWholeFile(out / "files/p399.png"), "399");
    // 401 entries: the 400 pictures plus the site's own logo.png, so p7, used twice, is copied
    // only once.
    EXPECT_EQ(std::distance(fs::directory_iterator(out / "files"), fs::directory_iterator()), 401);
}

TEST_F(ExportSafety, ASiteWithARunawayViewportListIsNotOpened) {
    // Builds a list of 4000 empty objects: [{} followed by 3999 more ,{}.
    std::string records = "[{}";
    for (int i = 1; i < 4000; ++i) records += ",{}";
    WriteSite({Page("index", "<p>hi</p>")});
    std::string text = ReadWholeFile(SiteFile());
    // The viewport value as StyledWriter writes it; the test stops if the spelling differs.
    const std::string stored = "\"str\" : \"[]\"";
    ASSERT_TRUE(Contains(text, stored));
    // The stored [] is replaced by the long list, still held as a JSON string inside the site
    // file.
    text.replace(text.find(stored), stored.size(), "\"str\" : \"" + records + "]\"");
    WriteFile(SiteFile(), text);
    ProcessResult result = Cli("export " + SiteFile() + " out");
    // The site is refused with exit 1, a short message for the user, the exact count in the log,
    // and no page written.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.output, "Failed to open document.")) << result.output;
    EXPECT_TRUE(Contains(result.output, "The site has more than 64 viewports.")) << result.output;
    EXPECT_TRUE(Contains(Log(), "The site file has 4000 viewports, more than the 64 a site may have")) << Log();
    EXPECT_FALSE(fs::exists(out / "index.htm"));
}

// The review's case: a page naming a private key, a site icon naming a system file
// and an external script naming another. The export succeeds, copies none of them,
// leaves each address as written and notes each in the log.
TEST_F(ExportSafety, FilesOutsideTheSiteFolderAreNeitherCopiedNorRewritten) {
    // A page image naming the key under docs/.ssh, a site icon naming secret.txt and a page script
    // naming script.js, all outside the site folder.
    const std::string key = Url(outside / "docs/.ssh/id_rsa"), icon = Url(outside / "secret.txt");
    const std::string script = Url(outside / "docs/script.js");
    WriteFile(outside / "docs/script.js", kSecret);
    // external-javascript holds, as text, a JSON list of objects each with a file address.
    Json::Value page = Object("Page", {{"name", "index"}, {"external-javascript", "[{\"file\":\"" + script + "\"}]"}},
                              {Object("Block", {{"name", "Text1"}, {"innerHTML", "<img src=\"" + key + "\">"}})});
    WriteFile(SiteFile(), WithSiteProperties(SiteText({page}), {{"site-icon", icon}}));

    ProcessResult result = Cli("export " + SiteFile() + " out");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ExpectNoLeak();
    EXPECT_FALSE(fs::exists(out / "files/id_rsa"));
    const std::string index = ReadWholeFile(out / "index.htm");
    // Each address stays in index.htm as written and is logged exactly once as not copied.
    for (const std::string& url : {key, icon, script}) {
        EXPECT_TRUE(Contains(index, url)) << url << "\n" << index;
        EXPECT_EQ(Count(Log(), "Not copied: " + url + " lies outside the site's folder."), 1u) << url << "\n" << Log();
    }
    // The site's own files still travel.
    EXPECT_EQ(ReadWholeFile(out / "files/logo.png"), "site logo");
}

// Property values nested past the JSON reader's limit, in every place the review
// found one read: the site opens (with the message of a viewport list that no
// longer fits) and renders and exports, the values counting as malformed.
TEST_F(ExportSafety, PropertyValuesNestedTooDeepAreMalformed) {
    // 1100 nested lists. The same text goes into the navigation data, the brand link, the page's
    // script and stylesheet lists, and the site's viewport and font properties.
    const std::string deep = std::string(1100, '[') + std::string(1100, ']');
    // The brand link is ordinary JSON on the outside, with the deep value as its link.
    const std::string deepLink = "{\"link\":" + deep + ",\"target\":\"\"}";
    Json::Value nav = Object("_Navigation_NavBar", {{"name", "Nav1"}, {"data", deep}, {"brandlink", deepLink}});
    Json::Value page = Object("Page", {{"name", "index"}, {"external-javascript", deep}, {"external-stylesheet", deep}}, {nav});
    // The page carries two viewport property lists. With the site's viewport value unreadable,
    // render is expected to report the difference checked below.
    Json::Value twoLists(Json::arrayValue);
    for (int i = 0; i < 2; ++i) {
        Json::Value list;
        list["propertylist"] = Json::arrayValue;
        list["viewportpropertylist"] = Json::nullValue;
        twoLists.append(list);
    }
    page["object"]["viewportpropertylist"] = twoLists;
    WriteFile(SiteFile(), WithSiteProperties(SiteText({page}), {{"viewport", deep}, {"external-font", deep}}));

    ProcessResult render = Cli("render " + SiteFile());
    // Failure messages show only the first 2000 characters of output.
    EXPECT_EQ(render.exitCode, 0) << render.output.substr(0, 2000);
    EXPECT_TRUE(Contains(render.output, "viewport list is different from saved file.")) << render.output.substr(0, 2000);
    // The navigation bar is still rendered even though its values are malformed.
    EXPECT_TRUE(Contains(render.output, "<div id=\"Nav1\""));
    ProcessResult exported = Cli("export " + SiteFile() + " out");
    EXPECT_EQ(exported.exitCode, 0) << exported.output.substr(0, 2000);
    EXPECT_TRUE(fs::exists(out / "index.htm"));
}

// Link values of a menu made by someone else: an address that runs script is left
// out (and logged), one that tries to end its attribute stays inside it.
TEST_F(ExportSafety, LinkValuesCannotRunScriptOrLeaveTheirAttribute) {
    // Two menu items: the first link tries to close its href with a quote and add an onmouseover
    // handler, and the second is a javascript: address. Quotes are escaped twice because each link
    // is JSON text inside a JSON string.
    const std::string items =
        R"([{"name":"Home","titlelink":"{\"link\":\"about.htm\\\" onmouseover=\\\"alert(1)\",\"target\":\"_blank\"}"},)"
        R"({"name":"Evil","titlelink":"{\"link\":\"javascript:alert(document.domain)\",\"target\":\"\"}"}])";
    // The brand link starts with a space and spells JavaScript in mixed case.
    Json::Value nav = Object("_Navigation_NavBar", {{"name", "Nav1"}, {"data", items},
                                                     {"brandlink", R"x({"link":" JavaScript:alert(1)","target":""})x"}});
    WriteSite({Object("Page", {{"name", "index"}}, {nav}), Page("about", "<p>about</p>")});
    ProcessResult result = Cli("export " + SiteFile() + " out");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string index = ReadWholeFile(out / "index.htm");
    // These two searches drop the first letter, so both the mixed-case brand link and the
    // lowercase menu item are caught whatever case the J has.
    EXPECT_FALSE(Contains(index, "avaScript:")) << index;
    EXPECT_FALSE(Contains(index, "avascript:")) << index;
    // The quotes inside the link come out as &quot;, so the whole text stays one href value and no
    // onmouseover attribute is formed.
    EXPECT_TRUE(Contains(index, R"x(href="about.htm&quot; onmouseover=&quot;alert(1)"  target="_blank")x")) << index;
    EXPECT_FALSE(Contains(index, R"(" onmouseover=")")) << index;
    // The menu item's javascript: address is logged exactly once when it is left out.
    EXPECT_EQ(Count(Log(), "Link left out: javascript:alert(document.domain)"), 1u) << Log();
}
