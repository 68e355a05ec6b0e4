#pragma once
#include <QString>
#include <functional>

class QWidget;

// A notice in the status bar of the main window that holds `inWindow`: a text and
// one button that runs `action`. It does not stop the user; it replaces an earlier
// notice and goes away after a while. Nothing is shown outside a main window.
void ShowStatusNotice(QWidget* inWindow, const QString& text, const QString& actionText,
                      const std::function<void()>& action);
