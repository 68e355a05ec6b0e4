/*
 * Tests writing and reading whole sites, and each reading test runs once with the archive reader
 * and once with the direct reader. Store serializes a site through a JSON archive and also checks
 * that the direct file writer gives the same text. Load reads into a site the fixture owns, and
 * that site is replaced on the next Load. The tests cover round trips, the file layout, writing in
 * pieces, the ignored version, messages about unknown widgets and properties and their cap, how
 * stored values are typed, shared groups, generated names and the viewport limit.
 */
#include "core/model/SiteArchive.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/SiteReader.h"
#include "core/model/SiteWriter.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"
#include "tests/core/document/SiteFixture.h"

namespace {

// Every reading test runs with the archive reader (false) and the direct reader
// that opening a file uses (true).
class SiteArchiveTest : public CSiteFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The archive's text; the direct writer that saving uses must give the same.
    std::string Store(CTsObject& site) {
        // SerializeSite fills the archive when writing here and reads from it in Read, so the one
        // function serves both directions.
        CJsonArchive archive;
        SerializeSite(site, archive);
        const std::string text = archive.StyledText();
        // Each Store call also checks that the writer used when saving matches the archive text
        // byte for byte.
        EXPECT_EQ(SiteFileText(site), text);
        return text;
    }
    // Reads a text into a fresh site owned by the test.
    CTsObject& Load(const std::string& text) {
        // Replacing loaded_ destroys the previously loaded site, so a reference from an earlier
        // Load must not be used after the next one.
        loaded_ = std::make_unique<CTsObject>();
        EXPECT_TRUE(Read(*loaded_, text));
        return *loaded_;
    }
    static bool Read(CTsObject& site, const std::string& text) {
        // GetParam() is true for the direct reader used when opening a file, and false for a parse
        // into an archive followed by SerializeSite.
        if (GetParam()) return ReadSiteText(site, text);
        CJsonArchive archive(text);
        EXPECT_TRUE(archive.parsed);
        return SerializeSite(site, archive);
    }
    static CTsObject* Child(CTsObject& parent, const std::string& type) {
        // The child is appended last, so children keep the order the test creates them in, which
        // the outlines and the positional checks below rely on.
        auto* child = new CTsObject(&parent, type);
        parent.AppendChild(child);
        return child;
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        // An ASSERT inside a void helper only leaves the helper, but the test is still marked
        // failed when the text to replace is missing.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::unique_ptr<CTsObject> loaded_;
};

// Pre-order "type:name" of a tree.
std::string Outline(const CTsObject& object) {
    std::string text = object.type + ":" + object.GetName();
    if (object.children.empty()) return text;
    text += "(";
    // For example, a site with one page holding one block gives
    // "Site:<name>(Page:Page1(Block:Block1))", with siblings separated by single spaces.
    for (size_t i = 0; i < object.children.size(); ++i) text += (i ? " " : "") + Outline(*object.children[i]);
    return text + ")";
}

TEST_P(SiteArchiveTest, ARoundTripKeepsTreeValuesViewportListsAndGroupsButNotTheBoxProperties) {
    siteViewports = kTwoViewports;
    CTsObject site;
    CTsObject* index = site.children[static_cast<size_t>(site.CreatePage())];
    index->SetProperty("name", PropertyVariant("index"));
    CTsObject* about = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* container = Child(*index, "Container");
    CTsObject* button = Child(*container, "_Button");
    CTsObject* footer = Child(*index, "_Basic_Label");
    footer->SetProperty("name", PropertyVariant("Footer"));
    CTsObject* copy = Child(*about, "_Basic_Label");
    // Footer and its copy form one shared group, and the group's order is checked after reading.
    LinkShared(site.sharedGroups, footer, copy);

    SetBase(*button, "color", "#ff0000");
    SetBase(*button, "z-index", "7");
    // The margin, Padding and border-width values are not written, so after reading they come back
    // as 4px, 2px and 1px instead of 9px.
    SetBase(*button, "margin", "9px");
    SetBase(*button, "Padding", "9px");
    SetBase(*button, "border-width", "9px");
    // UTF-8 bytes, markup and double quotes in the text must survive escaping on write and
    // unescaping on read.
    SetBase(*button, "innerHTML", "<b>\xC3\xA9t\xC3\xA9</b> \"quoted\"");
    site.properties.ViewportLists()[1].FindOwn("left")->SetValue(PropertyVariant("12px"));
    button->properties.ViewportLists()[0].FindOwn("color")->SetValue(PropertyVariant("#00ff00"));
    about->properties.ViewportLists()[1].FindOwn("page-width")->SetValue(PropertyVariant("700px"));

    const std::string text = Store(site);
    CTsObject& read = Load(text);

    EXPECT_EQ(Outline(read), Outline(site));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    CTsObject* readButton = read.FindObjectByName("Button1");
    ASSERT_NE(readButton, nullptr);
    EXPECT_EQ(Base(*readButton, "color"), "#ff0000");
    EXPECT_EQ(readButton->properties.FindOwn("z-index")->value.integer, 7);
    EXPECT_EQ(Base(*readButton, "innerHTML"), Base(*button, "innerHTML"));
    EXPECT_EQ(Base(*readButton, "margin"), "4px");
    EXPECT_EQ(Base(*readButton, "Padding"), "2px");
    EXPECT_EQ(Base(*readButton, "border-width"), "1px");
    EXPECT_EQ(InViewport(*readButton, 0, "color"), "#00ff00");
    EXPECT_EQ(InViewport(read, 1, "left"), "12px");
    EXPECT_EQ(InViewport(*read.children[1], 1, "page-width"), "700px");
    // The index page never set page-width in the second viewport, so it reads back as 760px rather
    // than the about page's 700px.
    EXPECT_EQ(InViewport(*read.children[0], 1, "page-width"), "760px");
    // Reading must rebuild the root and parent links as well as the children lists.
    EXPECT_EQ(readButton->root, &read);
    EXPECT_EQ(readButton->parent, read.FindObjectByName("Container1"));

    ASSERT_EQ(read.sharedGroups.size(), 1u);
    ASSERT_EQ(read.sharedGroups[0].size(), 2u);
    EXPECT_EQ(read.sharedGroups[0][0], read.FindObjectByName("Footer"));
    EXPECT_EQ(read.sharedGroups[0][1], read.FindObjectByName("Label1"));
    // Writing what was read gives the same text.
    EXPECT_EQ(Store(read), text);
}

// Pins the saved layout: the text opens with the root object's children at a three-space indent,
// "version" comes last, empty members are written as null, and the box properties are left out.
TEST_P(SiteArchiveTest, WritesTheLayoutOfTheSiteFile) {
    CTsObject site;
    CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
    Child(*page, "Block");
    const std::string text = Store(site);
    EXPECT_EQ(text.rfind("{\n   \"object\" : {\n      \"children\" : [\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n   \"version\" : 1\n}\n"), std::string::npos);
    EXPECT_NE(text.find("\"sharedobject\" : null"), std::string::npos);
    EXPECT_NE(text.find("\"children\" : null"), std::string::npos);
    EXPECT_NE(text.find("\"viewportpropertylist\" : null"), std::string::npos);
    EXPECT_NE(text.find("\"property\" : {\n"), std::string::npos);
    EXPECT_NE(text.find("\"value\" : {\n"), std::string::npos);
    for (const char* absent : {"\"margin\"", "\"Padding\"", "\"border-width\""})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

TEST_P(SiteArchiveTest, ATextWrittenInManyPiecesIsTheArchivesText) {
    // Several megabytes: the writer hands them over in pieces, and an indent or
    // a line feed must come out the same where one piece ends and the next starts.
    siteViewports = kTwoViewports;
    CTsObject site;
    for (int p = 0; p < 20; ++p) {
        CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
        for (int o = 0; o < 100; ++o) {
            CTsObject* block = Child(*page, "Block");
            // The text lengths cycle through o*13 mod 997, up to 996 characters, and each ends in
            // a two-byte UTF-8 character, so the pieces split the text at varied places.
            SetBase(*block, "innerHTML", std::string(static_cast<size_t>(o * 13 % 997), 'x') + "\xC3\xA9");
            // Even and odd blocks set left in different viewport lists, so both lists hold values.
            block->properties.ViewportLists()[o % 2].FindOwn("left")->SetValue(PropertyVariant(std::to_string(o) + "px"));
        }
    }
    size_t pieces = 0;
    std::string streamed;
    ASSERT_TRUE(WriteSiteFile(site, [&](std::string_view piece) {
        ++pieces;
        streamed += piece;
        return true;
    }));
    EXPECT_GT(pieces, 3u);
    EXPECT_EQ(streamed, Store(site));

    // A sink that refuses a piece is told so, and is offered nothing after it.
    pieces = 0;
    // The sink accepts piece 1 (1 < 2) and refuses piece 2, so the writer returns false and the
    // count stays at 2.
    EXPECT_FALSE(WriteSiteFile(site, [&](std::string_view) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2u);
}

TEST_P(SiteArchiveTest, TheVersionNumberIsIgnored) {
    CTsObject site;
    site.CreatePage();
    std::string text = Store(site);
    const std::string outline = Outline(Load(text));
    // Both a different number and a value that is not a number leave the read tree unchanged.
    Replace(text, "\"version\" : 1", "\"version\" : 7");
    EXPECT_EQ(Outline(Load(text)), outline);
    Replace(text, "\"version\" : 7", "\"version\" : \"seven\"");
    EXPECT_EQ(Outline(Load(text)), outline);
}

TEST_P(SiteArchiveTest, ReportsExtraPropertiesUnknownWidgetsAndListCountsAndReadsOn) {
    siteViewports = kTwoViewports;
    CTsObject site;
    CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* gone = Child(*page, "_Gone_Widget");
    // The property is added as if an earlier definition of the widget had it, then copied into the
    // second viewport list.
    Add(*gone, "color", "String", "#123456", "Color", true);  // the old definition had it
    gone->properties.ViewportLists()[1].SetOwn("color", *gone->properties.FindOwn("color"));
    const std::string text = Store(site);

    // Because siteViewports is now empty, the site's own lists no longer match the two stored
    // lists, and the first message reports that difference.
    siteViewports = "";  // the viewports are gone from the site definition
    CTsObject& read = Load(text);
    // The site's own lists come from its definition, now without viewports; the
    // objects below it are built from the site's "viewport" text as read.
    const std::vector<std::string> expected = {
        "viewport list is different from saved file.",
        "_Gone_Widget is not a valid widget.",
        "property color in ts file, but not in config list",  // base value
        "property color in ts file, but not in config list",  // second viewport
    };
    EXPECT_EQ(prompt.messages, expected);
    ASSERT_EQ(read.children.size(), 1u);
    ASSERT_EQ(read.children[0]->children.size(), 1u);
    EXPECT_EQ(read.children[0]->children[0]->type, "_Gone_Widget");
    // The unknown widget is still read as an object with its type and name, and reading carries on
    // past each message.
    EXPECT_EQ(read.children[0]->children[0]->GetName(), gone->GetName());
}

TEST_P(SiteArchiveTest, AnExtraPropertyIsReportedOncePerListHoldingIt) {
    siteViewports = kTwoViewports;
    CTsObject site;
    CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* label = Child(*page, "_Basic_Label");
    Add(*label, "shadow", "String", "1px", "", true);
    for (CPropertyMap& list : label->properties.ViewportLists()) list.SetOwn("shadow", *label->properties.FindOwn("shadow"));
    const std::string text = Store(site);
    Load(text);
    // Three messages: one for the base list and one for each of the two viewport lists that hold
    // "shadow".
    EXPECT_EQ(prompt.messages, std::vector<std::string>(3, "property shadow in ts file, but not in config list"));
}

// A file with thousands of unknown properties asks the user a few times, not
// thousands: the rest go to the log behind one summary.
TEST_P(SiteArchiveTest, ManyUnknownPropertiesGiveTwentyMessagesAndOneSummary) {
    CTsObject site;
    CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* label = Child(*page, "_Basic_Label");
    constexpr int kUnknown = 1000;
    for (int i = 0; i < kUnknown; ++i) Add(*label, "stray" + std::to_string(i), "String", "x", "", true);
    const std::string text = Store(site);
    Load(text);
    // 20 messages name the first stray properties; the 21st sums up the rest as 1000 - 20 = 980.
    ASSERT_EQ(prompt.messages.size(), 21u);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(prompt.messages[i].rfind("property stray", 0) == 0) << prompt.messages[i];
    EXPECT_EQ(prompt.messages.back(), "\u2026and 980 more; see the log");
    // The next file starts counting afresh.
    prompt.messages.clear();
    // The cap applies per read, so a second read shows 21 messages again.
    Load(Store(site));
    EXPECT_EQ(prompt.messages.size(), 21u);
}

TEST_P(SiteArchiveTest, StoredValuesFollowTheCurrentTypeOfTheirPropertyAndOddShapesReadAsEmpty) {
    auto property = [](const std::string& name, const std::string& type, const std::string& value) {
        return "{\"property\":{\"name\":\"" + name + "\",\"type\":\"" + type + "\",\"value\":" + value + "}}";
    };
    const std::string block =
        "{\"object\":{\"type\":\"Block\",\"children\":{},\"propertylist\":[" +
        property("name", "String", "{\"int\":0,\"str\":\"Mine\"}") + "," +
        property("innerHTML", "Int", "{\"int\":42,\"str\":\"ignored\"}") + "," +
        property("z-index", "String", "{\"int\":5,\"str\":\"abc\"}") + "," +
        property("color", "Other", "{\"int\":5,\"str\":\"#fff\"}") + "," +
        property("left", "String", "[1,2]") + ", 17, null, [[[]]]]}}";
    // A sharedobject that is an object rather than an array gives no groups.
    const std::string text = "{\"version\":1,\"object\":{\"type\":\"Site\",\"sharedobject\":{\"a\":1},"
                             "\"children\":[{\"object\":{\"type\":\"Page\",\"children\":[" + block + "]}}, 5]}}";
    CTsObject& read = Load(text);
    ASSERT_EQ(read.children.size(), 2u);  // the stray 5 becomes an object of no type
    CTsObject* mine = read.FindObjectByName("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(Base(*mine, "innerHTML"), "42");
    EXPECT_EQ(mine->properties.FindOwn("z-index")->value.integer, 0);
    EXPECT_EQ(Base(*mine, "color"), "");
    EXPECT_EQ(Base(*mine, "left"), "");
    EXPECT_TRUE(read.sharedGroups.empty());
}

TEST_P(SiteArchiveTest, AMemberKeptOnlyByTheHistoryIsLeftOutWithAGroupItLeavesAlone) {
    CTsObject site;
    CTsObject* a = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* b = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* removed = Child(*a, "_Basic_Label");
    CTsObject* kept = Child(*b, "_Basic_Label");
    LinkShared(site.sharedGroups, removed, kept);
    // The removed label is still in the shared group, but it is no longer reachable from a page.
    a->RemoveChild(removed);  // the reference now belongs to "the history" of this test

    CTsObject* third = Child(*a, "_Basic_Label");
    LinkShared(site.sharedGroups, kept, third);
    // The group still links two objects on pages: only the removed one is left out.
    std::string text = Store(site);
    // Only members still on a page are written, so the group lists just kept and third.
    EXPECT_NE(text.find("[ \"" + kept->GetName() + "\", \"" + third->GetName() + "\" ]"), std::string::npos) << text;
    EXPECT_EQ(Load(text).sharedGroups.size(), 1u);
    // One object on a page links nothing: no group is written.
    a->RemoveChild(third);
    text = Store(site);
    EXPECT_NE(text.find("\"sharedobject\" : null"), std::string::npos) << text;
    EXPECT_TRUE(Load(text).sharedGroups.empty());
    // Both labels were taken out of the tree and are released here.
    removed->Release();
    third->Release();
}

TEST_P(SiteArchiveTest, GroupNamesResolveToTheFirstObjectDepthFirstAndUnknownNamesAreSkipped) {
    CTsObject site;
    CTsObject* a = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* b = site.children[static_cast<size_t>(site.CreatePage())];
    CTsObject* outer = Child(*a, "Container");
    CTsObject* deep = Child(*outer, "Block");
    CTsObject* later = Child(*a, "Block");
    CTsObject* other = Child(*b, "Block");
    LinkShared(site.sharedGroups, later, other);
    LinkShared(site.sharedGroups, outer, deep);
    std::string text = Store(site);
    const std::string laterName = later->GetName(), deepName = deep->GetName();
    // Give "later" the name of the deeper block: both now bear it, and a third name is unknown.
    Replace(text, "\"str\" : \"" + laterName + "\"", "\"str\" : \"" + deepName + "\"");
    Replace(text, "[ \"" + laterName + "\", ", "[ \"" + deepName + "\", \"Nobody\", ");
    CTsObject& read = Load(text);
    ASSERT_EQ(read.sharedGroups.size(), 2u);
    EXPECT_EQ(read.sharedGroups[0].size(), 2u);
    // The duplicated name resolves to the first match in pre-order, which is deep inside outer,
    // not later; "Nobody" is dropped, leaving two members.
    EXPECT_EQ(read.sharedGroups[0][0], read.children[0]->children[0]->children[0]);  // the deeper one
    EXPECT_EQ(read.children[0]->children[1]->GetName(), deepName);                   // names kept as read
}

TEST_P(SiteArchiveTest, ObjectsStoredWithoutANameAreGivenUniqueOnes) {
    CTsObject site;
    CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
    for (int i = 0; i < 3; ++i) Child(*page, "Block");
    std::string text = Store(site);
    // Block3 keeps its stored name, and the two blanks receive the free names Block2 and Block1 in
    // the order this outline pins.
    const std::string expected = "Site:" + site.GetName() + "(Page:Page1(Block:Block2 Block:Block1 Block:Block3))";
    // The first two lose their stored name, the third keeps "Block3".
    for (const std::string name : {"Block1", "Block2"}) Replace(text, "\"str\" : \"" + name + "\"", "\"str\" : \"\"");
    EXPECT_EQ(Outline(Load(text)), expected);
    // Without a name entry at all the same holds.
    for (int i = 0; i < 2; ++i) Replace(text, "\"name\" : \"name\"", "\"name\" : \"nickname\"");
    EXPECT_EQ(Outline(Load(text)), expected);
}

TEST_P(SiteArchiveTest, ASiteWithMoreViewportsThanAnyRealOneIsNotRead) {
    for (const size_t count : {kMaxViewports, kMaxViewports + 1}) {
        // This builds a list of count empty viewport objects, one at the limit and one just past
        // it.
        siteViewports = "[{}";
        for (size_t i = 1; i < count; ++i) siteViewports += ",{}";
        siteViewports += "]";
        CTsObject site;
        site.CreatePage();
        CTsObject read;
        const bool accepted = count <= kMaxViewports;
        EXPECT_EQ(Read(read, Store(site)), accepted) << count;
        // A refused read leaves the site with no children, so the page is not read either.
        EXPECT_EQ(read.children.size(), accepted ? 1u : 0u) << count;
    }
}

// Each test's name ends in "Direct" or "Archive" after the reader it used.
INSTANTIATE_TEST_SUITE_P(Readers, SiteArchiveTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Direct" : "Archive"; });

}  // namespace
