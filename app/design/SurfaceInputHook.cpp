#include "app/design/SurfaceInputHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineView>

#include "core/design/SurfaceEditor.h"
#include "core/document/AppEventHub.h"

namespace {

SurfaceKey ArrowOf(int key) {
    switch (key) {
    case Qt::Key_Left: return SurfaceKey::Left;
    case Qt::Key_Up: return SurfaceKey::Up;
    case Qt::Key_Right: return SurfaceKey::Right;
    case Qt::Key_Down: return SurfaceKey::Down;
    default: return SurfaceKey::Other;
    }
}

Qt::CursorShape ShapeOf(SurfaceCursor cursor) {
    switch (cursor) {
    case SurfaceCursor::Cross: return Qt::CrossCursor;
    case SurfaceCursor::WestEast: return Qt::SizeHorCursor;
    case SurfaceCursor::NorthSouth: return Qt::SizeVerCursor;
    case SurfaceCursor::NorthEastSouthWest: return Qt::SizeBDiagCursor;
    case SurfaceCursor::NorthWestSouthEast: return Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// The hub's mouse event for a button press, release or double click; -1 for others.
int MouseEventNumber(const QMouseEvent& event) {
    const bool left = event.button() == Qt::LeftButton;
    const bool right = event.button() == Qt::RightButton;
    switch (event.type()) {
    case QEvent::MouseButtonPress: return left ? MouseLeftDown : right ? MouseRightDown : -1;
    case QEvent::MouseButtonRelease: return left ? MouseLeftUp : right ? MouseRightUp : -1;
    case QEvent::MouseButtonDblClick: return left ? MouseDoubleClick : -1;
    case QEvent::MouseMove: return MouseMove;
    default: return -1;
    }
}

}  // namespace

CSurfaceInputHook::CSurfaceInputHook(QWebEngineView* browser, CSurfaceEditor& editor)
    : QObject(browser), browser_(browser), editor_(editor) {
    // The engine makes its input widget as a child of the view: watch for it.
    browser->installEventFilter(this);
    Follow();
}

CSurfaceInputHook::~CSurfaceInputHook() { RestoreCursor(); }

void CSurfaceInputHook::Follow() {
    QWidget* proxy = browser_ ? browser_->focusProxy() : nullptr;
    if (proxy == target_) return;
    if (target_) target_->removeEventFilter(this);
    target_ = proxy;
    if (!proxy) return;
    proxy->installEventFilter(this);
    proxy->setMouseTracking(true);
}

bool CSurfaceInputHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
            QTimer::singleShot(0, this, &CSurfaceInputHook::Follow);  // once the child is set up
        return false;
    }
    if (watched != target_) return false;
    // The work an event starts may wait in a local event loop while the engine
    // replaces and deletes the watched widget: an event whose widget is gone
    // counts as handled, so its delivery ends here and never reaches the widget.
    const QPointer<QObject> alive(watched);
    const bool handled = OnInput(event);
    return handled || alive.isNull();
}

bool CSurfaceInputHook::OnInput(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return OnMouse(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress: return OnKey(static_cast<QKeyEvent*>(event), true);
    case QEvent::KeyRelease: return OnKey(static_cast<QKeyEvent*>(event), false);
    case QEvent::Leave: RestoreCursor(); return false;
    default: return false;
    }
}

bool CSurfaceInputHook::OnMouse(QMouseEvent* event) {
    const int number = MouseEventNumber(*event);
    if (number < 0) return false;
    // During a drag the page must not see the pointer move (no text selection,
    // no hover effects while objects move under it).
    const bool withhold = number == MouseMove && editor_.Dragging();
    editor_.SetControlDown(event->modifiers() & Qt::ControlModifier);
    const QPoint screen = event->globalPosition().toPoint();
    AppEventHub::Instance().Dispatch(number, screen.x(), screen.y());
    UpdateCursor();
    return withhold;
}

bool CSurfaceInputHook::OnKey(QKeyEvent* event, bool down) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Delete and Escape act on the surface only; in an in-place editor they are the editor's.
    if (down && event->key() == Qt::Key_Delete) return editor_.OnDeleteKey();
    if (down && event->key() == Qt::Key_Escape) return editor_.OnEscapeKey();
    const SurfaceKey key = ArrowOf(event->key());
    // Held arrows repeat as press and release pairs: the run goes on until the
    // key is really let go.
    if (!down && event->isAutoRepeat() && key != SurfaceKey::Other && !editor_.Records().empty()) return true;
    return down ? editor_.OnKeyDown(key, control, shift) : editor_.OnKeyUp(key, control);
}

void CSurfaceInputHook::UpdateCursor() {
    const SurfaceCursor cursor = editor_.Cursor();
    if (cursor == SurfaceCursor::Unchanged) {
        RestoreCursor();
        return;
    }
    // An override: the page sets its own pointer shape on the same widget.
    if (cursorOverridden_) {
        QApplication::changeOverrideCursor(ShapeOf(cursor));
    } else {
        QApplication::setOverrideCursor(ShapeOf(cursor));
        cursorOverridden_ = true;
    }
}

void CSurfaceInputHook::RestoreCursor() {
    if (!cursorOverridden_) return;
    cursorOverridden_ = false;
    QApplication::restoreOverrideCursor();
}
