/*
 * Finds layout faults on a measured design page. CheckLayout gathers the page's shown, unsocketed
 * descendants depth first through Collect, then flags each one whose rectangle passes either side
 * of the page area by more than the tolerance. It then compares every text-bearing object with
 * every other and flags it when their rectangles share more than a pixel both ways and neither
 * object holds the other. LayoutStatusText turns the two lists into the status line, and Holds
 * tells whether an object was flagged.
 */
#include "core/design/LayoutCheck.h"

#include <algorithm>

#include "core/model/TsObject.h"
#include "core/services/TextCompare.h"

namespace {

// A pixel of rounding is not a fault.
constexpr int kTolerance = 1;

bool Shown(const TSRECT& r) { return r.right > r.left && r.bottom > r.top; }

// The shared width and height must each exceed the tolerance, so touching edges never meet:
// a.right 100 and b.left 99 share 1 pixel, which is not enough.
bool Meet(const TSRECT& a, const TSRECT& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > kTolerance &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kTolerance;
}

// True only when `outer` is a proper ancestor of `inner`: the walk starts at the parent, so an
// object never contains itself, and a null `inner` gives false.
bool Contains(const CTsObject& outer, const CTsObject* inner) {
    for (const CTsObject* at = inner ? inner->parent : nullptr; at; at = at->parent)
        if (at == &outer) return true;
    return false;
}

void Collect(const CTsObject& object, std::vector<const CTsObject*>& out) {
    for (const CTsObject* child : object.children) {
        // A skipped child's subtree is skipped too, so nothing inside a socketed or empty object
        // is checked.
        if (child->socketed || !Shown(child->rect)) continue;
        out.push_back(child);
        Collect(*child, out);
    }
}

// Singular only for exactly 1; the callers call it only for non-empty lists.
std::string Count(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Inline editing alone is enough; otherwise only the object's own "innerHTML" counts, and only
// when it holds more than white space.
bool BearsText(const CTsObject& object) {
    if (object.canInlineEdit) return true;
    const CTsProperty* content = object.properties.FindOwn("innerHTML");
    return content && !TrimWhiteSpace(content->GetValue().AsText()).empty();
}

bool LAYOUTFAULTS::Holds(const CTsObject* object) const {
    return std::find(overflowing.begin(), overflowing.end(), object) != overflowing.end() ||
           std::find(overlapping.begin(), overlapping.end(), object) != overlapping.end();
}

LAYOUTFAULTS CheckLayout(const CTsObject& page, int pageWidth) {
    int left = 0, right = pageWidth;
    if (Shown(page.rect)) {
        left = page.rect.left;
        right = page.rect.right;
    }
    std::vector<const CTsObject*> objects;
    Collect(page, objects);
    LAYOUTFAULTS faults;
    // Only horizontal bounds are checked. With the page at 0..390, a right edge of 392 exceeds 391
    // and is flagged, while 391 is not.
    for (const CTsObject* object : objects)
        if (object->rect.left < left - kTolerance || object->rect.right > right + kTolerance)
            faults.overflowing.push_back(object);
    std::vector<const CTsObject*> texts;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(texts),
                 [](const CTsObject* object) { return BearsText(*object); });
    // Meet and both Contains tests are symmetric, so both members of an overlapping pair end up in
    // the list.
    for (const CTsObject* a : texts) {
        const bool meets = std::any_of(texts.begin(), texts.end(), [&](const CTsObject* b) {
            return a != b && !Contains(*a, b) && !Contains(*b, a) && Meet(a->rect, b->rect);
        });
        if (meets) faults.overlapping.push_back(a);
    }
    return faults;
}

// The width named is always `pageWidth`, even when CheckLayout used the page's measured area.
std::string LayoutStatusText(const std::string& viewportName, int pageWidth, const LAYOUTFAULTS& faults) {
    std::string text = viewportName + ": " + std::to_string(pageWidth) + "px";
    if (!faults.overflowing.empty())
        text += "; " + Count(faults.overflowing.size(), "object overflows", "objects overflow") + " the " +
                std::to_string(pageWidth) + "px page";
    if (!faults.overlapping.empty())
        text += "; " + Count(faults.overlapping.size(), "text object overlaps another", "text objects overlap others");
    return text;
}
