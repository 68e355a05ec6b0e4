/*
 * Works out widths in whole CSS pixels from length texts and viewport records: the width a
 * viewport's page is previewed at, and the widths of the areas objects sit in. PageSpan judges a
 * page's width text at the viewport's preview window and at the narrowest window its range serves.
 * ParentSpan walks up the parent chain to the page, narrowing the span by each object's own width.
 * Each call that needs the site's records parses its "viewport" text anew.
 */
#include "core/model/ViewportWidths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/model/ViewportValues.h"

namespace {

// The leading decimal number of `text` and whether a unit `unit` follows it
// directly (blanks around allowed); false for anything else.
bool ReadNumber(const std::string& text, const char* unit, double& number) {
    const std::string trimmed = TrimWhiteSpace(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    number = std::strtod(trimmed.c_str(), &end);
    // Negative, infinite or NaN numbers fail, as do texts with no leading number. What follows the
    // number must equal the unit exactly, so "390 px" reads as pixels but "390PX" does not.
    if (end == trimmed.c_str() || !std::isfinite(number) || number < 0) return false;
    return TrimWhiteSpace(std::string(end)) == unit;
}

bool ReadPercent(const std::string& text, double& percent) { return ReadNumber(text, "%", percent); }

// `width` text of an object taken of a parent `parent` pixels wide; 0 when the
// text is no length.
int WidthOf(const std::string& width, int parent) {
    double percent = 0;
    if (ReadPercent(width, percent)) return static_cast<int>(std::floor(parent * percent / 100));
    return PixelLength(width);
}

const VIEWPORT* RecordOf(const VIEWPORTARRAY& records, int viewport) {
    if (viewport < 1 || viewport > static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<size_t>(viewport - 1)];
}

}  // namespace

int PixelLength(const std::string& text) {
    double number = 0;
    if (!ReadNumber(text, "px", number) && !ReadNumber(text, "", number)) return 0;
    // Rounds to the nearest pixel: "12.6px" gives 13.
    return static_cast<int>(std::lround(number));
}

int PreviewWidth(const VIEWPORT& record, int viewWidth) {
    // The first nonzero pixel width wins. A record with max 767 and no preview or pixel page width
    // previews at 767, while one with max 1440 uses `viewWidth`.
    if (const int preview = PixelLength(record.previewWidth)) return preview;
    if (const int page = PixelLength(record.pageWidth)) return page;
    const int maximum = PixelLength(record.mediaMaxWidth);
    if (maximum > 0 && maximum <= kLargestPreviewWidth) return maximum;
    return viewWidth;
}

int SurfaceWidth(const CTsObject& site, int viewport, int viewWidth) {
    const VIEWPORTARRAY records = ParseViewports(site.OwnValue("viewport"));
    const VIEWPORT* record = RecordOf(records, viewport);
    return record ? PreviewWidth(*record, viewWidth) : 0;
}

int PageAreaWidth(const std::string& pageWidth, int window) {
    // Pixels are tried first, so "960px" gives 960 whatever the window, while "80%" of 1280 gives
    // 1024.
    if (const int pixels = PixelLength(pageWidth)) return pixels;
    double percent = 0;
    if (ReadPercent(pageWidth, percent)) return static_cast<int>(std::floor(window * percent / 100));
    return window;
}

bool SpansPageIn(const CTsObject& object, int viewport) {
    return !object.IsSiteOrPage() && EqualsNoCase(TrimWhiteSpace(TextIn(object, viewport, "width")), "fullpagewidth");
}

WIDTHSPAN PageSpan(const CTsObject& page, int viewport) {
    std::string width = TextIn(page, viewport, "page-width");
    if (TrimWhiteSpace(width).empty() && page.root) width = page.root->OwnValue("page-width");
    const VIEWPORTARRAY records = page.root ? ParseViewports(page.root->OwnValue("viewport")) : VIEWPORTARRAY();
    const VIEWPORT* record = RecordOf(records, viewport);
    // The base layout and an unknown viewport number have no record, so both of their widths are
    // the 1280-pixel desktop window.
    const int previewWindow = record ? PreviewWidth(*record, kDesktopWindowWidth) : kDesktopWindowWidth;
    int narrowestWindow = previewWindow;
    if (record) {
        // Example: a viewport from 0 to 767, previewed at 767, has a narrowest window of min(767,
        // max(0, 320)) = 320. A page width of "100%" then gives preview 767, narrowest 320 and
        // fluid true, since any width that is not pixels follows the window.
        const int lowest = std::max(PixelLength(record->mediaMinWidth), kNarrowestDeviceWidth);
        narrowestWindow = std::min(previewWindow, lowest);
    }
    WIDTHSPAN span;
    span.fluid = PixelLength(width) == 0;
    span.preview = PageAreaWidth(width, previewWindow);
    span.narrowest = PageAreaWidth(width, narrowestWindow);
    return span;
}

WIDTHSPAN ParentSpan(const CTsObject& object, int viewport) {
    // An object with no parent is measured as a page.
    if (object.IsPage() || !object.parent) return PageSpan(object, viewport);
    const WIDTHSPAN outer = ParentSpan(*object.parent, viewport);
    if (SpansPageIn(object, viewport)) return object.GetPage() ? PageSpan(*object.GetPage(), viewport) : outer;
    const std::string width = TextIn(object, viewport, "width");
    double percent = 0;
    if (ReadPercent(width, percent)) {
        // A percentage is taken of both outer widths and keeps the outer fluidity; a pixel width
        // fixes both and is never fluid.
        return {WidthOf(width, outer.preview), WidthOf(width, outer.narrowest), outer.fluid};
    }
    if (const int pixels = PixelLength(width)) return {pixels, pixels, false};
    return outer;
}
