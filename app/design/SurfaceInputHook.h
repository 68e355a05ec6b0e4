#pragma once
#include <QObject>
#include <QPointer>

class CSurfaceEditor;
class QKeyEvent;
class QMouseEvent;
class QWebEngineView;
class QWidget;

// Watches the input of a design view's browser on the widget that receives the
// page's input (the view's focus proxy), and follows it when the engine replaces
// that widget (a new page, a renderer restart). Mouse input becomes the hub's
// mouse events 9 to 14 with the pointer's screen position; arrow keys go to the
// surface editor and never reach the page when it uses them; pointer moves are
// withheld from the page while a drag runs. The pointer shape shows the resize
// handle under it, or a cross while insertion is armed.
class CSurfaceInputHook : public QObject {
    Q_OBJECT
public:
    CSurfaceInputHook(QWebEngineView* browser, CSurfaceEditor& editor);
    ~CSurfaceInputHook() override;

    // The widget watched now, or null.
    QWidget* Target() const { return target_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();
    // Handles an event of the watched widget; true when the widget must not see it.
    bool OnInput(QEvent* event);
    bool OnMouse(QMouseEvent* event);
    bool OnKey(QKeyEvent* event, bool down);
    void UpdateCursor();
    void RestoreCursor();

    QPointer<QWebEngineView> browser_;
    QPointer<QWidget> target_;
    CSurfaceEditor& editor_;
    bool cursorOverridden_ = false;
};
