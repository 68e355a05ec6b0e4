/*
 * Captures a dragged object's sides (margins for static objects) and sizes once, then normalises
 * each axis so a drag can shift it. MoveBy and ResizeBy shift those captured lengths with
 * ShiftedLength, which turns pixel deltas into percent through the parent's measured size.
 * WriteSide and WriteSize then store each result in the model and append one StyleStatement per
 * written property.
 */
#include "core/design/DragRecord.h"

#include <cctype>
#include <charconv>

#include "core/design/SurfaceGeometry.h"
#include "core/services/ScriptText.h"
#include "core/services/TextCompare.h"

namespace {

// The leading decimal number of a trimmed text ("-12.5px" gives -12.5); false
// when it does not start with one. Independent of the process locale.
bool ReadLeadingNumber(std::string_view text, double& value) {
    // std::from_chars accepts no leading '+', so either sign is stripped here and then applied to
    // the parsed magnitude.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rejects texts such as "auto" before parsing. A leading dot is allowed, so ".5" reads as 0.5.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return false;
    double number = 0;
    // Parsing stops at the first character that cannot continue the number, so "12.5px" reads 12.5
    // and the unit is ignored.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
    if (error != std::errc()) return false;
    value = negative ? -number : number;
    return true;
}

bool IsPageWidthBlock(const CTsObject& object) { return object.IsType("PageWidthBlock"); }

// The name of one of the four sides: margins for a static object.
std::string SideProperty(const CTsObject& object, const char* side) {
    return object.IsStatic() ? std::string("margin-") + side : std::string(side);
}

// "margin-left" gives "marginLeft".
std::string ScriptStyleMember(const std::string& property) {
    std::string member;
    bool upper = false;
    for (char c : property) {
        if (c == '-') {
            upper = true;
            continue;
        }
        member += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return member;
}

// Writes the side: always for a static object's margin (an unset value clears
// it), only when set for a positioned object's side.
void WriteSide(CTsObject& object, const char* side, const LENGTHVALUE& length, std::string& script) {
    const std::string property = SideProperty(object, side);
    if (object.IsStatic()) SetLength(object, property, length);
    else if (length.hasValue) SetLengthIfValid(object, property, length);
    else return;
    script += StyleStatement(property, object.GetName(), FormatLength(length));
}

void WriteSize(CTsObject& object, const char* property, LENGTHVALUE length, std::string& script) {
    if (!length.hasValue) return;
    // The clamp comes before writing: a 30px width shrunk by 50 becomes 0px, not -20px.
    if (length.value < 0) length.value = 0;
    SetLengthIfValid(object, property, length);
    script += StyleStatement(property, object.GetName(), FormatLength(length));
}

void NormaliseAxis(LENGTHVALUE& start, LENGTHVALUE& end, LENGTHVALUE& size, bool startInPercent) {
    // Counts the set lengths, with each bool adding 0 or 1. For left 10px, right 20px and width
    // 100px all three are set and right is dropped, so a drag moves left and width. With exactly
    // two set, the axis stays as it is.
    const int set = start.hasValue + end.hasValue + size.hasValue;
    if (set == 3) {
        end.hasValue = false;
    } else if (set < 2) {
        // With only width set, start becomes 0% (0px vertically). With only left set, the size is
        // marked set and keeps its parsed value.
        if (!start.hasValue) start = LENGTHVALUE{0, startInPercent, true};
        else if (!size.hasValue) size.hasValue = true;
    }
}

// A set size that is no number ("auto") starts from the measured size.
LENGTHVALUE CaptureSize(const CTsObject& object, const char* property, int measured) {
    const std::string text = TrimWhiteSpace(object.OwnValue(property));
    LENGTHVALUE length = ParseLength(text);
    double ignored = 0;
    // ParseLength marks "auto" as set but with no number. Here it becomes the measured size, so a
    // 120-pixel-wide element captures width 120px.
    if (length.hasValue && !ReadLeadingNumber(text, ignored)) length = LENGTHVALUE{double(measured), false, true};
    return length;
}

bool Has(int handle, std::initializer_list<int> handles) {
    for (int h : handles)
        if (h == handle) return true;
    return false;
}

}  // namespace

LENGTHVALUE ParseLength(const std::string& text) {
    const std::string trimmed = TrimWhiteSpace(text);
    LENGTHVALUE length;
    if (trimmed.empty()) return length;
    length.hasValue = true;
    // A '%' after the first character makes the length a percent: "50%" is one, "%5" is not.
    length.isPercent = trimmed.find('%', 1) != std::string::npos;
    // The result is ignored, so a non-numeric text stays set with the default value. CaptureSize
    // detects that case separately.
    ReadLeadingNumber(trimmed, length.value);
    return length;
}

void NormaliseDragRecord(DRAGINGINFO& record) {
    NormaliseAxis(record.startX, record.endX, record.width, true);
    NormaliseAxis(record.startY, record.endY, record.height, false);
}

DRAGINGINFO CaptureDragRecord(CTsObject& object) {
    DRAGINGINFO record;
    record.object = &object;
    // Without a parent both sizes stay 0, and ShiftedLength then leaves percent lengths unchanged.
    if (const CTsObject* parent = object.parent) {
        record.parentWidth = parent->rect.right - parent->rect.left;
        record.parentHeight = parent->rect.bottom - parent->rect.top;
    }
    record.startX = ParseLength(object.OwnValue(SideProperty(object, "left")));
    record.startY = ParseLength(object.OwnValue(SideProperty(object, "top")));
    record.endX = ParseLength(object.OwnValue(SideProperty(object, "right")));
    record.endY = ParseLength(object.OwnValue(SideProperty(object, "bottom")));
    record.width = CaptureSize(object, "width", object.rect.right - object.rect.left);
    record.height = CaptureSize(object, "height", object.rect.bottom - object.rect.top);
    NormaliseDragRecord(record);
    return record;
}

LENGTHVALUE ShiftedLength(const LENGTHVALUE& length, int delta, int parentSize) {
    LENGTHVALUE shifted = length;
    if (!length.hasValue) return shifted;
    if (!length.isPercent) shifted.value += delta;
    else if (parentSize != 0) shifted.value += delta * 100.0 / parentSize;
    return shifted;
}

std::string StyleStatement(const std::string& property, const std::string& objectName, const std::string& value) {
    // A block added while the page reloads is not on the page yet: its statement does nothing.
    return "(document.getElementById(" + ScriptStringLiteral(objectName, '"') + ")||{style:{}}).style." +
           ScriptStyleMember(property) + "=" + ScriptStringLiteral(value, '"') + ";";
}

std::string MoveBy(const std::vector<DRAGINGINFO>& records, int dx, int dy) {
    std::string script;
    for (const DRAGINGINFO& r : records) {
        CTsObject& object = *r.object;
        const int x = IsPageWidthBlock(object) ? 0 : dx;
        // Right and bottom shift by the opposite delta, so both sides follow the object: moving by
        // 5 turns right 20px into 15px.
        WriteSide(object, "left", ShiftedLength(r.startX, x, r.parentWidth), script);
        WriteSide(object, "top", ShiftedLength(r.startY, dy, r.parentHeight), script);
        WriteSide(object, "right", ShiftedLength(r.endX, -x, r.parentWidth), script);
        WriteSide(object, "bottom", ShiftedLength(r.endY, -dy, r.parentHeight), script);
    }
    return script;
}

std::string ResizeBy(const std::vector<DRAGINGINFO>& records, int handle, int dx, int dy) {
    std::string script;
    for (const DRAGINGINFO& r : records) {
        CTsObject& object = *r.object;
        const bool horizontal = !IsPageWidthBlock(object);
        // A left handle moves the start and shrinks the size by the same amount. Left 20px and
        // width 100px dragged 10 to the right give left 30px and width 90px, while the right side
        // stays put.
        if (horizontal && Has(handle, {kLeftEdge, kTopLeftCorner, kBottomLeftCorner})) {
            WriteSide(object, "left", ShiftedLength(r.startX, dx, r.parentWidth), script);
            WriteSize(object, "width", ShiftedLength(r.width, -dx, r.parentWidth), script);
        }
        // A right handle shifts the end inward by dx and grows the size. For a positioned object,
        // an end left unset by normalising writes nothing.
        if (horizontal && Has(handle, {kRightEdge, kTopRightCorner, kBottomRightCorner})) {
            WriteSide(object, "right", ShiftedLength(r.endX, -dx, r.parentWidth), script);
            WriteSize(object, "width", ShiftedLength(r.width, dx, r.parentWidth), script);
        }
        // Vertical handles act on every object, page-width blocks included.
        if (Has(handle, {kTopEdge, kTopLeftCorner, kTopRightCorner})) {
            WriteSide(object, "top", ShiftedLength(r.startY, dy, r.parentHeight), script);
            WriteSize(object, "height", ShiftedLength(r.height, -dy, r.parentHeight), script);
        }
        if (Has(handle, {kBottomEdge, kBottomLeftCorner, kBottomRightCorner})) {
            WriteSide(object, "bottom", ShiftedLength(r.endY, -dy, r.parentHeight), script);
            WriteSize(object, "height", ShiftedLength(r.height, dy, r.parentHeight), script);
        }
    }
    return script;
}
