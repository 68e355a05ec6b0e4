#pragma once
#include <string>
#include <vector>

class CTsObject;

// The frames drawn into the design page's overlay layer: one per object of the
// page (red and solid when selected, grey and dotted otherwise), so the frame's
// outer box equals the measured rectangle. Socketed objects and the object being
// edited in place get none, nor do their subtrees. When exactly one object is
// selected, its eight resize handles follow the frames (HandleSquares).
std::string OverlayMarkup(const CTsObject& object);
// The dashed blue rectangle of a rubber band in progress, in page coordinates
// shifted by the scroll; empty when the page has none.
std::string FeedbackMarkup(const CTsObject& page, int scrollX, int scrollY);
// The script that replaces the overlay layer with the markup.
std::string OverlayScript(const std::string& markup);

// The same frames as a list of their style texts: the object frames of the page
// followed by the rubber band's, when one is shown. Objects the layout check
// flagged get an orange dashed frame unless selected.
std::vector<std::string> OverlayFrames(const CTsObject& page, int scrollX, int scrollY,
                                       const std::vector<const CTsObject*>& flagged = {});
// The markup of a list of frames (OverlayMarkup + FeedbackMarkup for the page's).
std::string FramesMarkup(const std::vector<std::string>& frames);
// The script that turns the frames `shown` into `wanted`: only the frames that
// changed get their new style. A layer that holds another number of frames than
// `shown` (a page loaded meanwhile) is replaced whole. Empty when nothing changed.
std::string OverlayUpdateScript(const std::vector<std::string>& shown, const std::vector<std::string>& wanted);
