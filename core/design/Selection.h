#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/design/SurfaceGeometry.h"

// Choosing objects on the design surface with a click or a rubber band.

// Asks the user which of several overlapping objects a click means: the names in
// hit order, followed by "Select All". Returns the identifier of the item taken:
// 0 to n - 1 for a name, n for "Select All"; a dismissed choice answers 0.
using HitChooser = std::function<int(const std::vector<std::string>& names)>;

struct SELECTRESULT {
    bool anyHit = false;
    bool menuShown = false;
};

// The page and every object under it lose the selected flag.
void ClearSelection(CTsObject& page);
// The selection a click at `point` makes. Clicking an already selected object
// keeps the selection (so a group can be dragged) unless a hit lies strictly
// inside it; one object under the point is selected; of several, the innermost
// one when the others enclose it, otherwise the one the chooser names. With
// `control` the selection is extended instead of replaced, and a click on the
// only object under the point toggles it.
SELECTRESULT SelectAt(CTsObject& page, TSPOINT point, bool control, const HitChooser& choose);
// Selects every object the band overlaps; without `control` only those.
void SelectInBand(CTsObject& page, const TSRECT& band, bool control);
// The selected objects under the page, pre-order.
std::vector<CTsObject*> SelectedObjects(CTsObject& page);
