/*
 * Tests the design surface's edit commands — copy, cut, paste, paste as shared, z-order, centring
 * and clipboard hand-over — on a page holding objects A and B plus a second page, Other. The
 * fixture installs AppEventHub handlers so RecordPropertyChange appends to recorded, DeleteObject
 * to deleted, and AppendObject really attaches the child, which makes pasted objects appear among
 * the page's children. A test selects objects by setting selected, runs a command on the page,
 * then inspects the tree, the recorded lists and any prompt messages. TearDown empties the global
 * object clipboard and removes the cascade hook so nothing carries into the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/design/EditCommands.h"
#include "core/document/TreeEdits.h"
#include "core/library/Instantiate.h"
#include "core/model/SharedObjects.h"
#include "tests/core/design/SurfaceFixture.h"
#include "tests/support/RecordingPrompt.h"

namespace {

// "A" and "B" on the page, a second page "Other" in the same site; the hub
// attaches appended objects and counts the undo steps asked for.
class EditCommandsTest : public SurfaceFixture {
protected:
    void SetUp() override {
        SurfaceFixture::SetUp();
        // A is 300 x 50 and B is 100 x 60; their rectangles stand for measured sizes that centring
        // and cascading read.
        a = &Place("A", {10, 10, 310, 60}, {{"left", "10px"}, {"top", "10px"}});
        b = &Place("B", {10, 100, 110, 160}, {{"left", "10px"}, {"top", "100px"}});
        // z-index and display start empty on both, so each case sets z-index only where it needs
        // one.
        for (CTsObject* object : {a, b})
            for (const char* name : {"z-index", "display"}) SetText(*object, name, "");
        other = &AddObject(*site.site, "Page", "Other", "");
        // Pastes are offset through this hook; the paste test expects 10px to become 40px.
        SetCascadePlacementHook(&CascadePlacement);
        AppEventHub& hub = AppEventHub::Instance();
        hub.SetUserInterfaceThread(std::this_thread::get_id());
        hub.SetHandler(RecordPropertyChange, [this](const EventRecord& record) {
            // Events carry the object as an integer in record.first, cast back here.
            recorded.push_back(reinterpret_cast<CTsObject*>(record.first));
        });
        hub.SetHandler(AppendObject, [](const EventRecord& record) {
            // record.first is the parent and record.second the object to append.
            reinterpret_cast<CTsObject*>(record.first)->AppendChild(reinterpret_cast<CTsObject*>(record.second));
        });
        hub.SetHandler(DeleteObject, [this](const EventRecord& record) {
            deleted.push_back(reinterpret_cast<CTsObject*>(record.first));
        });
    }
    void TearDown() override {
        // The clipboard outlives the fixture, so it is emptied before the site it refers to is
        // destroyed.
        ObjectClipboard().Clear();
        SetCascadePlacementHook(nullptr);
        SurfaceFixture::TearDown();
    }
    std::string ChildNames(const CTsObject& page) const { return Names(page.children); }

    CTsObject* a = nullptr;
    CTsObject* b = nullptr;
    CTsObject* other = nullptr;
    std::vector<CTsObject*> recorded;
    std::vector<CTsObject*> deleted;
};

TEST_F(EditCommandsTest, CopyMakesTheClipboardShareableAndCutDoesNot) {
    // An empty clipboard cannot be pasted.
    EXPECT_FALSE(CanPaste(site.page));
    a->selected = true;
    CopySelection(*site.page);
    EXPECT_TRUE(CanPaste(site.page));
    EXPECT_TRUE(CanPasteAsShared(site.page));
    EXPECT_TRUE(deleted.empty());

    CutSelection(*site.page);
    EXPECT_TRUE(CanPaste(site.page));
    EXPECT_FALSE(CanPasteAsShared(site.page));
    // Cut removes A through a DeleteObject event and leaves a clipboard that can be pasted but no
    // longer shared.
    EXPECT_EQ(deleted, std::vector<CTsObject*>{a});
}

TEST_F(EditCommandsTest, NothingIsEditableOrPastableWhileEditing) {
    a->selected = true;
    CopySelection(*site.page);
    // Any child being edited blocks editing and pasting; the paste returns a count of 0 and the
    // page keeps A and B only.
    b->editing = true;
    EXPECT_FALSE(CanEditSelection(site.page));
    EXPECT_FALSE(CanPaste(site.page));
    EXPECT_EQ(PasteClipboard(*site.page), 0);
    EXPECT_EQ(ChildNames(*site.page), "A B");
}

TEST_F(EditCommandsTest, PasteCopiesTheStateAtPasteTimeWithChildrenAndCascades) {
    // Inner is selected too, so the copy holds two objects.
    Place(*a, "Inner", {20, 20, 40, 40}, {{"left", "5px"}, {"top", "5px"}}).selected = true;
    a->selected = true;
    CopySelection(*site.page);
    SetText(*a, "color", "red");  // changed after the copy: the paste sees it
    ASSERT_EQ(PasteClipboard(*site.page), 2);  // A and its selected child, each at the top level

    // A, B, the copy of A holding a copy of Inner, and a separate copy of Inner make four; the
    // copy of A is third.
    ASSERT_EQ(site.page->children.size(), 4u);
    CTsObject* copy = site.page->children[2];
    EXPECT_EQ(copy->OwnValue("color"), "red");
    ASSERT_EQ(copy->children.size(), 1u);
    // Pasted objects and their children come out unselected.
    EXPECT_FALSE(copy->selected);
    EXPECT_FALSE(copy->children[0]->selected);
    EXPECT_EQ(copy->parent, site.page);
    EXPECT_EQ(copy->OwnValue("left"), "40px");  // moved off the original
    EXPECT_EQ(copy->OwnValue("top"), "40px");
}

TEST_F(EditCommandsTest, PasteAsSharedRefusals) {
    CRecordingPrompt prompt;
    a->selected = true;
    CopySelection(*site.page);

    // Sharing onto the page the object came from is refused with a message, leaving the page
    // unchanged.
    EXPECT_EQ(PasteClipboardAsShared(*site.page), 0);
    EXPECT_EQ(ChildNames(*site.page), "A B");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Can't paste shared object to same page."});

    EXPECT_EQ(PasteClipboardAsShared(*other), 1);
    EXPECT_EQ(other->children.size(), 1u);
    // A page may hold only one shared copy of an object, so the second paste onto Other is
    // refused.
    EXPECT_EQ(PasteClipboardAsShared(*other), 0);
    EXPECT_EQ(other->children.size(), 1u);
    EXPECT_EQ(prompt.messages.back(), "Already has a shared copied object in this page, can't copy another.");
}

struct ZOrderCase {
    const char* name;
    // A value to write into A's z-index before the command.
    const char* aZ;  // "" for none
    const char* bZ;
    bool toTop;
    const char* expected;
};

class ZOrderTest : public EditCommandsTest, public ::testing::WithParamInterface<ZOrderCase> {};

// Traces: with no z-index on either object the extreme is taken as 100, giving 101 or 99; B at 250
// puts A at 251; B at 1 sends A to 0; B at -3 would give -4, which is held at 0.
TEST_P(ZOrderTest, WritesOneBeyondTheExtremeOfThePage) {
    const ZOrderCase& c = GetParam();
    if (*c.aZ) SetText(*a, "z-index", c.aZ);
    if (*c.bZ) SetText(*b, "z-index", c.bZ);
    a->selected = true;
    if (c.toTop) BringSelectionToTop(*site.page);
    else SendSelectionToBottom(*site.page);
    EXPECT_EQ(a->OwnValue("z-index"), c.expected);
    // Exactly one undo step is asked for, and only for A.
    EXPECT_EQ(recorded, std::vector<CTsObject*>{a});
}

INSTANTIATE_TEST_SUITE_P(Cases, ZOrderTest,
                         ::testing::Values(ZOrderCase{"TopWithoutZIndex", "", "", true, "101"},
                                           ZOrderCase{"BottomWithoutZIndex", "", "", false, "99"},
                                           ZOrderCase{"TopAboveHighest", "", "250", true, "251"},
                                           ZOrderCase{"BottomFromOne", "5", "1", false, "0"},
                                           ZOrderCase{"BottomNeverNegative", "5", "-3", false, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditCommandsTest, ZOrderOfASelectionAlreadyAtTheExtremeRecordsNothing) {
    a->selected = true;
    BringSelectionToTop(*site.page);
    ASSERT_EQ(a->OwnValue("z-index"), "101");
    recorded.clear();
    // A at 101 is already above B, so no value is written and no step recorded.
    BringSelectionToTop(*site.page);  // already on top: no new value, no undo step
    EXPECT_EQ(a->OwnValue("z-index"), "101");
    EXPECT_TRUE(recorded.empty());
    // At 100, A is level with B's default and no longer strictly on top, so the command writes 101
    // again.
    SetText(*a, "z-index", "100");  // level with B: not on top any more
    BringSelectionToTop(*site.page);
    EXPECT_EQ(a->OwnValue("z-index"), "101");
    EXPECT_EQ(recorded.size(), 1u);

    SetText(*a, "z-index", "0");
    recorded.clear();
    // A at 0 is already the bottom, so nothing changes.
    SendSelectionToBottom(*site.page);
    EXPECT_EQ(a->OwnValue("z-index"), "0");
    EXPECT_TRUE(recorded.empty());
}

TEST_F(EditCommandsTest, AlignCentreFixesTheMeasuredWidthWithAutoMargins) {
    a->selected = true;
    // Centring fixes the width to the measured 300 px (from 10 to 310) and sets auto side margins
    // with zero top and bottom.
    AlignSelectionCentre(*site.page);
    EXPECT_EQ(recorded, std::vector<CTsObject*>{a});
    for (const auto& [name, value] : {std::pair{"width", "300px"}, {"position", "relative"}, {"display", "block"},
                                      {"left", "0px"}, {"margin-left", "auto"}, {"margin-top", "0px"},
                                      {"margin-right", "auto"}, {"margin-bottom", "0px"}})
        EXPECT_EQ(a->OwnValue(name), value) << name;
}

TEST_F(EditCommandsTest, ClipboardObjectsOutliveTheirClosingSite) {
    a->selected = true;
    CopySelection(*site.page);
    // Closing a site replaces each clipboard entry with a detached copy that keeps the name, so
    // the clipboard never points into the closed site.
    HandClipboardsOver(*site.site);
    ASSERT_EQ(ObjectClipboard().objects.size(), 1u);
    CTsObject* held = ObjectClipboard().objects[0];
    EXPECT_NE(held, a);
    EXPECT_EQ(held->parent, nullptr);
    EXPECT_NE(held->root, site.site.get());
    EXPECT_EQ(held->GetName(), "A");
}

}  // namespace
