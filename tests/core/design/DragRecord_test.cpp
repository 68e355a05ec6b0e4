/*
 * Tests the length handling behind dragging and resizing objects on the design surface.
 * ParseLength reads a CSS length, NormaliseDragRecord settles which of start, end and size stay
 * set, ShiftedLength adds a pixel delta, and StyleStatement writes one JavaScript style
 * assignment. The later tests place a 100 x 50 box in a 400 x 200 holder, capture a drag record
 * from it, apply MoveBy or ResizeBy, and compare both the lengths left on the object and the style
 * members named in the returned script, in order.
 */
#include "core/design/DragRecord.h"

#include "core/design/SurfaceGeometry.h"
#include "tests/core/design/SurfaceFixture.h"

namespace {

std::string Describe(const LENGTHVALUE& length) {
    // Unset lengths print as "unset" so missing and present values compare in one string check.
    if (!length.hasValue) return "unset";
    return FormatLength(length);
}

}  // namespace

TEST(DragRecord, ParseLength) {
    // From the table: blank text stays unset, a leading plus is dropped, a bare number is pixels,
    // percentages print with two decimals, and text that does not start with a number, such as
    // "auto" or "%5", becomes 0px.
    const std::pair<const char*, const char*> cases[] = {
        {"", "unset"},        {"   ", "unset"},      {"10%", "10.00%"},  {"10px", "10px"},
        {" 35.5% ", "35.50%"}, {"-12.5%", "-12.50%"}, {"+4px", "4px"},    {"auto", "0px"},
        {"%5", "0px"},         {"40", "40px"},         {".5%", "0.50%"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Describe(ParseLength(text)), expected) << '"' << text << '"';
}

TEST(DragRecord, NormalisingLeavesTwoOfThreeSet) {
    // Each row gives left, right and width inputs with the three expected results, then the same
    // for top, bottom and height.
    struct Case {
        const char *left, *right, *width;
        const char *startX, *endX, *sizeX;
        const char *top, *bottom, *height;
        const char *startY, *endY, *sizeY;
    } cases[] = {
        // all three set: the end goes
        {"10px", "5px", "50px", "10px", "unset", "50px", "1px", "2px", "3px", "1px", "unset", "3px"},
        // nothing set: the start appears, in percent across and in pixels down
        {"", "", "", "0.00%", "unset", "unset", "", "", "", "0px", "unset", "unset"},
        // only a size: the start appears
        {"", "", "50%", "0.00%", "unset", "50.00%", "", "", "20px", "0px", "unset", "20px"},
        // only a start: the size appears, as parsed
        {"10px", "", "", "10px", "unset", "0px", "5%", "", "", "5.00%", "unset", "0px"},
        // two set: as they are
        {"", "5px", "50px", "unset", "5px", "50px", "2px", "", "9px", "2px", "unset", "9px"},
    };
    for (const Case& c : cases) {
        DRAGINGINFO record;
        record.startX = ParseLength(c.left);
        record.endX = ParseLength(c.right);
        record.width = ParseLength(c.width);
        record.startY = ParseLength(c.top);
        record.endY = ParseLength(c.bottom);
        record.height = ParseLength(c.height);
        // Normalisation keeps at most two of start, end and size on each axis, so the caller
        // always has enough to place the object.
        NormaliseDragRecord(record);
        // The label names only the horizontal inputs; the vertical ones are identified by the
        // row's expected values.
        const std::string what = std::string(c.left) + "|" + c.right + "|" + c.width;
        EXPECT_EQ(Describe(record.startX), c.startX) << what;
        EXPECT_EQ(Describe(record.endX), c.endX) << what;
        EXPECT_EQ(Describe(record.width), c.sizeX) << what;
        EXPECT_EQ(Describe(record.startY), c.startY) << what;
        EXPECT_EQ(Describe(record.endY), c.endY) << what;
        EXPECT_EQ(Describe(record.height), c.sizeY) << what;
    }
}

TEST(DragRecord, PercentDeltasFollowTheParentSize) {
    // 10% in a 400 px parent moved 40 px: 40 / 400 is 10 points, giving 20%; the pixel form simply
    // adds 40 to give 50px.
    EXPECT_EQ(Describe(ShiftedLength({10, true, true}, 40, 400)), "20.00%");
    EXPECT_EQ(Describe(ShiftedLength({10, false, true}, 40, 400)), "50px");
    // -4 / 300 is about -1.33 points, so 10% becomes 8.67% after rounding to two decimals.
    EXPECT_EQ(Describe(ShiftedLength({10, true, true}, -4, 300)), "8.67%");
    EXPECT_EQ(Describe(ShiftedLength({10, true, true}, 40, 0)), "10.00%");  // no parent size: unchanged
    // An unset length stays unset whatever the delta.
    EXPECT_EQ(Describe(ShiftedLength({}, 40, 400)), "unset");
}

TEST(DragRecord, StyleStatementsQuoteTheName) {
    // The hyphenated name becomes its camel-case member, and the ||{style:{}} fallback makes the
    // assignment harmless when no element has that id.
    EXPECT_EQ(StyleStatement("margin-left", "Box1", "20.00%"),
              "(document.getElementById(\"Box1\")||{style:{}}).style.marginLeft=\"20.00%\";");
    // Quotes and backslashes in the object name are escaped so the name stays one string literal.
    EXPECT_EQ(StyleStatement("top", "a\"b\\c", "4px"),
              "(document.getElementById(\"a\\\"b\\\\c\")||{style:{}}).style.top=\"4px\";");
}

namespace {

using Properties = std::initializer_list<std::pair<const char*, const char*>>;

// "Box" (100 x 50, measured) inside "Holder", which measures 400 x 200.
CTsObject& PlaceBox(TestSite& site, Properties properties, const std::string& type = "Block") {
    CTsObject& holder = AddObject(*site.page, "Block", "Holder");
    // The holder is 400 x 200; the box below is 100 x 50, sitting 40 px right of and 20 px below
    // the holder's corner.
    holder.rect = {100, 100, 500, 300};
    CTsObject& box = AddObject(holder, type, "Box");
    AddBlankLengths(box);
    box.rect = {140, 120, 240, 170};
    // The given properties are written after AddBlankLengths, so they override whatever it set.
    for (const auto& [property, value] : properties) SetText(box, property, value);
    return box;
}

// "name=value" of the lengths the object holds, in a fixed order.
std::string Lengths(const CTsObject& object) {
    std::string text;
    for (const char* name : {"left", "top", "right", "bottom", "width", "height", "margin-left", "margin-top",
                             "margin-right", "margin-bottom"}) {
        // Empty values are skipped, so a length cleared to "" drops out of the text and the
        // expected strings list only set lengths.
        if (object.OwnValue(name).empty()) continue;
        text += (text.empty() ? "" : " ") + std::string(name) + "=" + object.OwnValue(name);
    }
    return text;
}

struct DragCase {
    const char* what;
    Properties properties;
    const char* type;
    // The kinds of edge or corner being dragged are the k* handle constants; kNoHandle turns the
    // case into a move.
    int handle;  // kNoHandle: a move
    // Pixel deltas of the drag, across and down.
    int dx, dy;
    const char* after;
    const char* script;  // the style members the step sets, in order
};

// The members named by the statements of a script, in order.
std::string Members(const std::string& script) {
    std::string members;
    // Each name runs from just after ".style." (7 characters) to the next "=", so
    // ".style.marginLeft=\"18px\"" contributes marginLeft.
    for (size_t at = script.find(".style."); at != std::string::npos; at = script.find(".style.", at + 1)) {
        const size_t begin = at + 7;
        members += (members.empty() ? "" : " ") + script.substr(begin, script.find('=', begin) - begin);
    }
    return members;
}

void RunDragCases(const std::vector<DragCase>& cases) {
    for (const DragCase& c : cases) {
        // Every case builds a fresh site, so no case sees another's changes.
        TestSite site{"index"};
        CTsObject& box = PlaceBox(site, c.properties, c.type);
        const std::vector<DRAGINGINFO> records{CaptureDragRecord(box)};
        const std::string script = c.handle == kNoHandle ? MoveBy(records, c.dx, c.dy)
                                                         : ResizeBy(records, c.handle, c.dx, c.dy);
        EXPECT_EQ(Lengths(box), c.after) << c.what;
        EXPECT_EQ(Members(script), c.script) << c.what;
        // An empty expected script means no statement at all, so there is no first statement to
        // check.
        if (*c.script) {
            EXPECT_EQ(script.rfind("(document.getElementById(\"Box\")||{style:{}}).style.", 0), 0u) << c.what;
        }
    }
}

}  // namespace

TEST(DragRecord, Moves) {
    // Traces: 10% + 40 / 400 gives 20%; a missing left starts at 0% and 40 / 400 gives 10%, a
    // missing top starts at 0px and gives 20px; right and bottom shrink as the box moves right and
    // down, so 10px - 8 is 2px and 10% - 20 / 200 is 0%; margin-top 5% + 20 / 200 gives 15%; a
    // page-width block ignores the horizontal delta.
    RunDragCases({
        {"percent left in a 400 px parent", {{"position", "absolute"}, {"left", "10%"}, {"top", "10px"}}, "Block",
         kNoHandle, 40, 0, "left=20.00% top=10px", "left top"},
        {"pixel left", {{"position", "absolute"}, {"left", "10px"}, {"top", "10px"}}, "Block", kNoHandle, 40, 8,
         "left=50px top=18px", "left top"},
        {"left, right and width set: only left moves",
         {{"position", "absolute"}, {"left", "10px"}, {"right", "30px"}, {"width", "50px"}}, "Block", kNoHandle, 8, 0,
         "left=18px top=0px right=30px width=50px", "left top"},
        {"missing left becomes percent, missing top pixels",
         {{"position", "absolute"}, {"width", "100px"}, {"height", "50px"}}, "Block", kNoHandle, 40, 20,
         "left=10.00% top=20px width=100px height=50px", "left top"},
        {"right and bottom move the other way",
         {{"position", "absolute"}, {"right", "10px"}, {"bottom", "10%"}, {"width", "5px"}, {"height", "5px"}},
         "Block", kNoHandle, 8, 20, "right=2px bottom=0.00% width=5px height=5px", "right bottom"},
        {"a page-width block moves only vertically",
         {{"position", "relative"}, {"left", "0px"}, {"top", "10px"}, {"width", "fullpagewidth"}}, "PageWidthBlock",
         kNoHandle, 40, 8, "left=0px top=18px width=fullpagewidth", "left top"},
        {"a static object moves by its margins, unset ones cleared",
         {{"margin-left", "10px"}, {"margin-top", "5%"}}, "Block", kNoHandle, 8, 20,
         "margin-left=18px margin-top=15.00%", "marginLeft marginTop marginRight marginBottom"},
    });
}

TEST(DragRecord, Resizes) {
    // Traces: dragging the left edge by -12 moves left 40 to 28 and grows width 100 to 112; width
    // 9 - 12 would be -3 and is held at 0; 25% + 40 / 400 gives 35%; with right and bottom set,
    // the top-left corner changes only width and height (100 + 4, 50 + 8); an auto width starts
    // from the measured 100, giving 108; a page-width block keeps its width, so only the height
    // moves and its side edges produce an empty script.
    RunDragCases({
        {"left edge outwards by 12", {{"position", "absolute"}, {"left", "40px"}, {"top", "0px"}, {"width", "100px"}},
         "Block", kLeftEdge, -12, 0, "left=28px top=0px width=112px", "left width"},
        {"a width below 0 becomes 0", {{"position", "absolute"}, {"left", "40px"}, {"top", "0px"}, {"width", "9px"}},
         "Block", kRightEdge, -12, 0, "left=40px top=0px width=0px", "width"},
        {"percent width in a 400 px parent", {{"position", "absolute"}, {"left", "0px"}, {"top", "0px"}, {"width", "25%"}},
         "Block", kRightEdge, 40, 0, "left=0px top=0px width=35.00%", "width"},
        {"bottom-right corner", {{"position", "absolute"}, {"left", "0px"}, {"top", "0px"}, {"width", "100px"}, {"height", "50px"}},
         "Block", kBottomRightCorner, 8, 4, "left=0px top=0px width=108px height=54px", "width height"},
        {"top-left corner with right and bottom set",
         {{"position", "absolute"}, {"right", "10px"}, {"bottom", "10px"}, {"width", "100px"}, {"height", "50px"}},
         "Block", kTopLeftCorner, -4, -8, "right=10px bottom=10px width=104px height=58px", "width height"},
        {"an auto width starts from the measured width",
         {{"position", "absolute"}, {"left", "0px"}, {"top", "0px"}, {"width", "auto"}}, "Block", kRightEdge, 8, 0,
         "left=0px top=0px width=108px", "width"},
        {"a page-width block keeps its width",
         {{"position", "relative"}, {"top", "0px"}, {"width", "fullpagewidth"}, {"height", "50px"}}, "PageWidthBlock",
         kBottomRightCorner, 40, 8, "top=0px width=fullpagewidth height=58px", "height"},
        {"a page-width block's side edges change nothing",
         {{"position", "relative"}, {"top", "0px"}, {"width", "fullpagewidth"}, {"height", "50px"}}, "PageWidthBlock",
         kLeftEdge, -40, 0, "top=0px width=fullpagewidth height=50px", ""},
    });
}
