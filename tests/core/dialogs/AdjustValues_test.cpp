/*
 * Checks the text helpers behind the adjust dialogs. They read and write shadow values and number
 * pairs, list the presets for a pair, and build the script statement that sets a style member on
 * the live page. ParseShadow and FormatShadow work as a pair, so a shadow the dialog writes reads
 * back with the same numbers.
 */
#include "core/dialogs/AdjustValues.h"

#include <gtest/gtest.h>

namespace {

TEST(AdjustValuesTest, ShadowTexts) {
    struct CASE {
        const char* text;
        SHADOWVALUE expected;
    };
    // Empty text or none gives the defaults with noShadow set. Colours are stored with red in the
    // low byte, so #102030 reads as 0x302010 and the three-digit #ABC expands to 0xccbbaa.
    // Keywords match without regard to case and may come first, and outset leaves the inset text
    // empty. A five-digit colour keeps the default, while #zz0000 gives black.
    const CASE cases[] = {
        {"", {2, 2, 2, 2, 0x888888, "", true}},
        {"none", {2, 2, 2, 2, 0x888888, "", true}},
        {"3px 3px 5px #ABC inset", {3, 3, 0, 5, 0xccbbaa, "inset", false}},
        {"1px 2px 3px 4px #102030 ", {1, 2, 4, 3, 0x302010, "", false}},
        {"outset 1px -2px #12345", {1, -2, 0, 0, 0x888888, "", false}},
        {"INSET 4px 4px", {4, 4, 0, 0, 0x888888, "inset", false}},
        {"2px 2px #zz0000", {2, 2, 0, 0, 0x000000, "", false}},
        {"#fff 5px 6px 7px", {5, 6, 0, 7, 0xffffff, "", false}},
    };
    for (const CASE& c : cases) {
        const SHADOWVALUE v = ParseShadow(c.text);
        EXPECT_EQ(v.horizontal, c.expected.horizontal) << c.text;
        EXPECT_EQ(v.vertical, c.expected.vertical) << c.text;
        EXPECT_EQ(v.blur, c.expected.blur) << c.text;
        EXPECT_EQ(v.spread, c.expected.spread) << c.text;
        EXPECT_EQ(v.color, c.expected.color) << c.text;
        EXPECT_EQ(v.inset, c.expected.inset) << c.text;
        EXPECT_EQ(v.noShadow, c.expected.noShadow) << c.text;
    }
}

TEST(AdjustValuesTest, ShadowsWrittenByTheDialogReadBack) {
    SHADOWCONTROLS controls{2, 2, 2, 2, 0x888888, ShadowMode::Outset};
    // Outset writes no keyword but keeps the separating space. The colour is written low byte
    // first, so 0x0000ff becomes #ff0000.
    EXPECT_EQ(FormatShadow(controls, false), "2px 2px 2px 2px #888888 ");
    controls = {-3, 4, 5, 6, 0x0000ff, ShadowMode::Inset};
    EXPECT_EQ(FormatShadow(controls, false), "-3px 4px 5px 6px #ff0000 inset");
    // The text-shadow form drops both the spread and the inset keyword.
    EXPECT_EQ(FormatShadow(controls, true), "-3px 4px 5px #ff0000");
    controls.mode = ShadowMode::None;
    EXPECT_EQ(FormatShadow(controls, false), "");
    const SHADOWVALUE back = ParseShadow("1px 2px 3px 4px #a1b2c3 ");
    EXPECT_EQ(back.color, 0xc3b2a1);
    // IsTextShadow ignores the case of the property name.
    EXPECT_TRUE(IsTextShadow("Text-Shadow"));
    EXPECT_FALSE(IsTextShadow("box-shadow"));
}

TEST(AdjustValuesTest, NumberPairs) {
    struct CASE {
        const char* text;
        const char* name;
        const char* formatted;
    };
    // Empty text takes a default that depends on the property. A single number is used for both
    // halves, runs of spaces and trailing words are dropped, and text with no leading number, such
    // as auto or cover, becomes 0px 0px.
    const CASE cases[] = {
        {"", "background-size", "50% 50%"},
        {"", "background-position", "0px 0px"},
        {"auto", "background-size", "0px 0px"},
        {"30%", "background-size", "30% 30%"},
        {"%5", "background-size", "0px 0px"},  // a "%" in front is no unit
        {"10px   20%", "background-position", "10px 20%"},
        {"-4px 7px extra", "background-position", "-4px 7px"},
        {"cover", "background-size", "0px 0px"},
    };
    for (const CASE& c : cases) EXPECT_EQ(FormatTwoNumber(ParseTwoNumber(c.text, c.name)), c.formatted) << c.text;
}

TEST(AdjustValuesTest, PresetsInAlphabeticalOrder) {
    // Presets come sorted. background-position has nine of them, and a property without presets
    // gets an empty list.
    EXPECT_EQ(TwoNumberPresets("background-size"), (std::vector<std::string>{"100% 100%", "contain", "cover"}));
    const auto positions = TwoNumberPresets("background-position");
    ASSERT_EQ(positions.size(), 9u);
    EXPECT_EQ(positions.front(), "bottom center");
    EXPECT_EQ(positions.back(), "top right");
    EXPECT_TRUE(TwoNumberPresets("margin").empty());
}

TEST(AdjustValuesTest, StyleMembersAndLiveStatements) {
    EXPECT_EQ(StyleMemberName("margin-left"), "marginLeft");
    EXPECT_EQ(StyleMemberName("box-shadow"), "boxShadow");
    EXPECT_EQ(StyleMemberName("border-top-left-radius"), "borderTopLeftRadius");
    EXPECT_EQ(StyleMemberName("width"), "width");
    // Hyphens are removed and the letter after one is raised to a capital. A quote is dropped, and
    // a digit after a hyphen stays as it is.
    EXPECT_EQ(StyleMemberName("x-1'a"), "x1a");
    // The id is trimmed first. In the second call the quote in the id is escaped, and the value's
    // backslash is doubled and its quote escaped, so neither can end the quoted string.
    EXPECT_EQ(LiveStyleStatement(" Box1 ", "margin-left", "60%"),
              "document.getElementById('Box1').style.marginLeft='60%';");
    EXPECT_EQ(LiveStyleStatement("a'b", "width", "1px\\'"),
              "document.getElementById('a\\'b').style.width='1px\\\\\\'';");
}

}  // namespace
