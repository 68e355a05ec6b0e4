#include "core/design/Selection.h"

#include <algorithm>

namespace {

// `inner` lies inside `outer` with a gap on all four sides.
bool StrictlyInside(const TSRECT& inner, const TSRECT& outer) {
    return inner.left > outer.left && inner.top > outer.top && inner.right < outer.right &&
           inner.bottom < outer.bottom;
}

// `outer` reaches past `inner` on the left, top and bottom sides.
bool EnclosesLeftTopBottom(const TSRECT& outer, const TSRECT& inner) {
    return outer.left < inner.left && outer.top < inner.top && outer.bottom > inner.bottom;
}

void SelectOnly(CTsObject& page, const std::vector<CTsObject*>& objects, bool control) {
    if (!control) ClearSelection(page);
    for (CTsObject* object : objects) object->selected = true;
}

// A click on an object that is already selected: true when the selection stays
// as it is (toggled only by a control-click on a lone hit).
bool KeepSelectionOnSelectedHit(const std::vector<CTsObject*>& hits, bool control) {
    const auto selected = std::find_if(hits.begin(), hits.end(), [](CTsObject* hit) { return hit->selected; });
    if (selected == hits.end()) return false;
    const TSRECT& outer = (*selected)->rect;
    for (CTsObject* hit : hits)
        if (hit != *selected && StrictlyInside(hit->rect, outer)) return false;
    if (hits.size() == 1 && control) hits.front()->selected = !hits.front()->selected;
    return true;
}

// Among several hits, the innermost one when the others enclose it; or null.
CTsObject* EnclosedHit(const std::vector<CTsObject*>& hits) {
    CTsObject* candidate = hits.front();
    for (CTsObject* hit : hits)
        if (hit->rect.right < candidate->rect.right) candidate = hit;
    for (CTsObject* hit : hits)
        if (hit != candidate && !EnclosesLeftTopBottom(hit->rect, candidate->rect)) return nullptr;
    return candidate;
}

}  // namespace

void ClearSelection(CTsObject& page) {
    page.selected = false;
    for (CTsObject* child : page.children) ClearSelection(*child);
}

SELECTRESULT SelectAt(CTsObject& page, TSPOINT point, bool control, const HitChooser& choose) {
    const std::vector<CTsObject*> hits = ObjectsAt(page, point);
    SELECTRESULT result;
    result.anyHit = !hits.empty();
    if (hits.empty()) {
        if (!control) ClearSelection(page);
        return result;
    }
    if (KeepSelectionOnSelectedHit(hits, control)) return result;
    if (hits.size() == 1) {
        SelectOnly(page, hits, control);
        return result;
    }
    if (CTsObject* inner = EnclosedHit(hits)) {
        SelectOnly(page, {inner}, control);
        return result;
    }
    std::vector<std::string> names;
    for (CTsObject* hit : hits) names.push_back(hit->GetName());
    const int chosen = choose ? choose(names) : 0;
    const bool all = chosen == static_cast<int>(hits.size());
    const size_t one = chosen >= 0 && chosen < static_cast<int>(hits.size()) ? static_cast<size_t>(chosen) : 0;
    SelectOnly(page, all ? hits : std::vector<CTsObject*>{hits[one]}, control);
    result.menuShown = true;
    return result;
}

void SelectInBand(CTsObject& page, const TSRECT& band, bool control) {
    SelectOnly(page, ObjectsInBand(page, band), control);
}

std::vector<CTsObject*> SelectedObjects(CTsObject& page) {
    std::vector<CTsObject*> selected;
    page.CollectSelected(selected);
    return selected;
}
