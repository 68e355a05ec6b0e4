#pragma once
#include <string>

class QWidget;

// Moves a dialog, keeping its size, so its right edge is at the mouse and its top
// 25 pixels below it, then shows it.
void ShowAtMouse(QWidget* dialog);
// Runs the live style statements on the design page and redraws the selection
// frames (no reload), then refreshes the property grid keeping the adjust dialogs
// open.
void ShowLiveChange(const std::string& script);
