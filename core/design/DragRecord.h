#pragma once
#include <string>
#include <vector>

#include "core/model/TsObject.h"
#include "core/model/ValueSyntax.h"

// Turning a pointer delta into new position and size values of the dragged
// objects. Each drag captures the lengths of its objects once (a record per
// object); every pointer move recomputes from that capture, writes the model and
// yields one script of style assignments that shows the change in the page
// without reloading it.

// One dragged object as it was when the drag began. For a static object the four
// positions are its margins, otherwise "left", "top", "right", "bottom".
struct DRAGINGINFO {
    CTsObject* object = nullptr;
    int parentWidth = 0;   // of the parent's measured rectangle; 0 without a parent
    int parentHeight = 0;
    LENGTHVALUE startX;  // left or margin-left
    LENGTHVALUE startY;  // top or margin-top
    LENGTHVALUE endX;    // right or margin-right
    LENGTHVALUE endY;    // bottom or margin-bottom
    LENGTHVALUE width;
    LENGTHVALUE height;
};

// A property text as a length: unset when blank; otherwise its leading decimal
// number, in percent when a "%" follows the first character.
LENGTHVALUE ParseLength(const std::string& text);
// Makes every axis draggable: of start, end and size, exactly two stay set. With
// all three set the end goes; with fewer than two a missing start becomes 0 (a
// percent horizontally, pixels vertically), else a missing size becomes 0.
void NormaliseDragRecord(DRAGINGINFO& record);
// The record of `object`: its lengths and its parent's size, normalised. A size
// that is set but not a number (such as "auto") is taken as the measured size in
// pixels, so resizing starts from what the page shows.
DRAGINGINFO CaptureDragRecord(CTsObject& object);
// `length` moved by `delta` pixels along an axis whose parent measures
// `parentSize`: a percent grows by delta * 100 / parentSize. Unset lengths stay
// unset; a percent of a parent that measures 0 stays unchanged.
LENGTHVALUE ShiftedLength(const LENGTHVALUE& length, int delta, int parentSize);
// The script statement that sets one style property (CSS name) of the element of
// `objectName` to `value` in the design page; nothing when the page lacks it.
std::string StyleStatement(const std::string& property, const std::string& objectName, const std::string& value);

// Moves every record's object by (dx, dy) from its captured position: writes
// the model and returns the style statements. A page-width block moves only
// vertically.
std::string MoveBy(const std::vector<DRAGINGINFO>& records, int dx, int dy);
// Resizes every record's object from the side or corner `handle` (SurfaceHandle)
// by (dx, dy): the sides the handle names move, the size follows, a negative size
// becomes 0. A page-width block resizes only vertically.
std::string ResizeBy(const std::vector<DRAGINGINFO>& records, int handle, int dx, int dy);
