#pragma once
#include <string>

#include "core/model/Viewport.h"

class CTsObject;

// The widths, in CSS pixels, at which a page is seen in each viewport: the
// width the design surface lays the page out at, and the narrowest window the
// viewport's range serves, so values written for a viewport can be made to hold
// across that whole range.

// Devices wider than this are not phones or tablets: a viewport whose upper bound
// lies above it is not previewed at that bound.
constexpr int kLargestPreviewWidth = 1024;
// The narrowest phone a viewport starting at 0 is expected to serve.
constexpr int kNarrowestDeviceWidth = 320;
// The window the base layout is judged in when its page width follows the window.
constexpr int kDesktopWindowWidth = 1280;

// A length text in whole pixels: "390px" and "390" give 390; percentages, "auto",
// other units, blanks and negative numbers give 0.
int PixelLength(const std::string& text);

// The width the design page is laid out at while `record` is current: its
// "preview-width" when set, else its pixel "page-width", else its
// "media-max-width" when that is at most kLargestPreviewWidth, else `viewWidth`.
int PreviewWidth(const VIEWPORT& record, int viewWidth);

// The width the design surface lays its page out at while viewport `viewport` of
// `site` is current: its preview width (above), or 0 for the base layout and a
// number the site has no viewport for, which keep the view's full width.
int SurfaceWidth(const CTsObject& site, int viewport, int viewWidth);

// The width a page area whose width text is `pageWidth` takes in a window
// `window` pixels wide: pixels stay, a percentage is of the window, anything else
// (blank, "auto") is the window.
int PageAreaWidth(const std::string& pageWidth, int window);

// How wide an area (a page, or an object as a parent of others) is in one
// viewport: at the viewport's preview width and at the narrowest window of its
// range. `fluid` is true when the width follows the window.
struct WIDTHSPAN {
    int preview = 0;
    int narrowest = 0;
    bool fluid = false;
};

// True when the object's "width" for `viewport` is "fullpagewidth" (any case):
// a page-width block, which spans the page whatever its parent.
bool SpansPageIn(const CTsObject& object, int viewport);

// The page area of `page` in viewport `viewport` (0 the base layout): its
// "page-width" for that viewport (the site's when blank) over the viewport's
// preview window and narrowest window. The base layout is judged in a desktop
// window.
WIDTHSPAN PageSpan(const CTsObject& page, int viewport);
// The inner width of `object` as a parent in `viewport`: the page's span for a
// page, else the object's "width" for that viewport taken of its parent's span
// (a page-width block and an object without a length width span their parent).
WIDTHSPAN ParentSpan(const CTsObject& object, int viewport);
