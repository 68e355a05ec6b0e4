#pragma once
#include <QObject>
#include <QPointer>

class QMdiArea;
class QTabBar;
class QToolButton;

// The close button of the document tabs, shown on the active tab only: closing
// a tab is closing the active window, never one in the background.
class CActiveTabCloseButton : public QObject {
    Q_OBJECT
public:
    explicit CActiveTabCloseButton(QMdiArea* area);

    // The tab bar of the area (present in tabbed mode), or null.
    QTabBar* TabBar() const;
    // Moves the button onto the current tab and takes it off every other tab.
    void Place();

private:
    QMdiArea* area_;
    QPointer<QTabBar> watched_;
};
