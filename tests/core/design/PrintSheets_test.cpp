/*
 * Tests where printed sheets start on a tall page. SheetStarts moves each cut up to the top of any
 * object that crosses it and fits on one sheet. ObjectSpans collects the vertical spans of the
 * measured objects below a page.
 */
#include "core/design/PrintSheets.h"

#include <gtest/gtest.h>

#include "tests/core/design/SurfaceFixture.h"

namespace {

struct SHEETCASE {
    const char* what;
    std::vector<SPAN> objects;
    double height;
    std::vector<double> starts;
};

}  // namespace

TEST(PrintSheets, CutsMoveUpToTheTopOfAnObjectThatFitsOnOneSheet) {
    const SHEETCASE cases[] = {
        {"no objects: full sheets", {}, 2500, {0, 1000, 2000}},
        {"a page of exactly two sheets", {}, 2000, {0, 1000}},
        {"an object across the cut starts the next sheet", {{900, 1100}}, 2500, {0, 900, 1900}},
        {"an object ending on the cut stays", {{800, 1000}}, 2500, {0, 1000, 2000}},
        {"the highest of several crossing objects wins", {{900, 1100}, {850, 1050}}, 2000, {0, 850, 1850}},
        {"a cut moved up that now crosses another object moves again", {{900, 1100}, {880, 920}}, 2000, {0, 880, 1880}},
        {"an object taller than a sheet is cut", {{500, 1700}}, 2500, {0, 1000, 2000}},
        {"inside a tall container its parts are kept whole", {{0, 3000}, {950, 1200}}, 3000, {0, 950, 1950, 2950}},
    };
    // With sheets of 1000, the span 900 to 1100 crosses the cut at 1000, so the second sheet
    // starts at 900 and the third at 1900; the 1200-tall span 500 to 1700 cannot fit and is cut
    // where it falls.
    for (const SHEETCASE& c : cases) EXPECT_EQ(SheetStarts(c.objects, c.height, 1000), c.starts) << c.what;
}

TEST(PrintSheets, ANonPositiveSheetHeightGivesOneSheet) {
    // A sheet height of zero yields the single start 0, whatever the page height.
    EXPECT_EQ(SheetStarts({{10, 20}}, 500, 0), std::vector<double>{0});
}

class PrintSheetsTest : public SurfaceFixture {};

TEST_F(PrintSheetsTest, ObjectSpansTakeEveryMeasuredObjectBelowThePage) {
    site.page->rect = {0, 0, 960, 4000};
    CTsObject& holder = Place("Holder", {0, 100, 400, 700});
    Place(holder, "Inner", {10, 150, 50, 190});
    // A zero rectangle has no extent, so only Holder and its nested Inner give spans, in that
    // order.
    Place("Hidden", {0, 0, 0, 0});  // not shown: no extent
    const std::vector<SPAN> spans = ObjectSpans(*site.page);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].top, 100);
    EXPECT_EQ(spans[0].bottom, 700);
    EXPECT_EQ(spans[1].top, 150);
    EXPECT_EQ(spans[1].bottom, 190);
}
