// The optimized form of an export: pictures, scripts and style sheets of a small
// site, a picture that can't be read, and a demo site exported twice.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/document/TesseraDoc.h"
#include "core/generation/ExportSite.h"
#include "core/generation/LibraryLoader.h"
#include "core/generation/PictureResize.h"
#include "core/library/ConfigLoader.h"
#include "core/library/Instantiate.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/publish/StagingExport.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"
#include "tests/support/SiteBuilder.h"

namespace fs = std::filesystem;

namespace {

// The read's result is ignored. A missing file gives an empty string, so later Contains checks
// fail instead of throwing.
std::string ReadAll(const std::string& path) {
    std::string text;
    ReadTextFile(path, text);
    return text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The start tag of the element whose attributes hold `part`.
std::string TagWith(const std::string& page, const std::string& part) {
    // Finds part, steps back to the nearest '<' and returns through the next '>'. For example,
    // alt="top" inside <img src="a" alt="top" /> yields the whole tag. If part is absent, the
    // result is empty.
    const size_t at = page.find(part);
    if (at == std::string::npos) return std::string();
    const size_t open = page.rfind('<', at);
    return page.substr(open, page.find('>', at) + 1 - open);
}

// Maps each regular file's path, relative to folder, to its bytes, so two exports can be compared
// file by file or searched for text.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path().string());
    return files;
}

// A PNG of one colour (black, one bit a pixel) far larger than its file: a
// 30000 x 30000 picture in about 110 KB.
std::string OversizedPng(int side) {
    // Builds a PNG chunk: a four-byte big-endian length of data, then type and data, then a
    // big-endian CRC-32 computed over type and data.
    const auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(data.size() >> shift));
        const std::string body = type + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        out += body;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(crc >> shift));
        return out;
    };
    std::string header;
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(side >> shift));
    header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
    // Each row is one filter byte plus one bit per pixel rounded up to whole bytes. For 30000 that
    // is 1 + 3750 = 3751 zero bytes, so the picture is all black. About 112 MB of raw rows
    // compresses to the small file.
    std::string row(1 + (side + 7) / 8, '\0');  // filter byte and the pixels
    // A 64 KiB output buffer is reused for each deflate call, and its filled part is appended to
    // data.
    std::string compressed(1 << 16, '\0');
    std::string data;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    for (int y = 0; y < side; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        // Only the last row finishes the stream, so all rows form one IDAT stream.
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        // The loop keeps draining while deflate fills the whole buffer. On the last row it also
        // continues until all input is consumed.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
            stream.avail_out = static_cast<uInt>(compressed.size());
            deflate(&stream, flush);
            data.append(compressed, 0, compressed.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && stream.avail_in > 0));
    }
    deflateEnd(&stream);
    // The fixed PNG signature is followed by header, data and end chunks.
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", "");
}

const std::string kDemoPicture = PathJoin(QUILLORA_PROGRAM_DIR, "template/Restaurant/Limone/files/salad.jpg");

class OptimizedExportTest : public ::testing::Test {
protected:
    // The fixture's loader has no widgets. The cache variable is redirected into the scratch
    // folder, so resized pictures are cached there and not in the user's cache.
    void SetUp() override {
        UseConfigLoader(&loader);
        setenv("XDG_CACHE_HOME", scratch.Join("cache").c_str(), 1);
    }
    // Undoes both settings so later tests see neither the loader nor the redirected cache.
    void TearDown() override {
        UseConfigLoader(nullptr);
        unsetenv("XDG_CACHE_HOME");
    }

    CConfigLoader loader;  // no widgets: nothing asks for jQuery
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
    // A site with a single page named index.
    TestSite site{"index"};
};

TEST_F(OptimizedExportTest, PicturesGetResizedCopiesAndLoadByTheirPlace) {
    const std::string siteFolder = scratch.Join("site");
    fs::create_directories(siteFolder + "/files");
    fs::copy_file(kDemoPicture, siteFolder + "/files/photo.jpg");  // 960 x 460
    std::ofstream(siteFolder + "/files/broken.jpg") << "not a picture";
    SetText(*site.site, "optimize-output", "yes");
    const std::string photo = FileUrlFromPath(siteFolder + "/files/photo.jpg");
    // Top sits at the start of the page, while Low is placed 2000px down so that its pictures
    // count as below the first screen.
    CTsObject& top = AddObject(*site.page, "Container", "Top");
    SetText(top, "innerHTML", "<img src=\"" + photo + "\" alt=\"top\" />");
    CTsObject& low = AddObject(*site.page, "Container", "Low");
    SetText(low, "position", "absolute");
    SetText(low, "top", "2000px");
    SetText(low, "innerHTML", "<img src=\"" + photo + "\" alt=\"low\" />"
                              "<img src=\"" + FileUrlFromPath(siteFolder + "/files/broken.jpg") + "\" alt=\"broken\" />"
                              "<img src=\"" + photo + "\" srcset=\"big.jpg 2x\" alt=\"own\" />");

    const std::string appData = scratch.Join("appdata");
    OpenLogIn(appData, "");
    ASSERT_TRUE(ExportSite(*site.site, scratch.Join("out"), siteFolder));
    CloseLog();
    EXPECT_TRUE(prompt.messages.empty());
    const std::string page = ReadAll(scratch.Join("out/index.htm"));
    // If the absolute position were not written, the lazy-loading checks below would test nothing.
    ASSERT_TRUE(Contains(page, "top: 2000px")) << "the fixture places the low picture";

    // Copies come in widths 480 and 960 but not 1440, because the source is only 960 wide. width
    // and height come from the source. The first picture fetches with high priority and is not
    // lazy.
    const std::string first = TagWith(page, "alt=\"top\"");
    EXPECT_TRUE(Contains(first, "480w.")) << first;
    EXPECT_TRUE(Contains(first, "960w.")) << first;
    EXPECT_FALSE(Contains(first, "1440w")) << "never wider than the picture: " << first;
    EXPECT_TRUE(Contains(first, "width=\"960\" height=\"460\"")) << first;
    EXPECT_TRUE(Contains(first, "fetchpriority=\"high\"")) << first;
    EXPECT_FALSE(Contains(first, "loading=")) << first;
    // The picture further down is the reverse: lazy, with no raised priority.
    const std::string lower = TagWith(page, "alt=\"low\"");
    EXPECT_TRUE(Contains(lower, "loading=\"lazy\"")) << lower;
    EXPECT_FALSE(Contains(lower, "fetchpriority")) << lower;

    // A picture that already has a srcset keeps its own and gets no generated one.
    EXPECT_TRUE(Contains(TagWith(page, "alt=\"own\""), "srcset=\"big.jpg 2x\"")) << "its own copies stay";

    // Each copy is a real WebP of its width, under a name of its content.
    const size_t copyAt = first.find("files/photo-480w.");
    // The copy's name runs from files/photo-480w. through .webp, where 5 is the length of ".webp".
    const std::string copy = first.substr(copyAt, first.find(".webp", copyAt) + 5 - copyAt);
    PictureSize size;
    ASSERT_TRUE(ReadPictureSize(scratch.Join("out/" + copy), size)) << copy;
    EXPECT_EQ(size.width, 480);
    // The aspect ratio is kept: 460 × 480 / 960 = 230.
    EXPECT_EQ(size.height, 230);
    // In a WebP file, bytes 8 to 11 read WEBP.
    EXPECT_EQ(ReadAll(scratch.Join("out/" + copy)).substr(8, 4), "WEBP");

    // The picture that can't be read stays as it is, and the log says so.
    EXPECT_TRUE(Contains(page, "<img src=\"files/broken.jpg\" alt=\"broken\" />"));
    EXPECT_EQ(ReadAll(scratch.Join("out/files/broken.jpg")), "not a picture");
    EXPECT_TRUE(Contains(ReadAll(LogFilePath(appData)), "files/broken.jpg as it is"));
}

// Pictures the page hides until the visitor asks (tabs not chosen, dialogs,
// folded panels) wait like those further down; what shows at once does not.
TEST_F(OptimizedExportTest, PicturesHiddenUntilAskedForLoadLazily) {
    const std::string siteFolder = scratch.Join("site");
    fs::create_directories(siteFolder + "/files");
    fs::copy_file(kDemoPicture, siteFolder + "/files/photo.jpg");
    SetText(*site.site, "optimize-output", "yes");
    const std::string img = "<img src=\"" + FileUrlFromPath(siteFolder + "/files/photo.jpg") + "\" alt=\"";
    CTsObject& top = AddObject(*site.page, "Container", "Top");
    SetText(top, "innerHTML",
            "<div class=\"tab-content\"><div class=\"tab-pane fade in active\">" + img + "chosen tab\" /></div>"
            "<div class=\"tab-pane fade\"><p>" + img + "other tab\" /></p></div></div>"
            "<div class=\"modal fade\"><div class=\"modal-body\">" + img + "dialog\" /></div></div>"
            "<div class=\"panel-collapse collapse\">" + img + "folded\" /></div>"
            "<div class=\"panel-collapse collapse in\">" + img + "unfolded\" /></div>"
            "<div class=\"collapse navbar-collapse\">" + img + "menu\" /></div>" + img + "after\" />");
    ASSERT_TRUE(ExportSite(*site.site, scratch.Join("out"), siteFolder));
    const std::string page = ReadAll(scratch.Join("out/index.htm"));

    const struct {
        const char* alt;
        bool lazy;
    } cases[] = {
        {"chosen tab", false}, {"other tab", true}, {"dialog", true}, {"folded", true},
        {"unfolded", false},   {"menu", false},     {"after", false},
    };
    for (const auto& c : cases) {
        const std::string tag = TagWith(page, std::string("alt=\"") + c.alt + "\"");
        // Every picture gets resized copies, hidden or not. Only the loading attribute depends on
        // visibility.
        ASSERT_TRUE(Contains(tag, "srcset=")) << tag;
        EXPECT_EQ(Contains(tag, "loading=\"lazy\""), c.lazy) << tag;
    }
    // The first shown picture in page order gets high priority.
    EXPECT_TRUE(Contains(TagWith(page, "alt=\"chosen tab\""), "fetchpriority=\"high\""));
}

// A picture declaring far more pixels than any page needs is never decoded:
// it stays as it is, with a line in the log, while a small one is resized.
TEST_F(OptimizedExportTest, APictureOfTooManyPixelsIsLeftAsItIs) {
    const std::string siteFolder = scratch.Join("site");
    fs::create_directories(siteFolder + "/files");
    const std::string bomb = OversizedPng(30000);
    // The file stays under 200 KB, so file size alone would not flag it. The pixel count from the
    // header is what must stop it.
    ASSERT_LT(bomb.size(), 200u * 1024);
    std::ofstream(siteFolder + "/files/bomb.png", std::ios::binary) << bomb;
    std::ofstream(siteFolder + "/files/small.png", std::ios::binary) << OversizedPng(600);
    PictureSize size;
    ASSERT_TRUE(ReadPictureSize(siteFolder + "/files/bomb.png", size));
    ASSERT_EQ(size.width, 30000) << "the header is what a decoder would trust";
    std::string webp;
    // Resizing is refused before any decoding, and the output is left empty.
    EXPECT_FALSE(ResizedWebp(siteFolder + "/files/bomb.png", bomb, 480, webp));
    EXPECT_TRUE(webp.empty());

    SetText(*site.site, "optimize-output", "yes");
    CTsObject& box = AddObject(*site.page, "Container", "Box");
    SetText(box, "innerHTML", "<img src=\"" + FileUrlFromPath(siteFolder + "/files/bomb.png") + "\" alt=\"bomb\" />"
                              "<img src=\"" + FileUrlFromPath(siteFolder + "/files/small.png") + "\" alt=\"small\" />");
    const std::string appData = scratch.Join("appdata");
    OpenLogIn(appData, "");
    ASSERT_TRUE(ExportSite(*site.site, scratch.Join("out"), siteFolder));
    CloseLog();

    const std::string page = ReadAll(scratch.Join("out/index.htm"));
    EXPECT_TRUE(Contains(page, "<img src=\"files/bomb.png\" alt=\"bomb\" />")) << page;
    EXPECT_EQ(ReadAll(scratch.Join("out/files/bomb.png")), bomb);
    EXPECT_TRUE(Contains(TagWith(page, "alt=\"small\""), "480w.")) << page;
    // The log names the file and both dimensions from the header.
    EXPECT_TRUE(Contains(ReadAll(LogFilePath(appData)), "files/bomb.png as it is: 30000 x 30000 pixels are too many"));
}

// The page's and a box's background pictures load as WebP copies, a smaller one
// on small screens where the box scales its picture, the original kept for
// browsers without WebP.
TEST_F(OptimizedExportTest, BackgroundPicturesGetWebpCopies) {
    const std::string siteFolder = scratch.Join("site");
    fs::create_directories(siteFolder + "/files");
    // 2000 wide, so it yields 2000, 1440 and 960 copies.
    std::ofstream(siteFolder + "/files/hero.png", std::ios::binary) << OversizedPng(2000);
    fs::copy_file(kDemoPicture, siteFolder + "/files/paper.jpg");  // 960 x 460
    SetText(*site.site, "optimize-output", "yes");
    // The page's own background. It keeps its size, so it gets no small-screen copy.
    SetText(*site.site, "side-background-image", FileUrlFromPath(siteFolder + "/files/paper.jpg"), "File");
    CTsObject& hero = AddObject(*site.page, "Container", "Hero");
    SetText(hero, "background-image", FileUrlFromPath(siteFolder + "/files/hero.png"), "File");
    // cover makes the box scale its picture, which is why a smaller copy is served on small
    // screens.
    SetText(hero, "background-size", "cover");
    ASSERT_TRUE(ExportSite(*site.site, scratch.Join("out"), siteFolder));
    const std::string page = ReadAll(scratch.Join("out/index.htm"));

    // Returns the text from name up to the next double quote, or an empty string when name is
    // absent.
    const auto copyIn = [&](const std::string& text, const std::string& name) {
        const size_t at = text.find(name);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('"', at) - at);
    };
    const std::string paper = copyIn(page, "files/paper-960w.");
    ASSERT_FALSE(paper.empty()) << page;
    EXPECT_EQ(ReadAll(scratch.Join("out/" + paper)).substr(8, 4), "WEBP");
    // The hyphen in the copies' names keeps files/paper. from matching them, so this finds the
    // original under its exported name.
    const std::string original = copyIn(page, "files/paper.");
    // The plain url comes first for browsers without image-set, then an image-set that offers the
    // WebP copy with the original beside it.
    EXPECT_TRUE(Contains(page, "background-image: url(\"" + original + "\");\nbackground-image: image-set(url(\"" + paper +
                                   "\") type(\"image/webp\") 1x, url(\"" + original + "\") 1x);"))
        << page;
    EXPECT_TRUE(fs::exists(scratch.Join("out/" + original)));
    EXPECT_FALSE(Contains(page, "paper-480w")) << "no copies for small screens where the picture keeps its size";

    const std::string whole = copyIn(page, "files/hero-2000w.");
    const std::string phone = copyIn(page, "files/hero-960w.");
    ASSERT_FALSE(whole.empty()) << page;
    ASSERT_FALSE(phone.empty()) << page;
    // Below 480px the box switches to the 960-wide copy.
    EXPECT_TRUE(Contains(page, "@media (max-width: 480px) {\n#Hero {\nbackground-image: image-set(url(\"" + phone + "\")")) << page;
    for (const std::string& copy : {whole, phone, copyIn(page, "files/hero-1440w.")}) {
        PictureSize size;
        EXPECT_TRUE(ReadPictureSize(scratch.Join("out/" + copy), size)) << copy;
    }
}

// A page's own markup may name files beyond the export folder; the pass must
// neither copy them in under hashed names nor remove them as replaced.
TEST_F(OptimizedExportTest, FilesOutsideTheExportAreNeitherReadNorRemoved) {
    SetText(*site.site, "optimize-output", "yes");
    std::ofstream(scratch.Join("private.js")) << "var secret = 'in a script';";
    std::ofstream(scratch.Join("private.css")) << "p { color: red; } /* secret in a sheet */";
    std::ofstream(scratch.Join("private.png")) << "secret in a picture";
    CTsObject& box = AddObject(*site.page, "Container", "Box");
    // Each address climbs out of the export folder, one of them through files/.., and none should
    // be followed.
    SetText(box, "innerHTML", "<p>text</p><script src=\"../private.js\"></script>"
                              "<link rel=\"stylesheet\" href=\"../private.css\" />"
                              "<link rel=\"icon\" href=\"files/../../private.png\" />"
                              "<img src=\"../private.png\" alt=\"p\" />");
    ASSERT_TRUE(ExportSite(*site.site, scratch.Join("out"), scratch.Join("site")));

    const std::string page = ReadAll(scratch.Join("out/index.htm"));
    // None of the three files' contents ends up inlined in the page.
    EXPECT_FALSE(Contains(page, "secret")) << page;
    EXPECT_TRUE(Contains(page, "href=\"../private.css\"")) << page;
    EXPECT_TRUE(Contains(page, "href=\"files/../../private.png\"")) << page;
    // Nor does any file written into the export contain their contents.
    for (const auto& [name, bytes] : FilesOf(scratch.Join("out"))) EXPECT_FALSE(Contains(bytes, "secret")) << name;
    // The scratch folder still holds exactly these three regular files, so nothing was removed and
    // nothing was added beside them.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(scratch.Path()))
        if (entry.is_regular_file()) beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"private.css", "private.js", "private.png"}));
}

// Publishing sends what the export writes: the optimized form when the site asks for it.
TEST_F(OptimizedExportTest, PublishStagesTheOptimizedExport) {
    const std::string siteFolder = scratch.Join("site");
    fs::create_directories(siteFolder + "/files");
    fs::copy_file(kDemoPicture, siteFolder + "/files/photo.jpg");
    SetText(*site.site, "optimize-output", "yes");
    CTsObject& box = AddObject(*site.page, "Container", "Box");
    SetText(box, "innerHTML", "<img src=\"" + FileUrlFromPath(siteFolder + "/files/photo.jpg") + "\" alt=\"photo\" />");
    // The export goes to a staging folder, and the same optimization has to apply there.
    ASSERT_TRUE(ExportForPublish(*site.site, siteFolder, scratch.Join("staging")));
    const std::string photo = TagWith(ReadAll(scratch.Join("staging/index.htm")), "alt=\"photo\"");
    EXPECT_TRUE(Contains(photo, "srcset=\"files/photo-480w.")) << photo;
    EXPECT_FALSE(Contains(photo, "src=\"files/photo.jpg\"")) << "loaded under its hashed name: " << photo;
}

TEST_F(OptimizedExportTest, ScriptsAreDeferredAndJqueryOnlyWhereNeeded) {
    SetText(*site.site, "optimize-output", "yes");
    // The DataList value lists one library by name and file.
    SetText(*site.site, "external-javascript", "[{\"name\":\"jQuery\", \"file\":\"bootstrap/js/jquery-1.10.2.min.js\"}]",
            "DataList");
    // Only this page uses jQuery, through its inline script, so only it should load the library.
    CTsObject& about = AddObject(*site.site, "Page", "about", "");
    SetText(about, "innerHTML", "<script>jQuery(function () { document.title = 'x'; });</script>");
    ASSERT_TRUE(ExportSite(*site.site, scratch.Join("out"), scratch.Join("site")));

    const std::string index = ReadAll(scratch.Join("out/index.htm"));
    const std::string aboutPage = ReadAll(scratch.Join("out/about.htm"));
    // index has no markup needing jQuery, so the library is left out there.
    EXPECT_FALSE(Contains(index, "jquery")) << "the page-height script needs no jQuery any more";
    EXPECT_TRUE(Contains(TagWith(aboutPage, "jquery-1.10.2.min."), " defer")) << aboutPage;
    // The page's own scripts run after the deferred libraries, in order; the
    // page-height script, free of jQuery, runs where it stands.
    for (const std::string& page : {index, aboutPage}) {
        EXPECT_FALSE(Contains(page, "$(document).ready")) << page;
        EXPECT_TRUE(Contains(page, "<script type=\"text/javascript\">(function(){var d=document")) << page;
        // Scans each script start tag up to its '>'. Every tag with a src must be deferred.
        for (size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) {
            const std::string tag = page.substr(at, page.find('>', at) - at);
            if (Contains(tag, "src=")) {
                EXPECT_TRUE(Contains(tag, " defer")) << tag;
            }
        }
    }
    // The inline script becomes a data: URL so it can be deferred and run after the libraries, in
    // order.
    EXPECT_TRUE(Contains(aboutPage, "src=\"data:text/javascript;base64,")) << "the page's own script, deferred";
}

// Pages whose libraries only answer clicks load them when the visitor first
// reaches for the page; pages that use them as they load keep them deferred.
TEST_F(OptimizedExportTest, LibrariesOnlyClicksNeedWaitForTheVisitor) {
    SetText(*site.site, "optimize-output", "yes");
    SetText(*site.site, "external-javascript",
            "[{\"name\":\"jQuery\", \"file\":\"bootstrap/js/jquery-1.10.2.min.js\"},"
            "{\"name\":\"Bootstrap\", \"file\":\"bootstrap/js/bootstrap.min.js\"}]",
            "DataList");
    const struct {
        const char* page;
        const char* markup;
        bool waits;
    } cases[] = {
        {"menu", "<button class=\"navbar-toggle\" data-toggle=\"collapse\" data-target=\"#m\">Menu</button><ul id=\"m\"></ul>", true},
        {"slides", "<div class=\"carousel\" data-ride=\"carousel\"><a data-slide=\"next\">next</a></div>", false},
        {"own", "<a data-toggle=\"tab\" href=\"#p\">Tab</a><script>$('a').tab('show');</script>", false},
        {"tabs", "<a data-toggle=\"tab\" href=\"#p\">Tab</a><script src=\"files/tabs.js\"></script>", true},
    };
    for (const auto& c : cases) SetText(AddObject(*site.site, "Page", c.page, ""), "innerHTML", c.markup);
    fs::create_directories(scratch.Join("site/files"));
    // The script does nothing but listen for shown.bs.tab, so it can wait with the libraries.
    std::ofstream(scratch.Join("site/files/tabs.js")) << "$(document).on('shown.bs.tab', 'a', function (e) { e.target.title = 'shown'; });";
    ASSERT_TRUE(ExportSite(*site.site, scratch.Join("out"), scratch.Join("site")));

    for (const auto& c : cases) {
        const std::string page = ReadAll(scratch.Join("out/" + std::string(c.page) + ".htm"));
        const std::string jquery = TagWith(page, "jquery-1.10.2.min.");
        const std::string bootstrap = TagWith(page, "bootstrap.min.");
        ASSERT_FALSE(jquery.empty()) << page;
        // A waiting page loads its libraries from one inline loader script, so both names are
        // found in the same tag.
        EXPECT_EQ(jquery.rfind("<script>", 0) == 0, c.waits) << c.page << ": " << jquery;
        EXPECT_EQ(jquery == bootstrap, c.waits) << c.page << ": one loader names both";
        if (!c.waits) {
            EXPECT_TRUE(Contains(jquery, " defer") && Contains(bootstrap, " defer")) << page;
            continue;
        }
        const size_t at = page.find("bootstrap/js/jquery-1.10.2.min.");
        const std::string named = page.substr(at, page.find('"', at) - at);
        // The name in the loader must match a file actually written.
        EXPECT_TRUE(fs::exists(scratch.Join("out/" + named))) << named;
        EXPECT_LT(at, page.find("bootstrap/js/bootstrap.min.")) << "jQuery first";
    }
    const std::string tabs = ReadAll(scratch.Join("out/tabs.htm"));
    // tabs.js comes after Bootstrap inside the loader, not as a script tag of its own.
    EXPECT_GT(tabs.find("files/tabs."), tabs.find("bootstrap/js/bootstrap.min.")) << "its script loads after the libraries: " << tabs;
    EXPECT_FALSE(Contains(tabs, "<script src=\"files/tabs.")) << tabs;
}

TEST(LibraryLoader, ScriptsThatOnlyHandleBootstrapsEventsCanWait) {
    const struct {
        const char* script;
        bool waits;
    } cases[] = {
        {"// keeps the tabs in step\n$(document).on('shown.bs.tab', '.t', function (e) { f(e.target, \")\"); });", true},
        {"jQuery(document).on(\"show.bs.modal hidden.bs.modal\", 'a', function () { /* ) */ go(); }) ; $(document).on('slid.bs.carousel', g)", true},
        {"$(document).on('ready', function () { start(); });", false},
        {"$(document).on('keydown', f);", false},  // the key that loads the libraries would be missed
        {"$(document).on('shown.bs.tab click', f);", false},
        {"$(document).on('.bs.tab', f);", false},
        {"$(document).on(name, start);", false},  // events not written out
        {"$(document).on('shown.bs.tab', f); start();", false},
        {"$('.t').on('shown.bs.tab', f);", false},
        {"$(document).on('shown.bs.tab', f", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(OnlyHandlesLibraryEvents(c.script), c.waits) << c.script;
}

TEST(LibraryLoader, AddressesCannotLeaveTheirString) {
    // Quotes and backslashes are escaped, and the < of </script> becomes \x3c so the string cannot
    // close the script element.
    const std::string script = LibraryLoaderScript({"a\".js", "b</script>.js", "c\\.js"});
    EXPECT_TRUE(Contains(script, "[\"a\\\".js\",\"b\\x3c/script>.js\",\"c\\\\.js\"]")) << script;
}

TEST(OptimizedDemoExport, ExportingTwiceGivesTheSameBytesAndReusesThePictures) {
    // Both installs happen before the document opens, and the scoped library gives it widgets to
    // load.
    InstallInstantiation();
    InstallSharedObjectHooks();
    CScratchDirectory scratch;
    CRecordingPrompt prompt;
    CScopedLibrary library;
    setenv("XDG_CACHE_HOME", scratch.Join("cache").c_str(), 1);
    const std::string folder = PathJoin(QUILLORA_PROGRAM_DIR, "template/Restaurant/Limone");
    CTesseraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(PathJoin(folder, "Limone.quillora")));
    ASSERT_EQ(doc.site.OwnValue("optimize-output"), "yes");
    ASSERT_TRUE(ExportSite(doc.site, scratch.Join("first"), folder));
    // Counts the cached pictures after the first export. The second export must add none, so it
    // reuses them.
    const size_t cached = static_cast<size_t>(std::distance(fs::directory_iterator(scratch.Join("cache/Quillora/pictures")), {}));
    EXPECT_GT(cached, 0u);
    ASSERT_TRUE(ExportSite(doc.site, scratch.Join("second"), folder));
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(scratch.Join("cache/Quillora/pictures")), {})), cached);
    const auto first = FilesOf(scratch.Join("first"));
    const auto second = FilesOf(scratch.Join("second"));
    EXPECT_EQ(first.size(), second.size());
    // Every path of the first export exists in the second with identical bytes, and the counts are
    // equal.
    for (const auto& [path, bytes] : first) EXPECT_TRUE(second.count(path) && second.at(path) == bytes) << path;
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
