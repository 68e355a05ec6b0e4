/*
 * Checks the CSS text that the style sheet builder writes for small test sites, in both the design
 * form and the export form. The tests cover exact output for a small page, container declarations,
 * font faces, clamping of the opacity filter, in-place editing placement, socketed objects and
 * viewport media blocks. Each test builds a TestSite and sets properties through SetText and
 * SetInt. It then compares the output of BuildStyleSheet (the object and its descendants) or
 * BuildRules (one object) with literal text. The nesting section rebuilds the older nested sheet
 * from each object's own rules. It then checks, for every combination of matching viewport blocks,
 * that the flattened sheet makes a browser apply the same rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "core/generation/StyleSheet.h"
#include "core/library/ConfigLoader.h"
#include "core/model/ModelHooks.h"
#include "core/model/Viewport.h"
#include "core/services/Paths.h"
#include "tests/support/SiteBuilder.h"

namespace {

// Substring test that the assertions use when they check only part of a generated sheet.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(StyleSheet, DesignFormOfASmallPageInOrder) {
    TestSite site;
    SetText(*site.site, "page-width", "960px");
    SetText(*site.site, "side-background-color", "#eeeeee");
    SetText(*site.page, "main-opacity", "0.5");
    CTsObject& box = AddObject(*site.page, "Container", "Box1");
    SetText(box, "top", "10px");
    SetText(box, "position", "absolute");
    SetText(box, "left", "20px");
    // The "File" type is why the expected rule shows this value wrapped as url(img/a.png).
    SetText(box, "background-image", "img/a.png", "File");
    // A z-index of 0 writes nothing, so the expected #Box1 rule has no z-index line.
    SetInt(box, "z-index", 0);
    SetText(box, "hover-link-color", "#ff0000");
    // The expected text shows the site's side background on body, and the page rule takes the
    // site's 960px width. The page's opacity of 0.5 adds a filter of 50. The box's declarations
    // keep the order they were set in: top, position, then left. The hover link colour goes to its
    // own "a:hover" rule, after the empty hover and link rules.
    EXPECT_EQ(BuildStyleSheet(*site.page, PageForm::Design, ConfigLoader()),
              "body { padding:0; margin:0; border: 0; background-color: #eeeeee;\n}\n"
              "html { overflow-x: visible !important; overflow-y: scroll !important; } body { overflow: visible !important; }\n"
              "p { margin: 0px; }\n"
              "#Page1 {\nposition: relative; width: 960px; margin: 0 auto;\nmin-width: ;\n"
              "opacity: 0.5;\nfilter:Alpha(opacity=50);\n}\n"
              "#Box1 {\ntop: 10px;\nposition: absolute;\nleft: 20px;\nbackground-image: url(img/a.png);\n}\n"
              "#Box1:hover {\n}\n"
              "#Box1 a {\n}\n"
              "#Box1 a:hover { color: #ff0000; }\n");
}

TEST(StyleSheet, ContainerDeclarations) {
    TestSite site;
    SetText(*site.site, "width", "500px");  // containers never take site values
    CTsObject& box = AddObject(*site.page, "_Widget", "W");
    struct Case {
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        {"width", "fullpagewidth", "width: 100%;\n"},
        {"width", "", ""},
        {"opacity", "0.333", "opacity: 0.333;\nfilter:Alpha(opacity=33);\n"},
        {"border-radius", "4px", "border-radius: 4px;\n-moz-border-radius: 4px;\n-webkit-border-radius: 4px;\n"},
        {"transform", "rotate(2deg)",
         "transform: rotate(2deg);\n-ms-transform: rotate(2deg);\n-moz-transform: rotate(2deg);\n"
         "-webkit-transform: rotate(2deg);\n-o-transform: rotate(2deg);\n"},
    };
    // Each case sets one key and compares only the #W rule up to its first closing brace. It then
    // clears the key, so the next case starts from an empty rule again.
    for (const Case& c : cases) {
        SetText(box, c.key, c.value);
        const std::string rules = BuildRules(box, PageForm::Export, ConfigLoader());
        // The examples: "fullpagewidth" becomes 100%, an empty width declares nothing, and opacity
        // 0.333 gives a filter of 33 (the fraction part is dropped, not rounded).
        EXPECT_EQ(rules.substr(0, rules.find("}\n")), std::string("#W {\n") + c.expected) << c.key << "=" << c.value;
        SetText(box, c.key, "");
    }
    // The direction and both colours together give five background-image lines: four
    // vendor-prefixed ones, then the unprefixed one.
    SetText(box, "background-gradient", "top");
    SetText(box, "background-gradient-color1", "#000");
    SetText(box, "background-gradient-color2", "#fff");
    EXPECT_TRUE(Contains(BuildRules(box, PageForm::Export, ConfigLoader()),
                         "background-image:-webkit-linear-gradient(top, #000, #fff);\n"
                         "background-image:-moz-linear-gradient(top, #000, #fff);\n"
                         "background-image:-o-linear-gradient(top, #000, #fff);\n"
                         "background-image:-ms-linear-gradient(top, #000, #fff);\n"
                         "background-image:linear-gradient(top, #000, #fff);\n"));
}

TEST(StyleSheet, AFontSizeReachesTheHeadingsAndParagraphsInside) {
    TestSite site;
    CTsObject& heading = AddObject(*site.page, "_Widget", "Title");
    // This rule makes headings and paragraphs inside the object follow the object's font size
    // instead of their own.
    const std::string inherit = "#Title h1, #Title h2, #Title h3, #Title h4, #Title h5, #Title h6, #Title p "
                                "{ font-size: inherit; }\n";
    // Both forms must behave alike, so the loop clears the size at its end and each form starts
    // from the unset state.
    for (const PageForm form : {PageForm::Design, PageForm::Export}) {
        EXPECT_FALSE(Contains(BuildRules(heading, form, ConfigLoader()), "inherit"));  // unset: the library's sizes stay
        SetText(heading, "font-size", "40px");
        const std::string rules = BuildRules(heading, form, ConfigLoader());
        // The inherit rule must come directly after the object's rule closes, with font-size as
        // that rule's last declaration.
        EXPECT_TRUE(Contains(rules, "font-size: 40px;\n}\n" + inherit)) << rules;
        SetText(heading, "font-size", "");
    }
}

TEST(StyleSheet, ObjectsNeitherPageNorContainerHaveNoRulesOfTheirOwn) {
    TestSite site;
    CTsObject& plain = AddObject(*site.page, "_Plain", "Plain1", "");
    AddObject(plain, "Container", "Inside");
    // Built from the plain object, the sheet writes nothing for the object itself but still writes
    // its child's rules.
    const std::string rules = BuildStyleSheet(plain, PageForm::Design, ConfigLoader());
    EXPECT_FALSE(Contains(rules, "#Plain1"));
    EXPECT_TRUE(Contains(rules, "#Inside {"));
}

TEST(StyleSheet, InPlaceEditingPlacementInTheDesignForm) {
    TestSite site;
    CTsObject& text = AddObject(*site.page, "Container", "Text1");
    SetText(text, "top", "50px");
    text.editing = true;
    // The design form places an object that is being edited from this rect: the left edge 24 shows
    // up as left: 24px below.
    text.rect = TSRECT{24, 50, 224, 90};
    const std::string design = BuildRules(text, PageForm::Design, ConfigLoader());
    // While editing, the design form switches to fixed placement, and 9999 puts the object above
    // the rest of the page.
    EXPECT_TRUE(Contains(design, "#Text1 {\nposition: fixed;\nleft: 24px;\ntop: 180px;\n")) << design;
    EXPECT_TRUE(Contains(design, "z-index: 9999;\n"));
    // The export form ignores the editing state and writes only the object's own top.
    EXPECT_TRUE(Contains(BuildRules(text, PageForm::Export, ConfigLoader()), "#Text1 {\ntop: 50px;\n"));

    SetText(text, "position", "");
    SetText(text, "top", "300px");
    text.rect.top = 300;
    // With its position cleared and top moved to 300, the design rule still opens with the
    // object's own top before anything else.
    EXPECT_TRUE(Contains(BuildRules(text, PageForm::Design, ConfigLoader()), "#Text1 {\ntop: 300px;\n"));
}

// The editing placement comes after the object's own position and left, which
// would otherwise cancel it within the same rule.
TEST(StyleSheet, InPlaceEditingPlacementFollowsTheObjectsOwnPlacement) {
    struct Case {
        const char* position;
        const char* expected;
    } cases[] = {
        {"static", "#Text1 {\nposition: static;\nleft: 40px;\nposition: fixed;\nleft: 24px;\ntop: 180px;\n"},
        {"Absolute", "#Text1 {\nposition: Absolute;\nleft: 40px;\ntop: 180px;\n"},
    };
    // Each case uses a fresh site, so properties from the previous case cannot leak into it.
    for (const Case& c : cases) {
        TestSite site;
        CTsObject& text = AddObject(*site.page, "Container", "Text1");
        SetText(text, "top", "50px");
        SetText(text, "left", "40px");
        SetText(text, "position", c.position);
        text.editing = true;
        text.rect = TSRECT{24, 50, 224, 90};
        const std::string design = BuildRules(text, PageForm::Design, ConfigLoader());
        // With "static", the fixed placement and left 24px are appended after the object's own
        // lines. With "Absolute" they are not, and only the top 180px follows the object's own
        // left.
        EXPECT_TRUE(Contains(design, c.expected)) << design;
        // The export rule always keeps the set order (top, position, left) and has no editing
        // placement.
        EXPECT_TRUE(Contains(BuildRules(text, PageForm::Export, ConfigLoader()),
                             std::string("#Text1 {\ntop: 50px;\nposition: ") + c.position + ";\nleft: 40px;\n"));
    }
}

TEST(StyleSheet, AutoShrinkTargetsThePageRendered) {
    struct Case {
        const char* width;
        bool rule;
    } cases[] = {{"960px", true}, {"100%", false}, {"auto", false}, {"", false}};
    for (const Case& c : cases) {
        TestSite site("Home");
        SetText(*site.site, "auto-shrink", "YES");
        SetText(*site.page, "page-width", c.width);
        // The shrink rule is expected only for a pixel width: "960px" gives "@media (max-width:
        // 960px) { #Home {width: 100%;} }", and 100%, auto or empty give none.
        const std::string rule = std::string("@media (max-width: ") + c.width + ") { #Home {width: 100%;} }\n";
        const std::string css = BuildStyleSheet(*site.page, PageForm::Export, ConfigLoader());
        EXPECT_EQ(Contains(css, rule), c.rule) << c.width;
        // The page is named "Home" here, so no rule may use the default page name.
        EXPECT_FALSE(Contains(css, "#Page1")) << c.width;
    }
}

TEST(StyleSheet, FontFacesFromTheSite) {
    TestSite site;
    // The four records test duplicates. "a" repeats A's file with different case, and c.ttf reuses
    // the family name B.
    SetText(*site.site, "external-font",
            R"([{"file":"thirdparty/f/a.ttf","name":"A"},{"file":"THIRDPARTY/f/a.ttf","name":"a"},{"file":"b.ttf","name":"B"},{"file":"c.ttf","name":"B"}])");
    const std::string rules = BuildStyleSheet(*site.page, PageForm::Design, ConfigLoader());
    // Only A and B are written, before the body rule. The thirdparty path gets the program
    // directory's file URL in the design form, while b.ttf stays as given.
    EXPECT_TRUE(Contains(rules, "@font-face {font-family: A; src: url(" + FileUrlFromPath(ProgramDirectory()) +
                                    "thirdparty/f/a.ttf);}\n@font-face {font-family: B; src: url(b.ttf);}\nbody {"))
        << rules;
    EXPECT_FALSE(Contains(rules, "c.ttf"));  // the second "B" is the same family
}

// Each record is one pair: a record missing a member never lends the other to a
// neighbour.
TEST(StyleSheet, FontFacesPairEachRecordsOwnNameAndFile) {
    struct Case {
        const char* fonts;
        const char* expected;
    } cases[] = {
        {R"([{"file":"a.ttf"},{"name":"B","file":"b.ttf"}])", "@font-face {font-family: B; src: url(b.ttf);}\n"},
        {R"([{"name":"A"},{"name":"B","file":"b.ttf"}])", "@font-face {font-family: B; src: url(b.ttf);}\n"},
        {R"([{"name":"A","file":7},{"name":"B","file":"b.ttf"},{"name":"C","file":""}])",
         "@font-face {font-family: B; src: url(b.ttf);}\n"},
        {R"([{"name":"A","file":"x.ttf"},{"name":"B","file":"x.ttf"}])",
         "@font-face {font-family: A; src: url(x.ttf);}\n@font-face {font-family: B; src: url(x.ttf);}\n"},
    };
    // A record without a name, without a file, with a non-string file or with an empty file is
    // dropped without affecting the others. The same file under two names is written twice.
    for (const Case& c : cases) {
        TestSite site;
        SetText(*site.site, "external-font", c.fonts);
        const std::string rules = BuildStyleSheet(*site.page, PageForm::Export, ConfigLoader());
        // Only the text before the body rule is compared, which is exactly the @font-face lines.
        EXPECT_EQ(rules.substr(0, rules.find("body {")), c.expected) << c.fonts;
    }
}

TEST(StyleSheet, OpacityFilterReadsDecimalsOnlyAndStaysWithin0To100) {
    struct Case {
        const char* opacity;
        int percent;
    } cases[] = {
        {"0.5", 50},  {"0.333", 33}, {" .75", 75}, {"0x10", 0},  {"inf", 0},    {"-inf", 0}, {"nan", 0},
        {"1e10", 100}, {"1e999", 100}, {"2", 100},  {"-0.5", 0}, {"+0.25", 25}, {"abc", 0},  {"1e-999", 0},
    };
    // The cases show how text is read. A leading space or plus sign is accepted, and "0x10", inf,
    // nan and words give 0. Results above 1 clamp to 100 (1e10, 2), and negatives or underflow
    // clamp to 0 (-0.5, 1e-999).
    for (const Case& c : cases)
        EXPECT_EQ(OpacityFilter(c.opacity), "filter:Alpha(opacity=" + std::to_string(c.percent) + ");\n") << c.opacity;
    // Empty opacity text gives no filter line at all.
    EXPECT_EQ(OpacityFilter(""), "");
}

TEST(StyleSheet, ExportWritesOneMediaBlockPerEnabledViewport) {
    TestSite site;
    SetText(*site.site, "viewport",
            R"([{"name":"A","media-min-width":"0px","media-max-width":"767px","page-width":"100%","enable":"Yes"},)"
            R"({"name":"B","media-min-width":"768px","media-max-width":"991px","page-width":"750px","enable":"no"}])");
    CTsObject& box = AddObject(*site.page, "Container", "Box1");
    SetText(box, "width", "300px");
    // There is one viewport list per viewport entry, disabled ones included. List 0 belongs to A,
    // the first entry.
    ASSERT_EQ(box.properties.ViewportLists().size(), 2u);
    box.properties.ViewportLists()[0].SetOwn("width", MakeProperty("width", "100px"));
    std::string css;
    {
        // The builder switches viewports while writing. The check below shows it puts back the one
        // that was current.
        CViewportScope shown(2);  // the user edits the second viewport
        css = BuildStyleSheet(box, PageForm::Export, ConfigLoader());
        EXPECT_EQ(CurrentViewport(), 2);  // restored
    }
    const std::string base = "#Box1 {\nwidth: 300px;\n}\n#Box1:hover {\n}\n#Box1 a {\n}\n";
    const std::string small = "#Box1 {\nwidth: 100px;\n}\n#Box1:hover {\n}\n#Box1 a {\n}\n";
    // Only the enabled viewport A gets a block, holding the rules rebuilt with list 0's width. B,
    // marked "no", writes none.
    EXPECT_EQ(css, base + "@media (min-width: 0px) and (max-width: 767px) {\n" + small + "}\n");

    // An ancestor's block holds its descendants' base rules and their own blocks again.
    const std::string page = BuildStyleSheet(*site.page, PageForm::Export, ConfigLoader());
    size_t count = 0;
    // Each search restarts one character past the previous hit, so every opening is counted once.
    for (size_t at = page.find("@media (min-width: 0px)"); at != std::string::npos; at = page.find("@media (min-width: 0px)", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
}

TEST(StyleSheet, ExternalFilesBecomeFileUrlsInTheDesignFormOnly) {
    TestSite site;
    CTsObject& slider = AddObject(*site.page, "_Slider", "Slider1");
    slider.externalFiles = "widgets/x/bg.png;";
    SetText(slider, "background-image", "url(widgets/x/bg.png)");
    const std::string url = FileUrlFromPath(ProgramDirectory()) + "widgets/x/bg.png";
    EXPECT_TRUE(Contains(BuildRules(slider, PageForm::Design, ConfigLoader()), "background-image: url(" + url + ");"));
    EXPECT_TRUE(Contains(BuildRules(slider, PageForm::Export, ConfigLoader()), "background-image: url(widgets/x/bg.png);"));
}

TEST(StyleSheet, SocketedObjectsTakeTheirOwnersHeight) {
    TestSite site;
    CTsObject& owner = AddObject(*site.page, "Container", "Owner");
    SetText(owner, "height", "120px");
    CTsObject& inner = AddObject(*site.page, "Container", "Inner");
    SetText(inner, "top", "5px");
    SetText(inner, "left", "5px");
    inner.socketed = true;
    inner.socketOwner = &owner;
    // The socketed object's rule holds the owner's 120px height and a full width. Its own top and
    // left are not written.
    EXPECT_TRUE(Contains(BuildRules(inner, PageForm::Export, ConfigLoader()), "#Inner {\nheight: 120px;\nwidth: 100%;\n}\n"));
}

// In a viewport's block the texts are the viewport list's where it holds the
// name, also for names the object itself lacks; those declare nothing.
TEST(StyleSheet, ViewportListsGiveTheTextsOfTheirNames) {
    TestSite site;
    CTsObject& box = AddObject(*site.page, "Container", "Box");
    SetText(box, "opacity", "0.8");
    SetText(box, "top", "5px");
    CPropertyMap list;
    // An empty text in the list removes the declaration that the object's own 0.8 would give.
    list.SetOwn("opacity", MakeProperty("opacity", ""));  // takes the object's away
    list.SetOwn("width", MakeProperty("width", "fullpagewidth"));
    list.SetOwn("hover-link-color", MakeProperty("hover-link-color", "#123456"));
    box.properties.ViewportLists().push_back(list);
    // Viewport 1 reads the first viewport list (the one just pushed); viewport 0 is the base.
    CViewportScope shown(1);
    EXPECT_EQ(BuildRules(box, PageForm::Export, ConfigLoader()),
              "#Box {\ntop: 5px;\nwidth: 100%;\n}\n#Box:hover {\n}\n#Box a {\n}\n#Box a:hover {  }\n");
}

// ---- nesting -------------------------------------------------------------------------

namespace {

// A viewport list of `count` enabled viewports (and one disabled one in between,
// which makes no block), each 200 pixels wide.
std::string ViewportList(int count) {
    // For a count of 2 this gives V0 at 0–199px, then "Off", then V1 at 200–399px. The enabled
    // viewports are therefore numbered 1 and 3, and a third one would be 4. A count of 0 gives
    // "[]".
    std::string list = "[";
    for (int i = 0; i < count; ++i) {
        const std::string min = std::to_string(i * 200), max = std::to_string(i * 200 + 199);
        list += std::string(i ? "," : "") + R"({"name":"V)" + std::to_string(i) + R"(","media-min-width":")" + min +
                R"(px","media-max-width":")" + max + R"(px","page-width":"100%","enable":"yes"})";
        if (i == 0) list += R"(,{"name":"Off","media-min-width":"1px","media-max-width":"2px","enable":"no"})";
    }
    return list + "]";
}

// A container below `parent`, named like its depth, with a width of its own in the
// base and in every viewport list.
CTsObject& AddLevel(CTsObject& parent, int depth) {
    char name[8];
    // Depth 7 gives "D007". The three digits keep names like "#D300 {" from matching another
    // level.
    std::snprintf(name, sizeof name, "D%03d", depth);
    CTsObject& level = AddObject(parent, "Container", name);
    SetText(level, "width", "500px");
    int index = 0;
    // The list widths are 100px, 101px and so on, so each viewport's block differs from the base
    // 500px and from the other blocks.
    for (CPropertyMap& list : level.properties.ViewportLists())
        list.SetOwn("width", MakeProperty("width", std::to_string(100 + index++) + "px"));
    return level;
}

// The style sheet as it was written before nesting was flattened: every object's
// base rules, its descendants' sheets, then one block per enabled viewport with
// the object's rules for it and its descendants' sheets again.
std::string OwnRulesOf(CTsObject& object) {
    std::vector<CTsObject*> children;
    // With the children swapped out, BuildRules writes only this object's rules. Swapping them
    // back before the return restores the tree.
    object.children.swap(children);
    std::string own = BuildRules(object, PageForm::Export, ConfigLoader());
    object.children.swap(children);
    return own;
}

std::string NestedStyleSheet(CTsObject& object, const std::vector<std::pair<int, std::string>>& blocks) {
    // Everything below is built at viewport 0. Each block's scope switches to its viewport and
    // then returns to 0 when the iteration ends.
    CViewportScope base(0);
    std::string below;
    // The descendants' sheets are built once and repeated inside every block, which is why this
    // form grows with each nesting level.
    for (CTsObject* child : object.children) below += NestedStyleSheet(*child, blocks);
    std::string out = OwnRulesOf(object) + below;
    for (const auto& [viewport, opening] : blocks) {
        CViewportScope shown(viewport);
        out += opening + OwnRulesOf(object) + below + "}\n";
    }
    return out;
}

// One rule of a style sheet and the viewport blocks it stands in.
struct PlacedRule {
    // The media openings that enclose the rule, outermost first. The list is empty for a rule at
    // the top level.
    std::vector<std::string> blocks;
    std::string text;
};

// The prefix test runs first, so back() is reached only on a non-empty line. The auto-shrink rule
// starts with "max-width" and is not treated as a block.
bool IsBlockOpening(const std::string& line) { return line.rfind("@media (min-width: ", 0) == 0 && line.back() == '{'; }

std::vector<PlacedRule> SplitRules(const std::string& css) {
    std::vector<PlacedRule> rules;
    std::vector<std::string> open;
    std::string rule;
    int depth = 0;
    std::istringstream lines(css);
    for (std::string line; std::getline(lines, line);) {
        // Block openings and closings count only between rules. Inside a rule, every line belongs
        // to that rule.
        if (rule.empty() && IsBlockOpening(line)) {
            open.push_back(line);
            continue;
        }
        if (rule.empty() && line == "}") {
            open.pop_back();
            continue;
        }
        rule += line + "\n";
        // A rule ends when its braces balance. "#A {", "width: 1px;", "}" reach depth 0 on the
        // third line, while a one-line rule like "#A a:hover { color: x; }" ends at once.
        depth += static_cast<int>(std::count(line.begin(), line.end(), '{') - std::count(line.begin(), line.end(), '}'));
        if (depth == 0) {
            rules.push_back({open, rule});
            rule.clear();
        }
    }
    return rules;
}

// What a browser applies when the viewport blocks `matching` match: the rules in
// them in order, each at the place of its last occurrence (an earlier copy of a
// rule is overridden by the later one in everything it declares).
std::vector<std::string> RulesInEffect(const std::vector<PlacedRule>& rules, const std::set<std::string>& matching) {
    std::vector<std::string> applied;
    for (const PlacedRule& rule : rules)
        if (std::all_of(rule.blocks.begin(), rule.blocks.end(), [&](const std::string& b) { return matching.count(b); }))
            applied.push_back(rule.text);
    std::vector<std::string> effect;
    std::set<std::string> seen;
    // Walking backwards keeps the last copy of each identical rule text and inserts it at the
    // front to keep order. For example, [X, Y, X] becomes [Y, X].
    for (auto it = applied.rbegin(); it != applied.rend(); ++it)
        if (seen.insert(*it).second) effect.insert(effect.begin(), *it);
    return effect;
}

}  // namespace

// Each object's rules are written once per viewport, however deep it lies: the
// sheet grows by the same amount with every level.
TEST(StyleSheet, ExportSizeGrowsLinearlyWithNestingDepth) {
    // The growth must stay linear for every viewport count from 0 to 5.
    for (int viewports = 0; viewports <= 5; ++viewports) {
        TestSite site;
        SetText(*site.site, "viewport", ViewportList(viewports));
        const std::set<int> measured = {1, 2, 3, 4, 5, 8, 16, 20, 40, 100, 200, 299, 300};
        std::map<int, size_t> sizes;
        CTsObject* deepest = site.page;
        for (int depth = 1; depth <= 300; ++depth) {
            deepest = &AddLevel(*deepest, depth);
            // Only the measured depths rebuild the whole sheet, which keeps 300 levels affordable.
            if (measured.count(depth)) sizes[depth] = BuildStyleSheet(*site.page, PageForm::Export, ConfigLoader()).size();
        }
        // The per-level growth is taken from depths 1 and 2. Every other measured size must fit
        // it, so depth 300 must equal sizes[1] + 299 × step.
        const size_t step = sizes[2] - sizes[1];
        for (const auto& [depth, size] : sizes)
            EXPECT_EQ(size, sizes[1] + (depth - 1) * step) << viewports << " viewports, depth " << depth;
        // The page's own blocks hold everything below it again, each object's own
        // blocks once: (V+1) x (V+1) rule sets per object, whatever its depth.
        size_t copies = 0;
        const std::string css = BuildStyleSheet(*site.page, PageForm::Export, ConfigLoader());
        for (size_t at = css.find("#D300 {\n"); at != std::string::npos; at = css.find("#D300 {\n", at + 1)) ++copies;
        // With no viewports the deepest rule appears once; with 5 viewports it appears 36 times.
        EXPECT_EQ(copies, static_cast<size_t>((viewports + 1) * (viewports + 1)));
    }
}

// Flattened, the sheet applies the same rules in the same order at every width as
// the nested form did; a page whose objects hold no others is written as before.
TEST(StyleSheet, FlattenedNestingKeepsTheRulesInEffect) {
    TestSite site("Home");
    SetText(*site.site, "viewport", ViewportList(3));
    SetText(*site.site, "auto-shrink", "yes");
    SetText(*site.page, "page-width", "960px");
    CTsObject* deepest = site.page;
    for (int depth = 1; depth <= 4; ++depth) {
        deepest = &AddLevel(*deepest, depth);
        // Alternating link colours make consecutive levels' rules differ in text, so RulesInEffect
        // cannot merge them as duplicates.
        SetText(*deepest, "link-color", depth % 2 ? "#111111" : "#222222");
        SetText(*deepest, "hover-link-color", "#333333");
    }
    // These give one object with two children and one leaf directly on the page, so the tree
    // branches as well as goes deep.
    AddLevel(*site.page->children[0], 9);  // a second child one level down
    AddLevel(*site.page, 8);               // and a plain one on the page

    // Viewports 1, 3 and 4 are the enabled ones, because the disabled "Off" entry takes index 2.
    const std::vector<std::pair<int, std::string>> blocks = {
        {1, "@media (min-width: 0px) and (max-width: 199px) {\n"},
        {3, "@media (min-width: 200px) and (max-width: 399px) {\n"},
        {4, "@media (min-width: 400px) and (max-width: 599px) {\n"}};
    const std::string nested = NestedStyleSheet(*site.page, blocks);
    const std::string flat = BuildStyleSheet(*site.page, PageForm::Export, ConfigLoader());
    // Flattening must shrink the output while keeping its effect.
    EXPECT_LT(flat.size(), nested.size());
    const std::vector<PlacedRule> before = SplitRules(nested), after = SplitRules(flat);
    // The eight masks cover every subset of the three blocks, from none matching to all matching.
    for (int mask = 0; mask < 8; ++mask) {
        std::set<std::string> matching;
        for (int i = 0; i < 3; ++i)
            if (mask & (1 << i)) matching.insert(blocks[i].second.substr(0, blocks[i].second.size() - 1));
        EXPECT_EQ(RulesInEffect(before, matching), RulesInEffect(after, matching)) << "viewports " << mask;
    }

    TestSite flatPage("Home");
    SetText(*flatPage.site, "viewport", ViewportList(2));
    for (int i = 1; i <= 3; ++i) AddLevel(*flatPage.page, i);
    // Without grandchildren, the flattened sheet must be byte-for-byte the nested one, here with
    // viewports 1 and 3.
    EXPECT_EQ(BuildStyleSheet(*flatPage.page, PageForm::Export, ConfigLoader()),
              NestedStyleSheet(*flatPage.page, {{1, blocks[0].second}, {3, blocks[1].second}}));
}
