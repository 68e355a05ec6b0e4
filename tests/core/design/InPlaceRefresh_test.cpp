/*
 * Checks whether a newly generated page may be shown by replacing only the body of the page on
 * screen, and the script statement that performs that replacement. BodyReplacingShown compares the
 * shown and the next document against the one allowed library file. It yields the new body content
 * only when the heads match and neither side runs script. ReplaceBodyScript wraps that content as
 * an escaped string assignment, followed by the fitting code and, when asked, a scroll restore.
 */
#include "core/design/InPlaceRefresh.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kLibrary = "file:///program/js/lib.js";
// The only external script the head may carry for an in-place replacement; a head that loads any
// other file or runs inline code forces a full load.
const std::string kLibraryTag = std::string("<script type=\"text/javascript\" src=\"") + kLibrary + "\"></script>\n";

// Every document built here holds the head end and body start markers once, so a case that repeats
// or omits them tests the marker lookup.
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
    // Script detection ignores case and includes event handler attributes with spaces around the
    // equals sign and script addresses, while plain text starting with "on" is not taken as a
    // handler.
    const REPLACECASE cases[] = {
        {"same head, new text", Document(head, body), Document(head, "<div id=\"A\">two</div>\n"), true},
        {"a style rule changed", Document(head, body), Document("<style>#A { left: 2px; }</style>\n" + kLibraryTag, body), false},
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
        EXPECT_EQ(BodyReplacingShown(c.shown, c.next, kLibrary).has_value(), c.inPlace) << c.what;
}

TEST(InPlaceRefresh, TheReplacementIsTheNewBodyContent) {
    const std::string shown = Document(kLibraryTag, "<p>one</p>\n");
    // With the white space the parser keeps around it, as a load would show it.
    EXPECT_EQ(BodyReplacingShown(shown, Document(kLibraryTag, "<p>it's two</p>\n"), kLibrary), "\n<p>it's two</p>\n\n");
    // The statements carry it as a string, the fitting after it, the scroll last.
    const std::string script = ReplaceBodyScript("<p>it's two</p>\n", "fit();", true);
    // The apostrophe is escaped as \' and the newline as \x0a, so the body stays inside one
    // single-quoted statement.
    EXPECT_NE(script.find("document.body.innerHTML='<p>it\\'s two</p>\\x0a';fit();window.scrollTo(x,y);"),
              std::string::npos)
        << script;
    EXPECT_EQ(ReplaceBodyScript("a", "fit();", false).find("scrollTo"), std::string::npos);
}
