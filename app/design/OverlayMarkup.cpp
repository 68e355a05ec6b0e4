/*
 * Builds the overlay that the design page draws over its objects, as CSS style texts for
 * absolutely or fixed positioned divs. Frames are collected depth-first from the page: one per
 * visible object, then the resize handles of a single selection, then the rubber band when one is
 * shown. OverlayMarkup and OverlayScript rewrite the whole layer. OverlayFrames and
 * OverlayUpdateScript compare the frames by index and restyle only the ones that changed.
 */
#include "app/design/OverlayMarkup.h"

#include <algorithm>
#include <cstdio>

#include "core/design/SurfaceGeometry.h"
#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"

namespace {

// Builds the style in a fixed 384-byte buffer, so a longer text is cut short. The z-index keeps
// every frame above the page's own content.
std::string FrameStyle(const char* position, int left, int top, int width, int height, const char* border,
                       const char* tail) {
    char text[384];
    std::snprintf(text, sizeof text,
                  "position: %s; left: %dpx; top: %dpx; width: %dpx; height: %dpx; border: %s; z-index: 9999;%s",
                  position, left, top, width, height, border, tail);
    return text;
}

std::string FrameMarkup(const std::string& style) { return "<div style=\"" + style + "\"></div>"; }

// The frame's border and how much of the measured box it takes.
struct BORDER {
    const char* style;
    // Two borders' width: both sides of the frame. Subtracting it from the measured size makes the
    // frame's outer box match the measured rectangle, because the box is content-box.
    int inset;
};

// Selection takes precedence, so a flagged object that is also selected still gets the red frame.
BORDER FrameBorder(const CTsObject& object, const std::vector<const CTsObject*>& flagged) {
    if (object.selected) return {"2px solid red", 4};
    if (std::find(flagged.begin(), flagged.end(), &object) != flagged.end()) return {"2px dashed #e67e00", 4};
    return {"1px dotted #B7B7B7", 2};
}

// An object the page positions as fixed gets a fixed frame, so the frame stays on the object when
// the page scrolls. The value is compared without regard to case.
const char* FramePosition(const CTsObject& object) {
    return EqualsNoCase(object.OwnValue("position"), "fixed") ? "fixed" : "absolute";
}

// The frame's border lies inside the measured box whatever box sizing the page's
// style sheets give every element (Bootstrap makes it border-box).
constexpr const char* kFrameTail = " box-sizing: content-box;";

// Walks depth-first, parents before children. A socketed object or one being edited cuts off its
// whole subtree. Example: a selected rectangle 100 by 40 gives width 96 and height 36, plus 2px of
// border on each side, which comes back to 100 by 40.
void AppendObjectFrames(const CTsObject& object, std::vector<std::string>& frames,
                        const std::vector<const CTsObject*>& flagged = {}) {
    if (object.socketed || object.editing) return;
    const TSRECT& r = object.rect;
    const BORDER border = FrameBorder(object, flagged);
    frames.push_back(FrameStyle(FramePosition(object), r.left, r.top, r.right - r.left - border.inset,
                                r.bottom - r.top - border.inset, border.style, kFrameTail));
    for (const CTsObject* child : object.children) AppendObjectFrames(*child, frames, flagged);
}

// The only object selected and framed, or null.
const CTsObject* SoleFramedSelection(const CTsObject& object, int& selectedCount) {
    // Counts the selected objects other than the site or page and returns the last one found in
    // walk order. The caller uses it only when the count is 1.
    if (object.socketed || object.editing) return nullptr;
    const CTsObject* found = object.selected && !object.IsSiteOrPage() ? &object : nullptr;
    if (found) ++selectedCount;
    for (const CTsObject* child : object.children)
        if (const CTsObject* inner = SoleFramedSelection(*child, selectedCount)) found = inner;
    return found;
}

// A single selected object shows its eight resize handles where the surface
// finds them; a selection of several keeps plain frames.
void AppendHandleFrames(const CTsObject& page, std::vector<std::string>& frames) {
    int selectedCount = 0;
    const CTsObject* selected = SoleFramedSelection(page, selectedCount);
    // With no selection, or with several, no handles are drawn.
    if (!selected || selectedCount != 1) return;
    for (const HANDLESQUARE& handle : HandleSquares(selected->rect)) {
        const TSRECT& s = handle.square;
        frames.push_back(FrameStyle(FramePosition(*selected), s.left, s.top, s.right - s.left, s.bottom - s.top,
                                    "none", " background: red; box-shadow: 0 0 0 1px #fff; box-sizing: border-box;"));
    }
}

std::string FeedbackFrame(const CTsObject& page, int scrollX, int scrollY) {
    // Gives empty text when there is no drag, which callers test for to leave the band out.
    if (!page.hasDragRect) return {};
    const TSRECT& r = page.dragRect;
    // Always fixed, so the scroll is subtracted to turn page coordinates into window coordinates.
    return FrameStyle("fixed", r.left - scrollX, r.top - scrollY, r.right - r.left, r.bottom - r.top,
                      "1px dashed blue", "");
}

}  // namespace

// Leaves out the rubber band. FeedbackMarkup supplies it separately.
std::string OverlayMarkup(const CTsObject& object) {
    std::vector<std::string> frames;
    AppendObjectFrames(object, frames);
    AppendHandleFrames(object, frames);
    return FramesMarkup(frames);
}

std::string FeedbackMarkup(const CTsObject& page, int scrollX, int scrollY) {
    const std::string frame = FeedbackFrame(page, scrollX, scrollY);
    return frame.empty() ? frame : FrameMarkup(frame);
}

std::string OverlayScript(const std::string& markup) {
    // Empty markup gives no script, so the layer is left as it is.
    if (markup.empty()) return {};
    // The markup goes inside a single-quoted script string.
    return "shadow_objects.innerHTML = '" + markup + "';";
}

std::vector<std::string> OverlayFrames(const CTsObject& page, int scrollX, int scrollY,
                                       const std::vector<const CTsObject*>& flagged) {
    std::vector<std::string> frames;
    AppendObjectFrames(page, frames, flagged);
    AppendHandleFrames(page, frames);
    const std::string feedback = FeedbackFrame(page, scrollX, scrollY);
    if (!feedback.empty()) frames.push_back(feedback);
    return frames;
}

std::string FramesMarkup(const std::vector<std::string>& frames) {
    std::string markup;
    for (const std::string& frame : frames) markup += FrameMarkup(frame);
    return markup;
}

std::string OverlayUpdateScript(const std::vector<std::string>& shown, const std::vector<std::string>& wanted) {
    // A different number of frames cannot be matched index by index, so the whole layer is
    // rewritten.
    if (shown.size() != wanted.size()) return OverlayScript(FramesMarkup(wanted));
    std::string changes;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i] != shown[i]) changes += "c[" + std::to_string(i) + "].setAttribute('style','" + wanted[i] + "');";
    if (changes.empty()) return {};
    // Checks the child count inside the page again, because the layer there may differ from
    // `shown`. Example: 3 frames where only frame 1 changed gives a single
    // "c[1].setAttribute(...)" call.
    return "(function(){var c=shadow_objects.children;if(c.length!=" + std::to_string(wanted.size()) + "){" +
           OverlayScript(FramesMarkup(wanted)) + "return;}" + changes + "})();";
}
