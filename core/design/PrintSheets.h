#pragma once
#include <vector>

class CTsObject;

// An object's vertical extent on the page, in page pixels.
struct SPAN {
    int top = 0;
    int bottom = 0;
};

// The extents of the measured objects of `page`, the page itself left out.
std::vector<SPAN> ObjectSpans(const CTsObject& page);

// Where the sheets of a printed page begin, in page pixels from its top: the
// `height` of the page is cut into pieces at most `sheetHeight` tall. A cut that
// would run through an object that fits on one sheet moves up to that object's
// top, so that the object starts the next sheet whole; an object taller than a
// sheet, or one that began before the sheet, is cut where the sheet ends.
std::vector<double> SheetStarts(const std::vector<SPAN>& objects, double height, double sheetHeight);
