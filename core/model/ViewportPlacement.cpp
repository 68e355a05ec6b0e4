/*
 * Places a newly made object in the viewports other than the one it was placed in, by rewriting
 * its per-viewport "left", "top", "width" and "height" texts. For each target viewport, PlaceIn
 * compares the object's box, measured in the source viewport, with the narrowest width of the
 * parent's area in the target. A box that fits keeps its texts. One that does not is stacked at
 * the margin below the parent's lowest other child, with a width from ColumnWidth. Values are read
 * and written through ViewportValues, so only properties with per-viewport entries change.
 */
#include "core/model/ViewportPlacement.h"

#include <algorithm>
#include <cmath>

#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"
#include "core/model/ViewportValues.h"

namespace {

const char* const kPlacement[] = {"left", "top", "width", "height"};

std::string Pixels(int value) { return std::to_string(value) + "px"; }

bool IsPercent(const std::string& text) { return TrimWhiteSpace(text).find('%') != std::string::npos; }

int PercentOf(const std::string& text, int whole) {
    // The number is read with atof, so "50%" of 390 gives floor(195.0) = 195; a text with no
    // leading number counts as 0 percent.
    return static_cast<int>(std::floor(whole * std::atof(TrimWhiteSpace(text).c_str()) / 100));
}

// A horizontal length within a parent `parent` pixels wide.
int HorizontalPixels(const std::string& text, int parent) {
    return IsPercent(text) ? PercentOf(text, parent) : PixelLength(text);
}

bool Displayed(const CTsObject& object, int viewport) {
    return !EqualsNoCase(TrimWhiteSpace(TextIn(object, viewport, "display")), "none");
}

void CopyPlacement(CTsObject& object, int from, int to) {
    for (const char* name : kPlacement) SetTextIn(object, to, name, TextIn(object, from, name));
}

void Stack(CTsObject& object, const CTsObject& parent, int from, int to, const PIXELBOX& box,
           const WIDTHSPAN& area) {
    const COLUMNWIDTH width = ColumnWidth(box.width, area, AllowsRelativeWidth(object));
    SetTextIn(object, to, "left", Pixels(kPageMargin));
    SetTextIn(object, to, "width", width.text);
    const int lowest = LowestBottom(parent, &object, to);
    // With no other displayed, unsocketed child under the parent, the top from the source viewport
    // is kept; otherwise the object goes 16 pixels below the lowest bottom.
    SetTextIn(object, to, "top", lowest < 0 ? TextIn(object, from, "top") : Pixels(lowest + kStackGap));
    SetTextIn(object, to, "height", TextIn(object, from, "height"));
}

void PlaceIn(CTsObject& object, const CTsObject& parent, int from, int to) {
    // A page-width block keeps its texts, since it spans the page in every viewport.
    if (SpansPageIn(object, from)) return CopyPlacement(object, from, to);
    const PIXELBOX box = BoxIn(object, ParentSpan(parent, from), from);
    const WIDTHSPAN area = ParentSpan(parent, to);
    // Comparing with the narrowest width makes the position hold across the target's whole range:
    // a box with left 600 and width 300 ends at 900, so it is stacked in an area whose narrowest
    // width is 320.
    if (box.Right() <= area.narrowest) return CopyPlacement(object, from, to);
    Stack(object, parent, from, to, box, area);
}

}  // namespace

PIXELBOX BoxIn(const CTsObject& object, int viewport) {
    return BoxIn(object, object.parent ? ParentSpan(*object.parent, viewport) : WIDTHSPAN{}, viewport);
}

PIXELBOX BoxIn(const CTsObject& object, const WIDTHSPAN& parent, int viewport) {
    PIXELBOX box;
    box.left = HorizontalPixels(TextIn(object, viewport, "left"), parent.preview);
    box.top = PixelLength(TextIn(object, viewport, "top"));
    if (SpansPageIn(object, viewport)) {
        box.left = 0;
        box.width = object.GetPage() ? PageSpan(*object.GetPage(), viewport).preview : parent.preview;
    } else {
        box.width = HorizontalPixels(TextIn(object, viewport, "width"), parent.preview);
    }
    // A width or height that is no pixel length falls back to the measured rectangle, clamped at
    // 0. That covers blank, "auto" and, for height, a percentage.
    if (box.width == 0) box.width = std::max(0, object.rect.right - object.rect.left);
    box.height = PixelLength(TextIn(object, viewport, "height"));
    if (box.height == 0) box.height = std::max(0, object.rect.bottom - object.rect.top);
    return box;
}

bool AllowsRelativeWidth(const CTsObject& object) {
    const CTsProperty* width = object.properties.FindOwn("width");
    // No width property, or one without a fixed list of choices, allows a percentage.
    if (!width || width->Options().empty()) return true;
    return std::any_of(width->Options().begin(), width->Options().end(),
                       [](const std::string& option) { return IsPercent(option); });
}

// Example: own 400 in a fluid area with narrowest 320 and preview 390. Room is 320 − 32 = 288,
// which is too narrow, so percent = 288 × 100 / 320 = 90. That gives "90%", preview 351 and
// narrowest 288. A fixed area gets "288px" instead. Each integer division rounds down.
COLUMNWIDTH ColumnWidth(int own, const WIDTHSPAN& area, bool relative) {
    const int room = std::max(0, area.narrowest - 2 * kPageMargin);
    COLUMNWIDTH width;
    if (own > 0 && own <= room) {
        width.text = Pixels(own);
        width.preview = width.narrowest = own;
        return width;
    }
    width.full = true;
    if (relative && area.fluid && area.narrowest > 0) {
        const int percent = room * 100 / area.narrowest;
        width.text = std::to_string(percent) + "%";
        width.preview = area.preview * percent / 100;
        width.narrowest = area.narrowest * percent / 100;
        return width;
    }
    width.text = Pixels(room);
    width.preview = width.narrowest = room;
    return width;
}

int LowestBottom(const CTsObject& parent, const CTsObject* except, int viewport) {
    int lowest = -1;
    for (const CTsObject* child : parent.children) {
        // BoxIn is called without a span, so each child's box is measured in its own parent's span
        // for the viewport.
        if (child == except || child->socketed || !Displayed(*child, viewport)) continue;
        lowest = std::max(lowest, BoxIn(*child, viewport).Bottom());
    }
    return lowest;
}

void PlaceInOtherViewports(CTsObject& object, const CTsObject& parent, int sourceViewport) {
    if (object.IsSiteOrPage()) return;
    const int count = ViewportCount(object);
    if (count == 0) return;
    // An out-of-range source falls back to the base layout. The loop runs through count inclusive,
    // because 0 is the base layout and 1 to count are the lists.
    if (sourceViewport < 0 || sourceViewport > count) sourceViewport = 0;
    for (int viewport = 0; viewport <= count; ++viewport)
        if (viewport != sourceViewport) PlaceIn(object, parent, sourceViewport, viewport);
}
