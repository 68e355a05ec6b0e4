#pragma once
#include <string>

#include "core/model/TsObject.h"

// A new object of `type` under `page` (made, not yet attached) placed where the
// user drew `drawn` (page coordinates) on the page whose rectangle is the page's
// own: "left" and "top" from the band's corner and "width" and "height" from its
// size, all snapped to the 4-pixel grid. A band of one pixel or less in a
// direction leaves that size to the object's default; a page-width block gets
// neither "left" nor "width". The other viewports get places derived from this
// one (ViewportPlacement.h).
CTsObject* MakeDrawnObject(CTsObject& page, const std::string& type, const TSRECT& drawn);
