/*
 * Runs the quillora-cli program as a child process against a small fixture site and a fixture
 * widget library. It checks the render, export, sitemap, catalogue and arrange commands and the
 * usage errors, using exit codes, captured output and the files written. Each test gets its own
 * scratch directory under the system temporary directory; SetUp creates it and TearDown removes
 * it. Cli joins everything into one shell command and either merges standard error into the output
 * or discards it. Expected HTML is matched by substring, down to exact whitespace and line
 * endings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = QUILLORA_FIXTURES_DIR;
const std::string kSite = kFixtures + "/sites/small/small.quillora";
// Starts with a space so it can be appended straight after another argument, as in kSite +
// kLibrary.
const std::string kLibrary = " --library " + kFixtures + "/sites/library";

// Joins the program path and the arguments into one shell command without quoting, so each caller
// supplies its own spaces. With withStderr the error stream is merged into output so messages can
// be matched; otherwise it is discarded and output holds standard output alone.
ProcessResult Cli(const std::string& arguments, bool withStderr = false) {
    return RunProcess(ProgramPath("quillora-cli") + " " + arguments + (withStderr ? " 2>&1" : " 2>/dev/null"));
}

// Reads in binary mode so the \r\n line endings of exported files survive for exact comparison. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CliCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep directories apart between tests and between
        // concurrent runs of the suite.
        directory = fs::temp_directory_path() / ("quillora-cli-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers are cleared first because export refuses a non-empty output directory unless
        // --force is given.
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }
    fs::path directory;
};

}  // namespace

// Without --page the index page is rendered. Without --design the design-only shadow_objects
// element must not appear.
TEST_F(CliCommands, RenderWritesOnePageDocumentToStandardOutput) {
    ProcessResult index = Cli("render " + kSite + kLibrary);
    ASSERT_EQ(index.exitCode, 0);
    // rfind with a start position of 0 can only match at position 0, so this checks that the
    // output begins with the doctype.
    EXPECT_EQ(index.output.rfind("<!DOCTYPE html", 0), 0u);
    EXPECT_TRUE(Contains(index.output, "<div id=\"index\">\n"));
    EXPECT_TRUE(Contains(index.output, "<a href=\"about.htm\"  target=\"_blank\">Welcome</a>"));
    EXPECT_TRUE(Contains(index.output, "<div class=\"holder\"><div id=\"Inside\"  >\nsocketed text</div>\n</div>"));
    EXPECT_TRUE(Contains(index.output, "@media (min-width: 0px) and (max-width: 480px) {\n"));
    EXPECT_FALSE(Contains(index.output, "shadow_objects"));

    // ABOUT in capitals still finds the site's about page, so page names are matched regardless of
    // letter case. With --design the output carries shadow_objects and a base address pointing at
    // the site's folder.
    ProcessResult about = Cli("render " + kSite + " --page ABOUT --design" + kLibrary);
    ASSERT_EQ(about.exitCode, 0);
    EXPECT_TRUE(Contains(about.output, "<title>About us</title>"));
    EXPECT_TRUE(Contains(about.output, "<base href=\"file://" + kFixtures + "/sites/small/\" />"));
    EXPECT_TRUE(Contains(about.output, "<body>\n<div id=\"PageWidthBlock1\"  >\n<h2>About</h2></div>\n<div id=\"shadow_objects\"></div>\n"));

    // An unknown page is a runtime failure with exit 1. Its message goes to standard error, hence
    // withStderr.
    ProcessResult missing = Cli("render " + kSite + " --page nowhere" + kLibrary, true);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Contains(missing.output, "quillora-cli: the site has no page named \"nowhere\""));
}

TEST_F(CliCommands, ExportWritesPagesAndCollectsFiles) {
    const fs::path out = directory / "out";
    // Standard error is merged so that the empty-output check below also proves export printed no
    // warnings.
    ProcessResult result = Cli("export " + kSite + " " + out.string() + kLibrary, true);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
    const std::string index = ReadFile(out / "index.htm");
    EXPECT_TRUE(Contains(index, "<img src=\"files/logo.png\" /> Hello</p></div>\r\n"));
    EXPECT_TRUE(Contains(index, "<link rel=\"stylesheet\" href=\"widgets/Basic/Heading/heading.css\" type=\"text/css\" />\r\n"));
    EXPECT_TRUE(Contains(index, "<script type=\"text/javascript\" src=\"bootstrap/js/bootstrap.min.js\"></script>\r\n"));
    EXPECT_FALSE(Contains(index, "file://"));
    EXPECT_TRUE(fs::exists(out / "about.htm"));
    EXPECT_EQ(ReadFile(out / "files/logo.png"), ReadFile(kFixtures + "/sites/small/files/logo.png"));
    EXPECT_TRUE(fs::exists(out / "widgets/Basic/Heading/bg.png"));       // the widget's ExternalFiles
    EXPECT_TRUE(fs::exists(out / "widgets/Basic/Heading/heading.css"));  // its ExternalCSS, through the page head
    EXPECT_TRUE(fs::exists(out / "bootstrap/js/bootstrap.min.js"));      // a support file beside the program

    // A directory that is not empty is refused unless --force is given.
    ProcessResult refused = Cli("export " + kSite + " " + out.string() + kLibrary, true);
    // The second run into the now-filled directory must exit 1 with the refusal; the --force run
    // then succeeds over it.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.output, "is not empty; use --force"));
    EXPECT_EQ(Cli("export " + kSite + " " + out.string() + " --force" + kLibrary).exitCode, 0);
}

// The sitemap addresses join the site's domain with each page's file, and the index page stands
// for the domain's root.
TEST_F(CliCommands, SitemapIsBuiltOnTheDomain) {
    const fs::path out = directory / "sitemap.xml";
    ASSERT_EQ(Cli("sitemap " + kSite + " " + out.string() + kLibrary).exitCode, 0);
    const std::string text = ReadFile(out);
    // The file must start with the XML declaration followed by \r\n.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
    EXPECT_TRUE(Contains(text, "<url><loc>http://www.example.com/</loc><lastmod>"));
    EXPECT_TRUE(Contains(text, "<url><loc>http://www.example.com/about.htm</loc><lastmod>"));
    // Nine is the length of </urlset>, so this checks that the file ends with it and has no
    // trailing newline.
    EXPECT_EQ(text.substr(text.size() - 9), "</urlset>");
}

TEST_F(CliCommands, CatalogueWritesThePageOfTheLibraryUsed) {
    const std::string tree = kFixtures + "/library/tree/";
    // Both catalogue kinds are compared with stored expected pages; the templates page is stored
    // as template.htm.
    for (const std::string kind : {"widgets", "templates"}) {
        const fs::path out = directory / (kind + ".htm");
        ASSERT_EQ(Cli("catalogue " + kind + " " + out.string() + " --library " + tree).exitCode, 0) << kind;
        std::string expected = ReadFile(kFixtures + "/catalogue/" + (kind == "widgets" ? "widgets.htm" : "template.htm"));
        for (size_t at; (at = expected.find("@LIBRARY@")) != std::string::npos;)
            expected.replace(at, 9, "file://" + tree);
        EXPECT_EQ(ReadFile(out), expected) << kind;
    }
}

TEST_F(CliCommands, WrongUsageAndMissingFilesFailWithAMessage) {
    // A path under the temporary directory, used below as the parent of a catalogue target the
    // program cannot write, giving exit 1 rather than a usage error.
    const std::string unwritten = (std::filesystem::temp_directory_path() / "unwritten.xml").string();
    // Usage mistakes expect exit 2, and missing, unreadable or unwritable files expect exit 1.
    // Each message is matched as a substring of the merged output.
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {"export " + kSite, 2, "export needs SITE.quillora and OUTDIR"},
        {"render", 2, "render needs SITE.quillora"},
        {"catalogue gadgets out.htm", 2, "catalogue needs widgets or templates and OUT.htm"},
        {"catalogue widgets " + unwritten + "/x/out.htm" + kLibrary, 1, "cannot write"},
        {"render " + kSite + " --page", 2, "option --page needs a value"},
        {"render " + kSite + " --bogus", 2, "unknown option \"--bogus\""},
        {"render /no/such.quillora" + kLibrary, 1, "no site file at \"/no/such.quillora\""},
        {"render " + kSite + " --library /no/such/library", 1, "no widget library at \"/no/such/library\""},
        {"sitemap " + kFixtures + "/sites/small/files/logo.png " + unwritten + kLibrary, 1,
         "cannot read the site file"},
    };
    for (const Case& c : cases) {
        ProcessResult result = Cli(c.arguments, true);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_TRUE(Contains(result.output, c.message)) << c.arguments << "\n" << result.output;
    }
    // Help goes to standard output with exit 0, so standard error can be discarded here.
    ProcessResult help = Cli("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"export SITE.quillora OUTDIR", "sitemap SITE.quillora OUT.xml", "render SITE.quillora",
                             "--library DIR", "--force", "--design", "catalogue widgets|templates OUT.htm"})
        EXPECT_TRUE(Contains(help.output, part)) << part;
}

// Arrange writes a new site file. Rendering that file shows the phone rules inside the 0 to 480px
// media block, while everything before the first @media matches the original site's render.
TEST_F(CliCommands, ArrangeWritesTheSiteArrangedForOneViewport) {
    const std::string out = (directory / "arranged.quillora").string();
    const ProcessResult arranged = Cli("arrange " + kSite + " --viewport Phone -o " + out + kLibrary, true);
    ASSERT_EQ(arranged.exitCode, 0) << arranged.output;
    const std::string page = Cli("render " + out + kLibrary).output;
    const size_t phoneRules = page.find("@media (min-width: 0px) and (max-width: 480px) {\n");
    ASSERT_NE(phoneRules, std::string::npos);
    // The search starts at the phone media block, so a matching rule elsewhere cannot satisfy it.
    EXPECT_NE(page.find("left: 16px;\nwidth: 90%;", phoneRules), std::string::npos) << page.substr(phoneRules);
    // The base layout is the one the site had.
    const std::string before = Cli("render " + kSite + kLibrary).output;
    // If a render had no @media, find gives npos and substr takes the whole text, so the
    // comparison becomes a full match.
    EXPECT_EQ(page.substr(0, page.find("@media")), before.substr(0, before.find("@media")));
}

// Each failing call exits 2, names the valid choices and leaves no output file. With no --viewport
// at all, the usage message is given instead.
TEST_F(CliCommands, ArrangeNamesTheChoicesOfAnUnknownViewportOrPage) {
    const std::string out = (directory / "arranged.quillora").string();
    const struct {
        std::string arguments, message;
    } cases[] = {
        {" --viewport Tablet", "the site has no viewport named \"Tablet\"; its viewports: \"Phone\""},
        {" --viewport Phone --page nope", "the site has no page named \"nope\"; its pages: \"index\", \"about\""},
        {"", "arrange needs SITE.quillora, --viewport NAME and -o OUT.quillora"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Cli("arrange " + kSite + c.arguments + " -o " + out + kLibrary, true);
        EXPECT_EQ(result.exitCode, 2) << c.arguments;
        EXPECT_TRUE(Contains(result.output, c.message)) << result.output;
        EXPECT_FALSE(fs::exists(out));
    }
}
