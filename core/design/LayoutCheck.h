#pragma once
#include <string>
#include <vector>

class CTsObject;

// The layout check shown while a viewport is current: over the rectangles last
// measured from the design page, which objects stick out of the page area and
// which text-bearing objects lie on another one.

// Shows text that wraps: editable in place, or with HTML content of its own.
bool BearsText(const CTsObject& object);

struct LAYOUTFAULTS {
    std::vector<const CTsObject*> overflowing;  // reach past either side of the page area
    std::vector<const CTsObject*> overlapping;  // text-bearing, on another text-bearing object
    bool Empty() const { return overflowing.empty() && overlapping.empty(); }
    bool Holds(const CTsObject* object) const;
};

// Checks every shown object of `page` (socketed objects and empty rectangles
// left out) against the page's measured area, or against 0..`pageWidth` when the
// page has not been measured. Objects inside one another do not overlap.
LAYOUTFAULTS CheckLayout(const CTsObject& page, int pageWidth);

// The status bar's words: "Mobile Phone: 390px", followed by what the check
// found ("; 3 objects overflow the 390px page; 2 objects overlap").
std::string LayoutStatusText(const std::string& viewportName, int pageWidth, const LAYOUTFAULTS& faults);
