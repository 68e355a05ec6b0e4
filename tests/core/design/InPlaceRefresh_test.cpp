#include "core/design/InPlaceRefresh.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kLibrary = "file:///program/js/lib.js";
const std::string kLibraryTag = std::string("<script type=\"text/javascript\" src=\"") + kLibrary + "\"></script>\n";

std::string Document(const std::string& head, const std::string& body) {
    return "<!DOCTYPE html>\n<html>\n<head>\n" + head + "</head>\n<body>\n" + body + "</body>\n</html>";
}

struct REPLACECASE {
    const char* what;
    std::string shown;
    std::string next;
    bool inPlace;
};

}  // namespace

TEST(InPlaceRefresh, ReplacesOnlyABodyUnderTheSameHeadWhenNothingRuns) {
    const std::string head = "<style>#A { left: 1px; }</style>\n" + kLibraryTag;
    const std::string body = "<div id=\"A\">one</div>\n";
    const REPLACECASE cases[] = {
        {"same head, new text", Document(head, body), Document(head, "<div id=\"A\">two</div>\n"), true},
        {"a script in the new body", Document(head, body), Document(head, body + "<script>go()</script>\n"), false},
        {"a script in the shown body still runs there", Document(head, body + "<SCRIPT>go()</SCRIPT>\n"), Document(head, body), false},
        {"another script file in the head", Document(head + "<script type=\"text/javascript\" src=\"x.js\"></script>\n", body),
         Document(head + "<script type=\"text/javascript\" src=\"x.js\"></script>\n", body), false},
        {"an inline head script", Document(head + "<script>go()</script>\n", body), Document(head + "<script>go()</script>\n", body), false},
        {"an event handler attribute", Document(head, body), Document(head, "<img src=\"a.png\" onload = \"go()\" />\n"), false},
        {"a script address", Document(head, body), Document(head, "<a href=\"JavaScript:go()\">a</a>\n"), false},
        {"words that start with on", Document(head, body), Document(head, "<p>once only</p>\n"), true},
        {"the body start marker twice", Document(head, body), Document(head, "</head>\n<body>" + body), false},
        {"no body start", Document(head, body), "<html><body>two</body></html>", false},
        {"no document shown", "", Document(head, body), false},
    };
    for (const REPLACECASE& c : cases)
        EXPECT_EQ(ReplacementOfShown(c.shown, c.next, kLibrary).has_value(), c.inPlace) << c.what;
}

// Heads may differ in their style texts alone, read where the parser reads them.
TEST(InPlaceRefresh, HeadsMayDifferInTheTextOfTheirStyleElementsAlone) {
    const std::string start = "<title>Home</title>\n<link rel=\"stylesheet\" href=\"a.css\" />\n";
    auto head = [&](const std::string& first, const std::string& second) {
        return start + "<style type=\"text/css\">" + first + "</style>\n<style>" + second + "</style>\n" + kLibraryTag;
    };
    const std::string body = "<div id=\"A\">one</div>\n";
    const std::string shown = Document(head("#A { left: 1px; }", "p { margin: 0; }"), body);
    const REPLACECASE cases[] = {
        {"a style rule changed", shown, Document(head("#A { left: 2px; }", "p { margin: 0; }"), body), true},
        {"both style texts and the body changed", shown,
         Document(head("#A { left: 2px; }", "p { margin: 1px; }"), "<div id=\"A\">two</div>\n"), true},
        {"a style element added", shown, Document(head("#A { left: 1px; }", "p { margin: 0; }") + "<style>b{}</style>\n", body), false},
        {"a style element removed", shown, Document(start + "<style type=\"text/css\">#A { left: 2px; }</style>\n" + kLibraryTag, body), false},
        {"a style attribute changed", shown,
         Document(head("#A { left: 2px; }", "p { margin: 0; }").replace(start.size() + 7, 15, "media=\"print\""), body), false},
        {"a link changed", Document(head("a{}", "b{}"), body),
         Document("<title>Home</title>\n<link rel=\"stylesheet\" href=\"b.css\" />\n" + head("a{}", "c{}").substr(start.size()), body), false},
        {"the title changed", Document(head("a{}", "b{}"), body), Document("<title>Away</title>" + head("a{}", "c{}").substr(19), body), false},
        // What only looks like a style element is text of the title, or of the style itself.
        {"a style tag inside the title", Document("<title><style>a</title>\n<style>b{}</style>\n", body),
         Document("<title><style>x</title>\n<style>b{}</style>\n", body), false},
        {"an end tag that does not end the style", Document("<style>a{}</styles>b{}</style>\n", body),
         Document("<style>a{}</styles>c{}</style>\n", body), true},
        {"a style text that ends the style early", Document("<style>a{}</style>\n", body),
         Document("<style>a{}</style><meta name=\"x\"><style>b{}</style>\n", body), false},
        {"text in the head", Document("x<style>a{}</style>\n", body), Document("x<style>b{}</style>\n", body), false},
        {"an element the head does not hold", Document("<style>a{}</style><div></div>\n", body),
         Document("<style>b{}</style><div></div>\n", body), false},
        {"a quoted attribute holding a tag", Document("<meta content=\"<style>\" /><style>a{}</style>\n", body),
         Document("<meta content=\"<style>\" /><style>b{}</style>\n", body), true},
    };
    for (const REPLACECASE& c : cases)
        EXPECT_EQ(ReplacementOfShown(c.shown, c.next, kLibrary).has_value(), c.inPlace) << c.what;
}

TEST(InPlaceRefresh, OnlyTheStyleTextsThatDifferAreReplacedInDocumentOrder) {
    auto document = [](const std::string& first, const std::string& second) {
        return Document("<style>" + first + "</style>\n<STYLE type=\"text/css\">" + second + "</STYLE>\n", "<p>one</p>\n");
    };
    const std::optional<SHOWNREPLACEMENT> replacement =
        ReplacementOfShown(document("a{}", "b{}"), document("a{}", "\n<!--\nb{left:'2px'}-->\n"), kLibrary);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->styleCount, 2u);
    ASSERT_EQ(replacement->styles.size(), 1u);
    EXPECT_EQ(replacement->styles[0].first, 1u);
    EXPECT_EQ(replacement->styles[0].second, "\n<!--\nb{left:'2px'}-->\n");
    const std::string script = ReplaceShownScript(*replacement, "fit();", false);
    // The count is checked before anything changes; the style text comes before the body.
    const size_t check = script.find("if(s.length!==2)throw");
    const size_t style = script.find("s[1].innerHTML='\\x0a<!--\\x0ab{left:\\'2px\\'}-->\\x0a';");
    const size_t body = script.find("document.body.innerHTML=");
    ASSERT_NE(check, std::string::npos) << script;
    ASSERT_NE(style, std::string::npos) << script;
    EXPECT_LT(check, style);
    EXPECT_LT(style, body);
}

TEST(InPlaceRefresh, TheReplacementIsTheNewBodyContent) {
    const std::string shown = Document(kLibraryTag, "<p>one</p>\n");
    // With the white space the parser keeps around it, as a load would show it.
    const std::optional<SHOWNREPLACEMENT> replacement = ReplacementOfShown(shown, Document(kLibraryTag, "<p>it's two</p>\n"), kLibrary);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->body, "\n<p>it's two</p>\n\n");
    EXPECT_TRUE(replacement->styles.empty());
    // The statements carry it as a string, the fitting after it, the scroll last.
    const std::string script = ReplaceShownScript({0, {}, "<p>it's two</p>\n"}, "fit();", true);
    EXPECT_NE(script.find("document.body.innerHTML='<p>it\\'s two</p>\\x0a';fit();window.scrollTo(x,y);"),
              std::string::npos)
        << script;
    EXPECT_EQ(ReplaceShownScript({0, {}, "a"}, "fit();", false).find("scrollTo"), std::string::npos);
    EXPECT_EQ(script.find("getElementsByTagName"), std::string::npos);
}

// Styles set by id since the document was shown are dropped with the body only
// when no element outside the body can carry them.
TEST(InPlaceRefresh, StylesSetByIdAreReplacedWithTheBodyUnlessTheHeadNamesAnElement) {
    const std::string body = "<div id=\"A\">one</div>\n";
    struct IDCASE {
        const char* what;
        std::string head;
        bool inPlace;
    } cases[] = {
        {"no id in the head", "<meta name=\"description\" content=\"id=A\" />\n<style>a{}</style>\n", true},
        {"a meta element with an id", "<meta name=\"description\" content=\"x\" id=\"A\" />\n<style>a{}</style>\n", false},
        {"an id on the html element", "", false},
        {"a head that is not certain", "x<style>a{}</style>\n", false},
    };
    for (const IDCASE& c : cases) {
        std::string shown = Document(c.head, body), next = Document(c.head, "<div id=\"A\">two</div>\n");
        if (c.head.empty()) {
            shown.replace(shown.find("<html>"), 6, "<html ID=A>");
            next.replace(next.find("<html>"), 6, "<html ID=A>");
        }
        EXPECT_EQ(ReplacementOfShown(shown, next, kLibrary, true).has_value(), c.inPlace) << c.what;
        EXPECT_TRUE(ReplacementOfShown(shown, next, kLibrary).has_value()) << c.what << ": without styles set";
    }
}
