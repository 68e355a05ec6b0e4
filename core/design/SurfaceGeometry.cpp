/*
 * Geometry of the design surface: client-to-page conversion, grid snapping, hit tests of objects
 * and resize handles, the handle squares to draw, scroll-bar detection and the cursor for a
 * handle. Object hit tests visit the page's descendants in pre-order and skip site, page and
 * socketed objects, but still descend below a socketed object. Handle search instead skips a
 * socketed object's whole subtree, and an object is tested before its children, so an outer
 * object's handle wins. HandleSquares reuses HandleOf, so a drawn square lies wholly inside the
 * zone that hits its handle.
 */
#include "core/design/SurfaceGeometry.h"

#include <algorithm>
#include <functional>

namespace {

// A point counts as near an edge within the half-open range [edge-2, edge+2).
constexpr int kHandleReach = 2;
// Assumed width of a scroll bar in client pixels.
constexpr int kScrollBarWidth = 17;

// Pre-order over the descendants of `object` (not itself) through the children lists.
void ForEachDescendant(CTsObject& object, const std::function<void(CTsObject&)>& visit) {
    for (CTsObject* child : object.children) {
        visit(*child);
        ForEachDescendant(*child, visit);
    }
}

std::vector<CTsObject*> Collect(CTsObject& page, const std::function<bool(const CTsObject&)>& wanted) {
    std::vector<CTsObject*> found;
    ForEachDescendant(page, [&](CTsObject& object) {
        if (!object.IsSiteOrPage() && !object.socketed && wanted(object)) found.push_back(&object);
    });
    return found;
}

// Half-open: low is included and high is excluded.
bool Within(int value, int low, int high) { return value >= low && value < high; }

// Corners take precedence, and edges count only along the span between the corner zones. For
// left=10 and right=50, x in [8,12) is near the left, [48,52) near the right and [12,48) along.
// When the rectangle is narrower than 4, both near tests can hold and the left corners win.
int HandleOf(const TSRECT& r, TSPOINT p) {
    const int d = kHandleReach;
    const bool nearLeft = Within(p.x, r.left - d, r.left + d);
    const bool nearRight = Within(p.x, r.right - d, r.right + d);
    const bool nearTop = Within(p.y, r.top - d, r.top + d);
    const bool nearBottom = Within(p.y, r.bottom - d, r.bottom + d);
    const bool alongX = Within(p.x, r.left + d, r.right - d);
    const bool alongY = Within(p.y, r.top + d, r.bottom - d);
    if (nearLeft && nearTop) return kTopLeftCorner;
    if (nearLeft && nearBottom) return kBottomLeftCorner;
    if (nearRight && nearTop) return kTopRightCorner;
    if (nearRight && nearBottom) return kBottomRightCorner;
    if (nearLeft && alongY) return kLeftEdge;
    if (alongX && nearTop) return kTopEdge;
    if (nearRight && alongY) return kRightEdge;
    if (alongX && nearBottom) return kBottomEdge;
    return kNoHandle;
}

// hit.handle may be set to kNoHandle on the way; the result counts only when true is returned.
bool FindHandle(CTsObject& object, TSPOINT point, HANDLEHIT& hit) {
    if (object.socketed) return false;
    if (!object.IsSiteOrPage()) {
        hit.handle = HandleOf(object.rect, point);
        if (hit.handle != kNoHandle) {
            hit.object = &object;
            return true;
        }
    }
    for (CTsObject* child : object.children)
        if (FindHandle(*child, point, hit)) return true;
    return false;
}

}  // namespace

TSPOINT ClientToPage(TSPOINT client, int zoomPercent, int scrollX, int scrollY) {
    // A zoom of zero or below is treated as 100%. Integer division truncates, so x=150 at 200%
    // gives 75 before the scroll is added.
    if (zoomPercent <= 0) zoomPercent = 100;
    return {client.x * 100 / zoomPercent + scrollX, client.y * 100 / zoomPercent + scrollY};
}

// Truncates toward zero: 7→4, -7→-4, 3→0.
int SnapToGrid(int delta) { return delta / 4 * 4; }

TSRECT RectBetween(TSPOINT a, TSPOINT b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The right and bottom edges are outside the rectangle.
bool RectContains(const TSRECT& rect, TSPOINT point) {
    return Within(point.x, rect.left, rect.right) && Within(point.y, rect.top, rect.bottom);
}

std::vector<CTsObject*> ObjectsAt(CTsObject& page, TSPOINT point) {
    return Collect(page, [point](const CTsObject& object) { return RectContains(object.rect, point); });
}

std::vector<CTsObject*> ObjectsInBand(CTsObject& page, const TSRECT& band) {
    return Collect(page, [&band](const CTsObject& object) {
        const TSRECT& r = object.rect;
        // Requires an overlap with positive area, so rectangles that only touch do not count, and
        // a zero-width band selects nothing.
        return std::max(r.left, band.left) < std::min(r.right, band.right) &&
               std::max(r.top, band.top) < std::min(r.bottom, band.bottom);
    });
}

HANDLEHIT HandleAt(CTsObject& page, TSPOINT point) {
    HANDLEHIT hit;
    if (!FindHandle(page, point, hit)) return {};
    return hit;
}

std::vector<HANDLESQUARE> HandleSquares(const TSRECT& rect) {
    const int d = kHandleReach;
    const int midX = (rect.left + rect.right) / 2, midY = (rect.top + rect.bottom) / 2;
    auto around = [d](int x, int y) { return TSRECT{x - d, y - d, x + d, y + d}; };
    // Squares of 4×4 centred on the corners and the edge midpoints.
    const HANDLESQUARE candidates[] = {
        {kTopLeftCorner, around(rect.left, rect.top)},     {kTopEdge, around(midX, rect.top)},
        {kTopRightCorner, around(rect.right, rect.top)},   {kRightEdge, around(rect.right, midY)},
        {kBottomRightCorner, around(rect.right, rect.bottom)}, {kBottomEdge, around(midX, rect.bottom)},
        {kBottomLeftCorner, around(rect.left, rect.bottom)}, {kLeftEdge, around(rect.left, midY)},
    };
    std::vector<HANDLESQUARE> squares;
    for (const HANDLESQUARE& candidate : candidates) {
        const TSRECT& s = candidate.square;
        // Every point of the square must hit the handle: its first and last ones tell.
        if (HandleOf(rect, {s.left, s.top}) == candidate.handle &&
            HandleOf(rect, {s.right - 1, s.bottom - 1}) == candidate.handle)
            squares.push_back(candidate);
    }
    return squares;
}

// Example: a client of 800×600 showing content of 800×1000 has a vertical bar. 800−17 < 800 also
// adds a horizontal bar, so points with x ≥ 783 or y ≥ 583 count.
bool IsOverScrollBar(int clientWidth, int clientHeight, TSPOINT client, int contentWidth, int contentHeight) {
    const bool vertical = clientHeight < contentHeight;
    const bool horizontal = clientWidth - (vertical ? kScrollBarWidth : 0) < contentWidth;
    return (vertical && client.x >= clientWidth - kScrollBarWidth) ||
           (horizontal && client.y >= clientHeight - kScrollBarWidth);
}

SurfaceCursor CursorFor(bool insertArmed, int handle) {
    // An armed insert shows the cross whatever handle is under the pointer.
    if (insertArmed) return SurfaceCursor::Cross;
    switch (handle) {
    case kLeftEdge:
    case kRightEdge: return SurfaceCursor::WestEast;
    case kTopEdge:
    case kBottomEdge: return SurfaceCursor::NorthSouth;
    case kTopRightCorner:
    case kBottomLeftCorner: return SurfaceCursor::NorthEastSouthWest;
    case kTopLeftCorner:
    case kBottomRightCorner: return SurfaceCursor::NorthWestSouthEast;
    default: return SurfaceCursor::Unchanged;
    }
}
