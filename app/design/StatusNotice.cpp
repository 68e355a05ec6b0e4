/*
 * Shows a one-button notice in the status bar of the main window that holds a given widget. A new
 * notice deletes the earlier one, found by its object name, and each notice removes itself after
 * thirty seconds.
 */
#include "app/design/StatusNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr int kNoticeMs = 30000;

}  // namespace

void ShowStatusNotice(QWidget* inWindow, const QString& text, const QString& actionText,
                      const std::function<void()>& action) {
    auto* main = inWindow ? qobject_cast<QMainWindow*>(inWindow->window()) : nullptr;
    if (!main) return;
    QStatusBar* bar = main->statusBar();
    // Deleting a null pointer does nothing, so the first notice needs no check.
    delete bar->findChild<QWidget*>("StatusNotice", Qt::FindDirectChildrenOnly);
    auto* notice = new QWidget(bar);
    notice->setObjectName("StatusNotice");
    auto* layout = new QHBoxLayout(notice);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(text, notice));
    auto* button = new QPushButton(actionText, notice);
    button->setObjectName("StatusNoticeAction");
    layout->addWidget(button);
    layout->addStretch(1);
    QObject::connect(button, &QPushButton::clicked, notice, [action] { action(); });
    bar->addWidget(notice, 1);
    notice->show();
    // The notice is the timer's context, so a notice deleted early by a newer one never fires its
    // own deleteLater.
    QTimer::singleShot(kNoticeMs, notice, &QObject::deleteLater);
}
