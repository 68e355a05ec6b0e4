/*
 * Checks the short text shown for a property value in the property list and when an empty value is
 * flagged. Row builds a string property with the given subtype, caption and default, and sets its
 * value. ValueSummary turns link values and data lists into words, and gives an empty string for
 * anything it cannot read or for rows whose values differ. NeedsAttention flags an emptied value
 * whose definition has a sample default.
 */
#include "core/design/ValueSummary.h"

#include <gtest/gtest.h>

namespace {

// The caption falls back to the name when no display name is given; the cases on counts depend on
// this.
PROPERTYROW Row(const std::string& name, const std::string& subtype, const std::string& value,
                const std::string& displayName = "", const std::string& defaultValue = "") {
    CPropertyDefinition definition;
    definition.name = name;
    definition.type = "String";
    definition.subtype = subtype;
    definition.displayName = displayName;
    definition.defaultValue = defaultValue;
    PROPERTYROW row;
    row.name = name;
    row.property = CTsProperty::FromDefinition(definition);
    row.caption = displayName.empty() ? name : displayName;
    row.value = value;
    return row;
}

}  // namespace

// The subtype is matched without regard to case, as the second row shows. A target of _blank adds
// "new window", and a link that is empty reads "no link". Lists give their length with the
// caption, in singular or plural.
TEST(ValueSummary, JsonValuesReadAsWords) {
    struct Case {
        PROPERTYROW row;
        std::string summary;
    };
    // Only the top level counts: three items, while Team, nested under About, is not counted.
    const std::string menu = R"([{"name":"Home"},{"name":"About","children":[{"name":"Team"}]},{"name":"Contact"}])";
    const Case cases[] = {
        {Row("link", "Link", R"({"link":"about.htm","target":"_blank"})"), "about.htm, new window"},
        {Row("link", "link", R"({"link":"about.htm","target":""})"), "about.htm"},
        {Row("link", "Link", R"({"link":"","target":""})"), "no link"},
        {Row("data", "DataTree", menu, "menu items"), "3 menu items"},
        {Row("data", "DataList", R"([{"name":"Home"}])", "menu items"), "1 menu item"},
        {Row("viewport", "DataList", "", "viewports"), "0 viewports"},
        {Row("slides", "DataList", R"([{}, {}])"), "2 slides"},  // no caption: the name
        // Anything that does not read as expected is shown as it is.
        {Row("link", "Link", "about.htm"), ""},
        {Row("data", "DataList", R"({"name":"Home"})", "menu items"), ""},
        {Row("data", "DataList", "[{", "menu items"), ""},
        {Row("title", "", R"({"link":"a"})"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueSummary(c.row), c.summary) << c.row.value.AsText();

    // Rows marked as differing get no summary, even when the value could be read.
    PROPERTYROW differing = Row("link", "Link", R"({"link":"a.htm"})");
    differing.differs = true;
    EXPECT_EQ(ValueSummary(differing), "");
}

// An empty or blank value is flagged when the definition has a sample default; a value that has
// been typed in is not.
TEST(ValueSummary, AnEmptiedSampleDescriptionNeedsAttention) {
    EXPECT_TRUE(NeedsAttention(Row("alt", "", "", "alternative text", "A calm lake")));
    EXPECT_TRUE(NeedsAttention(Row("alt", "", "  ", "alternative text", "A calm lake")));
    EXPECT_FALSE(NeedsAttention(Row("alt", "", "A boat", "alternative text", "A calm lake")));
    // Without a default there is nothing to compare against, and the last row, with a default but
    // no display name, is not flagged either.
    EXPECT_FALSE(NeedsAttention(Row("alt", "", "", "alternative text", "")));  // no sample: may stay empty
    EXPECT_FALSE(NeedsAttention(Row("caption", "", "", "", "Photo")));
}
