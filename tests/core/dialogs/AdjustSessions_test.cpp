/*
 * Exercises the adjust sessions that change one property on several objects at once. A session is
 * opened with the start values, the property name and the objects, and is then moved, applied or
 * given a preset any number of times. Each call writes the new text into the objects and returns
 * script statements for the live page. The tests expect the history to gain at most one undo step
 * per object over a whole session. The fixture's SetUp supplies the objects a and b and adds the
 * shadow and two-number properties the sessions work on.
 */
#include "core/dialogs/AdjustSessions.h"

#include "tests/core/design/PropertyFixture.h"

namespace {

class AdjustSessionsTest : public PropertyFixture {
protected:
    void SetUp() override {
        PropertyFixture::SetUp();
        // Both properties start empty and carry the Shadow and DoubleNumber subtypes.
        MakePair({{.name = "box-shadow", .value = "", .subtype = "Shadow"},
                  {.name = "background-size", .value = "", .subtype = "DoubleNumber"}});
    }
};

TEST_F(AdjustSessionsTest, SliderShiftsFromEachStartWithOneUndoStepPerObject) {
    a->SetProperty("width", std::string("50%"));
    b->SetProperty("width", std::string("100px"));
    CSliderAdjust slider;
    // The flags go with the starts: a opens at 50 with its flag set and writes percent, and b
    // opens at 100 without it and writes pixels. Each Move adds its offset to the start, not to
    // the last value, so Move(0) brings a back to 50%.
    slider.Open({50, 100}, "width", {true, false}, {a, b});
    EXPECT_EQ(slider.Move(10), "document.getElementById('a').style.width='60%';"
                               "document.getElementById('b').style.width='110px';");
    EXPECT_EQ(a->OwnValue("width"), "60%");
    slider.Move(0);
    EXPECT_EQ(a->OwnValue("width"), "50%");
    slider.Move(-3);
    EXPECT_EQ(b->OwnValue("width"), "97px");
    // Three moves over two objects leave two undo steps, and undoing both restores both starts.
    EXPECT_EQ(history.UndoList().size(), 2u);
    history.Undo();
    history.Undo();
    EXPECT_EQ(a->OwnValue("width"), "50%");
    EXPECT_EQ(b->OwnValue("width"), "100px");
}

TEST_F(AdjustSessionsTest, ShadowFromNothingBecomesAnOutsetShadow) {
    CShadowAdjust shadow;
    // An empty start reads as no shadow, with the default 2px lengths and the #888888 colour as
    // the controls' starting point.
    const SHADOWVALUE start = shadow.Open({"", ""}, "box-shadow", {a, b});
    EXPECT_TRUE(start.noShadow);
    SHADOWCONTROLS controls{start.horizontal, start.vertical, start.blur, start.spread, start.color, ShadowMode::Outset};
    const std::string script = shadow.Apply(controls);
    for (CTsObject* object : {a, b}) EXPECT_EQ(object->OwnValue("box-shadow"), "2px 2px 2px 2px #888888 ");
    EXPECT_NE(script.find("style.boxShadow='2px 2px 2px 2px #888888 ';"), std::string::npos);
    // Mode None writes an empty value, and the history still holds two steps after two Apply calls
    // over two objects.
    controls.mode = ShadowMode::None;
    shadow.Apply(controls);
    EXPECT_EQ(a->OwnValue("box-shadow"), "");
    EXPECT_EQ(history.UndoList().size(), 2u);
}

TEST_F(AdjustSessionsTest, TwoNumbersRecordOnlyObjectsThatLeaveTheirStart) {
    b->SetProperty("background-size", std::string("10px 20px"));
    CTwoNumberAdjust pair;
    pair.Open({"", "10px 20px"}, "background-size", {a, b});
    // Move(0, 0) writes the default 50% 50% onto a, whose text was empty, so a is recorded. b's
    // text stays 10px 20px, so nothing is recorded for b.
    pair.Move(0, 0);
    EXPECT_EQ(a->OwnValue("background-size"), "50% 50%");
    EXPECT_EQ(b->OwnValue("background-size"), "10px 20px");
    EXPECT_EQ(history.UndoList().size(), 1u);  // only a's text changed
    pair.Move(5, -5);
    EXPECT_EQ(b->OwnValue("background-size"), "15px 15px");
    EXPECT_EQ(history.UndoList().size(), 2u);
    // b is already recorded, so a further move adds no step.
    pair.Move(7, 0);
    EXPECT_EQ(history.UndoList().size(), 2u);
}

TEST_F(AdjustSessionsTest, APresetGoesToEveryObjectAndReloadsThePage) {
    CTwoNumberAdjust pair;
    pair.Open({"", ""}, "background-size", {a, b});
    EXPECT_EQ(pair.Presets().size(), 3u);
    // A preset replaces the value of each object and raises one page refresh plus one property
    // change per object.
    pair.ChoosePreset("cover");
    EXPECT_EQ(a->OwnValue("background-size"), "cover");
    EXPECT_EQ(b->OwnValue("background-size"), "cover");
    EXPECT_EQ(CountEvents(RefreshDesignPage), 1);
    EXPECT_EQ(CountEvents(RecordPropertyChange), 2);
}

TEST_F(AdjustSessionsTest, ObjectsGoneSinceOpeningAreSkipped) {
    CSliderAdjust slider;
    // b is removed and released after opening, so the move finds no object to change and returns
    // no statement.
    slider.Open({1}, "width", {false}, {b});
    Page()->RemoveChild(b);
    b->Release();
    EXPECT_EQ(slider.Move(1), "");
}

}  // namespace
