/*
 * Tests the link dialog's fields and the stored link value they are read from and written back to.
 * ParseLinkValue and FormatLinkValue convert between the stored text and a link and target pair.
 * ReadLinkFields splits that pair into kind, protocol, address, page, anchor, target and popup
 * fields, using the site's page names. BuildLinkValue joins the fields back into a pair, and most
 * tests round-trip a value through these steps.
 */
#include "core/dialogs/LinkFields.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kPages = {"index.htm", "About.htm"};

LinkFields Read(const std::string& stored) { return ReadLinkFields(ParseLinkValue(stored), kPages); }

// A link to a known page, matched without regard to case, keeps its stored text as the page. An
// unknown .htm name is an ordinary link with the <other> protocol. Surrounding spaces are trimmed,
// and a protocol is split off only when written in lower case.
TEST(LinkFieldsTest, ReadsTheLinkKindFromTheStoredLink) {
    struct Case {
        const char* link;
        const char* kind;
        const char* protocol;
        const char* url;
        const char* other;  // anchor or page
    } cases[] = {
        {"", "Link", "http://", "", ""},
        {"#top", "Anchor", "http://", "", "#top"},
        {"about.htm", "Page", "http://", "", "about.htm"},
        {"gone.htm", "Link", "<other>", "gone.htm", ""},
        {"https://example.org/a", "Link", "https://", "example.org/a", ""},
        {"  ftp://host ", "Link", "ftp://", "host", ""},
        {"HTTP://loud", "Link", "<other>", "HTTP://loud", ""},
    };
    for (const Case& c : cases) {
        LinkFields fields = Read(FormatLinkValue({c.link, ""}));
        EXPECT_EQ(fields.kind, c.kind) << c.link;
        EXPECT_EQ(fields.protocol, c.protocol) << c.link;
        EXPECT_EQ(fields.url, c.url) << c.link;
        EXPECT_EQ(fields.kind == "Page" ? fields.page : fields.anchor, c.other) << c.link;
    }
}

// Reserved target names match without regard to case, and any other name is taken as a frame.
TEST(LinkFieldsTest, ReadsTargetKinds) {
    struct Case {
        const char* target;
        const char* kind;
        const char* frame;
    } cases[] = {{"", "<not set>", ""},          {"_top", "Topmost Window(_top)", ""},
                 {"_BLANK", "New Window(_blank)", ""}, {"_self", "Same Window(_self)", ""},
                 {"_parent", "Parent Window(_parent)", ""}, {"main", "<frame>", "main"}};
    for (const Case& c : cases) {
        LinkFields fields = Read(FormatLinkValue({"", c.target}));
        EXPECT_EQ(fields.targetKind, c.kind) << c.target;
        EXPECT_EQ(fields.frameName, c.frame) << c.target;
    }
}

TEST(LinkFieldsTest, AnEmptyValueWritesHttpAndNoTarget) {
    LinkFields fields = Read("");
    EXPECT_EQ(FormatLinkValue(BuildLinkValue(fields)), R"({"link":"http://", "target":""})");
    EXPECT_EQ(Read("not json").kind, "Link");
}

TEST(LinkFieldsTest, PopupWindowsWriteOnlyTheGivenPositionsAndReadBack) {
    LinkFields fields;
    fields.targetKind = "<popup window>";
    fields.popupName = "win";
    fields.popupSwitches[0] = true;
    // Switch 0 is resizable and switch 6 is scrollbars. All eight switches are written as yes or
    // no, but of the sizes only the width that was given.
    fields.popupSwitches[6] = true;
    fields.width = "400";
    LinkValue value = BuildLinkValue(fields);
    EXPECT_EQ(value.target,
              "window.open(this.href, 'win', 'resizable=yes,status=no,location=no,toolbar=no,menubar=no,"
              "fullscreen=no,scrollbars=yes,dependent=no,width=400'); return false;");

    LinkFields back = Read(FormatLinkValue(value));
    EXPECT_EQ(back.targetKind, "<popup window>");
    EXPECT_EQ(back.popupName, "win");
    EXPECT_EQ(back.popupSwitches, fields.popupSwitches);
    EXPECT_EQ(back.width, "400");
    EXPECT_EQ(back.left, "");

    // Reading is lenient: the call and the keys match without regard to case, and empty entries, a
    // bare top, an empty left and unknown keys are skipped.
    LinkFields odd = Read(FormatLinkValue(
        {"", "WINDOW.OPEN(this.href, 'p', 'STATUS=yes,,top,left=,height=9,colour=red,menubar=YES')"}));
    EXPECT_TRUE(odd.popupSwitches[1]);
    EXPECT_FALSE(odd.popupSwitches[4]);  // only "yes" checks a switch
    // height=9 is still read although skipped entries come before it.
    EXPECT_EQ(odd.height, "9");
    EXPECT_EQ(odd.top, "");
}

TEST(LinkFieldsTest, MailTextsWithQuotesBackslashesAndLineBreaksReadBackUnchanged) {
    LinkFields fields;
    fields.kind = "Email";
    fields.address = "me@example.org";
    fields.subject = "say \"hi\" \\ there";
    fields.body = "line one\nline\t\"two\"";
    LinkValue value = BuildLinkValue(fields);
    // Percent-encoded: nothing in them can end the address or its attribute.
    EXPECT_EQ(value.link, "emailto:me@example.org?subject=say%20%22hi%22%20%5C%20there"
                          "&body=line%20one%0Aline%09%22two%22");

    LinkFields back = Read(FormatLinkValue(value));
    EXPECT_EQ(back.kind, "Email");
    EXPECT_EQ(back.address, fields.address);
    EXPECT_EQ(back.subject, fields.subject);
    EXPECT_EQ(back.body, fields.body);

    // A value stored in the older backslash form still reads back.
    LinkFields older = Read(FormatLinkValue({"emailto:me@example.org?subject=say \\\"hi\\\" \\\\ there&body=x", ""}));
    EXPECT_EQ(older.subject, fields.subject);
    // In the older form the subject ends at the ampersand, so the body reads as x.
    EXPECT_EQ(older.body, "x");
}

TEST(LinkFieldsTest, QuotesInLinkOrTargetKeepTheStoredValueReadable) {
    LinkValue value{"http://a/?q=\"x\"", "frame\\1"};
    // Quotes and backslashes in either half are escaped in the stored text, so parsing returns
    // both halves unchanged.
    LinkValue back = ParseLinkValue(FormatLinkValue(value));
    EXPECT_EQ(back.link, value.link);
    EXPECT_EQ(back.target, value.target);
}

}  // namespace
