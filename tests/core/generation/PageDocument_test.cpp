/*
 * Tests that RenderPage turns a test site's page tree into one HTML document, in either a design
 * form or an export form. The fixture loads the widget library from the fixtures folder, installs
 * that loader and gives the site a title. Each test then builds objects with AddObject and
 * SetText, renders, and checks either the exact text or pieces of it. The render context carries
 * the loader, a viewport index and a document folder, and several tests show that this context,
 * rather than the thread's shown viewport or the installed loader, decides the output. Rendering
 * also links socketed objects to their owners as a side effect, which other tests read back from
 * the objects.
 */
#include <gtest/gtest.h>

#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "core/model/ModelHooks.h"
#include "core/services/Paths.h"
#include "tests/support/SiteBuilder.h"

namespace {

// The style block that the design form writes first inside the page div, so the editor's submit
// and cancel buttons show as labels. The tabs and spaces are part of the expected bytes, and the
// export test checks that the block is absent.
const char* kEditorStyle =
    "<style type=\"text/css\">\t\t\t\t\t   .cke_button__submit_label {display: inline;}\t\t\t\t\t   "
    ".cke_button__submit_icon {display: none;}\t\t\t\t\t   .cke_button__cancel_label {display: inline;\t}"
    "\t\t\t\t\t   .cke_button__cancel_icon {display: none;}</style>\n";

// Substring check used wherever only a piece of the rendered document is asserted rather than the
// whole of it.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Pages rendered with the widgets of the test library.
class PageDocument : public ::testing::Test {
protected:
    // The library must be loaded before it is installed, so that widget types such as
    // _Basic_Heading resolve when objects are added.
    void SetUp() override {
        // Widgets builds its expected URLs from the loader's directory, so the hrefs the tests
        // expect follow from this fixtures path.
        loader.LoadFrom(std::string(QUILLORA_FIXTURES_DIR) + "/sites/library/");
        // Installs the loader for the whole process; TearDown clears it so no later test reaches
        // this fixture's loader after it is destroyed.
        UseConfigLoader(&loader);
        // Every document's title element comes from this property, e.g. "<title>Site
        // title</title>" in the skeleton test.
        SetText(*site.site, "title", "Site title");
    }
    // Resets the installed loader to null before the fixture's own loader member goes away.
    void TearDown() override { UseConfigLoader(nullptr); }
    // A heading with a style sheet, a background image, the text "Hello" and an empty link of type
    // "Link". The design form rewrites the image path into a widget-folder URL, while the export
    // leaves it relative.
    CTsObject& Heading(CTsObject& parent, const std::string& name) {
        CTsObject& heading = AddObject(parent, "_Basic_Heading", name);
        heading.externalCSS = "widgets/Basic/Heading/heading.css";
        heading.externalFiles = "widgets/Basic/Heading/bg.png";
        SetText(heading, "text", "Hello");
        SetText(heading, "link", "", "Link");
        return heading;
    }
    // A phone layout in which Band is full-width; 300px wide in the base layout.
    void PhoneBand() {
        // One viewport, 0 to 767px wide. This gives each object one viewport list, which the
        // ASSERT below checks before indexing it.
        SetText(*site.site, "viewport",
                R"([{"name":"Phone","media-min-width":"0px","media-max-width":"767px","page-width":"100%","enable":"yes"}])");
        CTsObject& band = AddObject(*site.page, "Block", "Band");
        SetText(band, "width", "300px");
        // ASSERT rather than EXPECT, because the next line indexes [0] and an empty list would be
        // out of range.
        ASSERT_EQ(band.properties.ViewportLists().size(), 1u);
        // The full-width value goes only into the phone list, so the base layout keeps Band at
        // 300px.
        band.properties.ViewportLists()[0].SetOwn("width", MakeProperty("width", "fullpagewidth"));
        // A second page child, so tests can tell whether Band is written before the page div or
        // inside it.
        AddObject(*site.page, "Block", "Normal");
    }
    // Viewport 0 is the base layout. An empty document folder writes no base element, as the test
    // that renders Context(0) expects.
    RenderContext Context(int viewport = 0, std::string documentDirectory = {}) {
        return {loader, viewport, std::move(documentDirectory)};
    }
    // Support files lie beside the program; widget files in the library loaded.
    std::string Library(const std::string& relative) { return FileUrlFromPath(ProgramDirectory()) + relative; }
    // Joins the file URL of the loaded library's folder with a path inside it, so expectations
    // hold wherever the fixtures lie.
    std::string Widgets(const std::string& relative) { return FileUrlFromPath(loader.Directory()) + relative; }

    // Owned by the fixture, installed in SetUp and passed into every RenderContext that Context
    // builds.
    CConfigLoader loader;
    // Supplies the site and its page, whose div is written with the id Page1.
    TestSite site;
};

}  // namespace

// Checks the whole design document, so any change to spacing, order or line ends in the renderer
// shows up here.
TEST_F(PageDocument, DesignSkeletonByteForByte) {
    CTsObject& block = AddObject(*site.page, "Block", "Block1");
    SetText(block, "innerHTML", "<p>text</p>");
    // Written trimmed, as class="lead", after two spaces; an object with no class still gets both
    // spaces.
    SetText(block, "class", " lead ");
    Heading(*site.page, "Heading1");
    // The page's and then the site's innerHTML come last inside the page div, as
    // "<!--page--><!--site-->" just before the closing div shows.
    SetText(*site.page, "innerHTML", "<!--page-->");
    SetText(*site.site, "innerHTML", "<!--site-->");
    // The page's style sheet as the design form writes it, spelled out.
    const std::string css =
        "body { padding:0; margin:0; border: 0; }\n"
        "html { overflow-x: visible !important; overflow-y: scroll !important; } body { overflow: visible !important; }\n"
        "p { margin: 0px; }\n"
        "#Page1 {\nposition: relative; width: ; margin: 0 auto;\nmin-width: ;\n}\n"
        "#Block1 {\nposition: absolute;\n}\n#Block1:hover {\n}\n#Block1 a {\n}\n"
        "#Heading1 {\nposition: absolute;\n}\n#Heading1:hover {\n}\n#Heading1 a {\n}\n";
    // The heading's style sheet is linked once, as a widget-folder URL, and the page CSS is
    // wrapped in comment markers inside the style element. The shadow_objects div comes before the
    // page div, which opens with kEditorStyle.
    const std::string expected =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
        "<head>\n"
        "<base href=\"file:///home/u/sites/\" />\n"
        "<title>Site title</title>\n"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\n"
        "<meta name=\"generator\" content=\"www.quillora.com\" />\n"
        "<meta name=\"viewport\" content=\"\"/>\n"
        "<link rel=\"stylesheet\" href=\"" + Widgets("widgets/Basic/Heading/heading.css") + "\" type=\"text/css\" />\n"
        "<style type=\"text/css\">\n<!--\n" + css + "-->\n</style>\n"
        "</head>\n"
        "<body>\n"
        "<div id=\"shadow_objects\"></div>\n"
        "<div id=\"Page1\">\n" + kEditorStyle +
        "<div id=\"Block1\"  class=\"lead\">\n<p>text</p></div>\n"
        "<div id=\"Heading1\"  >\n<h1 style=\"background: url(" + Widgets("widgets/Basic/Heading/bg.png") +
        ")\"><a href=\"\" >Hello</a></h1></div>\n"
        "<!--page--><!--site-->"
        "</div>\n"
        "</body>\n</html>";
    // Giving the context a document folder is what makes the design form write the base element.
    EXPECT_EQ(RenderPage(*site.page, PageForm::Design, Context(0, "/home/u/sites/")), expected);
}

TEST_F(PageDocument, ExportFormDifferences) {
    Heading(*site.page, "Heading1");
    CTsObject& text = AddObject(*site.page, "Block", "Text1");
    SetText(text, "innerHTML", "edit me");
    AddObject(text, "Block", "Child");
    SetText(*site.site, "tracking-javascript", "<script>track()</script>\n");

    // The export omits the design-only parts checked below: the shadow div, base element, editor
    // style and the design surface's scrolling rules.
    const std::string exported = RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_FALSE(Contains(exported, "shadow_objects"));
    EXPECT_FALSE(Contains(exported, "<base"));
    EXPECT_FALSE(Contains(exported, "cke_button"));
    EXPECT_FALSE(Contains(exported, "overflow: visible !important"));  // the design surface's scrolling only
    EXPECT_TRUE(Contains(exported, "url(widgets/Basic/Heading/bg.png)"));  // no external-files rewrite
    // The site's tracking script follows the page div, then a script that sets Page1's height to
    // the document's height, just before the body closes.
    EXPECT_TRUE(Contains(exported,
                         "</div>\n<script>track()</script>\n<script type=\"text/javascript\">$(document).ready(function() {"
                         "\t$(\"#Page1\").height($(document).height());});</script>\n</body>\n</html>"));

    // While Text1 is edited in place: contenteditable, no children, the editor scripts.
    text.editing = true;
    // Only the design form honours editing; the export below still writes Text1's children.
    const std::string design = RenderPage(*site.page, PageForm::Design, Context());
    // rfind with position 0 is a starts-with test: the saved-from marker must be the very first
    // line, before the doctype.
    EXPECT_EQ(design.rfind("<!-- saved from url=(0014)about:internet -->\n<!DOCTYPE", 0), 0u);
    EXPECT_TRUE(Contains(design, "<script src=\"" + Library("ckeditor/ckeditor.js") + "\"></script>\n</head>\n"));
    EXPECT_TRUE(Contains(design, "<div id=\"Text1\" contenteditable=\"true\" >\nedit me</div>\n"
                                 "<script>CKEDITOR.disableAutoInline = true;var editor = CKEDITOR.inline( 'Text1' );"
                                 "\teditor.on('blur',function( e ){return false;});</script>\n"));
    // While edited in place, an object's children are left out, so only its own text is editable.
    EXPECT_FALSE(Contains(design, "id=\"Child\""));
    const std::string stillExported = RenderPage(*site.page, PageForm::Export, Context());
    // The export still writes Child nested inside Text1, after its text.
    EXPECT_TRUE(Contains(stillExported, "<div id=\"Text1\"  >\nedit me<div id=\"Child\"  >\n</div>\n</div>\n"));
}

// Only a direct page child whose width is full page width is moved before the page div; a deeper
// one is left out entirely.
TEST_F(PageDocument, FullWidthObjectsStandOutsideThePageDiv) {
    CTsObject& band = AddObject(*site.page, "PageWidthBlock", "Band");
    SetText(band, "width", "fullpagewidth");
    SetText(band, "innerHTML", "band");
    CTsObject& inner = AddObject(band, "Block", "Deep");
    SetText(inner, "width", "FullPageWidth");  // nested deeper: never rendered
    AddObject(*site.page, "Block", "Normal");
    const std::string design = RenderPage(*site.page, PageForm::Design, Context());
    // In the design form, Band comes even before the shadow_objects div.
    EXPECT_TRUE(Contains(design, "<body>\n<div id=\"Band\"  >\nband</div>\n<div id=\"shadow_objects\"></div>\n"));
    EXPECT_FALSE(Contains(design, "id=\"Deep\""));
    const std::string exported = RenderPage(*site.page, PageForm::Export, Context());
    // In the export, Band comes right after the body opens and before Page1's div, followed by the
    // other children.
    EXPECT_TRUE(Contains(exported, "<body>\n<div id=\"Band\"  >\nband</div>\n<div id=\"Page1\">\n<div id=\"Normal\"  >\n</div>\n"));
}

// The phone layout makes Band full-width; the export reads the base layout outside
// its "@media" blocks, whatever viewport the design view shows.
TEST_F(PageDocument, ExportIsTheSameWhateverViewportIsShown) {
    // Band is 300px wide in the base layout and full-width only in the phone viewport.
    PhoneBand();
    const std::string base = RenderPage(*site.page, PageForm::Export, Context(0));
    std::string phone;
    {
        // Makes viewport 1 the shown one until the closing brace; the check below shows that
        // rendering leaves it as it was.
        CViewportScope shown(1);
        phone = RenderPage(*site.page, PageForm::Export, Context(1));
        EXPECT_EQ(CurrentViewport(), 1);
    }
    // The phone context changes nothing in the export, so both strings match byte for byte.
    EXPECT_EQ(phone, base);
    EXPECT_TRUE(Contains(base, "<div id=\"Page1\">\n<div id=\"Band\"  >\n</div>\n<div id=\"Normal\""));
    // The phone override is written as a media block instead. Full page width becomes "width:
    // 100%" within the 0–767px range.
    EXPECT_TRUE(Contains(base, "@media (min-width: 0px) and (max-width: 767px) {\n#Band {\nposition: absolute;\nwidth: 100%;\n}"));
}

// The design form shows the viewport, the widgets and the folder its context
// names, whatever the viewport shown to the thread and the library in use say.
TEST_F(PageDocument, TheContextDecidesWhatTheDesignFormShows) {
    // Uses the same phone layout, plus a heading whose style sheet shows which library was used.
    PhoneBand();
    Heading(*site.page, "Heading1");
    const std::string bandOutside = "<body>\n<div id=\"Band\"";
    const std::string heading = "<div id=\"Heading1\"  >\n<h1 style=";
    // With no loader installed, widget URLs and heading markup can only come from the loader held
    // in the context.
    UseConfigLoader(nullptr);  // the library in use is another, never loaded one
    {
        CViewportScope shown(0);
        // The shown viewport is 0, but the context asks for viewport 1, so Band is full-width and
        // stands outside the page div. The context's folder gives the base element.
        const std::string phone = RenderPage(*site.page, PageForm::Design, Context(1, "/sites/a/"));
        EXPECT_TRUE(Contains(phone, bandOutside));
        EXPECT_TRUE(Contains(phone, heading));
        EXPECT_TRUE(Contains(phone, Widgets("widgets/Basic/Heading/heading.css")));
        EXPECT_TRUE(Contains(phone, "<head>\n<base href=\"file:///sites/a/\" />\n"));
        EXPECT_EQ(CurrentViewport(), 0);
    }
    {
        CViewportScope shown(1);
        // The reverse case: viewport 1 is shown, but the base layout is rendered, with no folder,
        // so no base element and Band stays inside.
        const std::string base = RenderPage(*site.page, PageForm::Design, Context(0));
        EXPECT_FALSE(Contains(base, bandOutside));
        EXPECT_TRUE(Contains(base, heading));
        EXPECT_FALSE(Contains(base, "<base"));
        EXPECT_EQ(CurrentViewport(), 1);
    }
}

TEST_F(PageDocument, NoDivAndSockets) {
    CTsObject& bare = AddObject(*site.page, "Block", "Bare");
    // With noDiv, the object's text and children go straight into the parent with no wrapping div,
    // so "bare text" directly follows Page1's opening div.
    bare.noDiv = true;
    SetText(bare, "innerHTML", "bare text");
    AddObject(bare, "Block", "BareChild");
    CTsObject& holder = AddObject(*site.page, "_Basic_Holder", "Holder1");
    // The holder names Heading1 before that object exists; the link is made when the page is
    // rendered.
    SetText(holder, "content", "Heading1", "Socket");
    Heading(*site.page, "Heading1");

    const std::string exported = RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_TRUE(Contains(exported, "<div id=\"Page1\">\nbare text<div id=\"BareChild\"  >\n</div>\n"));
    // The socketed heading appears inside the holder only, sized to it.
    EXPECT_TRUE(Contains(exported, "<div id=\"Holder1\"  >\n<div class=\"holder\"><div id=\"Heading1\"  >\n<h1"));
    // find and rfind meet only when the heading's div appears exactly once, so it is not also
    // written in the page.
    EXPECT_EQ(exported.find("<div id=\"Heading1\""), exported.rfind("<div id=\"Heading1\""));
    // A socketed object is sized to its holder with width 100%.
    EXPECT_TRUE(Contains(exported, "#Heading1 {\nwidth: 100%;\n}\n"));
    // children[2] is Heading1, by the order of adding: Bare, Holder1, Heading1.
    EXPECT_TRUE(site.page->children[2]->socketed);
    EXPECT_EQ(site.page->children[2]->socketOwner, &holder);

    // Unlinked again when the holder lets it go.
    SetText(holder, "content", "", "Socket");
    const std::string again = RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_FALSE(site.page->children[2]->socketed);
    EXPECT_TRUE(Contains(again, "<div class=\"holder\"></div></div>\n<div id=\"Heading1\""));
}

// Records name objects through their "Socket" fields, at any depth; a format
// without such a field names none, whatever its records hold.
TEST_F(PageDocument, RecordsWithSocketFieldsLinkTheirObjects) {
    // A record format whose panel field is of type "Socket", so it names an object.
    auto panels = std::make_shared<CPropertyMap>();
    panels->SetOwn("title", MakeProperty("title", ""));
    panels->SetOwn("panel", MakeProperty("panel", "", "String", "Socket"));
    CTsObject& tabs = AddObject(*site.page, "Block", "Tabs");
    SetDataList(tabs, "data", panels,
                R"([{"title":"A","panel":"PanelB"},{"title":"B","children":[{"panel":"PanelA"}]},"x",{"panel":7}])");
    CTsObject& menu = AddObject(*site.page, "Block", "Menu");
    // LinkRecordFormat has no Socket field, so PanelC stays unlinked even though the record holds
    // a "panel" value.
    SetDataList(menu, "data", LinkRecordFormat(), R"([{"link":"PanelC","panel":"PanelC"}])");
    CTsObject& panelA = AddObject(*site.page, "Block", "PanelA");
    CTsObject& panelB = AddObject(*site.page, "Block", "PanelB");
    CTsObject& panelC = AddObject(*site.page, "Block", "PanelC");

    // The result is ignored; rendering is run only for the links it sets on the objects.
    RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_EQ(tabs.socketedObjects, (std::vector<CTsObject*>{&panelB, &panelA}));
    EXPECT_TRUE(panelA.socketed);
    EXPECT_EQ(panelA.socketOwner, &tabs);
    EXPECT_EQ(panelB.socketOwner, &tabs);
    EXPECT_FALSE(panelC.socketed);
    EXPECT_TRUE(menu.socketedObjects.empty());
}

TEST_F(PageDocument, StyleSheetsAndScriptsAreListedOnceInOrder) {
    // "Shared.css" from the site and "shared.css" from the page are listed once, under the site's
    // spelling, and site sheets come before page sheets.
    SetText(*site.site, "external-stylesheet", R"([{"file":"site.css","name":"s"},{"file":"Shared.css"}])");
    SetText(*site.page, "external-stylesheet", R"([{"file":"shared.css"},{"file":"page.css"}])");
    SetText(*site.site, "external-javascript", R"([{"file":"bootstrap/js/jquery-1.10.2.min.js"}])");
    // Two headings share one widget style sheet, which is linked once, after the site and page
    // sheets.
    Heading(*site.page, "H1");
    Heading(*site.page, "H2");
    CTsObject& menu = AddObject(*site.page, "_Basic_Menu", "Menu1");
    // Empty entries between the semicolons are skipped. Script paths resolve against the program's
    // folder, and site scripts come before widget scripts.
    menu.externalJS = "bootstrap/js/bootstrap.min.js;;";
    const std::string document = RenderPage(*site.page, PageForm::Export, Context());
    const std::string heading = Widgets("widgets/Basic/Heading/heading.css");
    EXPECT_TRUE(Contains(document,
                         "<link rel=\"stylesheet\" href=\"site.css\" type=\"text/css\" />\n"
                         "<link rel=\"stylesheet\" href=\"Shared.css\" type=\"text/css\" />\n"
                         "<link rel=\"stylesheet\" href=\"page.css\" type=\"text/css\" />\n"
                         "<link rel=\"stylesheet\" href=\"" + heading + "\" type=\"text/css\" />\n"
                         "<script type=\"text/javascript\" src=\"" + Library("bootstrap/js/jquery-1.10.2.min.js") + "\"></script>\n"
                         "<script type=\"text/javascript\" src=\"" + Library("bootstrap/js/bootstrap.min.js") + "\"></script>\n"
                         "<style type=\"text/css\">"));
}

TEST_F(PageDocument, HeadMetasFallBackToTheSiteExceptTheViewport) {
    SetText(*site.site, "viewport-width", "device-width");
    SetText(*site.page, "initial-scale", "1");
    // The page's empty user-scalable adds nothing, and the site's viewport-width is not used,
    // giving "initial-scale=1,".
    SetText(*site.page, "user-scalable", "");
    // The description has no page value, so it falls back to the site's.
    SetText(*site.site, "description", "About us");
    SetText(*site.site, "inpage-stylesheet", "h2{}\n");
    SetText(*site.page, "inpage-javascript", "var x;");
    const std::string document = RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_TRUE(Contains(document, "<meta name=\"description\" content=\"About us\" />\n"
                                   "<meta name=\"generator\" content=\"www.quillora.com\" />\n"
                                   "<meta name=\"viewport\" content=\"initial-scale=1,\"/>\n"));
    // The in-page style sheet ends the style element, and the in-page script follows it, just
    // before the head closes.
    EXPECT_TRUE(Contains(document, "h2{}\n-->\n</style>\n<script type=\"text/javascript\">var x;</script>\n</head>\n"));
}

TEST_F(PageDocument, MenuLinksMarkTheCurrentPage) {
    CTsObject& menu = AddObject(*site.page, "_Basic_Menu", "Menu1");
    SetDataList(menu, "data", LinkRecordFormat(),
                R"([{"title":"Home","link":"{\"link\":\"page1.htm\"}"},{"title":"About","link":"{\"link\":\"about.htm\"}"}])");
    EXPECT_TRUE(Contains(RenderPage(*site.page, PageForm::Export, Context()),
                         "<ul><li class=\"active\"><a href=\"page1.htm\" >Home</a></li><li><a href=\"about.htm\" >About</a></li></ul>"));
}

// Second names First, which is already being rendered above it, so Second's holder is written
// empty instead of recursing without end.
TEST_F(PageDocument, SocketsThatFormACycleEndInsteadOfRecursing) {
    CTsObject& outer = AddObject(*site.page, "_Basic_Holder", "Outer");
    CTsObject& first = AddObject(*site.page, "_Basic_Holder", "First");
    CTsObject& second = AddObject(*site.page, "_Basic_Holder", "Second");
    SetText(outer, "content", "First", "Socket");
    SetText(first, "content", "Second", "Socket");
    SetText(second, "content", "First", "Socket");
    const std::string exported = RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_TRUE(Contains(exported, "<div id=\"Outer\"  >\n<div class=\"holder\"><div id=\"First\"  >\n"
                                   "<div class=\"holder\"><div id=\"Second\"  >\n<div class=\"holder\"></div></div>\n"
                                   "</div></div>\n</div></div>\n"))
        << exported;
}

// The language goes on the html element and the site icon into the head, in both
// forms; a page's language overrides the site's; empty values write nothing.
TEST_F(PageDocument, LanguageAndSiteIcon) {
    const std::string plain = RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_TRUE(Contains(plain, "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"));
    EXPECT_FALSE(Contains(plain, "rel=\"icon\""));

    // Written trimmed as "en", in both the lang and xml:lang attributes.
    SetText(*site.site, "lang", " en ");
    SetText(*site.site, "site-icon", "files/icon.svg", "File");
    // An empty page language falls back to the site's.
    SetText(*site.page, "lang", "");
    for (PageForm form : {PageForm::Design, PageForm::Export}) {
        const std::string document = RenderPage(*site.page, form, Context());
        EXPECT_TRUE(Contains(document, "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\">\n"));
        EXPECT_TRUE(Contains(document, "<meta name=\"viewport\" content=\"\"/>\n"
                                       "<link rel=\"icon\" href=\"files/icon.svg\" />\n"));
    }

    // The page's own language wins; quotes and brackets cannot leave the attribute.
    SetText(*site.page, "lang", "de\"><script>");
    SetText(*site.site, "site-icon", "file:///home/u/my \"icon\".png", "File");
    const std::string document = RenderPage(*site.page, PageForm::Export, Context());
    EXPECT_TRUE(Contains(document, "lang=\"descript\" xml:lang=\"descript\">\n"));
    // Double quotes in the icon path are written as %22, while the space is left as it is.
    EXPECT_TRUE(Contains(document, "<link rel=\"icon\" href=\"file:///home/u/my %22icon%22.png\" />\n"));
}
