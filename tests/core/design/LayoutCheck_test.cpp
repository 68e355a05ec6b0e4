// The layout check over measured rectangles: what sticks out of the page and which
// text lies on other text.
#include <gtest/gtest.h>

#include "core/design/LayoutCheck.h"
#include "core/model/ViewportWidths.h"
#include "tests/core/design/SurfaceFixture.h"

namespace {

class LayoutCheckTest : public SurfaceFixture {
protected:
    CTsObject& Text(CTsObject& parent, const std::string& name, TSRECT rect) {
        CTsObject& object = Place(parent, name, rect);
        SetText(object, "innerHTML", "<p>words</p>");
        return object;
    }
    static std::string Names(const std::vector<const CTsObject*>& objects) {
        std::string names;
        for (const CTsObject* object : objects) names += (names.empty() ? "" : " ") + object->GetName();
        return names;
    }
};

TEST_F(LayoutCheckTest, FindsOverflowAndTextOnText) {
    site.page->rect = {0, 0, 390, 2000};
    Text(*site.page, "Fits", {16, 16, 374, 100});
    Text(*site.page, "TooWide", {16, 120, 420, 200});
    Text(*site.page, "Under", {16, 180, 200, 260});  // meets TooWide
    CTsObject& box = Text(*site.page, "Box", {16, 300, 374, 500});
    Text(box, "Inside", {32, 316, 300, 400});  // inside its parent: no overlap
    Place("Picture", {200, 180, 300, 260});       // no text: may lie under text
    Place("Nudged", {-1, 520, 391, 600});          // within a pixel of the edges
    Text(*site.page, "Hidden", {0, 0, 0, 0});      // not shown
    const LAYOUTFAULTS faults = CheckLayout(*site.page, 390);
    EXPECT_EQ(Names(faults.overflowing), "TooWide");
    EXPECT_EQ(Names(faults.overlapping), "TooWide Under");
    EXPECT_TRUE(faults.Holds(site.page->FindObjectByName("Under")));
    EXPECT_FALSE(faults.Holds(site.page->FindObjectByName("Fits")));
    EXPECT_EQ(LayoutStatusText("Mobile Phone", 390, faults),
              "Mobile Phone: 390px; 1 object overflows the 390px page; 2 text objects overlap others");
}

TEST_F(LayoutCheckTest, AnUnmeasuredPageIsCheckedAgainstTheGivenWidth) {
    site.page->rect = {};
    Place("Wide", {0, 0, 500, 50});
    const LAYOUTFAULTS faults = CheckLayout(*site.page, 390);
    EXPECT_EQ(Names(faults.overflowing), "Wide");
    EXPECT_EQ(LayoutStatusText("Phone", 390, LAYOUTFAULTS{}), "Phone: 390px");
}

}  // namespace
