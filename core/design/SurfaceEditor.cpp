/*
 * Turns pointer and arrow-key events on the browser window into selections, moves, resizes, rubber
 * bands and drawn objects. OnLeftDown picks the mode: Band when an insert is armed or nothing was
 * captured, Resize when hovering had left a handle in handle_/handleObject_, and Move when the
 * click left a selection. OnMove then steers DragTo, ExtendBand or TrackHandle, and OnLeftUp or
 * OnEscapeKey ends the gesture. BeginDrag records one undo snapshot per dragged object and counts
 * them in snapshots_, so a click without movement, or a cancel, can take them back with
 * DropLastUndo. records_, originals_ and snapshots_ live only for one gesture and are cleared when
 * it ends.
 */
#include "core/design/SurfaceEditor.h"

#include <algorithm>

#include "core/design/DrawnObject.h"
#include "core/design/EditCommands.h"
#include "core/document/AppEventHub.h"
#include "core/model/PropertyVariant.h"
#include "core/services/Prompt.h"

namespace {

AppEventHub& Hub() { return AppEventHub::Instance(); }

// Hub events carry objects as integer arguments, so the pointer is cast to intptr_t.
intptr_t Arg(CTsObject* object) { return reinterpret_cast<intptr_t>(object); }

// Every SurfaceKey other than Other is one of the four arrows.
bool IsArrow(SurfaceKey key) { return key != SurfaceKey::Other; }

}  // namespace

// Scales by the zoom and then adds the scroll, so the scroll is in page units; client (200,100) at
// 200% with scroll (10,0) gives (110,50).
TSPOINT CSurfaceEditor::PagePoint(TSPOINT client) {
    int scrollX = 0, scrollY = 0;
    host_.ReadScroll(scrollX, scrollY);
    return ClientToPage(client, host_.ZoomPercent(), scrollX, scrollY);
}

// The content size is read from the page by script on every call, so it follows the current page
// length.
bool CSurfaceEditor::OverScrollBar(TSPOINT client) {
    int width = 0, height = 0;
    host_.ClientSize(width, height);
    const int contentHeight = ReadDecimalInt(host_.RunScript("document.body.scrollHeight;"));
    const int contentWidth = ReadDecimalInt(host_.RunScript("document.body.scrollWidth;"));
    return IsOverScrollBar(width, height, client, contentWidth, contentHeight);
}

void CSurfaceEditor::SetControlDown(bool control) { controlDown_ = control; }

// "_Basic_Button" has its last '_' at index 6, which leaves "Button"; a type without '_' is used
// whole.
std::string InsertHintText(const std::string& type) {
    const size_t lastPart = type.find_last_of('_');
    const std::string name = lastPart == std::string::npos ? type : type.substr(lastPart + 1);
    return "Draw a rectangle to place " + name + " \u2014 Esc cancels";
}

// A refusal changes no state and shows no hint.
bool CSurfaceEditor::ArmInsert(const std::string& type) {
    if (PageInEditingMode(host_.CurrentPage())) {
        ShowMessage("Can't insert widget while editing, please quit editing first.");
        return false;
    }
    insertArmed_ = true;
    insertType_ = type;
    host_.ShowInsertHint(InsertHintText(type));
    return true;
}

// Returns early when nothing is armed, so the hint is cleared only once.
void CSurfaceEditor::Disarm() {
    if (!insertArmed_) return;
    insertArmed_ = false;
    host_.ShowInsertHint({});
}

// Refused while any gesture is in progress (mode_ not Idle), so records_ never point at deleted
// objects in mid-drag.
bool CSurfaceEditor::OnDeleteKey() {
    CTsObject* page = host_.CurrentPage();
    if (mode_ != Idle || !CanEditSelection(page)) return false;
    DeleteSelection(*page);
    return true;
}

// The armed flag is read before Disarm clears it, so a press of Escape that only disarms still
// reports true.
bool CSurfaceEditor::OnEscapeKey() {
    const bool armed = insertArmed_;
    Disarm();
    if (!buttonDown_) return armed;
    // A band changes no properties, so only Move and Resize have originals to restore.
    if (mode_ == Move || mode_ == Resize) RestoreDragged();
    if (CTsObject* page = host_.CurrentPage()) page->hasDragRect = false;
    buttonDown_ = false;
    mode_ = Idle;
    records_.clear();
    // Zeroed so that a later OnLeftUp does not drop the same undo steps a second time.
    snapshots_ = 0;
    ForgetHandle();
    // Reloading after the restore makes the regenerated page show the old values instead of the
    // dragged styles.
    host_.ReloadPage();
    return true;
}

// Objects deleted since the drag began are skipped. One DropLastUndo is sent per snapshot that
// BeginDrag recorded.
void CSurfaceEditor::RestoreDragged() {
    for (auto& [object, properties] : originals_)
        if (CTsObject::IsLive(object)) object->properties = properties;
    originals_.clear();
    for (size_t i = 0; i < snapshots_; ++i) Hub().Dispatch(DropLastUndo);
    Hub().Post(RefreshProperties);
}

void CSurfaceEditor::ForgetHandle() {
    handle_ = kNoHandle;
    handleObject_ = nullptr;
}

// Objects can disappear during a gesture through an undo or another pane, so records of dead
// objects are removed before their geometry is used.
void CSurfaceEditor::DropDeadRecords() {
    std::erase_if(records_, [](const DRAGINGINFO& record) { return !CTsObject::IsLive(record.object); });
}

// In a handle drag only the handle's object is captured. selectionOnly forces the selection
// instead, which the arrow keys rely on.
void CSurfaceEditor::BeginDrag(bool selectionOnly) {
    CTsObject* page = host_.CurrentPage();
    if (!page) return;
    std::vector<CTsObject*> objects;
    if (handleObject_ && !selectionOnly) objects.push_back(handleObject_);
    else objects = SelectedObjects(*page);
    records_.clear();
    originals_.clear();
    for (CTsObject* object : objects) {
        // The copy is taken before the undo snapshot, so Escape can restore the values even after
        // the step has been dropped.
        originals_.emplace_back(object, object->properties);
        DRAGINGINFO record = CaptureDragRecord(*object);
        Hub().Dispatch(RecordPropertyChange, Arg(object));
        records_.push_back(record);
    }
    // One snapshot for each captured object.
    snapshots_ = records_.size();
}

SELECTRESULT CSurfaceEditor::SelectByClick(CTsObject& page, TSPOINT point) {
    // The overlap menu is routed to the host's chooser. The widget tree and the properties pane
    // are updated synchronously afterwards.
    const SELECTRESULT result = SelectAt(page, point, controlDown_, [this](const std::vector<std::string>& names) {
        return host_.ChooseAmongHits(names);
    });
    host_.CheckObjects(SelectedObjects(page));
    Hub().Dispatch(RefreshProperties);
    return result;
}

void CSurfaceEditor::OnLeftDown(TSPOINT client) {
    CTsObject* page = host_.CurrentPage();
    if (!page) return;
    // An armed insert always starts a band, whatever lies under the point.
    if (insertArmed_) {
        mode_ = Band;
        bandStart_ = client;
        buttonDown_ = true;
        start_ = PagePoint(client);
        // A 1×1 rectangle at the press point gives EndBand a valid rectangle even if the pointer
        // never moves.
        page->dragRect = {start_.x, start_.y, start_.x + 1, start_.y + 1};
        page->hasDragRect = true;
        return;
    }
    if (PageInEditingMode(page)) return;
    const TSPOINT point = PagePoint(client);
    // The object under the pointer may have gone since (an undo, another page).
    if (handleObject_ && (!CTsObject::IsLive(handleObject_) || handleObject_->GetPage() != page)) ForgetHandle();
    // The hover over a handle has already picked the object, so the press resizes it without
    // changing the selection.
    if (handleObject_) {
        buttonDown_ = true;
        start_ = point;
        BeginDrag();
        mode_ = Resize;
        return;
    }
    // Checked only after the handle test, so handles near the edge still work.
    if (OverScrollBar(client)) return;
    const SELECTRESULT result = SelectByClick(*page, point);
    host_.RefreshOverlays();
    // After the overlap menu no drag starts from this press.
    if (result.menuShown) return;
    // Cleared so that a press that hits nothing leaves records_ empty and starts a band.
    records_.clear();
    if (result.anyHit) BeginDrag();
    // Move needs at least one selected object after the click; a control-click that deselected the
    // only hit falls back to a band.
    if (!records_.empty()) {
        mode_ = Move;
    } else {
        mode_ = Band;
        bandStart_ = client;
    }
    start_ = point;
    buttonDown_ = true;
}

void CSurfaceEditor::OnMove(TSPOINT client) {
    CTsObject* page = host_.CurrentPage();
    // The status bar gets x relative to the page's left and the client y.
    if (page) host_.ShowPosition(client.x - page->rect.left, client.y);
    // While the page is edited in place, the surface drops any gesture and handle.
    if (PageInEditingMode(page)) {
        mode_ = Idle;
        ForgetHandle();
        return;
    }
    // A drag does not need the page, so it runs before the null check.
    if (buttonDown_ && (mode_ == Move || mode_ == Resize)) {
        DragTo(PagePoint(client));
        return;
    }
    if (!page) return;
    if (buttonDown_ && mode_ == Band) {
        ExtendBand(*page, client);
        return;
    }
    // Hovering with no button down only updates the handle that the cursor and the next press use.
    TrackHandle(*page, client);
}

// Each step applies the whole offset from start_ to the geometry captured at the start, not an
// increment. Offsets are snapped, so a move of 7 gives 4.
void CSurfaceEditor::DragTo(TSPOINT point) {
    DropDeadRecords();
    const int dx = SnapToGrid(point.x - start_.x);
    const int dy = SnapToGrid(point.y - start_.y);
    host_.ApplyStyles(mode_ == Resize ? ResizeBy(records_, handle_, dx, dy) : MoveBy(records_, dx, dy));
}

void CSurfaceEditor::ExtendBand(CTsObject& page, TSPOINT client) {
    int scrollX = 0, scrollY = 0;
    host_.ReadScroll(scrollX, scrollY);
    // RectBetween normalises the corners, so a band dragged up and to the left works.
    const TSRECT onClient = RectBetween(bandStart_, client);
    const TSPOINT topLeft = ClientToPage({onClient.left, onClient.top}, host_.ZoomPercent(), scrollX, scrollY);
    const TSPOINT bottomRight = ClientToPage({onClient.right, onClient.bottom}, host_.ZoomPercent(), scrollX, scrollY);
    const TSRECT band{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // An armed band only draws the rectangle and leaves the selection unchanged.
    if (!insertArmed_) {
        SelectInBand(page, band, controlDown_);
        host_.CheckObjects(SelectedObjects(page));
    }
    page.dragRect = band;
    page.hasDragRect = true;
    host_.RefreshOverlays();
}

// The handle is cleared first, so moving off every handle, or onto a scroll bar, leaves none.
void CSurfaceEditor::TrackHandle(CTsObject& page, TSPOINT client) {
    ForgetHandle();
    if (OverScrollBar(client)) return;
    const HANDLEHIT hit = HandleAt(page, PagePoint(client));
    handle_ = hit.handle;
    handleObject_ = hit.object;
}

void CSurfaceEditor::OnLeftUp(TSPOINT client) {
    CTsObject* page = host_.CurrentPage();
    if (!page || PageInEditingMode(page)) return;
    const TSPOINT point = PagePoint(client);
    if (buttonDown_) {
        // An unmoved press changed nothing, so its snapshots are dropped and a plain click leaves
        // no undo step.
        if (point == start_) {
            for (size_t i = 0; i < snapshots_; ++i) Hub().Dispatch(DropLastUndo);
        } else {
            Hub().Post(RefreshProperties);
        }
        buttonDown_ = false;
        if (mode_ == Band) EndBand(*page);
        mode_ = Idle;
    }
    // Cleared even without a press, so no gesture state survives the release.
    records_.clear();
    originals_.clear();
    snapshots_ = 0;
}

// A plain band rebuilds the page to show the selection. An armed band disarms before drawing, so
// the hint is gone and the next press selects again.
void CSurfaceEditor::EndBand(CTsObject& page) {
    page.hasDragRect = false;
    if (!insertArmed_) {
        host_.ReloadPage();
        return;
    }
    Disarm();
    DrawObject(page);
}

// The new object becomes the only selected one. AppendObject is expected to insert it under the
// page; if it is not among page.children afterwards, the editor releases it and refreshes nothing.
void CSurfaceEditor::DrawObject(CTsObject& page) {
    CTsObject* object = MakeDrawnObject(page, insertType_, page.dragRect);
    ClearSelection(page);
    object->selected = true;
    Hub().Dispatch(AppendObject, Arg(&page), Arg(object));
    if (std::find(page.children.begin(), page.children.end(), object) == page.children.end()) {
        object->Release();  // nobody took it
        return;
    }
    host_.CheckObjects({object});
    Hub().Dispatch(RefreshWidgetTree);
    Hub().Dispatch(RefreshProperties);
}

void CSurfaceEditor::OnDoubleClick(TSPOINT client) {
    CTsObject* page = host_.CurrentPage();
    if (!page || PageInEditingMode(page)) return;
    // If the overlap menu was shown, no edit follows.
    if (SelectByClick(*page, PagePoint(client)).menuShown) return;
    if (CTsObject* selected = page->FindSelected()) Hub().Dispatch(EditObject, Arg(selected));
}

void CSurfaceEditor::OnRightDown() { Hub().Post(FocusDesignView); }

// While the page is edited in place, a right click inside the selected object's rectangle is left
// to the page. This test uses client plus scroll, with no zoom conversion.
void CSurfaceEditor::OnRightUp(TSPOINT client) {
    CTsObject* page = host_.CurrentPage();
    if (PageInEditingMode(page)) {
        int scrollX = 0, scrollY = 0;
        host_.ReadScroll(scrollX, scrollY);
        CTsObject* selected = page->FindSelected();
        if (selected && RectContains(selected->rect, {client.x + scrollX, client.y + scrollY})) return;
    }
    Hub().Post(RefreshDesignPage);
    Hub().Post(ShowObjectContextMenu);
}

bool CSurfaceEditor::OnKeyDown(SurfaceKey key, bool control, bool shift) {
    SetControlDown(control);
    if (!IsArrow(key) || mode_ != Idle) return false;
    CTsObject* page = host_.CurrentPage();
    if (!page || PageInEditingMode(page) || !page->HasSelected()) return false;
    DropDeadRecords();
    // The first key of a series captures the selection and resets both totals. Repeated keys then
    // add to the totals and reapply them in full; two Shift+Right presses give keyMove_.x = 10.
    if (records_.empty()) {
        // The keys act on the selection, whatever handle the pointer rests on.
        BeginDrag(true);
        keyMove_ = keySize_ = {};
    }
    const int step = shift ? 5 : 1;
    TSPOINT& delta = control ? keySize_ : keyMove_;
    if (key == SurfaceKey::Left) delta.x -= step;
    if (key == SurfaceKey::Right) delta.x += step;
    if (key == SurfaceKey::Up) delta.y -= step;
    if (key == SurfaceKey::Down) delta.y += step;
    if (control) {
        // Ctrl resizes from the bottom-right corner by the accumulated size delta.
        host_.ApplyStyles(ResizeBy(records_, kBottomRightCorner, keySize_.x, keySize_.y));
    } else {
        host_.ApplyStyles(MoveBy(records_, keyMove_.x, keyMove_.y));
    }
    return true;
}

// Clearing records_ ends the series, so the next key press captures fresh geometry and records new
// snapshots.
bool CSurfaceEditor::OnKeyUp(SurfaceKey key, bool control) {
    SetControlDown(control);
    if (!IsArrow(key) || mode_ != Idle) return false;
    CTsObject* page = host_.CurrentPage();
    if (!page || PageInEditingMode(page) || !page->HasSelected()) return false;
    records_.clear();
    Hub().Post(RefreshProperties);
    return true;
}
