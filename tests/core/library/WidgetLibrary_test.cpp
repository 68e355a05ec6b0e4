// The widget library installed beside the program: every widget loads, renders from
// a default instance in both forms, and its templates do what the catalogue promises.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/generation/PageRender.h"
#include "core/library/ConfigLoader.h"
#include "core/library/Instantiate.h"
#include "core/library/TemplateEvaluator.h"
#include "core/library/WidgetTree.h"
#include "core/model/TsObject.h"
#include "core/services/Paths.h"
#include "tests/support/MarkupAudit.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

namespace {

struct WidgetEntry {
    std::string typeName;
    std::string description;
    std::string screenshot;
};

// Depth first: a node's own widgets come before those of its child groups. The names, descriptions
// and screenshots vectors are read in parallel by index, so the last two must be at least as long
// as the names.
void CollectWidgets(const CWidgetTree& node, std::vector<WidgetEntry>& out) {
    for (size_t i = 0; i < node.names.size(); ++i)
        out.push_back({TypeNameOf(node, i), node.descriptions[i], node.screenshots[i]});
    for (const CWidgetTree& child : node.children) CollectWidgets(child, out);
}

// Builds a fresh library, a site and its first page for each test. The prompt is made before the
// library loads, which lets the first test check that loading raised no message. The page is named
// "index" and titled "Welcome", which the navigation test relies on to mark the current page.
class WidgetLibrary : public ::testing::Test {
protected:
    WidgetLibrary() {
        InstallInstantiation();
        prompt = std::make_unique<CRecordingPrompt>();
        library = std::make_unique<CScopedLibrary>();
        CollectWidgets(library->loader.WidgetTree(), widgets);
        site = std::make_unique<CTsObject>();
        // Filled by the loader for each widget listed in the tree; the tests below go over this
        // list rather than walking the tree again.
        site->CreatePage();
        page = site->children[0];
        page->SetProperty("name", PropertyVariant(std::string("index")));
        page->SetProperty("title", PropertyVariant(std::string("Welcome")));
    }

    // The new object stays in the page until a test removes and releases it. Tests that loop over
    // every widget do this each time, so each render holds one probe only.
    CTsObject* Add(const std::string& type, const std::string& name) {
        CTsObject* object = new CTsObject(page, type);
        page->AppendChild(object);
        object->SetProperty("name", PropertyVariant(name));
        return object;
    }

    // Members are destroyed in reverse order, so the site, with its page and any widgets still
    // attached, goes before the library and the prompt.
    std::unique_ptr<CRecordingPrompt> prompt;
    std::unique_ptr<CScopedLibrary> library;
    std::vector<WidgetEntry> widgets;
    std::unique_ptr<CTsObject> site;
    // Points into the site's children and is owned by the site.
    CTsObject* page = nullptr;
};

// Loading raised no message, the catalogue holds at least 24 widgets in at least 5 groups, and
// each widget has help text, its own screenshot and a template the loader can find.
TEST_F(WidgetLibrary, LoadsWithoutAMessageAndFillsTheCatalogue) {
    // The streamed text is evaluated only when the expectation fails, so front() is read only on a
    // non-empty list.
    EXPECT_TRUE(prompt->messages.empty()) << prompt->messages.front();
    EXPECT_GE(widgets.size(), 24u);
    EXPECT_GE(library->loader.WidgetTree().children.size(), 5u);
    // This URL is the screenshot a widget gets when its folder has no screenshot.jpg. A widget
    // showing it fails.
    const std::string fallback = FileUrlFromPath(PathJoin(QUILLORA_PROGRAM_DIR, kFallbackScreenshot));
    for (const WidgetEntry& widget : widgets) {
        EXPECT_FALSE(widget.description.empty()) << widget.typeName << " has no desc.txt";
        EXPECT_NE(widget.screenshot, fallback) << widget.typeName << " has no screenshot.jpg";
        EXPECT_NE(library->loader.FindWidgetTemplate(widget.typeName), nullptr) << widget.typeName;
    }
}

// Each help text speaks of the kind it describes: the site's and the pages' never
// of widgets or blocks, a widget's never of the site; every name says whose it is.
TEST_F(WidgetLibrary, EveryDescriptionSpeaksOfItsOwnKind) {
    // Matches a whole word in any case, with an optional plural "s". For example "Widgets" matches
    // "widget", but "widgetry" does not. The word goes into the pattern unescaped, and only plain
    // letters are passed.
    const auto mentions = [](const std::string& text, const std::string& word) {
        const std::regex pattern("\\b" + word + "s?\\b", std::regex::icase);
        return std::regex_search(text, pattern);
    };
    // No own property's help may mention any of the other kinds, and the "name" help must mention
    // its own kind. An ASSERT inside this lambda leaves only the lambda, so the loop over widgets
    // carries on.
    const auto check = [&](const CTsObject& object, const std::string& kind, std::vector<std::string> others) {
        const auto own = object.properties.Own();
        for (auto it = own.begin(); it != own.end(); ++it) {
            const std::string description = it->second.Description();
            for (const std::string& other : others)
                EXPECT_FALSE(mentions(description, other)) << object.type << " " << it->first << ": " << description;
        }
        const CTsProperty* name = object.properties.FindOwn("name");
        ASSERT_NE(name, nullptr) << object.type;
        EXPECT_TRUE(mentions(name->Description(), kind)) << object.type << ": " << name->Description();
    };
    check(*site, "site", {"widget", "block"});
    check(*page, "page", {"widget", "block"});
    for (const WidgetEntry& widget : widgets) check(*Add(widget.typeName, "w"), "widget", {"site"});
}

// A page setting that the site fills when the page leaves it empty tells the user so:
// set on the site alone, it changes the exported page, and then the page's help text
// speaks of the site.
TEST_F(WidgetLibrary, APageSettingTheSiteFillsSaysSo) {
    // Gives a value the property's subtype accepts, so that a change can show in the output. A
    // choice list gets its first option, and anything else gets a plain word.
    const auto sampleFor = [](const CTsProperty& property) -> std::string {
        const std::string& subtype = property.Subtype();
        if (subtype == "Color") return "#123456";
        if (subtype == "DataList") return R"([{"name":"probe","file":"probe.css"}])";
        if (subtype == "Length") return "123px";
        if (subtype == "DoubleNumber") return "1px 2px";
        if (!property.Options().empty()) return property.Options().front();
        return "probe";
    };
    // The export of the untouched site, compared against after each single change.
    const std::string baseline = RenderPage(*page, PageForm::Export, {ConfigLoader()});
    const auto own = page->properties.Own();
    for (auto it = own.begin(); it != own.end(); ++it) {
        const std::string& key = it->first;
        // The const overload is used so that the lookup does not store a written copy in the
        // site's map, as the non-const FindOwn does when it hands an entry out for writing.
        const CTsProperty* onSite = std::as_const(site->properties).FindOwn(key);
        if (key == "name" || !onSite) continue;
        // The old value is put back before the next key, so each key is judged on its own effect.
        const PropertyVariant before = onSite->GetValue();
        site->SetProperty(key, PropertyVariant(sampleFor(*onSite)));
        const bool siteShows = RenderPage(*page, PageForm::Export, {ConfigLoader()}) != baseline;
        site->SetProperty(key, before);
        // Only a key whose site value changes the page needs a help text mentioning "site". The
        // search is case-sensitive.
        if (siteShows) EXPECT_NE(it->second.Description().find("site"), std::string::npos) << key << ": " << it->second.Description();
    }
}

// A default instance of each widget renders in both forms without template tags or
// placeholders left over, and creating it says nothing.
TEST_F(WidgetLibrary, EveryWidgetRendersFromItsDefaults) {
    // Guards against the loop passing with nothing in it.
    ASSERT_FALSE(widgets.empty());
    for (const WidgetEntry& widget : widgets) {
        SCOPED_TRACE(widget.typeName);
        // Takes the part after the last underscore, e.g. "_Media_Slider" gives "Slider" and the
        // object is named "MySlider". With no underscore, rfind's npos plus one wraps to 0 and the
        // whole name is kept.
        const std::string shortName = widget.typeName.substr(widget.typeName.rfind('_') + 1);
        CTsObject* object = Add(widget.typeName, "My" + shortName);
        EXPECT_TRUE(object->baseKind == "Container") << "base kind " << object->baseKind;
        for (PageForm form : {PageForm::Design, PageForm::Export}) {
            const std::string document = RenderPage(*page, form, {ConfigLoader()});
            // The widget's markup runs from its element to the end of the document, so later page
            // content is checked too.
            const size_t start = document.find("<div id=\"My" + shortName + "\"");
            ASSERT_NE(start, std::string::npos) << "the widget's element is missing";
            const std::string markup = document.substr(start);
            // A leftover "[[" or "[#" is a template tag or placeholder that rendering did not
            // replace.
            EXPECT_EQ(markup.find("[["), std::string::npos) << markup.substr(markup.find("[["), 80);
            EXPECT_EQ(markup.find("[#"), std::string::npos) << markup.substr(markup.find("[#"), 80);
            // The widget's own template makes markup of its own, not just the element around it.
            const std::string own = RenderWidget(*object, page, form, {ConfigLoader()});
            EXPECT_NE(own.find('<'), std::string::npos) << "the widget renders no element: " << own;
        }
        // Creating and rendering the widget must not have raised any message.
        EXPECT_TRUE(prompt->messages.empty()) << prompt->messages.front();
        page->RemoveChild(object);
        object->Release();
    }
}

// The markup of one widget in a page document: from its element to the page's end.
std::string WidgetMarkup(const std::string& document, const std::string& name) {
    // Gives an empty string when the element is absent.
    const size_t start = document.find("<div id=\"" + name + "\"");
    return start == std::string::npos ? std::string() : document.substr(start);
}

// The checks below catch the faults browsers' audits report.
TEST(MarkupAudit, FindsSkippedHeadingsAndAriaAttributesTheRoleForbids) {
    // The second argument is the level in effect before the first heading. Climbing back to a
    // higher level is never a skip, and tag case is ignored: from 2, a first h4 gives "h2 -> h4".
    EXPECT_EQ(SkippedHeading(HeadingLevels("<h1>a</h1><h3 class=\"x\">b</h3>"), 0), "h1 -> h3");
    EXPECT_EQ(SkippedHeading(HeadingLevels("<h1>a</h1><h2>b</h2><h3>c</h3><h2>d</h2><h1>e</h1>"), 0), "");
    EXPECT_EQ(SkippedHeading(HeadingLevels("<H4>a</H4>"), 2), "h2 -> h4");
    // Each fault reads "tag role attribute", taking the implicit role when none is written, and an
    // empty fault means none. Explicit roles that allow the attribute, single-quoted values and
    // markup inside comments are covered too.
    const struct {
        const char* markup;
        const char* fault;
    } cases[] = {
        {"<p class=\"stars\" aria-label=\"Rated 5\">", "p paragraph aria-label"},
        {"<div aria-labelledby=\"x\">", "div generic aria-labelledby"},
        {"<div role=\"tabpanel\" aria-multiselectable=\"false\">", "div tabpanel aria-multiselectable"},
        {"<li aria-expanded=\"true\">", "li listitem aria-expanded"},
        {"<a aria-selected='true'>", "a generic aria-selected"},
        {"<span role=\"img\" aria-label=\"Rated 5\">", ""},
        {"<a href=\"#\" aria-expanded=\"false\" aria-current=\"page\">", ""},
        {"<div role=\"region\" aria-roledescription=\"carousel\" aria-label=\"x\">", ""},
        {"<!-- <p aria-label=\"x\"> -->", ""},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> faults = ForbiddenAriaAttributes(c.markup);
        EXPECT_EQ(faults.empty() ? "" : faults.front(), c.fault) << c.markup;
    }
    // Gives the lang attribute of the html element, or "(none)" when it has none.
    EXPECT_EQ(HtmlLanguage("<html xmlns=\"x\" lang=\"en\" xml:lang=\"en\">"), "en");
    EXPECT_EQ(HtmlLanguage("<html xmlns=\"x\">"), "(none)");
}

// Under a page heading (h1), no widget's default markup skips a heading level, and
// no element carries an aria attribute its role forbids. Widgets that write
// headings of their own let the user choose the level.
TEST_F(WidgetLibrary, DefaultMarkupKeepsTheOutlineAndTheRoles) {
    // Widgets whose headings come from the user's own content. They need no headinglevel property.
    const std::set<std::string> userMarkup = {"_Basic_Heading", "_Basic_Text", "_Basic_HtmlBlock", "_Layout_Columns"};
    for (const WidgetEntry& widget : widgets) {
        SCOPED_TRACE(widget.typeName);
        CTsObject* object = Add(widget.typeName, "Probe");
        const std::string markup = WidgetMarkup(RenderPage(*page, PageForm::Export, {ConfigLoader()}), "Probe");
        const std::vector<int> levels = HeadingLevels(markup);
        // The page's h1 is the level before the widget's first heading, so a widget starting at h3
        // gives "h1 -> h3".
        EXPECT_EQ(SkippedHeading(levels, 1), "");
        const std::vector<std::string> faults = ForbiddenAriaAttributes(markup);
        EXPECT_TRUE(faults.empty()) << faults.front();
        // A widget that writes headings must offer levels h2 to h6. Choosing h5 must turn every
        // one of its headings into h5 without changing their number.
        if (!levels.empty() && !userMarkup.count(widget.typeName)) {
            const CTsProperty* level = object->properties.FindOwn("headinglevel");
            ASSERT_NE(level, nullptr) << "writes headings without a heading level";
            EXPECT_EQ(level->Options(), (std::vector<std::string>{"h2", "h3", "h4", "h5", "h6"}));
            object->SetProperty("headinglevel", PropertyVariant(std::string("h5")));
            const std::vector<int> chosen = HeadingLevels(WidgetMarkup(RenderPage(*page, PageForm::Export, {ConfigLoader()}), "Probe"));
            EXPECT_EQ(chosen, std::vector<int>(levels.size(), 5)) << "every heading follows the chosen level";
        }
        page->RemoveChild(object);
        object->Release();
    }
}

TEST_F(WidgetLibrary, InPlaceEditingAndDataEditingAreDeclared) {
    // The trailing underscore avoids the keyword inline.
    std::set<std::string> inline_;
    std::set<std::string> dataEdit;
    for (const WidgetEntry& widget : widgets) {
        CTsObject* object = Add(widget.typeName, "Probe");
        if (object->canInlineEdit) inline_.insert(widget.typeName);
        // A widget that names a default edit property must have that property of its own.
        if (!object->defaultEditProperty.empty()) {
            dataEdit.insert(widget.typeName);
            EXPECT_NE(object->properties.FindOwn(object->defaultEditProperty), nullptr) << widget.typeName;
        }
        page->RemoveChild(object);
        object->Release();
    }
    EXPECT_TRUE(inline_.count("_Basic_Text") && inline_.count("_Basic_Heading"));
    EXPECT_TRUE(dataEdit.count("_Navigation_NavBar"));
}

TEST_F(WidgetLibrary, NavigationBarMarksTheCurrentPageAndOpensDropDowns) {
    CTsObject* nav = Add("_Navigation_NavBar", "Menu");
    // Each "titlelink" is itself JSON inside a JSON string, so its quotes are escaped twice.
    // "Home" links to index.htm, the fixture page, and "More" has no link but has children.
    nav->SetProperty("data", PropertyVariant(std::string(
        "[{\"name\":\"Home\",\"titlelink\":\"{\\\"link\\\":\\\"index.htm\\\",\\\"target\\\":\\\"\\\"}\"},"
        "{\"name\":\"More\",\"titlelink\":\"\",\"children\":[{\"name\":\"About\","
        "\"titlelink\":\"{\\\"link\\\":\\\"about.htm\\\",\\\"target\\\":\\\"_blank\\\"}\"}]}]")));
    const std::string document = RenderPage(*page, PageForm::Export, {ConfigLoader()});
    // The expected strings keep the template's spacing exactly, including the double space where
    // an attribute is left empty.
    EXPECT_NE(document.find("<li class=\"active\"><a href=\"index.htm\"  aria-current=\"page\">Home</a></li>"),
              std::string::npos);
    EXPECT_NE(document.find("<li class=\"dropdown\">"), std::string::npos);
    EXPECT_NE(document.find("<li><a href=\"about.htm\"  target=\"_blank\">About</a></li>"), std::string::npos);
    // The collapse target is built from the widget's name "Menu".
    EXPECT_NE(document.find("data-target=\"#Menu-menu\""), std::string::npos);
}

TEST_F(WidgetLibrary, TabsShowTheObjectsNamedInTheirPanes) {
    CTsObject* text = Add("_Basic_Text", "Opening");
    text->SetProperty("innerHTML", PropertyVariant(std::string("<p>Open from nine</p>")));
    CTsObject* tabs = Add("_Content_Tabs", "Tabs");
    // The first pane names the text object "Opening" as its content. The second names nothing and
    // carries plain text instead.
    tabs->SetProperty("data", PropertyVariant(std::string(
        "[{\"name\":\"Hours\",\"content\":\"Opening\",\"text\":\"\"},{\"name\":\"Else\",\"content\":\"\",\"text\":\"Nothing\"}]")));
    const std::string document = RenderPage(*page, PageForm::Export, {ConfigLoader()});
    const size_t pane = document.find("id=\"Tabs-pane0\"");
    const size_t shown = document.find("Open from nine");
    ASSERT_NE(pane, std::string::npos);
    ASSERT_NE(shown, std::string::npos);
    EXPECT_GT(shown, pane) << "the text is drawn inside the first pane";
    // The named object is drawn only inside the pane, not also in its own place on the page.
    EXPECT_EQ(document.find("Open from nine", shown + 1), std::string::npos) << "and only there";
    EXPECT_NE(document.find("class=\"tab-pane active\" id=\"Tabs-pane0\""), std::string::npos);
    // Plain text is wrapped in a paragraph.
    EXPECT_NE(document.find("<p>Nothing</p>"), std::string::npos);
}

TEST_F(WidgetLibrary, SliderMarksOnlyTheFirstSlideActive) {
    Add("_Media_Slider", "Show");
    const std::string document = RenderPage(*page, PageForm::Export, {ConfigLoader()});
    size_t count = 0;
    for (size_t at = document.find("class=\"item active\""); at != std::string::npos;
         at = document.find("class=\"item active\"", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    // The default slides number at least three: the carousel index counts from 0 and the label
    // from 1.
    EXPECT_NE(document.find("data-slide-to=\"2\""), std::string::npos);
    EXPECT_NE(document.find("aria-label=\"Slide 3\""), std::string::npos);
    // Library files are named relative to the program directory in the export form.
    EXPECT_NE(document.find("src=\"widgets/Media/Slider/slide1.jpg\""), std::string::npos);
}

}  // namespace
