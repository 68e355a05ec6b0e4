#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/library/ConfigLoader.h"
#include "tests/core/document/ScratchDirectory.h"
#include "core/design/LengthMenu.h"
#include "core/generation/PageRender.h"
#include "core/model/ValueSyntax.h"
#include "core/services/DecimalText.h"
#include "core/services/UpdateVersion.h"
#include "tests/support/SiteBuilder.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Switches the whole C locale to German (decimal comma) for the test's lifetime,
// building the locale into a scratch folder when the system has none.
class CommaDecimalLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const char* saved = std::getenv("LOCPATH");
        savedLocpath_ = saved ? saved : "";
        hadLocpath_ = saved != nullptr;
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            const std::string command = "localedef -i de_DE -f UTF-8 '" + scratch_.Join("de_DE.UTF-8") + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef could not build de_DE.UTF-8";
            setenv("LOCPATH", scratch_.Path().c_str(), 1);
            ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
        }
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        if (hadLocpath_) setenv("LOCPATH", savedLocpath_.c_str(), 1);
        else unsetenv("LOCPATH");
    }

private:
    CScratchDirectory scratch_;
    std::string savedLocpath_;
    bool hadLocpath_ = false;
};

}  // namespace

TEST(DecimalText, ReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0.75", 0.75}, {"  -1.5px", -1.5}, {"+2", 2},   {".5", 0.5},  {"1e3", 1000}, {"0x10", 0},
        {"inf", 0},     {"-nan", 0},        {"", 0},     {"-", 0},     {"-.", 0},     {"12,5", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDecimalNumber(c.text), c.value) << c.text;
    EXPECT_EQ(ReadDecimalNumber("1e999"), HUGE_VAL);
    EXPECT_EQ(ReadDecimalNumber("-1e999"), -HUGE_VAL);
    EXPECT_EQ(ReadDecimalNumber("1e-999"), 0);
}

TEST(DecimalText, FormatsWithAFullStop) {
    EXPECT_EQ(FormatFixed(20, 2), "20.00");
    EXPECT_EQ(FormatFixed(33.335, 1), "33.3");
    EXPECT_EQ(FormatFixed(99.5, 0), "100");
    EXPECT_EQ(FormatFixed(-4.25, 2), "-4.25");
}

// A program that takes its locale from the environment must still write and read
// style sheets with a full stop.
TEST_F(CommaDecimalLocale, ConversionsAndPagesIgnoreTheLocale) {
    EXPECT_EQ(FormatLength(LENGTHVALUE{20, true, true}), "20.00%");
    EXPECT_EQ(FormatLength(LENGTHVALUE{12.6, false, true}), "13px");
    EXPECT_EQ(FormatFixed(0.5, 2), "0.50");
    EXPECT_EQ(ReadDecimalNumber("0.75"), 0.75);
    EXPECT_EQ(ProgressStatusText(1, 8), "Downloading ... 12.50%");
    EXPECT_EQ(ConvertLength(kConvertToPercentage, "200px", 800), "25.00%");
    EXPECT_EQ(ConvertLength(kConvertToPixel, "12.5%", 800), "100px");
    std::string stored;
    ASSERT_TRUE(ValidateLengthText("12.5%", stored));
    EXPECT_EQ(stored, "12.5%");

    TestSite site;
    CTsObject& box = AddObject(*site.page, "Block", "Box1");
    SetText(box, "opacity", "0.75");
    SetText(*site.page, "main-opacity", "0.5");
    SetText(box, "width", "");
    SetLength(box, "width", LENGTHVALUE{33.5, true, true});
    const std::string page = RenderPage(*site.page, PageForm::Export, {ConfigLoader()});
    EXPECT_TRUE(Contains(page, "opacity: 0.75;\nfilter:Alpha(opacity=75);\n")) << page;
    EXPECT_TRUE(Contains(page, "opacity: 0.5;\nfilter:Alpha(opacity=50);\n"));
    EXPECT_TRUE(Contains(page, "width: 33.50%;\n"));
}
