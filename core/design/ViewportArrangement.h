#pragma once
#include <vector>

class CTreeEdits;
class CTsObject;

// "Arrange for This Viewport": lays a page out for one viewport in a single
// column, in the reading order of the base layout (by top, then left; children
// inside their parent, arranged the same way within it). Each object is as wide
// as the area allows less the margins, a narrower one keeps its width and is
// centred; the values hold from the narrowest to the widest window of the
// viewport's range. Text-bearing objects made narrower get the height "auto"
// where they allow it,
// pictures keep their aspect ratio, and the objects follow each other with a
// uniform gap. Only the viewport's own values change; the base layout and the
// other viewports stay as they are. With `measured`, objects whose height follows
// their content take the height last measured from the design page (shown in
// this viewport after a first arrangement) instead of an estimate.
void ArrangeForViewport(CTsObject& page, int viewport, bool measured = false);

// Every object of the page that arranging may change (its descendants).
std::vector<CTsObject*> ArrangedObjects(CTsObject& page);

// Arranges each page for `viewport` (>= 1) after recording the state of all
// their objects as one undo step. Does nothing for the base layout.
void ArrangePagesForViewport(CTreeEdits& edits, const std::vector<CTsObject*>& pages, int viewport);
