// "Arrange for This Viewport": one column in reading order, widths that hold
// across the viewport's range, a uniform gap, and one undo step.
#include <gtest/gtest.h>

#include <map>

#include "core/design/ViewportArrangement.h"
#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/model/ViewportPlacement.h"
#include "tests/core/design/ViewportFixture.h"

namespace {

class ArrangementTest : public ViewportFixture {};

struct ArrangedCase {
    const char* name;
    const char* phone;  // "left top width height" after arranging
};

TEST_F(ArrangementTest, OneColumnInReadingOrderWithAUniformGap) {
    // Put in another order than the reading order.
    Put("_Basic_Button", "700px", "300px", "180px", "46px").SetName("Button");
    Put("Block", "520px", "40px", "400px", "200px").SetName("Text");
    Put("_Basic_Image", "40px", "300px", "320px", "220px").SetName("Picture");
    Put("_Basic_Heading", "40px", "40px", "480px", "60px").SetName("Title");
    std::map<const CTsObject*, std::string> tablet;
    for (const CTsObject* object : page->children) tablet[object] = Place(*object, kTablet);
    ArrangeForViewport(*page, kPhone);
    // Title: 90% of the page, its text wraps on narrow phones (60px * 480 / 288 -> 100px).
    // Text: likewise 200px * 400 / 288 -> 278px. Picture: 351px wide at 390px, ratio kept.
    // Button: narrower than the column, keeps its width and is centred.
    const ArrangedCase cases[] = {
        {"Title", "16px 16px 90% auto"},
        {"Text", "16px 132px 90% auto"},
        {"Picture", "16px 426px 90% 241px"},
        {"Button", "26.92% 683px 180px 46px"},
    };
    for (const ArrangedCase& c : cases) {
        const CTsObject* object = page->FindObjectByName(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(Place(*object, kPhone), c.phone) << c.name;
        EXPECT_EQ(Place(*object, kTablet), tablet[object]) << c.name << ": other viewports stay";
    }
    EXPECT_EQ(Place(*page->FindObjectByName("Button"), 0), "700px 300px 180px 46px") << "the base layout stays";
}

TEST_F(ArrangementTest, TheColumnHoldsAtEveryWidthOfTheRange) {
    for (int i = 0; i < 3; ++i) Put("Block", std::to_string(40 + 300 * i) + "px", "40px", "280px", "100px");
    Put("_Basic_Button", "40px", "200px", "250px", "46px");
    ArrangeForViewport(*page, kPhone);
    for (int window : {kNarrowestDeviceWidth, 360, 390, 767}) {
        int lastBottom = -1;
        for (const CTsObject* object : page->children) {
            const std::string left = TextIn(*object, kPhone, "left");
            const std::string width = TextIn(*object, kPhone, "width");
            const auto length = [window](const std::string& text) {
                return text.find('%') != std::string::npos ? static_cast<int>(window * std::stod(text) / 100)
                                                           : PixelLength(text);
            };
            EXPECT_GE(length(left), 0);
            EXPECT_LE(length(left) + length(width), window - kPageMargin) << window << " " << left << " " << width;
            const int top = PixelLength(TextIn(*object, kPhone, "top"));
            EXPECT_GT(top, lastBottom) << window;
            lastBottom = top;
        }
    }
}

TEST_F(ArrangementTest, ChildrenAreArrangedInsideTheirParentWhichGrowsToHoldThem) {
    CTsObject& band = Put("PageWidthBlock", "", "0px", "fullpagewidth", "120px");
    CTsObject& box = Put("Block", "40px", "200px", "600px", "100px");
    Put("Block", "320px", "10px", "260px", "60px", 0, &box);
    Put("Block", "10px", "10px", "260px", "60px", 0, &box);
    ArrangeForViewport(*page, kPhone);
    EXPECT_EQ(TextIn(band, kPhone, "width"), "fullpagewidth");
    EXPECT_EQ(TextIn(band, kPhone, "top"), "0px");
    // The box sits below the band: absolute, so its top counts from the page.
    EXPECT_EQ(TextIn(box, kPhone, "top"), "136px");
    EXPECT_EQ(TextIn(box, kPhone, "width"), "90%");
    // Inside the box (288px on the narrowest phone, so 256px between the margins)
    // the two children are stacked by their own reading order.
    EXPECT_EQ(Place(*box.children[1], kPhone), "16px 10px 88% auto");
    const int secondTop = PixelLength(TextIn(*box.children[0], kPhone, "top"));
    EXPECT_GT(secondTop, 10 + 60);
    EXPECT_GE(PixelLength(TextIn(box, kPhone, "height")), secondTop + 60);
}

TEST_F(ArrangementTest, FlowingBlocksAreShiftedFromWhereTheFlowPutsThem) {
    CTsObject& header = Put("PageWidthBlock", "", "0px", "fullpagewidth", "100px");
    CTsObject& hero = Put("PageWidthBlock", "", "0px", "fullpagewidth", "300px");
    ArrangeForViewport(*page, kPhone);
    EXPECT_EQ(TextIn(header, kPhone, "top"), "0px");
    // The flow already puts the hero 100px down; the gap is added to that.
    EXPECT_EQ(TextIn(hero, kPhone, "top"), std::to_string(kStackGap) + "px");
}

TEST_F(ArrangementTest, MeasuredHeightsOfTextThatFollowsItsContentCloseTheColumn) {
    CTsObject& first = Put("Block", "40px", "40px", "400px", "200px");
    CTsObject& second = Put("Block", "40px", "300px", "400px", "100px");
    ArrangeForViewport(*page, kPhone);
    EXPECT_EQ(TextIn(second, kPhone, "top"), "310px") << "16 + 200 * 400 / 288 (rounded up) + 16";
    first.rect = {16, 16, 367, 66};  // what the page showed at 390px: 50px of text
    ArrangeForViewport(*page, kPhone, true);
    EXPECT_EQ(TextIn(first, kPhone, "height"), "auto");
    // The text, 351px wide there, wraps onto more lines on 320px phones: 50 * 351 / 288.
    EXPECT_EQ(TextIn(second, kPhone, "top"), "93px");
}

TEST_F(ArrangementTest, TheBaseLayoutIsNeverArranged) {
    CTsObject& block = Put("Block", "500px", "40px", "400px", "200px");
    ArrangeForViewport(*page, 0);
    EXPECT_EQ(Place(block, 0), "500px 40px 400px 200px");
}

// Every value of every viewport of the page's objects.
std::map<std::string, std::string> AllValues(CTsObject& page) {
    std::map<std::string, std::string> values;
    for (CTsObject* object : ArrangedObjects(page))
        for (int viewport = 0; viewport <= ViewportCount(*object); ++viewport)
            for (const char* name : {"left", "top", "width", "height", "position"})
                values[object->GetName() + "/" + std::to_string(viewport) + "/" + name] = TextIn(*object, viewport, name);
    return values;
}

TEST(ArrangementUndo, OneUndoStepRestoresEveryValueOfEveryPage) {
    CRecordingPrompt prompt;
    CScopedLibrary library;
    InstallInstantiation();
    CTesseraDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CTreeEdits edits(doc);
    doc.site.CreatePage();
    std::vector<CTsObject*> pages(doc.site.children.begin(), doc.site.children.end());
    for (CTsObject* page : pages)
        for (int i = 0; i < 3; ++i) {
            auto* block = new CTsObject(page, "Block");
            SetTextIn(*block, 0, "left", std::to_string(20 + 310 * i) + "px");
            page->AppendChild(block);
        }
    const auto before0 = AllValues(*pages[0]), before1 = AllValues(*pages[1]);
    const size_t steps = doc.history.UndoList().size();
    ArrangePagesForViewport(edits, pages, 1);
    EXPECT_EQ(doc.history.UndoList().size(), steps + 1);
    EXPECT_TRUE(doc.modified);
    EXPECT_NE(AllValues(*pages[0]), before0);
    EXPECT_NE(AllValues(*pages[1]), before1);
    ASSERT_TRUE(doc.history.Undo());
    EXPECT_EQ(AllValues(*pages[0]), before0);
    EXPECT_EQ(AllValues(*pages[1]), before1);
    ASSERT_TRUE(doc.history.Redo());
    EXPECT_NE(AllValues(*pages[0]), before0);
}

}  // namespace
