/*
 * Builds and runs the property pane's length menu for a selection. LengthMenuItems lists the
 * commands in menu order. ApplyLengthCommand reads each selected object's own value, takes the
 * parent's measured extent from ParentExtent and asks ConvertLength for new text. When there is
 * new text, it records an undo step through the hub and then writes the value. SliderStart reads
 * the same own values to seed the slider dialog, putting the measured size in place of "auto".
 */
#include "core/design/LengthMenu.h"

#include "core/document/AppEventHub.h"
#include "core/model/TsObject.h"
#include "core/services/DecimalText.h"
#include "core/services/TextCompare.h"

namespace {

// A '%' anywhere in the text marks the value as a percentage.
bool HasPercent(const std::string& value) { return value.find('%') != std::string::npos; }

}  // namespace

std::vector<LENGTHMENUITEM> LengthMenuItems(const std::string& name) {
    std::vector<LENGTHMENUITEM> items = {{kAdjustBySlider, "Adjust by slider ..."},
                                         {kConvertToPixel, "Convert to Pixel Number"},
                                         {kConvertToPercentage, "Convert to Percentage"},
                                         {kSetToAuto, "Set to auto"}};
    if (EqualsNoCase(name, "width")) items.push_back({kSetToFullPageWidth, "Set to full page width"});
    return items;
}

std::optional<std::string> ConvertLength(LengthCommand command, const std::string& value, int base) {
    switch (command) {
        case kConvertToPixel: {
            // Only percentages become pixels. A value read as 50 with a base of 390 gives 195px,
            // and the int cast drops any fraction.
            if (value.empty() || !HasPercent(value) || base == 0) return std::nullopt;
            const int pixels = static_cast<int>(ReadDecimalNumber(value) * base / 100.0);
            return std::to_string(pixels) + "px";
        }
        case kConvertToPercentage:
            // Refuses percentages, "auto" and a zero base. Pixels are read as an integer, so 195
            // with a base of 390 gives 50.00% through FormatFixed with two places.
            if (value.empty() || HasPercent(value) || EqualsNoCase(value, "auto") || base == 0) return std::nullopt;
            return FormatFixed(ReadDecimalInt(value) * 100.0 / base, 2) + "%";
        // A value already at the target yields nothing, so ApplyLengthCommand records no undo step
        // for it.
        case kSetToAuto:
            if (EqualsNoCase(value, "auto")) return std::nullopt;
            return std::string("auto");
        case kSetToFullPageWidth:
            if (EqualsNoCase(value, "fullpagewidth")) return std::nullopt;
            return std::string("fullpagewidth");
        // kAdjustBySlider also lands here: the slider gets its numbers from SliderStart instead.
        default:
            return std::nullopt;
    }
}

int ParentExtent(const CTsObject& object, const std::string& subtype) {
    if (!object.parent) return 0;
    const TSRECT& r = object.parent->rect;
    // Reads the parent's rectangle as stored, so an unmeasured parent gives 0, which both
    // conversions refuse.
    return EqualsNoCase(subtype, "LengthX") ? r.right - r.left : r.bottom - r.top;
}

bool ApplyLengthCommand(const std::vector<CTsObject*>& selection, const std::string& name,
                        const std::string& subtype, LengthCommand command) {
    bool changed = false;
    for (CTsObject* object : selection) {
        // The base is taken per object, so objects under different parents convert to different
        // texts.
        const std::optional<std::string> text = ConvertLength(command, object->OwnValue(name), ParentExtent(*object, subtype));
        if (!text) continue;
        // The undo step for this object is dispatched before the write.
        AppEventHub::Instance().Dispatch(RecordPropertyChange, reinterpret_cast<intptr_t>(object));
        object->SetProperty(name, *text);
        changed = true;
    }
    return changed;
}

SLIDERSTART SliderStart(const std::vector<CTsObject*>& selection, const std::string& name,
                        const std::string& subtype) {
    // The two vectors run in parallel, with one entry per selected object in selection order.
    SLIDERSTART start;
    for (const CTsObject* object : selection) {
        const std::string value = object->OwnValue(name);
        int number = ReadDecimalInt(value);
        if (EqualsNoCase(value, "auto")) {
            const TSRECT& r = object->rect;
            const bool horizontal = EqualsNoCase(subtype, "LengthX");
            // An "auto" value on a property other than width or height starts the slider at 0.
            number = 0;
            if (EqualsNoCase(name, "width") || EqualsNoCase(name, "height"))
                number = horizontal ? r.right - r.left : r.bottom - r.top;
        }
        start.numbers.push_back(number);
        start.percent.push_back(HasPercent(value));
    }
    return start;
}
