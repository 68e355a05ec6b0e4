// Which style rules an optimized export keeps for a site's markup and scripts,
// and the sheet made smaller without changing what it says.
#include <gtest/gtest.h>

#include <string>

#include "core/generation/MarkupNames.h"
#include "core/generation/StyleRuleFilter.h"

namespace {

// A page with a navigation bar widget and an HTML block of the user's own,
// and the little script that opens the menu.
MarkupNames SiteNames() {
    // Classes are split on spaces whether quoted with double, single or no quotes, and ids and
    // element names count too. The script is scanned as well, and it is the only place is-open
    // appears.
    MarkupNames names;
    names.AddMarkup(
        "<html><body><div id=\"Nav\" class=\"navbar navbar-default\"><ul class=\"nav\">"
        "<li class='active'><a href=\"index.htm\">Home</a></li></ul></div>"
        "<div id=\"Block1\"><p class=\"lead text-center\">Hello</p><table class=table></table></div>"
        "</body></html>");
    names.AddScript("$('.navbar').addClass('is-open');");
    return names;
}

// what names the case in failures, css is one whole sheet, and kept says whether anything of it
// survives.
struct FilterCase {
    const char* what;
    const char* css;
    bool kept;
};

class StyleRuleFilterCases : public ::testing::TestWithParam<FilterCase> {};

// Judged only by whether the output is empty, so a case says nothing of how much of a kept rule
// remains.
TEST_P(StyleRuleFilterCases, KeepsWhatCanMatch) {
    const FilterCase& c = GetParam();
    const std::string out = FilterStyleRules(c.css, SiteNames());
    EXPECT_EQ(!out.empty(), c.kept) << c.what << "\n" << out;
}

// A group stays if any one selector can match. Pseudo-classes, attribute tests and what :not names
// are ignored in judging, and * always stays. An @media stays only with a kept rule inside,
// keyframes and fonts only when a kept rule names them, and a plain at-rule ending in ; stays.
// Test names use the index, since the descriptions hold spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, StyleRuleFilterCases,
    ::testing::Values(
        FilterCase{"a class used only in an HTML block", ".lead { font-size: 21px; }", true},
        FilterCase{"a class only a script sets", ".navbar.is-open { display: block; }", true},
        FilterCase{"an unused component", ".carousel-inner > .item { display: none; }", false},
        FilterCase{"one used selector keeps the group", ".modal, .nav > li { margin: 0; }", true},
        FilterCase{"an element of the markup", "table { border-collapse: collapse; }", true},
        FilterCase{"an element nowhere", "textarea { resize: vertical; }", false},
        FilterCase{"an id of the markup", "#Nav .nav { float: left; }", true},
        FilterCase{"an unknown id", "#Footer { color: red; }", false},
        FilterCase{"the state after a colon is not judged", ".nav > li > a:hover, a:focus { color: red; }", true},
        FilterCase{"attribute selectors are not judged", "a[href^=\"http\"] { color: red; }", true},
        FilterCase{"what :not names is not judged", "p:not(.unused) { margin: 0; }", true},
        FilterCase{"the universal selector", "* { box-sizing: border-box; }", true},
        FilterCase{"a media rule with a kept rule", "@media (min-width: 768px) { .navbar { border-radius: 4px; } }", true},
        FilterCase{"a media rule with nothing kept", "@media print { .modal { display: none; } }", false},
        FilterCase{"keyframes no kept rule names", "@keyframes spin { to { transform: rotate(1turn); } }", false},
        FilterCase{"a font no kept rule names", "@font-face { font-family: 'Glyphicons'; src: url(g.woff); }", false},
        FilterCase{"a plain at-rule", "@charset \"UTF-8\";", true}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "Case" + std::to_string(info.index); });

// Fonts are named by font-family and keyframes by animation. .nav is kept, so Icons and pulse
// stay. .spinner is dropped, so spin goes with it, and no rule names Unused.
TEST(StyleRuleFilter, KeyframesAndFontsStayWithTheRulesThatNameThem) {
    const std::string css =
        "@font-face { font-family: 'Icons'; src: url(../fonts/icons.woff2); }\n"
        "@font-face { font-family: 'Unused'; src: url(../fonts/unused.woff2); }\n"
        "@keyframes pulse { from { opacity: 0; } to { opacity: 1; } }\n"
        "@keyframes spin { to { transform: rotate(1turn); } }\n"
        ".nav { font-family: Icons; animation: pulse 1s; }\n"
        ".spinner { animation: spin 1s; }\n";
    const std::string out = FilterStyleRules(css, SiteNames());
    EXPECT_NE(out.find("icons.woff2"), std::string::npos) << out;
    EXPECT_NE(out.find("pulse"), std::string::npos) << out;
    EXPECT_EQ(out.find("unused.woff2"), std::string::npos) << out;
    EXPECT_EQ(out.find("spin"), std::string::npos) << out;
}

// The quoted }{ must not close the .nav:after rule; its text stays whole, while .modal is dropped
// as unused.
TEST(StyleRuleFilter, BracesInsideStringsDoNotEndARule) {
    const std::string out = FilterStyleRules(".nav:after { content: \"}{\"; } .modal { top: 0; }", SiteNames());
    EXPECT_NE(out.find("content: \"}{\""), std::string::npos) << out;
    EXPECT_EQ(out.find("modal"), std::string::npos) << out;
}

// Comments go, as does whitespace around >, commas and braces, and the ; before } is dropped.
// Spaces inside a declaration, inside strings and inside url() are kept as written. So is the
// space before :hover, which there means a descendant.
TEST(StyleRuleFilter, MinifyingKeepsWhatTheSheetSays) {
    const struct {
        const char* css;
        const char* minified;
    } cases[] = {
        {"/* note */\n.a  >  .b ,\n.c {\n  color : red ;\n  margin: 0 auto;\n}\n", ".a>.b,.c{color : red;margin: 0 auto}"},
        {".a :hover { x: 1 }", ".a :hover{x: 1}"},
        {".a:after { content: \"  two  spaces  \"; }", ".a:after{content: \"  two  spaces  \"}"},
        {".a { background: url( 'a  b.png' ) ; }", ".a{background: url( 'a  b.png' )}"},
        {"@media (min-width: 768px) {\n  .a { x: 1; }\n}", "@media (min-width: 768px){.a{x: 1}}"},
    };
    for (const auto& c : cases) EXPECT_EQ(MinifyStyleSheet(c.css), c.minified) << c.css;
}

// WithFontDisplay adds font-display: block to an @font-face that has none, also inside @media and
// whether or not the last declaration ends in ;. It matches the at-rule and the property in any
// case and leaves other rules alone.
TEST(StyleRuleFilter, FontsWithoutADisplaySayTheBrowsersOwn) {
    const struct {
        const char* css;
        const char* minified;
    } cases[] = {
        {"@font-face { font-family: 'Icons'; src: url(i.woff2) }", "@font-face{font-family: 'Icons';src: url(i.woff2);font-display: block}"},
        {"@font-face { font-family: A; src: url(a.woff2); }", "@font-face{font-family: A;src: url(a.woff2);font-display: block}"},
        {"@font-face { font-family: A; font-display: swap; }", "@font-face{font-family: A;font-display: swap}"},
        {"@FONT-FACE { font-family: A; FONT-DISPLAY: optional }", "@FONT-FACE{font-family: A;FONT-DISPLAY: optional}"},
        {"@media screen { @font-face { font-family: A } }", "@media screen{@font-face{font-family: A;font-display: block}}"},
        {".a { font-family: A; }", ".a{font-family: A}"},
    };
    for (const auto& c : cases) EXPECT_EQ(MinifyStyleSheet(WithFontDisplay(c.css)), c.minified) << c.css;
}

// The mapper gets each url() address without quotes, its suffix included. An empty answer keeps
// that url() exactly as written; any other answer is written back in double quotes. Text outside
// url(), like format('woff'), stays as it is.
TEST(StyleRuleFilter, UrlsAreMappedOneByOne) {
    const std::string out = MapStyleUrls("a{background:url('x.png')} b{src:url(y.woff?v=1) format('woff')} c{d:url(keep.gif)}",
                                         [](const std::string& address) {
                                             return address == "keep.gif" ? std::string() : "fonts/" + address;
                                         });
    EXPECT_EQ(out, "a{background:url(\"fonts/x.png\")} b{src:url(\"fonts/y.woff?v=1\") format('woff')} c{d:url(keep.gif)}");
}

}  // namespace
