/*
 * Tests committing typed or picked property values for one or more selected objects, and the
 * length menu. CommitPropertyValue writes each selected object whose value differs, raising
 * RecordPropertyChange for each so the fixture's history gains one undo step per object. It then
 * marks the site modified and redraws, while a refused value shows a message and hands the old
 * value back through restore. ConvertLength, ApplyLengthCommand and SliderStart move lengths
 * between pixels and percentages of the parent box.
 */
#include "core/design/PropertyEdits.h"

#include "core/design/LengthMenu.h"
#include "core/model/ValueSyntax.h"
#include "tests/core/design/PropertyFixture.h"

namespace {

class PropertyEditsTest : public PropertyFixture {
protected:
    void SetUp() override {
        PropertyFixture::SetUp();
        // Each of a and b gets an empty Length, an empty Link and a black Color property; MakePair
        // clears the events of defining them.
        MakePair({{.name = "margin-left", .value = "", .subtype = "Length"},
                  {.name = "titlelink", .value = "", .subtype = "Link"},
                  {.name = "background", .value = "#000000", .subtype = "Color"}});
    }
};

TEST_F(PropertyEditsTest, PlaceholdersOfAMultipleSelectionChangeNothing) {
    a->SetProperty("margin-left", std::string("5px"));
    events.clear();
    PropertyVariant restore;
    // A dash is what a multiple selection shows for differing values, and "a,b" is its joined
    // name, so committing either back is accepted but writes nothing and raises no event.
    EXPECT_TRUE(CommitPropertyValue({a, b}, "margin-left", std::string("-"), restore));
    EXPECT_TRUE(CommitPropertyValue({a, b}, "name", std::string("a,b"), restore));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(b->GetName(), "b");
    EXPECT_EQ(a->OwnValue("margin-left"), "5px");
    // An empty selection has nothing to write, and the commit reports failure.
    EXPECT_FALSE(CommitPropertyValue({}, "margin-left", std::string("1px"), restore));
}

TEST_F(PropertyEditsTest, ACommitWritesEveryObjectThatDiffersWithOneUndoStepEach) {
    b->SetProperty("margin-left", std::string("12px"));
    events.clear();
    PropertyVariant restore;
    // A bare number is completed with px; only a differs from 12px, so exactly one undo step is
    // recorded, and undoing it brings a back to empty.
    ASSERT_TRUE(CommitPropertyValue({a, b}, "margin-left", std::string("12"), restore));
    EXPECT_EQ(a->OwnValue("margin-left"), "12px");
    EXPECT_EQ(b->OwnValue("margin-left"), "12px");
    EXPECT_EQ(CountEvents(RecordPropertyChange), 1);
    EXPECT_EQ(events.back(), RefreshDesignPage);
    EXPECT_EQ(history.UndoList().size(), 1u);
    history.Undo();
    EXPECT_EQ(a->OwnValue("margin-left"), "");
}

// One typed value is one action: each object records its undo step, the trees
// hear of a rename, and the site is marked modified and the page redrawn once.
TEST_F(PropertyEditsTest, OneTypedValueRaisesEachEventOncePerAction) {
    struct CASE {
        std::vector<CTsObject*> selection;
        const char* name;
        const char* value;
        std::vector<int> raised;
        std::vector<int> posted;
    };
    // Expected events come in order: one RecordPropertyChange per object written,
    // RefreshWidgetTree only for a rename, then SetModified and RefreshDesignPage; the site tree
    // refresh for a rename is posted rather than raised.
    const CASE cases[] = {
        {{a}, "margin-left", "7", {RecordPropertyChange, SetModified, RefreshDesignPage}, {}},
        {{a, b}, "margin-left", "9", {RecordPropertyChange, RecordPropertyChange, SetModified, RefreshDesignPage}, {}},
        {{a}, "name", "first", {RecordPropertyChange, RefreshWidgetTree, SetModified, RefreshDesignPage},
         {RefreshSiteTree}},
        {{site}, "viewport", "[{\"name\":\"Phone\"}]", {RecordPropertyChange, SetModified, RefreshDesignPage}, {}},
        // Nothing differs: the grid's commit still marks the site and redraws.
        {{a}, "margin-left", "9", {SetModified, RefreshDesignPage}, {}},
    };
    for (const CASE& c : cases) {
        // Both lists are cleared for each case, so the last case, repeating the 9 given to a in
        // the second case, sees only the two closing events.
        events.clear();
        posted.clear();
        PropertyVariant restore;
        EXPECT_TRUE(CommitPropertyValue(c.selection, c.name, std::string(c.value), restore)) << c.name;
        EXPECT_EQ(events, c.raised) << c.name << " " << c.value;
        EXPECT_EQ(posted, c.posted) << c.name << " " << c.value;
    }
}

// Another picture empties the widget's sample description, in the picture's undo
// step; a description the user wrote stays, and so does the sample for other edits.
TEST_F(PropertyEditsTest, AnotherPictureEmptiesTheSampleDescriptionOnly) {
    // Both objects start with the sample picture and its sample description; b's description is
    // then changed as a user would.
    for (CTsObject* object : {a, b}) {
        Define(*object, {.name = "src", .value = "widgets/Basic/Image/picture.jpg", .subtype = "File"});
        Define(*object, {.name = "alt", .value = "A calm lake"});
    }
    b->SetProperty("alt", std::string("Our workshop"));
    PropertyVariant restore;
    ASSERT_TRUE(CommitPropertyValue({a, b}, "margin-left", std::string("3"), restore));
    EXPECT_EQ(a->OwnValue("alt"), "A calm lake");
    history.Clear();
    ASSERT_TRUE(CommitPropertyValue({a, b}, "src", std::string("/pictures/boat.png"), restore));
    EXPECT_EQ(a->OwnValue("alt"), "");
    EXPECT_EQ(b->OwnValue("alt"), "Our workshop");
    // The picture change records one step each for a and b; the description emptied on a belongs
    // to a's step, so two undos restore both its picture and its description.
    EXPECT_EQ(history.UndoList().size(), 2u);
    history.Undo();
    history.Undo();
    EXPECT_EQ(a->OwnValue("alt"), "A calm lake");
    EXPECT_EQ(a->OwnValue("src"), "widgets/Basic/Image/picture.jpg");
}

TEST_F(PropertyEditsTest, ARefusedValueShowsItsMessageAndGivesTheOldValueBack) {
    a->SetProperty("margin-left", std::string("3px"));
    PropertyVariant restore;
    EXPECT_FALSE(CommitPropertyValue({a, b}, "margin-left", std::string("wide"), restore));
    // The refused text leaves a at 3px and puts 3px into restore so the grid can show it again;
    // only one message is shown for the two objects.
    EXPECT_EQ(restore, PropertyVariant(std::string("3px")));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], kLengthFormatMessage);
    EXPECT_EQ(a->OwnValue("margin-left"), "3px");
    // A name starting with a digit is refused with the name message.
    EXPECT_FALSE(CommitPropertyValue({a}, "name", std::string("9lives"), restore));
    EXPECT_EQ(prompt.messages.back(), kInvalidNameMessage);
}

TEST_F(PropertyEditsTest, TheAutomaticColourIsStoredAsEmptyText) {
    PropertyVariant restore;
    ASSERT_TRUE(CommitPropertyValue({a}, "background", PropertyVariant(kNoColor), restore));
    EXPECT_EQ(a->OwnValue("background"), "");
    // The integer keeps red in its low byte: 0x3020ff gives red ff, green 20, blue 30, stored as
    // #ff2030.
    ASSERT_TRUE(CommitPropertyValue({a}, "background", PropertyVariant(0x3020ff), restore));
    EXPECT_EQ(a->OwnValue("background"), "#ff2030");
    const size_t steps = history.UndoList().size();
    ASSERT_TRUE(CommitPropertyValue({a}, "background", PropertyVariant(0x3020ff), restore));
    EXPECT_EQ(history.UndoList().size(), steps);  // the same colour again records nothing
}

TEST_F(PropertyEditsTest, ALinkEditedOnTwoObjectsIsCopiedWithOneUndoStepPerObject) {
    // The handler acts as the link editor: it finds the map in first, the property name in text
    // and the first object in third, and writes a new link into the map.
    AppEventHub::Instance().SetHandler(EditLink, [this](const EventRecord& record) {
        events.push_back(record.event);
        EXPECT_EQ(record.text, "titlelink");
        EXPECT_EQ(reinterpret_cast<CTsObject*>(record.third), a);
        reinterpret_cast<CPropertyMap*>(record.first)->At(record.text).SetValue(std::string("{\"url\":\"x.htm\"}"));
    });
    // After the editor returns, the changed value is copied from a to b, each object getting its
    // own undo step, so two undos empty both again.
    EditWithPropertyEditor({a, b}, *a->properties.Find("titlelink"));
    EXPECT_EQ(b->OwnValue("titlelink"), "{\"url\":\"x.htm\"}");
    EXPECT_EQ(CountEvents(RecordPropertyChange), 2);
    ASSERT_EQ(history.UndoList().size(), 2u);
    history.Undo();
    history.Undo();
    EXPECT_EQ(a->OwnValue("titlelink"), "");
    EXPECT_EQ(b->OwnValue("titlelink"), "");
}

TEST_F(PropertyEditsTest, AnEditorThatChangesNothingLeavesNoUndoStep) {
    // No handler here edits the map, so no undo step remains, though the editor event is still
    // raised once.
    EditWithPropertyEditor({a, b}, *a->properties.Find("titlelink"));
    EXPECT_TRUE(history.UndoList().empty());
    EXPECT_EQ(CountEvents(EditLink), 1);
}

TEST_F(PropertyEditsTest, EditorEventsBySubtype) {
    struct CASE {
        const char* subtype;
        int event;
        const char* kind;
    };
    // HTML, javascript and CSS open the code editor with a kind string, both data subtypes open
    // the navigation data editor, Icon opens the icon picker, and Shadow raises nothing, so
    // RaiseEditorEvent returns false.
    for (const CASE& c : std::vector<CASE>{{"HTML", EditCode, "Html"},
                                            {"javascript", EditCode, "Javascript"},
                                            {"CSS", EditCode, "CSS"},
                                            {"DataTree", EditNavData, nullptr},
                                            {"DataList", EditNavData, nullptr},
                                            {"Icon", PickIcon, nullptr},
                                            {"Shadow", -1, nullptr}}) {
        Define(*a, {.name = "code", .value = "", .subtype = c.subtype});
        std::vector<EventRecord> raised;
        // Handlers are set again each round so raised holds only this round's event.
        for (int event : {EditCode, EditNavData, PickIcon})
            AppEventHub::Instance().SetHandler(event, [&](const EventRecord& r) { raised.push_back(r); });
        EXPECT_EQ(RaiseEditorEvent(a->properties, *a->properties.Find("code"), a), c.event >= 0) << c.subtype;
        if (c.event < 0) continue;
        ASSERT_EQ(raised.size(), 1u) << c.subtype;
        EXPECT_EQ(raised[0].event, c.event);
        EXPECT_EQ(raised[0].text, "code");
        EXPECT_EQ(reinterpret_cast<CPropertyMap*>(raised[0].first), &a->properties);
        if (c.kind) {
            EXPECT_STREQ(reinterpret_cast<const char*>(raised[0].second), c.kind);
        }
    }
}

// CommitDataValue works on a bare property map of a data item: it checks and writes the value and
// reports a rename through renamed, but raises no event.
TEST_F(PropertyEditsTest, DataItemCommitsValidateButRecordNothing) {
    CPropertyMap item;
    CPropertyDefinition definition;
    definition.name = "name";
    definition.type = "String";
    definition.defaultValue = "Home";
    item.SetOwn("name", CTsProperty::FromDefinition(definition));
    PropertyVariant restore;
    bool renamed = false;
    ASSERT_TRUE(CommitDataValue(&item, "name", std::string("About us"), restore, renamed));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(item.Find("name")->GetValue(), PropertyVariant(std::string("About us")));
    EXPECT_TRUE(events.empty());
    // A null item is accepted and reports success.
    EXPECT_TRUE(CommitDataValue(nullptr, "name", std::string("x"), restore, renamed));
}

class LengthMenuTest : public PropertyFixture {};

TEST_F(LengthMenuTest, ConversionsGiveExactTexts) {
    struct CASE {
        LengthCommand command;
        const char* value;
        int base;
        const char* expected;  // null: unchanged
    };
    // Worked values: 150 of a base of 600 is 25.00% with two decimals, 100 of 300 is 33.33%, and
    // 12.5% of 600 is 75px. A value already in the target unit, auto, an empty value or a zero
    // base gives no result.
    const CASE cases[] = {
        {kConvertToPercentage, "150px", 600, "25.00%"},
        {kConvertToPixel, "25%", 600, "150px"},
        {kConvertToPixel, "12.5%", 600, "75px"},
        {kConvertToPixel, "33%", 100, "33px"},
        {kConvertToPixel, "150px", 600, nullptr},
        {kConvertToPixel, "", 600, nullptr},
        {kConvertToPercentage, "25%", 600, nullptr},
        {kConvertToPercentage, "Auto", 600, nullptr},
        {kConvertToPercentage, "150px", 0, nullptr},  // a parent without extent
        {kConvertToPixel, "25%", 0, nullptr},
        {kConvertToPercentage, "100px", 300, "33.33%"},
        {kSetToAuto, "10px", 0, "auto"},
        {kSetToAuto, "AUTO", 0, nullptr},
        {kSetToFullPageWidth, "10px", 0, "fullpagewidth"},
        {kSetToFullPageWidth, "FullPageWidth", 0, nullptr},
    };
    for (const CASE& c : cases) {
        const auto result = ConvertLength(c.command, c.value, c.base);
        if (c.expected) {
            ASSERT_TRUE(result.has_value()) << c.value;
            EXPECT_EQ(*result, c.expected) << c.value;
        } else {
            EXPECT_FALSE(result.has_value()) << c.value << " gave " << result.value_or("");
        }
    }
}

TEST_F(LengthMenuTest, FullPageWidthIsOfferedForWidthOnly) {
    // Width offers five items, the last setting full page width; height offers four, starting with
    // the slider.
    EXPECT_EQ(LengthMenuItems("Width").size(), 5u);
    EXPECT_EQ(LengthMenuItems("Width").back().command, kSetToFullPageWidth);
    EXPECT_EQ(LengthMenuItems("height").size(), 4u);
    EXPECT_STREQ(LengthMenuItems("height").front().text, "Adjust by slider ...");
}

TEST_F(LengthMenuTest, CommandsUseTheParentBoxAndRecordEachChange) {
    CTsObject* box = Block("box");
    box->rect = {0, 0, 600, 200};
    CTsObject* a = Block("a", box);
    CTsObject* b = Block("b", box);
    a->SetProperty("width", std::string("150px"));
    b->SetProperty("width", std::string("25%"));
    events.clear();
    // The percentage uses the parent box width of 600: a's 150px becomes 25.00%, while b is
    // already a percentage and is left alone, so one undo step is recorded.
    EXPECT_TRUE(ApplyLengthCommand({a, b}, "width", "LengthX", kConvertToPercentage));
    EXPECT_EQ(a->OwnValue("width"), "25.00%");
    EXPECT_EQ(b->OwnValue("width"), "25%");
    EXPECT_EQ(CountEvents(RecordPropertyChange), 1);
    a->SetProperty("top", std::string("50%"));
    // LengthY takes the parent height instead: 50% of 200 gives 100px.
    EXPECT_TRUE(ApplyLengthCommand({a}, "top", "LengthY", kConvertToPixel));
    EXPECT_EQ(a->OwnValue("top"), "100px");
}

TEST_F(LengthMenuTest, SliderStartsFromNumbersPercentsAndMeasuredSizes) {
    CTsObject* a = Block("a");
    CTsObject* b = Block("b");
    CTsObject* c = Block("c");
    a->SetProperty("width", std::string("50%"));
    b->SetProperty("width", std::string("120px"));
    c->SetProperty("width", std::string("auto"));
    c->rect = {10, 20, 310, 60};
    const SLIDERSTART start = SliderStart({a, b, c}, "width", "LengthX");
    // Numbers come from the text where it holds one, marked as percent or not; c's auto width
    // falls back to its measured width, 310 minus 10.
    EXPECT_EQ(start.numbers, (std::vector<int>{50, 120, 300}));
    EXPECT_EQ(start.percent, (std::vector<bool>{true, false, false}));
    c->SetProperty("left", std::string("auto"));
    // An auto position starts the slider at 0 rather than at a measured size.
    EXPECT_EQ(SliderStart({c}, "left", "LengthX").numbers, std::vector<int>{0});
    Define(*c, {.name = "height", .value = "auto"});
    // An auto height uses the measured height, 60 minus 20.
    EXPECT_EQ(SliderStart({c}, "height", "LengthY").numbers, std::vector<int>{40});
}

}  // namespace
