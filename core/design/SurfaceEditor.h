#pragma once
#include <string>
#include <vector>

#include "core/design/DragRecord.h"
#include "core/design/Selection.h"
#include "core/design/SurfaceGeometry.h"

// What the surface editor needs from the window that shows the design page.
class ISurfaceHost {
public:
    virtual ~ISurfaceHost() = default;
    // The page shown, or null.
    virtual CTsObject* CurrentPage() = 0;
    virtual void ReadScroll(int& x, int& y) = 0;
    virtual int ZoomPercent() = 0;
    // The size of the browser window's client area.
    virtual void ClientSize(int& width, int& height) = 0;
    // Runs script that reads the page and returns its string value (empty
    // otherwise). Changes to the page go through ApplyStyles.
    virtual std::string RunScript(const std::string& script) = 0;
    // Measures the objects again and redraws the selection frames.
    virtual void RefreshOverlays() = 0;
    // Runs the style statements of a drag step in the page, then refreshes the
    // frames as RefreshOverlays does.
    virtual void ApplyStyles(const std::string& statements) = 0;
    // Regenerates and reloads the design page.
    virtual void ReloadPage() = 0;
    // The choice among overlapping objects (see HitChooser).
    virtual int ChooseAmongHits(const std::vector<std::string>& names) = 0;
    // The widget tree's check marks become exactly these objects.
    virtual void CheckObjects(const std::vector<CTsObject*>& objects) = 0;
    // The pointer position for the status bar.
    virtual void ShowPosition(int x, int y) = 0;
    // Tells the user what an armed insert waits for; empty text once it is over.
    virtual void ShowInsertHint(const std::string& text) { (void)text; }
};

// The status text while an insert of `type` is armed: "Draw a rectangle to
// place Button — Esc cancels" (a widget type names its library folders first,
// "_Basic_Button": the last part is its name).
std::string InsertHintText(const std::string& type);

// The arrow keys the design surface handles.
enum class SurfaceKey { Left, Up, Right, Down, Other };

// Selection and geometry editing on the design surface: the state machine that
// turns the pointer and arrow keys of the browser window into selections, moves,
// resizes, rubber bands and drawn objects. Points are client coordinates of the
// browser window; the editor converts them with the host's zoom and scroll.
// Changes reach the page as style scripts during a drag; the page is reloaded
// only when a rubber band ends. Undo snapshots, tree changes and pane refreshes go
// through the application event hub.
class CSurfaceEditor {
public:
    enum DragMode { Move = 0, Resize = 1, Band = 2, Idle = 3 };

    explicit CSurfaceEditor(ISurfaceHost& host) : host_(host) {}

    void OnLeftDown(TSPOINT client);
    void OnLeftUp(TSPOINT client);
    void OnMove(TSPOINT client);
    void OnDoubleClick(TSPOINT client);
    void OnRightDown();
    void OnRightUp(TSPOINT client);
    // Arrow keys nudge (Shift: by 5) or, with Ctrl, resize the selection. True
    // when the key was used and must not reach the page.
    bool OnKeyDown(SurfaceKey key, bool control, bool shift);
    bool OnKeyUp(SurfaceKey key, bool control);
    // Delete removes the selection as Edit > Delete does; true when it did.
    // Nothing while a drag runs or the page is edited in place.
    bool OnDeleteKey();
    // Escape disarms an armed insert and cancels a drag in progress: the dragged
    // objects get back the values they had, the drag leaves no undo step and the
    // page is shown again. True when there was something to cancel.
    bool OnEscapeKey();
    // Whether Ctrl is held, as the latest input event reported it: a click or a
    // band with Ctrl extends the selection.
    void SetControlDown(bool control);

    // The next rubber band draws a new object of `type`. Refused with a message
    // while the page is edited in place.
    bool ArmInsert(const std::string& type);

    DragMode Mode() const { return mode_; }
    bool Dragging() const { return mode_ != Idle; }
    int Handle() const { return handle_; }
    bool InsertArmed() const { return insertArmed_; }
    const std::string& InsertType() const { return insertType_; }
    const std::vector<DRAGINGINFO>& Records() const { return records_; }
    SurfaceCursor Cursor() const { return CursorFor(insertArmed_, handle_); }

private:
    TSPOINT PagePoint(TSPOINT client);
    bool OverScrollBar(TSPOINT client);
    // Captures the dragged objects (the handle's object, or the selection) and
    // records an undo snapshot of each.
    void BeginDrag(bool selectionOnly = false);
    void DragTo(TSPOINT page);
    void ExtendBand(CTsObject& page, TSPOINT client);
    void TrackHandle(CTsObject& page, TSPOINT client);
    void EndBand(CTsObject& page);
    void DrawObject(CTsObject& page);
    // The selection of a click, reported to the widget tree and the properties.
    SELECTRESULT SelectByClick(CTsObject& page, TSPOINT point);
    void ForgetHandle();
    // Drops the records of objects that no longer exist.
    void DropDeadRecords();
    void Disarm();
    // Puts the dragged objects' properties back as the drag found them and takes
    // back the drag's undo snapshots.
    void RestoreDragged();

    ISurfaceHost& host_;
    DragMode mode_ = Idle;
    int handle_ = kNoHandle;
    CTsObject* handleObject_ = nullptr;
    bool buttonDown_ = false;
    TSPOINT start_;      // page point where the button went down
    TSPOINT bandStart_;  // client point where a rubber band started
    std::vector<DRAGINGINFO> records_;
    std::vector<std::pair<CTsObject*, CPropertyMap>> originals_;  // of a pointer drag
    size_t snapshots_ = 0;  // undo snapshots the current drag has recorded
    TSPOINT keyMove_;
    TSPOINT keySize_;
    bool controlDown_ = false;
    bool insertArmed_ = false;
    std::string insertType_;
};
