/*
 * Tests reading and writing navigation data, a JSON array of link objects, against the menu
 * format. The tests cover the exact written form, round trips of awkward texts, how stray entries
 * are handled when read, which inputs count as format errors, and how a new item gets a name not
 * yet used anywhere in the tree.
 */
#include "core/dialogs/NavData.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include "tests/support/MenuDataFormat.h"

namespace {

// The lookup result is dereferenced directly, so this is only used for names that the read items
// carry.
std::string Field(const LINK& item, const std::string& name) {
    return item.properties.FindOwn(name)->GetValue().AsText();
}

TEST(NavDataTest, WritesItemsInTheStoredFormatAndLeavesChildrenOutOfLeaves) {
    CPropertyMap format = MenuDataFormat();
    NavDataRead read = ReadNavData(
        R"([{"name":"Home","url":"index.htm","children":[{"name":"Sub","level":2}]},)"
        R"( {"name":"About"}])",
        format);
    ASSERT_FALSE(read.formatError);
    // Every item is written as level, name and url in that order, with the defaults "1" and ""
    // filled in. The number 2 comes back as the text "2", and only Home gets a children key.
    EXPECT_EQ(WriteNavData(read.items),
              R"([{"level":"1", "name":"Home", "url":"index.htm", "children":[{"level":"2", )"
              R"("name":"Sub", "url":""}]}, {"level":"1", "name":"About", "url":""}])");
    // An empty list writes as an empty array.
    EXPECT_EQ(WriteNavData({}), "[]");
}

TEST(NavDataTest, TextsWithQuotesBackslashesLineBreaksAndTabsReadBackUnchanged) {
    CPropertyMap format = MenuDataFormat();
    // Quotes, backslashes, line breaks, tabs and a control character must survive a write followed
    // by a read.
    const std::string texts[] = {"say \"hi\"", "C:\\dir\\", "two\nlines\r\n", "a\tb", "\x01 bell"};
    for (const std::string& text : texts) {
        LinkList items;
        items.push_back(MakeDefaultLink(format));
        items[0]->properties.FindOwn("name")->value = CPropertyValue::FromText(text);
        std::string written = WriteNavData(items);
        NavDataRead read = ReadNavData(written, format);
        ASSERT_FALSE(read.formatError) << written;
        ASSERT_EQ(read.items.size(), 1u);
        EXPECT_EQ(read.items[0]->Label(), text) << written;
    }
}

TEST(NavDataTest, ReadingKeepsDefaultsIgnoresUnknownMembersAndSkipsNonObjects) {
    CPropertyMap format = MenuDataFormat();
    // The 1, "text" and [] entries are skipped, leaving two items. The unknown colour member is
    // dropped, the missing name keeps its default "link", and the numeric level 3 reads as "3".
    NavDataRead read =
        ReadNavData(R"([1, "text", {"url":"a.htm","colour":"red","level":"7"}, [], {"level":3}])", format);
    ASSERT_FALSE(read.formatError);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(Field(*read.items[0], "name"), "link");
    EXPECT_EQ(Field(*read.items[0], "url"), "a.htm");
    EXPECT_EQ(Field(*read.items[0], "level"), "7");
    EXPECT_FALSE(read.items[0]->properties.HasOwn("colour"));
    EXPECT_EQ(Field(*read.items[1], "level"), "3");
}

TEST(NavDataTest, UnreadableValuesAndBadChildrenAreFormatErrors) {
    CPropertyMap format = MenuDataFormat();
    // Empty text is no error and gives no items. An empty array, a lone object and truncated JSON
    // are errors. An empty or non-array children member is an error, yet the items read so far are
    // kept.
    struct Case {
        const char* text;
        bool error;
        size_t items;
    } cases[] = {
        {"", false, 0},
        {"[]", true, 0},
        {"{\"name\":\"x\"}", true, 0},
        {"[{\"name\":", true, 0},
        {R"([{"name":"a","children":[]},{"name":"b"}])", true, 2},
        {R"([{"name":"a","children":"x"}])", true, 1},
    };
    for (const Case& c : cases) {
        NavDataRead read = ReadNavData(c.text, format);
        EXPECT_EQ(read.formatError, c.error) << c.text;
        EXPECT_EQ(read.items.size(), c.items) << c.text;
        // In every case the kept items have no children.
        for (const auto& item : read.items) EXPECT_TRUE(item->children.empty()) << c.text;
    }
}

TEST(NavDataTest, NewItemsGetUniqueNamesAcrossTheWholeTree) {
    CPropertyMap format = MenuDataFormat();
    LinkList items;
    // The default name is used while it is free, then suffixes count up from 1.
    for (const char* expected : {"link", "link1", "link2"}) {
        auto item = MakeDefaultLink(format);
        GiveUniqueName(*item, items);
        EXPECT_EQ(item->Label(), expected);
        items.push_back(std::move(item));
    }

    NavDataRead read = ReadNavData(
        R"([{"name":"top","children":[{"name":"ITEM9"},{"name":"item10"}]},{"name":"x099"}])", format);
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"item9", "item11"}, {"Top", "Top1"}, {"x099", "x100"}, {"free", "free"}};
    for (const Case& c : cases) {
        auto item = MakeDefaultLink(format);
        item->properties.FindOwn("name")->value = CPropertyValue::FromText(c.name);
        GiveUniqueName(*item, read.items);
        EXPECT_EQ(item->Label(), c.expected) << c.name;
    }
}

TEST(NavDataTest, ATakenNameEndingInDigitsCountsUp) {
    CPropertyMap format = MenuDataFormat();
    NavDataRead read = ReadNavData(R"([{"name":"item9"}])", format);
    auto item = MakeDefaultLink(format);
    item->properties.FindOwn("name")->value = CPropertyValue::FromText("item9");
    GiveUniqueName(*item, read.items);
    EXPECT_EQ(item->Label(), "item10");
}

}  // namespace
