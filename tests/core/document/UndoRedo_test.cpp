/*
 * Checks the document's undo and redo history through the fixture's edit commands. Each test makes
 * edits through `edits`, then steps `doc->history` with Undo and Redo. It then compares the page
 * tree as Outline text, the raised events through `events` and EventNumbers, and object reference
 * counts. Undo and Redo return false when their list is empty, and a new record empties the redo
 * list, destroying what only that list held. The tests also fix how many records each kind of edit
 * adds and the text of the history dump.
 */
#include "core/document/UndoRedo.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/services/Log.h"
#include "core/services/TextFile.h"
#include "tests/core/document/DocumentFixture.h"
#include "tests/core/document/ScratchDirectory.h"

namespace {

// Adds nothing to CDocumentFixture; it only gives this file's tests their own suite name.
class UndoRedoTest : public CDocumentFixture {};

// Compared whole against EventNumbers(), so both the order and the second RefreshDesignPage at the
// end must match.
const std::vector<int> kTreeChangedEvents = {RefreshDesignPage, RefreshWidgetTree, RefreshSiteTree,
                                             RefreshProperties, SetModified, RefreshDesignPage};

TEST_F(UndoRedoTest, APropertyChangeUndoesAndRedoesBetweenTheTwoStates) {
    CTsObject* block = Page(0)->children[0];
    // The snapshot is taken before SetProperty, so the record holds the old, empty color and undo
    // can bring it back.
    edits->RecordPropertyChange(block);
    block->SetProperty("color", PropertyVariant("#ff0000"));
    // Two rounds show that one record can be undone and redone again without drifting from either
    // state.
    for (int round = 0; round < 2; ++round) {
        events.clear();
        ASSERT_TRUE(doc->history.Undo());
        EXPECT_EQ(Base(*block, "color"), "");
        EXPECT_EQ(EventNumbers(), (std::vector<int>{RefreshProperties, SetModified, RefreshDesignPage}));
        // The first event's first field carries the changed object's address, cast to intptr_t.
        EXPECT_EQ(events[0].first, reinterpret_cast<intptr_t>(block));
        ASSERT_TRUE(doc->history.Redo());
        EXPECT_EQ(Base(*block, "color"), "#ff0000");
    }
    // The last Redo moved the only record back to the undo list, so nothing is left to redo.
    EXPECT_FALSE(doc->history.Redo());
    EXPECT_EQ(block->refCount, 2);  // the page and the action
}

TEST_F(UndoRedoTest, DeletingAContainerWithChildrenUndoesWithTheWholeSubtree) {
    CTsObject* page = Page(0);
    CTsObject* box = Attach(page, "Container", "Box");
    Attach(box, "Block", "Inner1");
    Attach(box, "_Button", "Inner2");
    Attach(page, "Block", "After");
    // Only the first DeleteObject gets the scripted No and refuses; the second call, with nothing
    // scripted, deletes the box.
    prompt.Script(PromptAnswer::No);
    EXPECT_FALSE(edits->DeleteObject(box, false));
    EXPECT_EQ(prompt.questions, std::vector<std::string>{"Object has child object, sure to delete ?"});
    // Read before the successful delete so it can be compared with the count after it.
    const int references = box->refCount;
    ASSERT_TRUE(edits->DeleteObject(box, false));
    EXPECT_EQ(Outline(*page), "index(Block1 After)");
    EXPECT_EQ(box->refCount, references);  // the page's reference passed to the removal record

    events.clear();
    ASSERT_TRUE(doc->history.Undo());
    EXPECT_EQ(Outline(*page), "index(Block1 Box(Inner1 Inner2) After)");
    EXPECT_EQ(box->parent, page);
    EXPECT_EQ(EventNumbers(), kTreeChangedEvents);
    ASSERT_TRUE(doc->history.Redo());
    EXPECT_EQ(Outline(*page), "index(Block1 After)");
    // After the redo the box is out of the tree but still live, because the removal record keeps
    // its reference.
    EXPECT_TRUE(CTsObject::IsLive(box));
}

TEST_F(UndoRedoTest, ANewEditAfterUndoDestroysWhatOnlyTheRedoListHeld) {
    CTsObject* inserted = Attach(Page(0), "Container", "Fresh");
    CTsObject* child = Attach(inserted, "Block", "FreshChild");
    ASSERT_TRUE(doc->history.Undo());  // the child's insertion
    ASSERT_TRUE(doc->history.Undo());  // the container's insertion
    // Both insertion records now sit on the redo list, which keeps the container alive though it
    // is out of the page.
    EXPECT_EQ(doc->history.RedoList().size(), 2u);
    EXPECT_TRUE(CTsObject::IsLive(inserted));
    // Recording any new edit, here only a property snapshot, empties the redo list and frees the
    // objects only it held, the child with its container.
    edits->RecordPropertyChange(Page(0)->children[0]);
    EXPECT_TRUE(doc->history.RedoList().empty());
    EXPECT_FALSE(CTsObject::IsLive(inserted));
    EXPECT_FALSE(CTsObject::IsLive(child));
    // gtest streams the message only when the check fails, so front() is read only when there is a
    // message.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

TEST_F(UndoRedoTest, EachMoveTakesTwoUndoSteps) {
    CTsObject* page = Page(0);
    CTsObject* box = Attach(page, "Container", "Box");
    CTsObject* item = Attach(box, "Block", "Item");
    Attach(box, "Block", "Other");
    Attach(page, "Block", "Last");
    // Pointers are taken once; every case starts from the same tree because each loop pass ends
    // with two undos.
    CTsObject* other = box->children[1];
    CTsObject* last = page->children[2];
    const std::string start = Outline(*page);
    struct Case { const char* name; std::function<bool()> move; const char* after; };
    // Traced from Box(Item Other): left lifts Item out of Box to just after it; down moves Item
    // past Other; up moves Other above Item, giving the same tree as down; right moves the page's
    // Last into Box as its last child.
    const Case cases[] = {
        {"left", [&] { return edits->MoveObjectLeft(item); }, "index(Block1 Box(Other) Item Last)"},
        {"down", [&] { return edits->MoveObjectDown(item); }, "index(Block1 Box(Other Item) Last)"},
        {"up", [&] { return edits->MoveObjectUp(other); }, "index(Block1 Box(Other Item) Last)"},
        {"right", [&] { return edits->MoveObjectRight(last, box); }, "index(Block1 Box(Item Other Last))"},
    };
    for (const Case& c : cases) {
        const size_t records = doc->history.UndoList().size();
        ASSERT_TRUE(c.move()) << c.name;
        EXPECT_EQ(Outline(*page), c.after) << c.name;
        // Every move adds exactly two records, and one Undo alone leaves a tree that is neither
        // the moved one nor `start`.
        EXPECT_EQ(doc->history.UndoList().size(), records + 2) << c.name;
        const std::string moved = Outline(*page);
        ASSERT_TRUE(doc->history.Undo());
        EXPECT_NE(Outline(*page), moved) << c.name;
        ASSERT_TRUE(doc->history.Undo());
        EXPECT_EQ(Outline(*page), start) << c.name;
        ASSERT_TRUE(doc->history.Redo());
        ASSERT_TRUE(doc->history.Redo());
        EXPECT_EQ(Outline(*page), moved) << c.name;
        // Back to `start` for the next case; its move then replaces the two records left on the
        // redo list.
        ASSERT_TRUE(doc->history.Undo());
        ASSERT_TRUE(doc->history.Undo());
    }
    // The first child cannot go up and the last cannot go down; refused moves return false and, as
    // the next checks show, change nothing.
    EXPECT_FALSE(edits->MoveObjectUp(page->children[0]));
    EXPECT_FALSE(edits->MoveObjectDown(page->children.back()));
    // Out of a page would put a widget among the pages of the site.
    EXPECT_FALSE(edits->MoveObjectLeft(page->children[0]));
    EXPECT_EQ(Outline(*page), start);
    EXPECT_EQ(item->refCount, 2);  // the box and its insertion record
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

TEST_F(UndoRedoTest, MovingAPageIsOneStepAndKeepsItShown) {
    CTsObject* first = Page(0);
    // Three pages in site order: Page(0), "b", then "c", which is also shown.
    edits->AddPage()->SetProperty("name", PropertyVariant("b"));
    CTsObject* moved = edits->AddPage();
    moved->SetProperty("name", PropertyVariant("c"));
    edits->ShowPage(moved, true);
    // Each page name is followed by one space, so `start` is "index b c ".
    const auto order = [&] {
        std::string names;
        for (const CTsObject* page : doc->site.children) names += page->GetName() + " ";
        return names;
    };
    const std::string start = order();
    const size_t records = doc->history.UndoList().size();
    ASSERT_TRUE(edits->MovePage(moved, 0));
    // Traced: substr(0, size - 2) drops the trailing "c ", leaving "index b ", so the expected
    // order is "c index b ".
    EXPECT_EQ(order(), "c " + start.substr(0, start.size() - 2));
    EXPECT_EQ(doc->history.UndoList().size(), records + 1);
    ASSERT_TRUE(doc->history.Undo());
    EXPECT_EQ(order(), start);
    EXPECT_EQ(doc->shownPage, moved);  // out of the site only between the step's parts
    ASSERT_TRUE(doc->history.Redo());
    EXPECT_EQ(order()[0], 'c');
    EXPECT_EQ(doc->shownPage, moved);

    // With three pages, -1 and 3 are out of range, and 0 is where "c" already is; each is refused.
    for (const int index : {-1, 3, 0}) EXPECT_FALSE(edits->MovePage(moved, index)) << index;
    // The site itself is not one of its pages, so MovePage refuses it.
    EXPECT_FALSE(edits->MovePage(&doc->site, 0));
    EXPECT_EQ(doc->site.children[1], first);
    // None of the refused moves added a record.
    EXPECT_EQ(doc->history.UndoList().size(), records + 1);
}

TEST_F(UndoRedoTest, APageSwitchIsRecordedAndReplayedWithoutANewRecord) {
    CTsObject* first = Page(0);
    CTsObject* second = edits->AddPage();
    EXPECT_TRUE(edits->ShowPage(first, false));      // nothing was shown before: no record
    EXPECT_EQ(doc->history.UndoList().size(), 1u);  // only the added page
    ASSERT_TRUE(edits->ShowPage(second, false));
    // Showing the page that is already shown returns false and adds no record.
    EXPECT_FALSE(edits->ShowPage(second, false));
    ASSERT_EQ(doc->history.UndoList().size(), 2u);
    EXPECT_EQ(doc->history.UndoList().back()->kind, ActionPageSwitch);

    events.clear();
    ASSERT_TRUE(doc->history.Undo());
    EXPECT_EQ(doc->shownPage, first);
    EXPECT_EQ(EventNumbers(), (std::vector<int>{ShowPage, RefreshDesignPage}));
    EXPECT_EQ(events[0].second, 1);
    // Undo moved the switch to the redo list; Redo below brings the count back to 2, not 3, so
    // replaying adds no new record.
    EXPECT_EQ(doc->history.UndoList().size(), 1u);
    ASSERT_TRUE(doc->history.Redo());
    EXPECT_EQ(doc->shownPage, second);
    EXPECT_EQ(doc->history.UndoList().size(), 2u);
}

// Whenever undo or redo takes the shown page out of the site, the first page is
// shown instead, without a record; a later edit that destroys the redo list then
// destroys no page that is still shown.
TEST_F(UndoRedoTest, UndoAndRedoNeverLeaveADetachedPageShown) {
    CTsObject* index = Page(0);
    ASSERT_TRUE(edits->ShowPage(index, false));
    CTsObject* added = edits->AddPage();
    // From here the test traces undo pulling the shown page out of the site and checks the first
    // page is shown instead.
    ASSERT_TRUE(edits->DeletePage(index));  // shows the added page, records no switch
    ASSERT_EQ(doc->shownPage, added);
    ASSERT_TRUE(doc->history.Undo());  // index comes back
    EXPECT_EQ(doc->shownPage, added);
    events.clear();
    ASSERT_TRUE(doc->history.Undo());  // the added page leaves the site
    EXPECT_EQ(doc->shownPage, index);
    EXPECT_EQ(doc->history.UndoList().size(), 0u);
    EXPECT_EQ(events.front().event, RefreshDesignPage);  // raised once the shown page is back in the site
    edits->AddPage();  // destroys the redo list and the page it held
    EXPECT_FALSE(CTsObject::IsLive(added));
    EXPECT_EQ(doc->shownPage, index);
    ASSERT_TRUE(edits->ShowPage(Page(1), false));  // the switch syncs from a live page
    EXPECT_EQ(doc->shownPage, Page(1));

    // Redo: the page shown through a replayed switch is removed again.
    ASSERT_TRUE(edits->DeletePage(Page(1)));
    ASSERT_TRUE(doc->history.Undo());  // the removal
    ASSERT_TRUE(doc->history.Undo());  // the switch
    ASSERT_TRUE(doc->history.Redo());  // the switch: page 1 shown again
    // Kept because, once the removal is redone, Page(1) no longer names this page.
    CTsObject* again = doc->shownPage;
    ASSERT_EQ(again, Page(1));
    ASSERT_TRUE(doc->history.Redo());  // the removal of the shown page
    EXPECT_EQ(doc->shownPage, index);
    // The page is gone from the site yet still live, held by the removal record on the undo list.
    EXPECT_FALSE(doc->HasPage(again));
}

TEST_F(UndoRedoTest, DropLastUndoForgetsAnUnneededSnapshot) {
    CTsObject* block = Page(0)->children[0];
    const size_t records = doc->history.UndoList().size();
    edits->RecordPropertyChange(block);
    // Drops the snapshot just taken and its reference on the block, leaving only the page's.
    edits->DropLastUndo();
    EXPECT_EQ(doc->history.UndoList().size(), records);
    EXPECT_EQ(block->refCount, 1);
    // DropLastUndo on an empty history must simply do nothing.
    doc->history.Clear();
    edits->DropLastUndo();  // nothing to drop
}

TEST_F(UndoRedoTest, TheDumpListsBothHistoriesOneLinePerAction) {
    CTsObject* block = Page(0)->children[0];
    // Named so the dump line shows "Text1" for both the object and its first saved slot.
    block->SetProperty("name", PropertyVariant("Text1"));
    edits->RecordPropertyChange(block);
    CTsObject* page2 = edits->AddPage();
    ASSERT_TRUE(doc->history.Undo());
    // Each line gives the action number, the object, and for each saved slot a name and its
    // reference count; the page addition's second slot is empty with count 0.
    const std::string expected =
        "dump undolist\n"
        "action=0, obj=Text1, save1=Text1, refcount=1, save2=Site1, refcount=1\n"
        "dump redolist\n"
        "action=2, obj=Site1, save1=" + page2->GetName() + ", refcount=1, save2=, refcount=0\n";
    EXPECT_EQ(doc->history.DumpText(), expected);

    // Dump writes the same lines into the log, where each line follows a prefix ending in ']',
    // hence the searches starting with "]".
    CScratchDirectory scratch;
    OpenLogIn(scratch.Path(), "");
    doc->history.Dump();
    CloseLog();
    std::string log;
    ReadTextFile(LogFilePath(scratch.Path()), log);
    EXPECT_NE(log.find("]action=0, obj=Text1, save1=Text1, refcount=1, save2=Site1, refcount=1\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("]dump redolist\n"), std::string::npos);
}

}  // namespace
