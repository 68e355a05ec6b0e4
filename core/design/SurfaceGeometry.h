#pragma once
#include <vector>

#include "core/model/TsObject.h"

// The geometry of the design surface: turning points of the browser window into
// page points, finding the objects and resize handles under a point, and the
// 4-pixel grid that drags and drawn objects snap to. Object rectangles are in page
// coordinates (as measured from the design page).

struct TSPOINT {
    int x = 0;
    int y = 0;
    bool operator==(const TSPOINT& other) const { return x == other.x && y == other.y; }
};

// Resize handles of an object's frame: its four edges and four corners.
enum SurfaceHandle : int {
    kNoHandle = 0,
    kLeftEdge = 1,
    kRightEdge = 2,
    kTopEdge = 3,
    kBottomEdge = 4,
    kTopLeftCorner = 5,
    kTopRightCorner = 6,
    kBottomLeftCorner = 7,
    kBottomRightCorner = 8,
};

struct HANDLEHIT {
    int handle = kNoHandle;
    CTsObject* object = nullptr;
};

// Pointer shapes of the design surface.
enum class SurfaceCursor { Unchanged, Cross, WestEast, NorthSouth, NorthEastSouthWest, NorthWestSouthEast };

// A point of the browser window's client area as a page point, with the zoom in
// percent and the page's scroll position (divisions truncate toward zero).
TSPOINT ClientToPage(TSPOINT client, int zoomPercent, int scrollX, int scrollY);
// A pointer delta snapped to the 4-pixel grid by truncating division: 7 gives 4,
// -7 gives -4.
int SnapToGrid(int delta);
// The normalised rectangle between two points (right and bottom exclusive, so a
// rectangle between equal points is empty).
TSRECT RectBetween(TSPOINT a, TSPOINT b);
// left <= x < right and top <= y < bottom.
bool RectContains(const TSRECT& rect, TSPOINT point);

// The objects under the page whose rectangle contains the point: pre-order of the
// children lists, without socketed objects (their own children still count).
std::vector<CTsObject*> ObjectsAt(CTsObject& page, TSPOINT point);
// The objects under the page whose rectangle and the band overlap by a non-empty
// area, in the same order and with the same exclusions.
std::vector<CTsObject*> ObjectsInBand(CTsObject& page, const TSRECT& band);
// The resize handle under the point: the first object in pre-order (a parent
// before its children; socketed objects and their subtrees skipped) with an edge
// or corner within 2 pixels of the point. Corners win over edges.
HANDLEHIT HandleAt(CTsObject& page, TSPOINT point);
// A visible resize handle: the square of page points in which HandleAt finds
// `handle` for the object.
struct HANDLESQUARE {
    int handle = kNoHandle;
    TSRECT square;
};
// The handle squares of an object's rectangle: its four corners and the
// midpoints of its four edges, each as large as the reach HandleAt allows. An
// edge square is left out when the object is too small for the hit test to
// find that edge at the square (the corners win there).
std::vector<HANDLESQUARE> HandleSquares(const TSRECT& rect);
// True when the pointer (client coordinates) lies on a scroll bar the page shows:
// a vertical bar when the content is taller than the client area, a horizontal
// one when it is wider than what the vertical bar leaves; each 17 pixels wide.
bool IsOverScrollBar(int clientWidth, int clientHeight, TSPOINT client, int contentWidth, int contentHeight);
// The pointer shape: a cross while insertion is armed, otherwise the arrows of
// the handle (none for no handle).
SurfaceCursor CursorFor(bool insertArmed, int handle);
