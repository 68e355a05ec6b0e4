#pragma once
#include <string>

class CTsObject;

// The design page fits itself and measures its objects as its load ends, in its
// own script, and tells the view through a console message with this prefix,
// followed by the number of the load, "|" and the answer batched measuring
// expects; the view draws the overlay frames before the load has ended. A page
// that does not (its scripts stopped, its console replaced by its own script)
// is measured by the view after the load.
inline constexpr const char* kMeasuredAtLoadPrefix = "@@design-measured@@:";

// Sizes the page element as the exported page sizes itself once loaded and
// leaves room below to draw new objects into (see the definition). Run again,
// it starts afresh.
std::string PageFitScript(const std::string& pageName);

// The design document with the script that fits and measures the page at the
// end of its load, numbered `load`.
std::string WithMeasuringAtLoad(const std::string& html, const CTsObject& page, int load);
