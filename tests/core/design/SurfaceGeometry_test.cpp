/*
 * Tests the plain geometry the design surface uses: turning client points into page points,
 * snapping deltas to the grid, rectangle containment, the handles around an object, hit and band
 * searches in the object tree, scroll-bar areas and cursor shapes. The functions without state are
 * checked with literal cases. The tests on handles and hits build a page with SurfaceFixture and
 * query HandleAt, HandleSquares, ObjectsAt and ObjectsInBand on it.
 */
#include "core/design/SurfaceGeometry.h"

#include "tests/core/design/SurfaceFixture.h"

// A page point is the client coordinate times 100 over the zoom, truncated, plus the scroll; for
// example 99*100/200 = 49, plus 10, gives 59.
TEST(SurfaceGeometry, ClientPointsBecomePagePoints) {
    struct Case {
        TSPOINT client;
        int zoom, scrollX, scrollY;
        TSPOINT page;
    } cases[] = {
        {{10, 20}, 100, 0, 0, {10, 20}},
        {{10, 20}, 100, 5, 300, {15, 320}},
        {{121, 60}, 120, 0, 0, {100, 50}},   // 12100 / 120 truncates
        {{99, 99}, 200, 10, 10, {59, 59}},
        {{-7, 5}, 100, 0, 0, {-7, 5}},
    };
    for (const Case& c : cases) {
        const TSPOINT page = ClientToPage(c.client, c.zoom, c.scrollX, c.scrollY);
        EXPECT_EQ(page.x, c.page.x) << c.client.x << " at " << c.zoom;
        EXPECT_EQ(page.y, c.page.y) << c.client.y << " at " << c.zoom;
    }
}

// Deltas snap to multiples of four toward zero, so +7 gives 4, -7 gives -4 and 41 gives 40.
TEST(SurfaceGeometry, DeltasSnapTowardZero) {
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {4, 4}, {7, 4}, {8, 8}, {-3, 0}, {-7, -4}, {-8, -8}, {41, 40}};
    for (const auto& [delta, snapped] : cases) EXPECT_EQ(SnapToGrid(delta), snapped) << delta;
}

// Containment is half-open, and RectBetween orders the corners, whichever way the two points were
// given.
TEST(SurfaceGeometry, RectanglesContainTheirTopLeftButNotTheirBottomRight) {
    const TSRECT r{10, 10, 20, 20};
    EXPECT_TRUE(RectContains(r, {10, 10}));
    EXPECT_TRUE(RectContains(r, {19, 19}));
    EXPECT_FALSE(RectContains(r, {20, 15}));
    EXPECT_FALSE(RectContains(r, {15, 20}));
    const TSRECT between = RectBetween({30, 5}, {10, 25});
    EXPECT_EQ(between, (TSRECT{10, 5, 30, 25}));
}

class SurfaceHandles : public SurfaceFixture {};

// The cases bound each handle band: 98 and 101 hit the left side of Box and 102 does not; 201 hits
// past the right and bottom, while 202 and 162 miss. A point within the bands of two sides counts
// as the corner.
TEST_F(SurfaceHandles, EdgesAndCornersWithinTwoPixels) {
    Place("Box", {100, 100, 200, 160});
    struct Case {
        TSPOINT point;
        int handle;
    } cases[] = {
        {{98, 98}, kTopLeftCorner},     {{101, 101}, kTopLeftCorner},  {{102, 102}, kNoHandle},
        {{99, 159}, kBottomLeftCorner}, {{199, 99}, kTopRightCorner},  {{201, 161}, kBottomRightCorner},
        {{98, 130}, kLeftEdge},         {{150, 98}, kTopEdge},         {{200, 130}, kRightEdge},
        {{150, 161}, kBottomEdge},      {{97, 130}, kNoHandle},        {{202, 130}, kNoHandle},
        {{150, 130}, kNoHandle},        {{150, 162}, kNoHandle},
    };
    for (const Case& c : cases) {
        const HANDLEHIT hit = HandleAt(*site.page, c.point);
        EXPECT_EQ(hit.handle, c.handle) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.object != nullptr, c.handle != kNoHandle);
    }
}

// Outer and Inner share the corner at 100,100, and Outer wins because it is tested first. Inner
// still owns its right edge at x 200, and neither the socketed object nor its child offers any
// handle.
TEST_F(SurfaceHandles, AParentIsTestedBeforeItsChildrenAndSocketedSubtreesAreSkipped) {
    CTsObject& outer = Place("Outer", {100, 100, 300, 300});
    Place(outer, "Inner", {100, 100, 200, 200});  // shares the top-left corner
    CTsObject& plugged = Place("Plugged", {400, 400, 500, 500});
    plugged.socketed = true;
    Place(plugged, "UnderPlug", {400, 400, 450, 450});
    const HANDLEHIT corner = HandleAt(*site.page, {100, 100});
    EXPECT_EQ(corner.object, &outer);
    EXPECT_EQ(HandleAt(*site.page, {200, 150}).object->GetName(), "Inner");
    EXPECT_EQ(HandleAt(*site.page, {400, 400}).object, nullptr);
    EXPECT_EQ(HandleAt(*site.page, {0, 0}).object, nullptr);  // the page has no handles
}

// Every pixel of every square must hit-test to that square's handle, so the drawn handles and the
// hit areas cannot drift apart.
TEST_F(SurfaceHandles, HandleSquaresLieWhereTheHitTestFindsTheirHandle) {
    // A roomy box shows all eight; in a box too small for edges between its
    // corners only the corners are left.
    const std::pair<TSRECT, size_t> cases[] = {{{100, 100, 200, 160}, 8}, {{10, 10, 16, 16}, 4}};
    for (const auto& [rect, count] : cases) {
        Place("Box" + std::to_string(rect.left), rect);
        const std::vector<HANDLESQUARE> squares = HandleSquares(rect);
        EXPECT_EQ(squares.size(), count) << rect.left;
        for (const HANDLESQUARE& s : squares)
            for (int x = s.square.left; x < s.square.right; ++x)
                for (int y = s.square.top; y < s.square.bottom; ++y)
                    EXPECT_EQ(HandleAt(*site.page, {x, y}).handle, s.handle) << x << "," << y;
    }
}

// At 25,25 the socketed Plugged itself is left out but its child UnderPlug is listed, and the
// order follows the tree. At 100,100 A is missed because its right and bottom are exclusive.
TEST_F(SurfaceHandles, HitsAndBandsVisitChildrenListsInPreOrder) {
    CTsObject& a = Place("A", {0, 0, 100, 100});
    Place(a, "A1", {10, 10, 50, 50});
    CTsObject& plugged = Place("Plugged", {0, 0, 60, 60});
    plugged.socketed = true;
    Place(plugged, "UnderPlug", {20, 20, 30, 30});
    Place("B", {40, 40, 200, 200});
    EXPECT_EQ(Names(ObjectsAt(*site.page, {25, 25})), "A A1 UnderPlug");
    EXPECT_EQ(Names(ObjectsAt(*site.page, {45, 45})), "A A1 B");
    EXPECT_EQ(Names(ObjectsAt(*site.page, {100, 100})), "B");
    EXPECT_EQ(Names(ObjectsInBand(*site.page, {90, 90, 120, 120})), "A B");
    EXPECT_EQ(Names(ObjectsInBand(*site.page, {100, 0, 140, 39})), "");  // touching edges do not overlap
}

// Bars are 17 pixels and appear only when the content overflows; a vertical bar narrows the width
// to 783, so content 790 wide then overflows and needs a horizontal bar along y 583 and beyond.
TEST(SurfaceGeometry, ScrollBarsOnlyWhereTheContentOverflows) {
    struct Case {
        int contentWidth, contentHeight;
        TSPOINT client;
        bool over;
    } cases[] = {
        {800, 600, {790, 10}, false},   // content fits: no bars
        {800, 2000, {783, 10}, true},   // vertical bar, 17 px at the right
        {800, 2000, {782, 10}, false},
        {780, 2000, {10, 590}, false},  // no horizontal bar
        {790, 2000, {10, 590}, true},   // the vertical bar narrows the width to 783
        {1200, 600, {10, 583}, true},
        {1200, 600, {790, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOverScrollBar(800, 600, c.client, c.contentWidth, c.contentHeight), c.over)
            << c.contentWidth << "x" << c.contentHeight << " at " << c.client.x << "," << c.client.y;
}

// An armed insert shows the cross whatever the handle; without one, the handle picks the resize
// direction, and no handle leaves the cursor unchanged.
TEST(SurfaceGeometry, CursorShapes) {
    EXPECT_EQ(CursorFor(true, kLeftEdge), SurfaceCursor::Cross);
    EXPECT_EQ(CursorFor(false, kNoHandle), SurfaceCursor::Unchanged);
    EXPECT_EQ(CursorFor(false, kRightEdge), SurfaceCursor::WestEast);
    EXPECT_EQ(CursorFor(false, kTopEdge), SurfaceCursor::NorthSouth);
    EXPECT_EQ(CursorFor(false, kBottomLeftCorner), SurfaceCursor::NorthEastSouthWest);
    EXPECT_EQ(CursorFor(false, kBottomRightCorner), SurfaceCursor::NorthWestSouthEast);
}
