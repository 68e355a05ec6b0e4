// JSON texts in property values come from site files anyone may have made: one
// nested past the reader's limit is malformed like any other, wherever it is read.
#include <gtest/gtest.h>

#include <string>

#include "core/design/CustomFontList.h"
#include "core/design/PropertyListing.h"
#include "core/dialogs/NavData.h"
#include "core/generation/LinkMarkup.h"
#include "core/generation/LinkValue.h"
#include "core/generation/StyleSheet.h"
#include "core/library/ConfigLoader.h"
#include "core/model/Viewport.h"
#include "core/services/JsonParse.h"
#include "tests/support/SiteBuilder.h"

namespace {

std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

}  // namespace

TEST(JsonParse, NestingPastTheLimitIsMalformed) {
    struct Case {
        std::string text;
        bool read;
    } cases[] = {
        {Nested(900), true},  {Nested(1100), false}, {Nested(100000), false},
        {"[" + Nested(1100), false}, {"{\"a\":" + Nested(1100) + "}", false}, {"[1,", false},
    };
    for (const Case& c : cases) {
        Json::Value lenient, built;
        EXPECT_EQ(ParseJsonValue(c.text, lenient), c.read) << c.text.size();
        EXPECT_EQ(ParseJsonValueWithBuilderDefaults(c.text, built), c.read) << c.text.size();
        if (!c.read) EXPECT_TRUE(lenient.isNull() && built.isNull());
    }
}

TEST(JsonParse, EveryReaderOfAPropertyValueTakesADeepValueAsMalformed) {
    const std::string deep = Nested(1100);
    const std::string deepObject = "{\"link\":" + deep + ", \"target\":\"_blank\"}";
    EXPECT_TRUE(ParseViewports(deep).empty());
    EXPECT_EQ(ParseLinkValue(deepObject).link, "");
    EXPECT_EQ(LinkMarkup(deepObject, "Link"), "href=\"\" ");
    CPropertyMap format;
    EXPECT_TRUE(ReadNavData(deep, format).formatError);

    TestSite site;
    SetText(*site.site, "external-font", deep);
    SetText(*site.site, "viewport", deep);
    EXPECT_EQ(CustomFontListText(*site.site), "");
    TestSite plain;
    EXPECT_EQ(FontFamilyChoices(site.site.get()), FontFamilyChoices(plain.site.get()));
    AddObject(*site.page, "Container", "Box1");
    const std::string css = BuildStyleSheet(*site.page, PageForm::Export, ConfigLoader());
    EXPECT_EQ(css.find("@font-face"), std::string::npos);
    EXPECT_EQ(css.find("@media"), std::string::npos);
    EXPECT_NE(css.find("#Box1 {"), std::string::npos);
}
