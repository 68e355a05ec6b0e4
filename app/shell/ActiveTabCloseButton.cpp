/*
 * Keeps one close button on the current tab of an MDI area's tab bar and removes it from every
 * other tab. Subwindow activation queues a call to Place. After the first placement, the bar's own
 * current-tab changes call Place directly. Place rebuilds the buttons against whatever tab bar the
 * area has at that moment.
 */
#include "app/shell/ActiveTabCloseButton.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

QTabBar::ButtonPosition CloseSide(const QTabBar* bar) {
    return static_cast<QTabBar::ButtonPosition>(
        bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
}

}  // namespace

CActiveTabCloseButton::CActiveTabCloseButton(QMdiArea* area) : QObject(area), area_(area) {
    // The area's own per-tab close buttons are switched off so that only the button placed here
    // appears.
    area_->setTabsClosable(false);
    // The area updates its tabs after it reports the activation: place afterwards.
    connect(area_, &QMdiArea::subWindowActivated, this,
            [this] { QTimer::singleShot(0, this, &CActiveTabCloseButton::Place); });
}

QTabBar* CActiveTabCloseButton::TabBar() const {
    return area_->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void CActiveTabCloseButton::Place() {
    QTabBar* bar = TabBar();
    if (!bar) return;
    // Connecting only when the bar differs from the watched one keeps each bar to a single
    // currentChanged connection.
    if (bar != watched_) {
        watched_ = bar;
        connect(bar, &QTabBar::currentChanged, this, &CActiveTabCloseButton::Place);
    }
    const QTabBar::ButtonPosition side = CloseSide(bar);
    for (int i = 0; i < bar->count(); ++i) {
        QWidget* button = bar->tabButton(i, side);
        if (i == bar->currentIndex()) {
            if (button) continue;
            auto* close = new QToolButton(bar);
            close->setObjectName("CloseTab");
            close->setAutoRaise(true);
            close->setIcon(bar->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
            close->setIconSize(QSize(12, 12));
            close->setToolTip(tr("Close"));
            // The button closes whichever window is current when it is clicked, not the tab it was
            // created on. The two match because only the current tab carries a button.
            connect(close, &QToolButton::clicked, area_, [this] {
                if (QMdiSubWindow* window = area_->currentSubWindow()) window->close();
            });
            bar->setTabButton(i, side, close);
        } else if (button) {
            bar->setTabButton(i, side, nullptr);
            button->deleteLater();
        }
    }
}
