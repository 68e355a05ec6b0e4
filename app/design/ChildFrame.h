#pragma once
#include <QMdiSubWindow>
#include <QString>
#include <functional>

class CTesseraView;

// The document window of one design view inside the tabbed document area. Its
// text is the view's: site name, " : ", page name. Closing it asks its owner
// first (the document manager asks to save the document's changes).
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // Asked before the window closes; false keeps it open.
    using CloseCheck = std::function<bool(CChildFrame& frame)>;
    // The window's text while the view gives none.
    using DefaultTitle = std::function<QString()>;

    CChildFrame(CTesseraView* view, CloseCheck canClose, DefaultTitle defaultTitle);

    CTesseraView* View() const { return view_; }
    void UpdateFrameText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CTesseraView* view_;
    CloseCheck canClose_;
    DefaultTitle defaultTitle_;
};
