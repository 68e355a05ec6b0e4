/*
 * Tests reading CSV files or text into a header and rows, and importing those rows as items of a
 * navigation data format. ReadCsvFile and ReadCsvText fill a CsvTable and put any failure into its
 * error text. ImportCsvRows then checks the header titles against the format's properties and
 * appends one item per row to the given list. It returns an error text, which is empty on success.
 * Imported names are made unique against the items already in the list, nested items included.
 */
#include "core/dialogs/CsvImport.h"

#include <csv.h>
#include <gtest/gtest.h>

#include "tests/support/MenuDataFormat.h"

namespace {

// The macro names the folder holding the CSV test data.
const std::string kCsvDir = std::string(QUILLORA_FIXTURES_DIR) + "/csv/";

// Reads a field the item holds itself, as text.
std::string Field(const LINK& item, const std::string& name) {
    return item.properties.FindOwn(name)->GetValue().AsText();
}

TEST(CsvImportTest, ImportsRowsByHeaderKeepingDefaultsOfShortRowsAndNamingUniquely) {
    CPropertyMap format = MenuDataFormat();
    CsvTable table = ReadCsvFile(kCsvDir + "menu.csv");
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.header, (std::vector<std::string>{"name", "url", "level"}));
    ASSERT_EQ(table.rows.size(), 4u);

    // Tree mode: the rows go to the top level, after the items already there.
    NavDataRead read = ReadNavData(R"([{"name":"Home","children":[{"name":"link"}]}])", format);
    // The existing Home item has a child named link. Imported names are checked against nested
    // items too, so Home becomes Home1, link becomes link1 and then link2. Home keeps its one
    // child.
    ASSERT_EQ(ImportCsvRows(table, format, read.items), "");
    ASSERT_EQ(read.items.size(), 5u);
    EXPECT_EQ(read.items[0]->children.size(), 1u);
    struct Expected {
        const char* name;
        const char* url;
        const char* level;
    } expected[] = {{"Home1", "index.htm", "2"},
                    {"About \"us\"", "about.htm", "1"},
                    {"link1", "a,b.htm", "3"},
                    {"link2", "", "1"}};
    // The last row is short and keeps the format's defaults: an empty url and level 1.
    for (size_t i = 0; i < 4; ++i) {
        const LINK& item = *read.items[i + 1];
        EXPECT_EQ(item.Label(), expected[i].name);
        EXPECT_EQ(Field(item, "url"), expected[i].url) << i;
        EXPECT_EQ(Field(item, "level"), expected[i].level) << i;
    }
}

// The review's cell: imported as the text it shows, never as markup.
TEST(CsvImportTest, CellsAreImportedAsText) {
    CPropertyMap format = MenuDataFormat();
    // Markup characters in a cell become entities, both in the label and in the url field, so the
    // cell shows as text.
    CsvTable table = ReadCsvText("menu.csv", "name,url\n\"Specials <img src=x onerror=alert(document.domain)>\",a.htm?x=1&y=2\n"
                                             "Fish & Chips,b.htm\n");
    ASSERT_EQ(table.error, "");
    LinkList items;
    ASSERT_EQ(ImportCsvRows(table, format, items), "");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Label(), "Specials &lt;img src=x onerror=alert(document.domain)&gt;");
    EXPECT_EQ(items[1]->Label(), "Fish &amp; Chips");
    EXPECT_EQ(Field(*items[0], "url"), "a.htm?x=1&amp;y=2");  // a text field like the name
}

TEST(CsvImportTest, AHeaderTitleOutsideTheDataFormatImportsNothing) {
    CPropertyMap format = MenuDataFormat();
    LinkList items;
    CsvTable table = ReadCsvFile(kCsvDir + "title-mismatch.csv");
    ASSERT_EQ(table.error, "");
    // One header title the format lacks rejects the whole table before any row is added.
    EXPECT_EQ(ImportCsvRows(table, format, items), "csv file title not match with property map");
    EXPECT_TRUE(items.empty());

    // Titles match with exact case only.
    table.header = {"Name"};
    EXPECT_EQ(ImportCsvRows(table, format, items), "csv file title not match with property map");
}

TEST(CsvImportTest, FailuresGiveTheMessagesAndKeepTheRowsReadBefore) {
    std::string missing = kCsvDir + "no-such.csv";
    // The message joins the path with the system's error text.
    EXPECT_EQ(ReadCsvFile(missing).error, "Failed to open " + missing + ": No such file or directory");
    EXPECT_EQ(ReadCsvFile(kCsvDir).error, "Failed to open " + kCsvDir + ": Is a directory");

    // The default options accept stray quotes; strict parsing reports the 1-based
    // position of the failing byte, here beyond the first block of 1024 bytes.
    std::string malformed = kCsvDir + "malformed-strict.csv";
    // The default parse accepts the stray quote. CSV_STRICT stops at it, reports a 1-based byte
    // position past the first 1024-byte block and keeps the 80 rows read before it.
    EXPECT_EQ(ReadCsvFile(malformed).error, "");
    CsvTable table = ReadCsvFile(malformed, CSV_STRICT);
    EXPECT_EQ(table.error, malformed + ": malformed at byte 1435\n");
    EXPECT_EQ(table.rows.size(), 80u);

    CsvTable fromText = ReadCsvText("inline", "a,b\n\"x\"y\n", CSV_STRICT);
    // After a,b and the newline, the y that follows the quoted x is byte 8.
    EXPECT_EQ(fromText.error, "inline: malformed at byte 8\n");
}

TEST(CsvImportTest, AnEmptyFileOrAHeaderAloneAddsNothing) {
    CPropertyMap format = MenuDataFormat();
    // No text, a header line, and a header without a newline all read without error and add no
    // items.
    for (const char* text : {"", "name,url\n", "name"}) {
        LinkList items;
        CsvTable table = ReadCsvText("t", text);
        EXPECT_EQ(table.error, "");
        EXPECT_EQ(ImportCsvRows(table, format, items), "");
        EXPECT_TRUE(items.empty()) << text;
    }
}

}  // namespace

namespace {

TEST(CsvImportTest, RowsOfOneNameCountUpWithoutRegardToCase) {
    CPropertyMap format = MenuDataFormat();
    NavDataRead read = ReadNavData(R"([{"name":"link"}])", format);
    // One counter serves all case variants, so Link becomes Link3 and keeps its own capital. link1
    // with a trailing space differs from link1 and stays as it is.
    CsvTable table = ReadCsvText("t", "name\nlink\nlink\nLink\n\"link1 \"\nitem\n");
    ASSERT_EQ(ImportCsvRows(table, format, read.items), "");
    std::vector<std::string> names;
    for (const auto& item : read.items) names.push_back(item->Label());
    EXPECT_EQ(names, (std::vector<std::string>{"link", "link1", "link2", "Link3", "link1 ", "item"}));
}

}  // namespace
