/*
 * Turns a band drawn on the design page into a new object's position and size properties.
 * Positions are measured from the page rectangle's corner and snapped with SnapToGrid, and the
 * object is then placed in the other viewports.
 */
#include "core/design/DrawnObject.h"

#include "core/design/SurfaceGeometry.h"
#include "core/model/ModelHooks.h"
#include "core/model/ViewportPlacement.h"

namespace {

std::string Pixels(int value) { return std::to_string(SnapToGrid(value)) + "px"; }

}  // namespace

CTsObject* MakeDrawnObject(CTsObject& page, const std::string& type, const TSRECT& drawn) {
    auto* object = new CTsObject(&page, type);
    const TSRECT& area = page.rect;
    const int width = drawn.right - drawn.left;
    const int height = drawn.bottom - drawn.top;
    if (!object->IsType("PageWidthBlock")) {
        object->SetProperty("left", Pixels(drawn.left - area.left));
        if (width > 1) object->SetProperty("width", Pixels(width));
    }
    object->SetProperty("top", Pixels(drawn.top - area.top));
    if (height > 1) object->SetProperty("height", Pixels(height));
    // Runs only after the properties are set, because the other viewports' places are derived from
    // the ones just written.
    PlaceInOtherViewports(*object, page, CurrentViewport());
    return object;
}
