#pragma once
#include <string>

#include "core/model/ViewportWidths.h"

class CTsObject;

// Where objects go in viewports other than the one they were placed in. An
// object's values for a viewport are plain texts of its lists; these rules only
// choose which texts to write.

// The space kept free at the sides of a page (or parent) in a stacked column,
// and between the objects of the column.
constexpr int kPageMargin = 16;
constexpr int kStackGap = 16;

// An object's box in pixels within its parent for one viewport, from its values
// there: a percentage is taken of the parent's preview width, a size that is no
// length (blank, "auto") is the measured one.
struct PIXELBOX {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
};
PIXELBOX BoxIn(const CTsObject& object, int viewport);
// The same within a parent whose span is given (for an object not attached yet).
PIXELBOX BoxIn(const CTsObject& object, const WIDTHSPAN& parent, int viewport);

// Whether the object's "width" may hold a percentage: its definition offers no
// fixed list of choices, or one with a "%".
bool AllowsRelativeWidth(const CTsObject& object);

// The width of an object put into a column of `area` at the margins: its own
// width `own` (0 when unknown) when that fits the narrowest width of the area
// less both margins, else as much of the area as that leaves, as a percentage
// when the area follows the window and `relative` allows it, so it holds across
// the area's whole range.
struct COLUMNWIDTH {
    std::string text;  // the "width" value
    int preview = 0;   // what it measures at the area's preview width
    int narrowest = 0; // ... and at the narrowest
    bool full = false; // spans the area between the margins
};
COLUMNWIDTH ColumnWidth(int own, const WIDTHSPAN& area, bool relative);

// The bottom, in pixels, of the lowest object under `parent` placed in
// `viewport`, leaving out `except`, socketed objects and objects not displayed
// there; -1 when there is none.
int LowestBottom(const CTsObject& parent, const CTsObject* except, int viewport);

// Gives a newly made object, attached to `parent` or about to be, places in
// every viewport other than `sourceViewport`, where it has just been placed:
// where the parent's area in a viewport is wide enough for it across that
// viewport's range, the same position and size; else stacked at the margin,
// below the lowest object already under the same parent, as wide as the column
// allows. A page-width block keeps its values everywhere. Only the values of
// the placement properties that have per-viewport entries are written.
void PlaceInOtherViewports(CTsObject& object, const CTsObject& parent, int sourceViewport);
