/*
 * Tests the local preview: CServeRules turns a method, target and Host header into a status, a
 * kind of target and a decoded path; ContentTypeOf maps file names to types; WithReloadScript and
 * DifferOnlyInStyle shape and compare pages; CPreviewContent answers decided requests from a live
 * site. The fixture writes a site folder with files, a picture outside "files" and links leading
 * out of the folder, then adds an about page and a box naming that picture and a library style
 * sheet. Get passes each target through a fresh CServeRules before content.Answer, so the content
 * tests meet the same refusals a real request would.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/generation/ExportSite.h"
#include "core/library/ConfigLoader.h"
#include "core/preview/PreviewContent.h"
#include "core/preview/ReloadScript.h"
#include "core/preview/ServeRules.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/SiteBuilder.h"

namespace fs = std::filesystem;

namespace {

// The one Host the rules are built with; other hosts or ports are refused with 403.
const char* const kHost = "127.0.0.1:8123";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Parent folders are made first, and binary mode writes the text byte for byte without newline
// translation.
void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// served and path are compared only when status is 200.
struct RuleCase {
    const char* method;
    const char* target;
    const char* host;
    int status;
    ServeTarget served;
    const char* path;
};

}  // namespace

// The empty first argument sets no token. Hosts match in any case, query and fragment are dropped
// and percent codes decoded; any dot segment, encoded slash or backslash, doubled slash or NUL
// gives 403, a full address as target 400, an unknown or empty Host 403, and a method other than
// GET or HEAD 405.
TEST(ServeRulesTest, DecidesWhatEachRequestMayAskFor) {
    const CServeRules rules("", {kHost, "localhost:8123"});
    const RuleCase cases[] = {
        {"GET", "/", kHost, 200, ServeTarget::Start, ""},
        {"GET", "/index.htm", kHost, 200, ServeTarget::Page, "index.htm"},
        {"HEAD", "/about.htm?x=1#top", "LOCALHOST:8123", 200, ServeTarget::Page, "about.htm"},
        {"GET", "/files/a%20b.png", kHost, 200, ServeTarget::File, "files/a b.png"},
        {"GET", "/files/index.htm", kHost, 200, ServeTarget::File, "files/index.htm"},
        {"GET", "/widgets/Basic/Image/picture.jpg", kHost, 200, ServeTarget::File, "widgets/Basic/Image/picture.jpg"},
        {"GET", "/sitemap.xml", kHost, 200, ServeTarget::Sitemap, "sitemap.xml"},
        {"GET", "/__updates__?page=index.htm", kHost, 200, ServeTarget::Updates, "__updates__"},
        {"GET", "/files/../../etc/passwd", kHost, 403, ServeTarget::File, ""},
        {"GET", "/files/%2e%2e/%2E%2E/etc/passwd", kHost, 403, ServeTarget::File, ""},
        {"GET", "/files/..%2f..%2fetc/passwd", kHost, 403, ServeTarget::File, ""},
        {"GET", "/files/%2Fetc%2Fpasswd", kHost, 403, ServeTarget::File, ""},
        {"GET", "/files/..%5c..%5cpasswd", kHost, 403, ServeTarget::File, ""},
        {"GET", "/files\\..\\passwd", kHost, 403, ServeTarget::File, ""},
        {"GET", "//etc/passwd", kHost, 403, ServeTarget::File, ""},
        {"GET", "/./index.htm", kHost, 403, ServeTarget::File, ""},
        {"GET", "/files/a%00.png", kHost, 403, ServeTarget::File, ""},
        {"GET", "http://127.0.0.1:8123/index.htm", kHost, 400, ServeTarget::File, ""},
        {"GET", "/index.htm", "evil.example:8123", 403, ServeTarget::File, ""},
        {"GET", "/index.htm", "127.0.0.1:9999", 403, ServeTarget::File, ""},
        {"GET", "/index.htm", "", 403, ServeTarget::File, ""},
        {"POST", "/index.htm", kHost, 405, ServeTarget::File, ""},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target + " Host: " + c.host);
        const ServeDecision decision = rules.Decide(c.method, c.target, c.host);
        EXPECT_EQ(decision.status, c.status);
        if (c.status != 200) continue;
        EXPECT_EQ(decision.target, c.served);
        EXPECT_EQ(decision.path, c.path);
    }
}

// Each token is 32 characters and differs from the next one made.
TEST(ServeRulesTest, EveryRequestNeedsTheTokenWhenOneIsSet) {
    const std::string token = NewPreviewToken();
    ASSERT_EQ(token.size(), 32u);
    EXPECT_NE(token, NewPreviewToken());
    const CServeRules rules(token, {"192.168.1.20:8123"});
    EXPECT_EQ(rules.RootPath(), "/" + token + "/");
    // Only a target starting with the exact token and a slash passes; a token cut short,
    // lengthened, missing its slash or placed below another segment is refused.
    const struct {
        std::string target;
        int status;
    } cases[] = {
        {"/" + token + "/", 200},
        {"/" + token + "/files/a.png", 200},
        {"/" + token + "/__updates__?page=index.htm", 200},
        {"/index.htm", 403},
        {"/", 403},
        {"/" + token, 403},
        {"/" + token.substr(0, 31) + "/index.htm", 403},
        {"/" + token + "0/index.htm", 403},
        {"/x/" + token + "/index.htm", 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(rules.Decide("GET", c.target, "192.168.1.20:8123").status, c.status);
    }
}

// Extensions match in any case and text types carry a UTF-8 charset; an unknown extension, none at
// all, or one on a folder segment gives octet-stream.
TEST(ServeRulesTest, ContentTypesFollowTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"index.htm", "text/html; charset=utf-8"},
        {"files/Site.CSS", "text/css; charset=utf-8"},
        {"bootstrap/js/bootstrap.min.js", "text/javascript; charset=utf-8"},
        {"files/a b.PNG", "image/png"},
        {"files/photo.jpeg", "image/jpeg"},
        {"files/icon.svg", "image/svg+xml"},
        {"thirdparty/font-awesome/fonts/fontawesome-webfont.woff2", "font/woff2"},
        {"sitemap.xml", "application/xml; charset=utf-8"},
        {"files/archive.tar.unknown", "application/octet-stream"},
        {"files/no-extension", "application/octet-stream"},
        {"files/folder.png/inside", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(ContentTypeOf(path), type) << path;
}

// The script goes before the closing body tag, found in any case; the channel picks WebSocket or
// EventSource, and a page without a body still gets the script.
TEST(ReloadScriptTest, GoesBeforeTheClosingBodyTag) {
    const std::string page = "<html><body><p>x</p></BODY></html>";
    const std::string served = WithReloadScript(page, UpdatesChannel::WebSocket, DocumentVersion(page));
    const size_t script = served.find("<script>");
    ASSERT_NE(script, std::string::npos);
    EXPECT_LT(script, served.find("</BODY>"));
    EXPECT_TRUE(Contains(served, "new WebSocket("));
    EXPECT_TRUE(Contains(served, "version=" + DocumentVersion(page)));
    EXPECT_TRUE(Contains(WithReloadScript("<p>no body</p>", UpdatesChannel::EventStream, "1"), "new EventSource("));
}

// True only when the pages differ and only in style text; a change of body text or of the style
// tag's attributes, or no change at all, gives false.
TEST(ReloadScriptTest, TellsStyleOnlyChangesApart) {
    const std::string before = "<head><style type=\"text/css\">#a { color: red; }</style></head><body>x</body>";
    EXPECT_TRUE(DifferOnlyInStyle(before, "<head><style type=\"text/css\">#a { color: blue; }</style></head><body>x</body>"));
    EXPECT_FALSE(DifferOnlyInStyle(before, "<head><style type=\"text/css\">#a { color: red; }</style></head><body>y</body>"));
    EXPECT_FALSE(DifferOnlyInStyle(before, "<head><style media=\"print\">#a { color: red; }</style></head><body>x</body>"));
    EXPECT_FALSE(DifferOnlyInStyle(before, before));
}

namespace {

// A saved site with an index and an about page, its "files" folder, a picture
// elsewhere in its folder that the export gathers, and links leading out.
class PreviewContentTest : public ::testing::Test {
protected:
    // The loader is installed for each test and removed in TearDown. Symbolic links are made as
    // well as plain files, so the file system must support them.
    void SetUp() override {
        UseConfigLoader(&loader);
        WriteFile(SiteFolder("files/logo.png"), "logo");
        WriteFile(SiteFolder("files/sub/site.css"), "p { }");
        WriteFile(SiteFolder("pics/photo.png"), "photo");
        WriteFile(scratch.Join("outside/secret.txt"), "secret");
        fs::create_directory_symlink(scratch.Join("outside"), SiteFolder("files/out"));
        fs::create_symlink(scratch.Join("outside/secret.txt"), SiteFolder("files/secret.txt"));
        about = &AddObject(*site.site, "Page", "about", "");
        box = &AddObject(*site.page, "Container", "Box1");
        // The picture lies in "pics", outside "files", so the export gathers it as
        // files/photo.png, the name the page then uses.
        SetText(*box, "background-image", FileUrlFromPath(SiteFolder("pics/photo.png")), "File");
        SetText(*box, "innerHTML", "<p>Hello</p>");
        // Naming one library sheet lets the preview serve that file while other library files stay
        // unreachable.
        box->externalCSS = "bootstrap/css/bootstrap.css";
    }
    void TearDown() override { UseConfigLoader(nullptr); }
    std::string SiteFolder(const std::string& name = "") const { return PathJoin(scratch.Join("site"), name); }
    // The decision is made fresh for each target; a refused one returns only its status, without
    // reaching the content.
    ServedAnswer Get(CPreviewContent& content, const std::string& target) {
        const CServeRules rules("", {kHost});
        const ServeDecision decision = rules.Decide("GET", target, kHost);
        if (decision.status != 200) return ServedAnswer{decision.status, "", "", "", ""};
        return content.Answer(decision, rules.RootPath());
    }

    CConfigLoader loader;
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
    TestSite site{"index"};
    CTsObject* about = nullptr;
    CTsObject* box = nullptr;
};

}  // namespace

// The preview page must equal the exported page once the reload script is cut out.
TEST_F(PreviewContentTest, PagesAreTheExportFormWithTheReloadScript) {
    CPreviewContent content(*site.site, SiteFolder(), UpdatesChannel::WebSocket);
    const ServedAnswer page = Get(content, "/index.htm");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_TRUE(Contains(page.body, "new WebSocket("));
    EXPECT_TRUE(Contains(page.body, "url(files/photo.png)"));
    EXPECT_TRUE(Contains(page.body, "href=\"bootstrap/css/bootstrap.css\""));

    // The export of the same page is the same document without the script.
    const std::string out = scratch.Join("out");
    ASSERT_TRUE(ExportSite(*site.site, out, SiteFolder()));
    std::string exported;
    ASSERT_TRUE(ReadTextFile(PathJoin(out, "index.htm"), exported));
    EXPECT_FALSE(Contains(exported, "<script>\n(function"));
    EXPECT_FALSE(Contains(exported, "__updates__"));
    // The exported file may hold carriage returns the preview body lacks, so they are removed
    // before comparing.
    std::string withoutCr;
    for (char c : exported)
        if (c != '\r') withoutCr += c;
    const size_t script = page.body.find("<script>\n(function");
    // Adding 10 skips "</script>" and its newline, so the cut removes the whole script block.
    const size_t scriptEnd = page.body.find("</script>\n", script) + 10;
    EXPECT_EQ(page.body.substr(0, script) + page.body.substr(scriptEnd), withoutCr);
}

TEST_F(PreviewContentTest, ServesOnlyWhatTheExportWouldHold) {
    CPreviewContent content(*site.site, SiteFolder(), UpdatesChannel::WebSocket);
    ASSERT_EQ(Get(content, "/index.htm").status, 200);  // names the gathered picture and the library file
    // file is the disk path an answer is served from, empty when nothing is. Library files no page
    // names, configuration and program files, folders, links leading out, missing files and the
    // sitemap of a domainless site give 404, while a dot segment is refused earlier with 403.
    const struct {
        const char* target;
        int status;
        std::string file;
    } cases[] = {
        {"/files/logo.png", 200, SiteFolder("files/logo.png")},
        {"/files/sub/site.css", 200, SiteFolder("files/sub/site.css")},
        {"/files/photo.png", 200, SiteFolder("pics/photo.png")},
        {"/bootstrap/css/bootstrap.css", 200, ProgramDirectory() + "bootstrap/css/bootstrap.css"},
        {"/bootstrap/js/bootstrap.min.js", 404, ""},  // a library file no page names
        {"/config.json", 404, ""},
        {"/quillora-cli", 404, ""},
        {"/pics/photo.png", 404, ""},
        {"/files/missing.png", 404, ""},
        {"/files/sub", 404, ""},
        {"/files/out/secret.txt", 404, ""},  // a folder link out of the site's folder
        {"/files/secret.txt", 404, ""},      // a file link out of it
        {"/files/../pics/photo.png", 403, ""},
        {"/missing.htm", 404, ""},
        {"/sitemap.xml", 404, ""},  // the site has no domain
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const ServedAnswer answer = Get(content, c.target);
        EXPECT_EQ(answer.status, c.status);
        // Both sides are resolved with weakly_canonical so the same file compares equal however
        // its path is spelled; an empty side stays empty.
        EXPECT_EQ(answer.file.empty() ? std::string() : fs::weakly_canonical(answer.file).string(),
                  c.file.empty() ? std::string() : fs::weakly_canonical(c.file).string());
    }
}

// The content follows the live site, so setting a domain afterwards is enough for the sitemap to
// appear, listing about.htm.
TEST_F(PreviewContentTest, TheRootLeadsToTheIndexAndTheSitemapNeedsADomain) {
    CPreviewContent content(*site.site, SiteFolder(), UpdatesChannel::WebSocket);
    const ServedAnswer start = Get(content, "/");
    EXPECT_EQ(start.status, 302);
    EXPECT_EQ(start.location, "/index.htm");
    SetText(*site.site, "domain", "example.org");
    const ServedAnswer sitemap = Get(content, "/sitemap.xml");
    EXPECT_EQ(sitemap.status, 200);
    EXPECT_TRUE(Contains(sitemap.body, "about.htm"));
}

TEST_F(PreviewContentTest, SaysWhatAChangeAsksOfTheBrowser) {
    CPreviewContent content(*site.site, SiteFolder(), UpdatesChannel::WebSocket);
    const ServedAnswer page = Get(content, "/index.htm");
    // Adding 8 skips "version=", and the version runs up to the next quote.
    const size_t at = page.body.find("version=") + 8;
    const std::string version = page.body.substr(at, page.body.find('\'', at) - at);
    EXPECT_TRUE(content.IsCurrent("index.htm", version));
    EXPECT_EQ(content.UpdateFor("index.htm"), PageUpdate::None);

    SetText(*box, "background-color", "#ff0000");
    // A style change makes the served version stale and asks only for a style swap.
    EXPECT_EQ(content.UpdateFor("index.htm"), PageUpdate::Style);
    EXPECT_FALSE(content.IsCurrent("index.htm", version));

    SetText(*box, "innerHTML", "<p>Changed</p>");
    EXPECT_EQ(content.UpdateFor("index.htm"), PageUpdate::Reload);
    // A change is reported once: asking again right after a reload gives None.
    EXPECT_EQ(content.UpdateFor("index.htm"), PageUpdate::None);

    // Renaming a page reloads its old name, removes it, and serves the page under its new name.
    SetText(*about, "name", "contact");
    EXPECT_EQ(content.UpdateFor("about.htm"), PageUpdate::Reload);
    EXPECT_FALSE(content.HasPage("about.htm"));
    EXPECT_EQ(Get(content, "/contact.htm").status, 200);
}

// A site whose output is optimized is previewed as its export would be: the
// page's pictures with WebP copies, its style sheet cut into the page, and
// every file the page then loads served from memory or the site's own files.
TEST_F(PreviewContentTest, AnOptimizedSiteIsServedOptimized) {
    // XDG_CACHE_HOME points into the scratch folder only while the page is built, so a build
    // writing under the cache folder writes inside the test's own folder.
    setenv("XDG_CACHE_HOME", scratch.Join("cache").c_str(), 1);
    fs::copy_file(PathJoin(QUILLORA_PROGRAM_DIR, "template/Restaurant/Limone/files/salad.jpg"),
                  SiteFolder("files/photo.jpg"));  // 960 x 460
    SetText(*site.site, "optimize-output", "yes");
    // The picture is named by a file address, which the optimized build turns into site addresses.
    SetText(*box, "innerHTML", "<img src=\"" + FileUrlFromPath(SiteFolder("files/photo.jpg")) + "\" alt=\"photo\" />");
    CPreviewContent content(*site.site, SiteFolder(), UpdatesChannel::WebSocket);
    const ServedAnswer page = Get(content, "/index.htm");
    unsetenv("XDG_CACHE_HOME");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(Contains(page.body, "new WebSocket(")) << "the preview still hears of changes";
    EXPECT_FALSE(Contains(page.body, "bootstrap/css/bootstrap.css")) << "the sheet is cut into the page";

    const size_t at = page.body.find("alt=\"photo\"");
    ASSERT_NE(at, std::string::npos) << page.body;
    const size_t tagStart = page.body.rfind('<', at);
    // The tag runs from the '<' before the alt text to the '>' after it.
    const std::string tag = page.body.substr(tagStart, page.body.find('>', at) - tagStart);
    EXPECT_TRUE(Contains(tag, "width=\"960\" height=\"460\"")) << tag;
    // An address runs from its start to the next blank or quote, or is empty when the tag lacks
    // it.
    const auto addressAfter = [&](const std::string& start) {
        const size_t from = tag.find(start);
        return from == std::string::npos ? std::string() : tag.substr(from, tag.find_first_of(" \"", from) - from);
    };
    const std::string copy = addressAfter("files/photo-480w.");
    // The search "files/photo." cannot match the copy's name, where a hyphen follows "photo", so
    // it finds the original's address.
    const std::string original = addressAfter("files/photo.");
    ASSERT_FALSE(copy.empty()) << tag;
    ASSERT_NE(original, "files/photo.jpg") << "loaded under its hashed name: " << tag;

    const ServedAnswer webp = Get(content, "/" + copy);
    EXPECT_EQ(webp.status, 200);
    EXPECT_EQ(webp.contentType, "image/webp");
    // WebP files carry "WEBP" at bytes 8 to 11 of their RIFF header.
    EXPECT_EQ(webp.body.substr(8, 4), "WEBP");
    const ServedAnswer hashed = Get(content, "/" + original);
    EXPECT_EQ(hashed.status, 200);
    // The hashed name is served from the site's own file on disk, not from a copy.
    EXPECT_EQ(fs::weakly_canonical(hashed.file), fs::weakly_canonical(SiteFolder("files/photo.jpg")));
    EXPECT_EQ(Get(content, "/files/photo-1440w.0123456789.webp").status, 404) << "only what was made is served";
    EXPECT_EQ(Get(content, "/files/photo.jpg").status, 200) << "the site's files keep their own names too";

    // A change of style alone still swaps the styles in place.
    EXPECT_EQ(content.UpdateFor("index.htm"), PageUpdate::None);
    SetText(*box, "background-color", "#ff0000");
    EXPECT_EQ(content.UpdateFor("index.htm"), PageUpdate::Style);
}
