// Where new objects go in the viewports other than the one they were placed in,
// and at which width each viewport is previewed.
#include <gtest/gtest.h>

#include "core/design/DrawnObject.h"
#include "core/design/EditCommands.h"
#include "core/document/AppEventHub.h"
#include "core/document/TreeEdits.h"
#include "core/model/ViewportPlacement.h"
#include "core/model/ViewportWidths.h"
#include "tests/core/design/ViewportFixture.h"

namespace {

// A viewport record and the width PreviewWidth should give it when the view is 1180px wide.
struct PreviewCase {
    const char* what;
    VIEWPORT record;
    int expected;
};

TEST(PreviewWidth, FollowsTheFirstWidthTheRecordGives) {
    // The cases trace the fallbacks. A preview-width in pixels or as a bare number wins; otherwise
    // a page width in pixels is used; otherwise the upper bound of the media range. That bound is
    // kept at 1024px, but at 1400px, or when it is missing, the 1180px view is used. A
    // preview-width of 50% or a page width in em is not a pixel length and falls through to the
    // next source.
    const PreviewCase cases[] = {
        {"preview-width first", {"Phone", "0px", "767px", "100%", "yes", "390px"}, 390},
        {"a bare number is pixels", {"Phone", "0px", "767px", "100%", "yes", "375"}, 375},
        {"pixel page width", {"Tablet", "768px", "1023px", "720px", "yes", ""}, 720},
        {"percent page width: the upper bound", {"Phone", "0px", "480px", "100%", "yes", ""}, 480},
        {"upper bound at the limit", {"Tablet", "768px", "1024px", "auto", "yes", ""}, 1024},
        {"upper bound above it: the view", {"Wide", "1025px", "1400px", "100%", "yes", ""}, 1180},
        {"no upper bound: the view", {"Open", "1200px", "", "", "yes", ""}, 1180},
        {"preview-width that is no pixel length", {"Phone", "0px", "600px", "90%", "yes", "50%"}, 600},
        {"page width in em", {"Phone", "0px", "500px", "30em", "yes", ""}, 500},
    };
    for (const PreviewCase& c : cases) EXPECT_EQ(PreviewWidth(c.record, 1180), c.expected) << c.what;
}

// ParseViewports copies preview-width into previewWidth and leaves it empty for a record that
// lacks the member.
TEST(PreviewWidth, TheMemberIsReadAndMayBeMissing) {
    const VIEWPORTARRAY records = ParseViewports(
        "[{\"name\":\"Phone\",\"preview-width\":\"390px\"},{\"name\":\"Old\",\"page-width\":\"320px\"}]");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].previewWidth, "390px");
    EXPECT_EQ(records[1].previewWidth, "");
}

// Pixel page widths ignore the window and percentages scale it, so 90% of 320 is 288. An empty or
// auto width takes the whole window.
TEST(PageAreaWidth, PixelsStayPercentAndBlankFollowTheWindow) {
    EXPECT_EQ(PageAreaWidth("960px", 390), 960);
    EXPECT_EQ(PageAreaWidth("100%", 390), 390);
    EXPECT_EQ(PageAreaWidth("90%", 320), 288);
    EXPECT_EQ(PageAreaWidth("", 390), 390);
    EXPECT_EQ(PageAreaWidth("auto", 360), 360);
}

class PlacementTest : public ViewportFixture {};

// The base page is fixed at the site's 960px. The phone's 100% page makes it fluid: it is
// previewed at its preview-width and reaches down to kNarrowestDeviceWidth. The tablet's 720px
// pages make 720 both its preview and its narrowest width.
TEST_F(PlacementTest, PageSpansOfEachViewport) {
    const WIDTHSPAN base = PageSpan(*page, 0), phone = PageSpan(*page, kPhone), tablet = PageSpan(*page, kTablet);
    EXPECT_EQ(base.preview, 960);
    EXPECT_FALSE(base.fluid);
    EXPECT_EQ(phone.preview, 390);
    EXPECT_EQ(phone.narrowest, kNarrowestDeviceWidth);
    EXPECT_TRUE(phone.fluid);
    EXPECT_EQ(tablet.preview, 720);
    EXPECT_EQ(tablet.narrowest, 720);
}

// drawn is a left, top, right, bottom rectangle, so {40, 40, 240, 140} is 200px by 100px.
struct DrawCase {
    const char* what;
    TSRECT drawn;       // on the base layout
    const char* phone;  // "left top width height" there
    const char* tablet;
};

// When the right edge passes the narrowest phone, left snaps to the 16px margin and the width is
// kept. An object wider than the phone column gets 90%. On the tablet an 800px object exceeds 720,
// so it gets the margin and 720 - 2 * 16 = 688px.
TEST_F(PlacementTest, ADrawnObjectKeepsItsPlaceWhereItFitsAndIsStackedWhereNot) {
    const DrawCase cases[] = {
        {"fits everywhere", {40, 40, 240, 140}, "40px 40px 200px 100px", "40px 40px 200px 100px"},
        {"too far right for phones", {400, 40, 600, 140}, "16px 40px 200px 100px", "400px 40px 200px 100px"},
        {"too wide for phones: relative width", {40, 40, 440, 140}, "16px 40px 90% 100px", "40px 40px 400px 100px"},
        {"too wide for tablets too", {100, 40, 900, 140}, "16px 40px 90% 100px", "16px 40px 688px 100px"},
    };
    for (const DrawCase& c : cases) {
        // Each case object is released after its checks, so no case sees another.
        CTsObject* object = MakeDrawnObject(*page, "Block", c.drawn);
        EXPECT_EQ(Place(*object, kPhone), c.phone) << c.what;
        EXPECT_EQ(Place(*object, kTablet), c.tablet) << c.what;
        object->Release();
    }
}

// The two phone blocks end at 140 and 350, and the lowest bottom plus the 16px gap gives 366. The
// drawn width of 300px does not fit the phone column and becomes 90%.
TEST_F(PlacementTest, StackedObjectsGoBelowTheLowestOneOnTheSameParent) {
    Put("Block", "16px", "40px", "90%", "100px", kPhone);
    Put("Block", "16px", "300px", "200px", "50px", kPhone);
    // Three blocks drawn side by side on the base layout.
    CTsObject* second = MakeDrawnObject(*page, "Block", {400, 40, 700, 140});
    // Appending makes the second block a sibling, so the third stacks below it at 366 + 100 + 16 =
    // 482. Its 220px width fits and is kept.
    page->AppendChild(second);
    EXPECT_EQ(Place(*second, kPhone), "16px 366px 90% 100px");
    CTsObject* third = MakeDrawnObject(*page, "Block", {720, 40, 940, 140});
    page->AppendChild(third);
    EXPECT_EQ(Place(*third, kPhone), "16px 482px 220px 100px");
    EXPECT_EQ(Place(*third, 0), "720px 40px 220px 100px") << "the base layout keeps the drawn place";
}

TEST_F(PlacementTest, AnObjectPlacedInAPhoneViewportGetsTheSamePlaceOnWiderPages) {
    // The scope makes the phone the current viewport, so the drawn rectangle is the phone place.
    // It is copied unchanged to the wider base and tablet pages.
    CViewportScope phone(kPhone);
    CTsObject* object = MakeDrawnObject(*page, "Block", {16, 100, 316, 180});
    EXPECT_EQ(Place(*object, kPhone), "16px 100px 300px 80px");
    EXPECT_EQ(Place(*object, 0), "16px 100px 300px 80px");
    EXPECT_EQ(Place(*object, kTablet), "16px 100px 300px 80px");
    object->Release();
}

// The band keeps fullpagewidth in every viewport, and its drawn top and height carry over as they
// are.
TEST_F(PlacementTest, PageWidthBlocksKeepSpanningThePage) {
    CTsObject* band = MakeDrawnObject(*page, "PageWidthBlock", {0, 500, 960, 700});
    for (int viewport : {kPhone, kTablet}) {
        EXPECT_EQ(TextIn(*band, viewport, "width"), "fullpagewidth");
        EXPECT_EQ(TextIn(*band, viewport, "top"), "500px");
        EXPECT_EQ(TextIn(*band, viewport, "height"), "200px");
    }
    band->Release();
}

// The box is 90% wide on phones and 600px on tablets. One phone child already ends at 56, so the
// new child stacks at 56 + 16 = 72.
TEST_F(PlacementTest, NestedObjectsAreStackedWithinTheirParentsWidth) {
    CTsObject& box = Put("Block", "40px", "40px", "600px", "400px");
    SetTextIn(box, kPhone, "width", "90%");
    SetTextIn(box, kTablet, "width", "600px");
    Put("Block", "16px", "16px", "100px", "40px", kPhone, &box);
    auto* child = new CTsObject(&box, "Block");
    SetTextIn(*child, 0, "left", "400px");
    SetTextIn(*child, 0, "top", "20px");
    SetTextIn(*child, 0, "width", "150px");
    SetTextIn(*child, 0, "height", "60px");
    // Placement runs before AppendChild, with the box as parent and the base layout as the
    // viewport the values came from.
    PlaceInOtherViewports(*child, box, 0);
    box.AppendChild(child);
    // The parent is 288px wide on the narrowest phone: 150px still fit between the margins.
    EXPECT_EQ(Place(*child, kPhone), "16px 72px 150px 60px");
    // The tablet box is 600px wide and 400 + 150 = 550 fits, so the base place is kept there.
    EXPECT_EQ(Place(*child, kTablet), "400px 20px 150px 60px");
}

TEST_F(PlacementTest, APastedCopyIsPlacedBelowItsSource) {
    CTsObject& source = Put("Block", "600px", "40px", "300px", "100px");
    SetTextIn(source, kPhone, "left", "0px");
    SetTextIn(source, kPhone, "top", "0px");
    // The pasted object arrives through the AppendObject event, whose record carries it in second.
    // The handler appends it to the page.
    ObjectClipboard().Hold({&source}, true);
    AppEventHub::Instance().ClearHandlers();
    CTsObject* pasted = nullptr;
    AppEventHub::Instance().SetHandler(AppendObject, [&](const EventRecord& record) {
        pasted = reinterpret_cast<CTsObject*>(record.second);
        page->AppendChild(pasted);
    });
    ASSERT_EQ(PasteClipboard(*page), 1);
    ASSERT_NE(pasted, nullptr);
    // On the phone the copy's left falls to the margin and its top goes below the source instead
    // of repeating its 0px.
    EXPECT_EQ(TextIn(*pasted, kPhone, "left"), "16px");
    EXPECT_EQ(TextIn(*pasted, kPhone, "top"), "216px") << "below the source, not on it";
    // The clipboard and the event hub are shared instances, so both are emptied for later tests.
    ObjectClipboard().Clear();
    AppEventHub::Instance().ClearHandlers();
}

}  // namespace
