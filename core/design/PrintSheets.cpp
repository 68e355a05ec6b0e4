#include "core/design/PrintSheets.h"

#include "core/model/TsObject.h"

namespace {

void CollectSpans(const CTsObject& object, std::vector<SPAN>& spans) {
    for (const CTsObject* child : object.children) {
        if (child->rect.bottom > child->rect.top) spans.push_back({child->rect.top, child->rect.bottom});
        CollectSpans(*child, spans);
    }
}

// The highest top of an object that `cut` would run through, that begins on the
// sheet from `start` and fits on one sheet; `cut` itself when there is none.
double HighestCrossingTop(const std::vector<SPAN>& objects, double start, double cut, double sheetHeight) {
    double highest = cut;
    for (const SPAN& span : objects) {
        const bool crossed = span.top < cut && span.bottom > cut;
        const bool fits = span.bottom - span.top <= sheetHeight;
        if (crossed && fits && span.top > start && span.top < highest) highest = span.top;
    }
    return highest;
}

// The end of the sheet that begins at `start`: moved up until no object that
// could be kept whole is cut (every move is upwards, so it ends).
double SheetEnd(const std::vector<SPAN>& objects, double start, double sheetHeight) {
    double cut = start + sheetHeight;
    for (;;) {
        const double above = HighestCrossingTop(objects, start, cut, sheetHeight);
        if (above >= cut) return cut;
        cut = above;
    }
}

}  // namespace

std::vector<SPAN> ObjectSpans(const CTsObject& page) {
    std::vector<SPAN> spans;
    CollectSpans(page, spans);
    return spans;
}

std::vector<double> SheetStarts(const std::vector<SPAN>& objects, double height, double sheetHeight) {
    std::vector<double> starts{0};
    if (sheetHeight <= 0) return starts;
    for (double end = SheetEnd(objects, 0, sheetHeight); end < height; end = SheetEnd(objects, end, sheetHeight))
        starts.push_back(end);
    return starts;
}
