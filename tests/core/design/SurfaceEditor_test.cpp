/*
 * Drives CSurfaceEditor through pointer, key and insert calls against a recording host and checks
 * the object values, selection, mode and events that result. FakeHost stands in for the window and
 * answers scroll, zoom and size queries from its fields. It keeps every script, overlay refresh,
 * reload, question and status text the editor sends. The fixture sends every hub event into a
 * list, and anything posted into a second list, so each test can count what was fired directly and
 * what was queued. Most tests press the pointer on Box, which spans 100..200 across and 100..150
 * down.
 */
#include "core/design/SurfaceEditor.h"

#include <thread>

#include "tests/core/design/SurfaceFixture.h"
#include "tests/support/RecordingPrompt.h"

namespace {

// The window side of the editor, recorded.
class FakeHost : public ISurfaceHost {
public:
    // Returns whatever the test set; SetUp points it at the fixture page.
    CTsObject* CurrentPage() override { return page; }
    void ReadScroll(int& x, int& y) override {
        x = scrollX;
        y = scrollY;
    }
    int ZoomPercent() override { return zoom; }
    void ClientSize(int& width, int& height) override {
        width = 800;
        height = 600;
    }
    // The editor reads the content size by script, so these two queries are answered from
    // contentHeight and a fixed width and are not recorded; any other script is recorded as a
    // change sent to the live page.
    std::string RunScript(const std::string& script) override {
        if (script == "document.body.scrollHeight;") return std::to_string(contentHeight);
        if (script == "document.body.scrollWidth;") return "800";
        scripts.push_back(script);
        return {};
    }
    void RefreshOverlays() override { ++overlays; }
    // Empty statements are not recorded, but each call still counts as an overlay refresh.
    void ApplyStyles(const std::string& statements) override {
        if (!statements.empty()) scripts.push_back(statements);
        ++overlays;
    }
    void ReloadPage() override { ++reloads; }
    // Records the offered names and returns the preset answer as an index into them; 2 with two
    // names means select all.
    int ChooseAmongHits(const std::vector<std::string>& names) override {
        offered = names;
        return answer;
    }
    void CheckObjects(const std::vector<CTsObject*>& objects) override { checked = objects; }
    void ShowPosition(int x, int y) override { position = {x, y}; }
    void ShowInsertHint(const std::string& text) override { hint = text; }

    CTsObject* page = nullptr;
    int scrollX = 0, scrollY = 0, zoom = 100, contentHeight = 600;
    std::vector<std::string> scripts;
    int overlays = 0, reloads = 0, answer = 0;
    std::vector<std::string> offered;
    std::vector<CTsObject*> checked;
    TSPOINT position;
    std::string hint;
};

}  // namespace

// "Box" at 100,100 (100 x 50, left and top in pixels) and "Other" at 400,100.
class SurfaceEditorTest : public SurfaceFixture {
protected:
    // Box and Other carry their own left, top, width and height, so tests can read the values the
    // editor writes back with OwnValue.
    void SetUp() override {
        SurfaceFixture::SetUp();
        host.page = site.page;
        box = &Place("Box", {100, 100, 200, 150}, {{"left", "100px"}, {"top", "100px"}, {"width", "100px"}, {"height", "50px"}});
        other = &Place("Other", {400, 100, 500, 150}, {{"left", "400px"}, {"top", "100px"}, {"width", "100px"}, {"height", "50px"}});
        AppEventHub& hub = AppEventHub::Instance();
        hub.SetUserInterfaceThread(std::this_thread::get_id());
        // Every event is recorded by default; AppendObject is then replaced so that it also does
        // the append.
        for (int event = 0; event < kAppEventCount; ++event)
            hub.SetHandler(event, [this](const EventRecord& record) { events.push_back(record.event); });
        // The event carries the parent and the new child as raw values; appending here is what
        // makes a drawn object show up in the page's children.
        hub.SetHandler(AppendObject, [this](const EventRecord& record) {
            events.push_back(record.event);
            reinterpret_cast<CTsObject*>(record.first)->AppendChild(reinterpret_cast<CTsObject*>(record.second));
        });
        // Posted events are only recorded and never run, so a test sees the queue without a
        // message loop.
        hub.SetPoster([this](EventRecord record) { posted.push_back(record.event); });
    }
    // Clears the poster because the hub is a shared instance and would otherwise keep a lambda
    // that captures this fixture after it is gone.
    void TearDown() override {
        AppEventHub::Instance().SetPoster(nullptr);
        SurfaceFixture::TearDown();
    }
    int Count(int event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    int Posted(int event) const { return static_cast<int>(std::count(posted.begin(), posted.end(), event)); }
    // Moves first so that the editor knows which handle lies under the pointer before the press; a
    // press on a handle then resizes instead of moving.
    void Drag(TSPOINT from, TSPOINT to) {
        editor.OnMove(from);
        editor.OnLeftDown(from);
        editor.OnMove(to);
        editor.OnLeftUp(to);
    }

    FakeHost host;
    CSurfaceEditor editor{host};
    CTsObject* box = nullptr;
    CTsObject* other = nullptr;
    std::vector<int> events;
    std::vector<int> posted;
};

// The press selects Box, marks it in the host, asks for a property refresh and records one undo
// snapshot.
TEST_F(SurfaceEditorTest, AClickWithoutMovementSelectsAndLeavesNoUndoRecord) {
    editor.OnLeftDown({150, 120});
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Move);
    EXPECT_TRUE(box->selected);
    EXPECT_EQ(host.checked, std::vector<CTsObject*>{box});
    EXPECT_EQ(Count(RefreshProperties), 1);
    EXPECT_EQ(Count(RecordPropertyChange), 1);
    // Releasing with no movement hands the snapshot back with DropLastUndo and queues no refresh.
    editor.OnLeftUp({150, 120});
    EXPECT_EQ(Count(DropLastUndo), 1);
    EXPECT_EQ(Posted(RefreshProperties), 0);
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Idle);
    EXPECT_TRUE(editor.Records().empty());
    EXPECT_EQ(host.reloads, 0);
}

TEST_F(SurfaceEditorTest, DraggingMovesBySnappedDeltasWithoutReloading) {
    // The pointer moves by +41 and -7, which snap toward zero to +40 and -4, so Box moves from
    // 100,100 to 140,96. Both values go out in a single script and the page is not reloaded.
    Drag({150, 120}, {150 + 41, 120 - 7});
    EXPECT_EQ(box->OwnValue("left"), "140px");
    EXPECT_EQ(box->OwnValue("top"), "96px");
    EXPECT_EQ(other->OwnValue("left"), "400px");
    ASSERT_EQ(host.scripts.size(), 1u);
    EXPECT_EQ(host.scripts[0],
              "(document.getElementById(\"Box\")||{style:{}}).style.left=\"140px\";"
              "(document.getElementById(\"Box\")||{style:{}}).style.top=\"96px\";");
    EXPECT_EQ(Count(RecordPropertyChange), 1);
    EXPECT_EQ(Count(DropLastUndo), 0);
    EXPECT_EQ(Posted(RefreshProperties), 1);
    EXPECT_EQ(host.reloads, 0);
}

TEST_F(SurfaceEditorTest, EveryStepRecomputesFromTheStartOfTheDrag) {
    // After the press, each move is measured from 150,120 and not from the last move: +10, +20 and
    // +8 snap to 8, 20 and 8, so the last move leaves left at 100 + 8.
    editor.OnLeftDown({150, 120});
    editor.OnMove({160, 120});
    editor.OnMove({170, 120});
    editor.OnMove({158, 120});
    EXPECT_EQ(box->OwnValue("left"), "108px");
    EXPECT_EQ(host.scripts.size(), 3u);
    EXPECT_EQ(host.overlays, 1 + 3);  // the selection, then one per step
}

TEST_F(SurfaceEditorTest, ZoomAndScrollTurnClientPointsIntoPagePoints) {
    host.zoom = 200;
    host.scrollX = 50;
    host.scrollY = 80;
    // At zoom 200 the client point halves to 100,30, and the scroll adds 50,80.
    editor.OnLeftDown({200, 60});  // page point 150, 110
    EXPECT_TRUE(box->selected);
    editor.OnMove({200 + 16, 60});  // 8 page pixels
    EXPECT_EQ(box->OwnValue("left"), "108px");
}

// The press at 450,120 lands on Other, which is already selected, so both objects move by the
// snapped 8,8; each object gets its own undo record.
TEST_F(SurfaceEditorTest, AGroupIsDraggedTogether) {
    box->selected = other->selected = true;
    Drag({450, 120}, {458, 128});
    EXPECT_EQ(box->OwnValue("left"), "108px");
    EXPECT_EQ(other->OwnValue("left"), "408px");
    EXPECT_EQ(other->OwnValue("top"), "108px");
    EXPECT_EQ(Count(RecordPropertyChange), 2);
}

TEST_F(SurfaceEditorTest, ResizingFromAHandleOnlyTouchesThatObject) {
    other->selected = true;
    // The point 199,149 is within Box's bottom-right handle, even though only Other is selected.
    editor.OnMove({199, 149});
    EXPECT_EQ(editor.Handle(), kBottomRightCorner);
    EXPECT_EQ(editor.Cursor(), SurfaceCursor::NorthWestSouthEast);
    editor.OnLeftDown({199, 149});
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Resize);
    // A drag of +12,+8 changes width and height by exactly those amounts, since both are already
    // multiples of four.
    editor.OnMove({211, 157});
    editor.OnLeftUp({211, 157});
    EXPECT_EQ(box->OwnValue("width"), "112px");
    EXPECT_EQ(box->OwnValue("height"), "58px");
    EXPECT_EQ(other->OwnValue("width"), "100px");
    EXPECT_FALSE(box->selected);  // resizing does not select
    // Away from every handle the hit clears and the cursor is left alone.
    editor.OnMove({300, 300});
    EXPECT_EQ(editor.Handle(), kNoHandle);
    EXPECT_EQ(editor.Cursor(), SurfaceCursor::Unchanged);
}

// The handle found by the earlier move still points at Box when Box is removed; the press must not
// use it, and instead starts a band with no undo record.
TEST_F(SurfaceEditorTest, AHandleWhoseObjectWentIsForgotten) {
    editor.OnMove({199, 149});
    ASSERT_EQ(editor.Handle(), kBottomRightCorner);
    site.page->RemoveChild(box);  // undone meanwhile, the pointer still resting on it
    box->Release();
    editor.OnLeftDown({199, 149});
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Band);
    EXPECT_EQ(Count(RecordPropertyChange), 0);
}

// Pressing on empty space clears the selection before any move.
TEST_F(SurfaceEditorTest, ARubberBandSelectsAndReloadsOnceAtTheEnd) {
    box->selected = true;
    editor.OnLeftDown({300, 50});
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Band);
    EXPECT_FALSE(box->selected);
    // The band from 300,50 to 450,120 overlaps Other, which spans 400..500 by 100..150.
    editor.OnMove({450, 120});
    EXPECT_TRUE(other->selected);
    EXPECT_FALSE(box->selected);
    EXPECT_EQ(host.checked, std::vector<CTsObject*>{other});
    EXPECT_TRUE(site.page->hasDragRect);
    EXPECT_EQ(site.page->dragRect, (TSRECT{300, 50, 450, 120}));
    // The band is recomputed from the press point, so moving back gives 150,50 to 300,120, which
    // overlaps Box but no longer Other.
    editor.OnMove({150, 120});  // the band now reaches Box only
    EXPECT_TRUE(box->selected);
    EXPECT_FALSE(other->selected);
    EXPECT_EQ(host.reloads, 0);
    // The band is cleared and the page reloads once on release; no per-step scripts are sent while
    // banding.
    editor.OnLeftUp({150, 120});
    EXPECT_FALSE(site.page->hasDragRect);
    EXPECT_EQ(host.reloads, 1);
    EXPECT_TRUE(host.scripts.empty());
}

// Cover overlaps Box at 160,130, so the host is asked to choose; after a menu answer the editor
// stays idle and takes no snapshot.
TEST_F(SurfaceEditorTest, OverlappingObjectsAskAndNoDragFollows) {
    Place("Cover", {150, 120, 300, 200});
    host.answer = 2;  // "Select All"
    editor.OnLeftDown({160, 130});
    EXPECT_EQ(host.offered, (std::vector<std::string>{"Box", "Cover"}));
    EXPECT_EQ(SelectedNames(), "Box Cover");
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Idle);
    EXPECT_EQ(Count(RecordPropertyChange), 0);
}

// With content 2000 high, the client width gains a vertical bar at x 783 and beyond, so a press at
// x 790 hits the bar and leaves the editor idle.
TEST_F(SurfaceEditorTest, APressOnAScrollBarDoesNothing) {
    host.contentHeight = 2000;
    editor.OnLeftDown({790, 120});
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Idle);
    editor.OnMove({790, 120});
    EXPECT_EQ(editor.Handle(), kNoHandle);
}

// The shift and control flags pick the step and whether it moves or resizes: shift moves 5 and a
// plain arrow moves 1, while Ctrl changes the width by 1, or by 5 with shift.
TEST_F(SurfaceEditorTest, ArrowKeysNudgeAndResizeTheSelection) {
    EXPECT_FALSE(editor.OnKeyDown(SurfaceKey::Right, false, false));  // nothing selected: the page gets it
    box->selected = true;
    struct Step {
        SurfaceKey key;
        bool control, shift;
        const char *left, *width;
    } steps[] = {
        {SurfaceKey::Right, false, true, "105px", "100px"},
        {SurfaceKey::Right, false, false, "106px", "100px"},
        {SurfaceKey::Left, false, false, "105px", "100px"},
        {SurfaceKey::Right, true, false, "105px", "101px"},
        {SurfaceKey::Left, true, true, "105px", "96px"},
    };
    // Every step is handled, and each case lists the expected left and width after that step.
    for (const Step& step : steps) {
        EXPECT_TRUE(editor.OnKeyDown(step.key, step.control, step.shift));
        EXPECT_EQ(box->OwnValue("left"), step.left);
        EXPECT_EQ(box->OwnValue("width"), step.width);
    }
    EXPECT_EQ(Count(RecordPropertyChange), 1);  // one snapshot for the whole run
    // Releasing a key ends the run: it keeps the snapshot, leaves no records behind and queues one
    // property refresh.
    EXPECT_TRUE(editor.OnKeyUp(SurfaceKey::Left, false));
    EXPECT_TRUE(editor.Records().empty());
    EXPECT_EQ(Posted(RefreshProperties), 1);
    EXPECT_EQ(Count(DropLastUndo), 0);
    // A new press after the release starts a new run and so takes a second snapshot.
    EXPECT_TRUE(editor.OnKeyDown(SurfaceKey::Down, false, false));
    EXPECT_EQ(box->OwnValue("top"), "101px");
    EXPECT_EQ(Count(RecordPropertyChange), 2);
    EXPECT_FALSE(editor.OnKeyDown(SurfaceKey::Other, false, false));
}

// Keys act on the selection, not on the object whose handle the pointer rests on.
TEST_F(SurfaceEditorTest, ArrowKeysMoveTheSelectionEvenWithThePointerOnAnotherObjectsHandle) {
    box->selected = true;
    editor.OnMove({400, 100});  // the top-left corner of Other
    ASSERT_EQ(editor.Handle(), kTopLeftCorner);
    editor.OnKeyDown(SurfaceKey::Down, false, false);
    EXPECT_EQ(box->OwnValue("top"), "101px");
    EXPECT_EQ(other->OwnValue("top"), "100px");
}

// Each case arms an insert, draws from one point to another and checks the new last child. The
// press point snaps to the grid, and so do the width and height of the drawn rectangle. In the
// first case 203-101=102 and 355-302=53 snap to 100 and 52. A side of zero is left blank, but the
// 2-pixel side in the third case is written as 0px. A PageWidthBlock gets no left and no width.
TEST_F(SurfaceEditorTest, DrawingCreatesTheArmedObjectSnappedToTheGrid) {
    struct Case {
        const char* what;
        const char* type;
        TSPOINT from, to;
        const char *left, *top, *width, *height;
    } cases[] = {
        {"a drawn block", "Block", {101, 302}, {203, 355}, "100px", "300px", "100px", "52px"},
        {"a click gives only a position", "Block", {101, 302}, {101, 302}, "100px", "300px", "", ""},
        {"a band 2 pixels wide", "Block", {40, 40}, {42, 40}, "40px", "40px", "0px", ""},
        {"a page-width block takes no left and no width", "PageWidthBlock", {40, 40}, {240, 140}, "", "40px", "", "100px"},
    };
    // The insert disarms after each drawing, so every case has to arm it again.
    for (const Case& c : cases) {
        ASSERT_TRUE(editor.ArmInsert(c.type));
        EXPECT_EQ(editor.Cursor(), SurfaceCursor::Cross);
        const size_t before = site.page->children.size();
        editor.OnLeftDown(c.from);
        editor.OnMove(c.to);
        editor.OnLeftUp(c.to);
        ASSERT_EQ(site.page->children.size(), before + 1) << c.what;
        CTsObject* drawn = site.page->children.back();
        EXPECT_TRUE(drawn->IsType(c.type)) << c.what;
        EXPECT_EQ(drawn->OwnValue("left"), c.left) << c.what;
        EXPECT_EQ(drawn->OwnValue("top"), c.top) << c.what;
        EXPECT_EQ(drawn->OwnValue("width"), c.width) << c.what;
        EXPECT_EQ(drawn->OwnValue("height"), c.height) << c.what;
        EXPECT_EQ(SelectedNames(), drawn->GetName()) << c.what;
        EXPECT_EQ(host.checked, std::vector<CTsObject*>{drawn}) << c.what;
        EXPECT_FALSE(editor.InsertArmed());
        EXPECT_FALSE(site.page->hasDragRect);
    }
    EXPECT_EQ(Count(AppendObject), 4);
    // Appending fires AppendObject once per drawing and reloads nothing in the host.
    EXPECT_EQ(host.reloads, 0);  // the append refreshes the page itself
}

TEST_F(SurfaceEditorTest, DrawingMeasuresFromThePageArea) {
    // With the page area starting at x 120, a press at 250 is 130 into the page, which snaps to
    // 128.
    site.page->rect = {120, 0, 1080, 800};
    editor.ArmInsert("Block");
    editor.OnLeftDown({250, 20});
    editor.OnLeftUp({250, 20});
    EXPECT_EQ(site.page->children.back()->OwnValue("left"), "128px");
}

// While Box is being edited in place, arming an insert is refused with a prompt, a press elsewhere
// selects nothing, and arrow keys go to the page.
TEST_F(SurfaceEditorTest, InPlaceEditingKeepsTheSurfaceOutOfTheWay) {
    box->selected = true;
    box->editing = true;
    CRecordingPrompt prompt;
    EXPECT_FALSE(editor.ArmInsert("Block"));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Can't insert widget while editing, please quit editing first."});
    EXPECT_FALSE(editor.InsertArmed());
    editor.OnLeftDown({450, 120});
    EXPECT_FALSE(other->selected);
    EXPECT_EQ(editor.Mode(), CSurfaceEditor::Idle);
    EXPECT_FALSE(editor.OnKeyDown(SurfaceKey::Right, false, false));
    EXPECT_EQ(box->OwnValue("left"), "100px");
}

// The right button queues, in order, focus, a page refresh and the context menu, and keeps the
// current selection.
TEST_F(SurfaceEditorTest, RightButtonFocusesThenRefreshesAndAsksForTheContextMenu) {
    box->selected = true;
    editor.OnRightDown();
    editor.OnRightUp({150, 120});
    EXPECT_EQ(posted, (std::vector<int>{FocusDesignView, RefreshDesignPage, ShowObjectContextMenu}));
    EXPECT_TRUE(box->selected);
    box->editing = true;  // the in-place editor keeps a click on its own object
    posted.clear();
    editor.OnRightUp({150, 120});
    EXPECT_TRUE(posted.empty());
}

// A double click selects the object under the pointer before firing EditObject.
TEST_F(SurfaceEditorTest, ADoubleClickEditsTheObjectInPlace) {
    editor.OnDoubleClick({150, 120});
    EXPECT_TRUE(box->selected);
    EXPECT_EQ(Count(EditObject), 1);
}

// The reported position takes off the page area's corner: 300-120 and 40-0.
TEST_F(SurfaceEditorTest, ThePositionReportIsMeasuredFromThePageArea) {
    site.page->rect = {120, 0, 1080, 800};
    editor.OnMove({300, 40});
    EXPECT_EQ(host.position, (TSPOINT{180, 40}));
}

TEST_F(SurfaceEditorTest, EscapeCancelsADragInProgressAndRestoresTheValues) {
    // A move, and a resize from the bottom-right corner: both come back whole,
    // with the undo snapshots they took handed back.
    const std::pair<TSPOINT, TSPOINT> drags[] = {{{150, 120}, {190, 160}}, {{199, 149}, {240, 190}}};
    // Each pair is a press and a move: the first moves Box, the second starts on Box's
    // bottom-right handle and resizes it.
    for (const auto& [from, to] : drags) {
        events.clear();
        editor.OnMove(from);
        editor.OnLeftDown(from);
        editor.OnMove(to);
        ASSERT_NE(box->OwnValue("left") + box->OwnValue("width"), "100px100px") << from.x;
        const int reloads = host.reloads;
        EXPECT_TRUE(editor.OnEscapeKey());
        EXPECT_EQ(box->OwnValue("left"), "100px");
        EXPECT_EQ(box->OwnValue("top"), "100px");
        EXPECT_EQ(box->OwnValue("width"), "100px");
        EXPECT_EQ(box->OwnValue("height"), "50px");
        // Every snapshot the drag took is handed back, and one reload redraws the restored values.
        EXPECT_EQ(Count(DropLastUndo), Count(RecordPropertyChange));
        EXPECT_EQ(host.reloads, reloads + 1);
        EXPECT_EQ(editor.Mode(), CSurfaceEditor::Idle);
        // The button let go afterwards changes nothing more.
        editor.OnMove({260, 200});
        editor.OnLeftUp({260, 200});
        EXPECT_EQ(box->OwnValue("left"), "100px");
    }
    // With no drag or insert in progress, Escape is not handled.
    EXPECT_FALSE(editor.OnEscapeKey());  // nothing left to cancel: the key is the page's
}

// Arming for the type _Basic_Button shows a hint naming Button; Escape while drawing disarms, and
// the hint goes with it.
TEST_F(SurfaceEditorTest, EscapeDisarmsAnInsertAndTheHintGoes) {
    ASSERT_TRUE(editor.ArmInsert("_Basic_Button"));
    EXPECT_EQ(host.hint, "Draw a rectangle to place Button \u2014 Esc cancels");
    editor.OnLeftDown({600, 300});
    editor.OnMove({700, 380});
    EXPECT_TRUE(editor.OnEscapeKey());
    editor.OnLeftUp({700, 380});
    EXPECT_FALSE(editor.InsertArmed());
    EXPECT_EQ(host.hint, "");
    EXPECT_FALSE(site.page->hasDragRect);
    // Only Box and Other remain, so the release after Escape drew nothing.
    EXPECT_EQ(site.page->children.size(), 2u);  // nothing drawn
    EXPECT_EQ(InsertHintText("Block"), "Draw a rectangle to place Block \u2014 Esc cancels");
}
