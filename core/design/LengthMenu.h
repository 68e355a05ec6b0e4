#pragma once
#include <optional>
#include <string>
#include <vector>

class CTsObject;

// The length menu of the property pane: conversions of a length property between
// pixels and percent of the parent, "auto", the full page width, and the start
// numbers of the slider dialog.

enum LengthCommand : int {
    kAdjustBySlider = 32878,
    kConvertToPixel = 32841,
    kConvertToPercentage = 32842,
    kSetToAuto = 32843,
    kSetToFullPageWidth = 32873,
};

struct LENGTHMENUITEM {
    LengthCommand command;
    const char* text;
};
// The menu for the property `name`, in order; "Set to full page width" only for "width".
std::vector<LENGTHMENUITEM> LengthMenuItems(const std::string& name);

// The text a command makes of `value` given the parent's extent `base`, or nothing
// when the value stays. Neither conversion touches a value whose parent has no
// extent (not measured, or empty): it would give "0px" or a division by zero.
std::optional<std::string> ConvertLength(LengthCommand command, const std::string& value, int base);

// The parent's measured width ("LengthX") or height (any other subtype); 0 without a parent.
int ParentExtent(const CTsObject& object, const std::string& subtype);

// Runs a conversion on every object: each object whose value changes gets an undo
// step and the new text (no validation). True when any object changed.
bool ApplyLengthCommand(const std::vector<CTsObject*>& selection, const std::string& name,
                        const std::string& subtype, LengthCommand command);

// Where the slider starts for each object: the integer of its value, percent when it
// holds "%"; "auto" width or height start from the measured size.
struct SLIDERSTART {
    std::vector<int> numbers;
    std::vector<bool> percent;
};
SLIDERSTART SliderStart(const std::vector<CTsObject*>& selection, const std::string& name,
                        const std::string& subtype);
