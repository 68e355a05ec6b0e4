/*
 * Tests the value rules behind property editing: how length texts are checked and rewritten, how
 * colors, file paths and names are read and written, and how ValidateValue picks a rule from a
 * property's name and subtype. Most tests are tables of input, expected acceptance and the text
 * kept. The last builds a site, page and block to check full page width and the SetLength helpers.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/model/TsObject.h"
#include "core/model/TsProperty.h"
#include "core/model/ValueSyntax.h"
#include "tests/support/RecordingPrompt.h"

namespace {

struct LengthCase {
    const char* input;
    bool accepted;
    const char* stored;  // what the editor keeps on acceptance
};

// A bare number gains "px", a pixel decimal is cut to a whole number (12.5 gives 12px), a
// percentage keeps its decimals and loses what follows the sign, leading non-digits go ("abc-3"
// gives -3px), auto in any case is kept trimmed, and fullpagewidth or inherit are refused.
TEST(ValueSyntax, ValidateLengthTextTable) {
    const LengthCase cases[] = {
        {"100", true, "100px"},
        {"100px", true, "100px"},
        {"35%", true, "35%"},
        {"1.25%", true, "1.25%"},
        {"12.5%", true, "12.5%"},
        {"-12.5%px", true, "-12.5%"},
        {"12.5", true, "12px"},
        {"12.5px", true, "12px"},
        {"abc-3", true, "-3px"},
        {"35 %", true, "35px"},  // a blank before the sign: not a percentage
        {"AUTO", true, "AUTO"},
        {"  auto  ", true, "auto"},
        {"   ", true, "   "},  // blanks are kept as given
        {"", true, ""},
        {"fullpagewidth", false, "fullpagewidth"},
        {"inherit", false, "inherit"},
    };
    for (const LengthCase& c : cases) {
        // stored starts as the input, so a refusal shows it left as given.
        std::string stored = c.input;
        EXPECT_EQ(ValidateLengthText(c.input, stored), c.accepted) << c.input;
        EXPECT_EQ(stored, c.stored) << c.input;
    }
}

// Texts holding no number, such as "inherit" or the empty text, become "0"; a sign is dropped, so
// "-5" gives "5px".
TEST(ValueSyntax, NormalizeLengthIgnoresSignsAndDecimals) {
    const std::pair<const char*, const char*> cases[] = {
        {"10%", "10%"}, {"15", "15px"}, {"15px", "15px"}, {"inherit", "0"},
        {"-5", "5px"},  {"1.5%", "5%"}, {"auto", "auto"}, {" Auto ", " Auto "},
        {"", "0"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(NormalizeLength(input), expected) << input;
}

TEST(ValueSyntax, FormatLength) {
    // A false third field gives the empty text; otherwise a percentage gets two decimals and
    // pixels are rounded to a whole number, so 99.6 gives 100px and 0.4 gives 0px.
    EXPECT_EQ(FormatLength({33.333, true, true}), "33.33%");
    EXPECT_EQ(FormatLength({35.5, true, true}), "35.50%");
    EXPECT_EQ(FormatLength({0.4, false, true}), "0px");
    EXPECT_EQ(FormatLength({99.6, false, true}), "100px");
    EXPECT_EQ(FormatLength({50, false, false}), "");
}

// The program runs under the user's locale (the toolkit sets it at start); a
// comma locale must not turn "20.00%" into "20,00%" in the site.
TEST(ValueSyntax, FormatLengthWritesAPointInACommaLocale) {
    // The current locale is saved first; if neither comma locale exists, setlocale changed nothing
    // and the skip leaves it as it was.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    const std::string percent = FormatLength({20, true, true});
    const std::string pixels = FormatLength({99.6, false, true});
    // Restored before the checks so later tests run under the original locale whatever the
    // outcome.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(percent, "20.00%");
    EXPECT_EQ(pixels, "100px");
}

TEST(ValueSyntax, ParseAndFormatColor) {
    // Colors are held with red in the lowest byte: "#0000ff" gives 16711680, which is 0xFF0000,
    // and "#FF8000" gives 0x0080FF. A text without '#', with five digits or empty gives kNoColor;
    // FormatColor writes the reverse in lowercase.
    EXPECT_EQ(ParseColor("#0000ff"), 16711680);
    EXPECT_EQ(ParseColor("#FF8000"), 0x0080FF);
    EXPECT_EQ(ParseColor("color: #FF8000; border: #000000"), 0x0080FF);  // the first match counts
    EXPECT_EQ(ParseColor("0000ff"), kNoColor);
    EXPECT_EQ(ParseColor("#12345"), kNoColor);
    EXPECT_EQ(ParseColor(""), kNoColor);
    EXPECT_EQ(FormatColor(255), "#ff0000");
    EXPECT_EQ(FormatColor(0x0080FF), "#ff8000");
    EXPECT_EQ(FormatColor(ParseColor("#A1B2C3")), "#a1b2c3");
}

// A name may not start with a digit and holds only ASCII letters, digits, underscores and hyphens;
// points, blanks, bytes above ASCII and the empty name are refused.
TEST(ValueSyntax, IsValidName) {
    const std::pair<const char*, bool> cases[] = {
        {"2col", false}, {"_x", true},      {"-a-", true},  {"a.b", false},   {"a b", false},
        {"", false},     {"Block_2", true}, {"main-menu", true}, {"caf\xc3\xa9", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidName(name), valid) << name;
}

// Backslashes become slashes and parentheses, apostrophes and blanks are percent-encoded; a path
// with a drive letter, a leading slash or two leading backslashes becomes a file: address, while a
// relative path stays relative.
TEST(ValueSyntax, FileValueFromPath) {
    EXPECT_EQ(FileValueFromPath(""), "");
    EXPECT_EQ(FileValueFromPath("images\\a(1).png"), "images/a%281%29.png");
    EXPECT_EQ(FileValueFromPath("files/it's.png"), "files/it%27s.png");
    EXPECT_EQ(FileValueFromPath("C:\\img\\a(1).png"), "file:///C:/img/a%281%29.png");
    EXPECT_EQ(FileValueFromPath("/home/u/a (1).png"), "file:///home/u/a%20%281%29.png");
    EXPECT_EQ(FileValueFromPath("\\\\server\\share\\x.png").rfind("file:", 0), 0u);
}

// Name and subtype are what the cases vary, and they choose which rule ValidateValue applies.
CTsProperty MakeProperty(const std::string& name, const std::string& subtype, const std::string& type = "String") {
    CPropertyDefinition definition;
    definition.name = name;
    definition.subtype = subtype;
    definition.type = type;
    return CTsProperty::FromDefinition(definition);
}

struct ValidateCase {
    const char* name;
    const char* subtype;
    PropertyVariant value;
    bool checkName;
    bool accepted;
    PropertyVariant stored;
    const char* message;
};

TEST(ValueSyntax, ValidateValueTable) {
    const std::string length = kLengthFormatMessage;
    const std::string invalidName = kInvalidNameMessage;
    // A value may be a number: 40 becomes "40px" for a length and 0x0080FF becomes "#ff8000" for a
    // color, with -1 stored as the empty text. Width and max-height refuse a negative size while
    // margin-left and left accept one, and the name check applies only to a property named exactly
    // "name" and only when checkName is set.
    const ValidateCase cases[] = {
        {"width", "Length", "100", true, true, "100px", ""},
        {"width", "length", "35%", true, true, "35%", ""},  // subtype in any case
        {"left", "LengthX", "1.25%", true, true, "1.25%", ""},
        {"top", "LengthY", "AUTO", true, true, "AUTO", ""},
        {"width", "Length", "  ", true, true, "  ", ""},
        {"width", "Length", "12.5", true, true, "12px", ""},
        {"width", "Length", "fullpagewidth", true, false, "fullpagewidth", length.c_str()},
        {"width", "Length", 40, true, true, "40px", ""},
        // A negative size means nothing to a browser; a negative position is a placement.
        {"width", "Length", "-50px", true, false, "-50px", length.c_str()},
        {"max-height", "Length", "-5%", true, false, "-5%", length.c_str()},
        {"margin-left", "Length", "-50px", true, true, "-50px", ""},
        {"left", "LengthX", "-12", true, true, "-12px", ""},
        {"color", "Color", 0x0080FF, true, true, "#ff8000", ""},
        {"color", "Color", -1, true, true, "", ""},
        {"background-image", "File", "images\\a(1).png", true, true, "images/a%281%29.png", ""},
        {"script", "JSFile", "", true, true, "", ""},
        {"name", "", "2col", true, false, "2col", invalidName.c_str()},
        {"name", "", "2col", false, true, "2col", ""},      // the data editor does not check names
        {"Name", "", "a b", true, true, "a b", ""},          // only the property named exactly "name"
        {"name", "", "main-menu", true, true, "main-menu", ""},
        {"name", "", "", true, false, "", invalidName.c_str()},
        {"title", "", "anything at all", true, true, "anything at all", ""},
    };
    for (const ValidateCase& c : cases) {
        // Fresh outputs each round, so an accepted case must leave the message empty.
        PropertyVariant stored;
        std::string message;
        const bool accepted = ValidateValue(MakeProperty(c.name, c.subtype), c.value, stored, message, c.checkName);
        EXPECT_EQ(accepted, c.accepted) << c.name << " " << c.value.AsText();
        EXPECT_EQ(stored, c.stored) << c.name << " " << c.value.AsText();
        EXPECT_EQ(message, c.message) << c.name << " " << c.value.AsText();
    }
}

TEST(ValueSyntax, IsFullPageWidthAndSetLength) {
    CRecordingPrompt prompt;
    CTsObject site;
    site.CreatePage();
    CTsObject* page = site.children[0];
    CTsObject* block = new CTsObject(page, "Block");
    page->AppendChild(block);
    // Without a library the objects hold only their names: give them a width.
    for (CTsObject* object : {&site, page, block})
        object->properties.SetOwn("width", MakeProperty("width", "LengthX"));
    // All three hold the same text, yet only the block is expected to count as full page width.
    for (CTsObject* object : {&site, page, block}) object->properties.At("width").SetValue("FullPageWidth");
    EXPECT_FALSE(IsFullPageWidth(site));
    EXPECT_FALSE(IsFullPageWidth(*page));
    EXPECT_TRUE(IsFullPageWidth(*block));

    SetLength(*block, "width", {33.333, true, true});
    EXPECT_EQ(block->OwnValue("width"), "33.33%");
    // SetLengthIfValid leaves the value alone when the third field is false, while SetLength with
    // the same length clears it, after which the block no longer counts as full page width.
    SetLengthIfValid(*block, "width", {10, false, false});
    EXPECT_EQ(block->OwnValue("width"), "33.33%");
    SetLength(*block, "width", {10, false, false});
    EXPECT_EQ(block->OwnValue("width"), "");
    EXPECT_FALSE(IsFullPageWidth(*block));
}

}  // namespace
