/*
 * Runs small widget templates held in memory through the template evaluator and compares the text
 * it returns with the expected output. CTemplates parses each added text into nodes and stores
 * them in one widget template under that file name. Run then evaluates one named file, with the
 * given object serving as both object and widget, plus the page and one shared render context; the
 * form picks render mode 1 for export and 0 for design. Tests build objects on a TestSite and set
 * their properties before running. Tests that plug in other widgets install a config loader and
 * reset it to null before they end.
 */
#include <gtest/gtest.h>

#include "core/generation/RenderContext.h"
#include "core/library/ConfigLoader.h"
#include "core/library/TemplateEvaluator.h"
#include "core/library/TemplateParser.h"
#include "core/library/WidgetTemplate.h"
#include "tests/support/SiteBuilder.h"

namespace {

// A widget template made of in-memory files.
class CTemplates {
public:
    // A parse failure is reported but the file is still stored, and adding the same name again
    // replaces it. Add returns the object itself, so calls can chain.
    CTemplates& Add(const std::string& fileName, const std::string& text) {
        TemplateParseResult result = ParseTemplateText(text, fileName);
        EXPECT_TRUE(result.ok) << result.messages;
        widget.templates[fileName] = TEMPLATEFILE{fileName, std::make_shared<const TemplateList>(std::move(result.nodes))};
        return *this;
    }
    std::string Run(const std::string& fileName, CTsObject& object, CTsObject* page, PageForm form = PageForm::Design) {
        // The render mode is set on each call, so one CTemplates can render both forms in turn.
        widget.renderMode = form == PageForm::Export ? 1 : 0;
        TemplateContext context;
        context.object = &object;
        context.widget = &object;
        context.page = page;
        context.render = &render;
        return Evaluate(*widget.Find(fileName)->nodes, 0, false, widget, context);
    }
    CWidgetTemplate widget;
    // Takes ConfigLoader() when the CTemplates is constructed; in these tests any UseConfigLoader
    // call comes before that.
    const RenderContext render{ConfigLoader()};
};

// Three records, and the third one has no size member.
const char* kRecords = R"([{"title":"a","size":"10"},{"title":"b","size":"9"},{"title":"c"}])";

}  // namespace

TEST(TemplateEvaluator, LoopIndicesFirstBlocksAndRecordFields) {
    TestSite site;
    CTsObject& list = AddObject(*site.page, "_List", "List1");
    SetText(list, "data", kRecords, "DataList");
    CTemplates templates;
    templates.Add("List.htm", "<ul>[[foreach data Item.htm]]</ul>")
        .Add("Item.htm", "<li>[#@]/[#%]/[#title]/[[first]]A[[else]]B[[/first]]</li>");
    // [#@] gives the zero-based index and [#%] the one-based one, and only the first record takes
    // the [[first]] branch. For example, record b gives 1/2/b/B.
    EXPECT_EQ(templates.Run("List.htm", list, site.page),
              "<ul><li>0/1/a/A</li><li>1/2/b/B</li><li>2/3/c/B</li></ul>");
}

TEST(TemplateEvaluator, IfComparesAsTextWithoutCaseAndQuotes) {
    TestSite site;
    CTsObject& list = AddObject(*site.page, "_List", "List1");
    SetText(list, "data", kRecords, "DataList");
    // Compared as text, "10" > "9" is false because '1' sorts below '9'; "9" > "9" is false; and
    // the missing size compares as "", which is not above "9" either.
    CTemplates templates;
    templates.Add("List.htm", "[[foreach data Item.htm]]")
        .Add("Item.htm", "[[if size > 9]]big[[else]]small[[/if]],");
    // "10" sorts before "9", and a missing member compares as empty.
    EXPECT_EQ(templates.Run("List.htm", list, site.page), "small,small,small,");

    CTemplates quoted;
    SetText(list, "mode", "Dark");
    // "Dark" equals "dark" without case or quotes, giving D; it differs from x, giving N; and
    // "dark" sorts before "e", giving <.
    quoted.Add("W.htm", "[[if mode == \"dark\"]]D[[else]]L[[/if]][[if mode != x]]N[[/if]][[if mode < E]]<[[/if]]");
    EXPECT_EQ(quoted.Run("W.htm", list, site.page), "DN<");
}

TEST(TemplateEvaluator, PlaceholdersReplaceWhatAppliesAndKeepTheRest) {
    TestSite site;
    SetText(*site.site, "domain", "http://site.example");
    SetText(*site.page, "title", "");
    SetText(*site.site, "title", "Site title");
    CTsObject& button = AddObject(*site.page, "_Button", "Button1");
    SetText(button, "caption", "Go");
    SetText(button, "empty", "");
    SetText(button, "target", R"({"link":"about.htm","target":"_blank"})", "Link");
    CTemplates templates;
    templates.Add("Button.htm", "<a [#target]>[#caption][#empty]|[#missing]|[#!caption]|[#$title]|[#$nothing]|[#]</a>");
    // The Link value expands to href and target attributes and the empty caption part adds
    // nothing. Unknown names, the bare [#] and an unresolved $ name stay as written. [#$title]
    // gives the site's title while the page's own title is empty.
    EXPECT_EQ(templates.Run("Button.htm", button, site.page),
              "<a href=\"about.htm\"  target=\"_blank\">Go|[#missing]|Go|Site title|[#$nothing]|[#]</a>");
}

TEST(TemplateEvaluator, IfExistIsLinkToSelfAndLinkFieldsInRecords) {
    // The page is named about, so the About.htm link counts as a link to itself and index.htm does
    // not.
    TestSite site("about");
    CTsObject& menu = AddObject(*site.page, "_Menu", "Menu1");
    auto format = LinkRecordFormat();
    format->SetOwn("kind", MakeProperty("kind", "plain"));
    SetDataList(menu, "data", format,
                R"([{"link":"{\"link\":\"index.htm\"}"},{"link":"{\"link\":\"About.htm\"}","kind":"x"}])");
    CTemplates templates;
    // The first record has no kind, so it compares with the format default "plain" and prints P;
    // the second record's "x" prints nothing.
    templates.Add("Menu.htm", "[[ifexist data]]+[[else]]-[[/ifexist]][[ifexist none]]+[[else]]-[[/ifexist]][[foreach data Item.htm]]")
        .Add("Item.htm", "<a [#link]>[[islinktoself link]]on[[else]]off[[/islinktoself]][[if kind==plain]]P[[/if]]</a>");
    // A missing record field compares with the format's default value.
    EXPECT_EQ(templates.Run("Menu.htm", menu, site.page),
              "+-<a href=\"index.htm\" >offP</a><a href=\"About.htm\" >on</a>");
}

TEST(TemplateEvaluator, NestedDataTreesLoopOverChildren) {
    TestSite site;
    CTsObject& tree = AddObject(*site.page, "_Tree", "Tree1");
    SetText(tree, "data", R"([{"t":"a","children":[{"t":"a1"},{"t":"a2"}]},{"t":"b"}])", "DataTree");
    CTemplates templates;
    templates.Add("Tree.htm", "[[foreach data Node.htm]]").Add("Node.htm", "([#t][[ifexist children]][[foreach children Node.htm]][[/ifexist]])");
    // Each node prints its t and recurses into its children: a holds a1 and a2, and b has no
    // children.
    EXPECT_EQ(templates.Run("Tree.htm", tree, site.page), "(a(a1)(a2))(b)");
}

TEST(TemplateEvaluator, MissingLoopTemplateOrMalformedDataGiveNothing) {
    TestSite site;
    CTsObject& list = AddObject(*site.page, "_List", "List1");
    SetText(list, "data", "not json", "DataList");
    SetText(list, "other", kRecords, "DataList");
    CTemplates templates;
    templates.Add("List.htm", "[[foreach data Item.htm]][[foreach other Nope.htm]][[foreach absent Item.htm]]x").Add("Item.htm", "i");
    // Text that is not JSON, a loop template that was never added and an absent property each give
    // nothing, so only the trailing x remains.
    EXPECT_EQ(templates.Run("List.htm", list, site.page), "x");
}

// Records stay whole while the widgets their items plug in read records of their
// own, and each list's text gives its own records however the reads alternate.
TEST(TemplateEvaluator, RecordsOutliveTheRecordsOfWidgetsTheirItemsHold) {
    CConfigLoader loader;
    // The fixture library supplies the _Basic_Menu widget that each tab plugs in.
    loader.LoadFrom(std::string(QUILLORA_FIXTURES_DIR) + "/sites/library/");
    UseConfigLoader(&loader);
    TestSite site;
    CTsObject& tabs = AddObject(*site.page, "_Tabs", "Tabs1");
    SetText(tabs, "data", R"([{"title":"a","panel":"M1"},{"title":"b","panel":"M2"},{"title":"c","panel":"M1"}])",
            "DataList");
    for (const char* name : {"M1", "M2"}) {
        CTsObject& menu = AddObject(*site.page, "_Basic_Menu", name);
        SetDataList(menu, "data", LinkRecordFormat(),
                    std::string(R"([{"title":"to )") + name + R"(","link":"{\"link\":\")" + name + R"(.htm\"}"}])");
    }
    CTemplates templates;
    templates.Add("Tabs.htm", "[[foreach data Tab.htm]]").Add("Tab.htm", "[#title]:[[socket panel nodiv]];");
    const std::string m1 = "<ul><li><a href=\"M1.htm\" >to M1</a></li></ul>";
    const std::string m2 = "<ul><li><a href=\"M2.htm\" >to M2</a></li></ul>";
    // The tabs plug in M1, M2 and M1. Each tab's title and menu still come out right after the
    // inner menus have looped over their own records.
    EXPECT_EQ(templates.Run("Tabs.htm", tabs, site.page, PageForm::Export), "a:" + m1 + ";b:" + m2 + ";c:" + m1 + ";");
    // The loader is local, so it is unset before it goes out of scope.
    UseConfigLoader(nullptr);
}

TEST(TemplateEvaluator, SocketsInBothForms) {
    CConfigLoader loader;  // no widgets: the socketed block renders its inner HTML
    UseConfigLoader(&loader);
    TestSite site;
    CTsObject& holder = AddObject(*site.page, "_Holder", "Holder1");
    SetText(holder, "content", "Inner", "Socket");
    SetText(holder, "none", "", "Socket");
    CTsObject& inner = AddObject(*site.page, "Block", "Inner");
    SetText(inner, "innerHTML", "hello");
    CTemplates templates;
    templates.Add("Holder.htm", "[[socket content]]|[[socket content nodiv]]|[[socket none]]");
    const std::string placeholder =
        "<div style=\"border: 1px dotted #B7B7B7;height:100%;\">set none property to connect other object.</div>";
    // In design form, a socket wraps the plugged block in its div, nodiv gives only its inner
    // HTML, and an empty socket shows the placeholder.
    EXPECT_EQ(templates.Run("Holder.htm", holder, site.page),
              "<div id=\"Inner\"  >\nhello</div>\n|hello|" + placeholder);
    // In export form, the empty socket gives nothing.
    EXPECT_EQ(templates.Run("Holder.htm", holder, site.page, PageForm::Export), "<div id=\"Inner\"  >\nhello</div>\n|hello|");
    UseConfigLoader(nullptr);
}
