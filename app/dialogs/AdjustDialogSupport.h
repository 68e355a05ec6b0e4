#pragma once
#include <string>

class QWidget;

// The design page that an adjust dialog changes while the user moves its controls.
class ILivePage {
public:
    virtual ~ILivePage() = default;
    // Runs the live style statements on the page shown and redraws the selection
    // frames (no reload).
    virtual void ApplyLiveStyles(const std::string& script) = 0;
};

// Moves a dialog, keeping its size, so its right edge is at the mouse and its top
// 25 pixels below it, then shows it.
void ShowAtMouse(QWidget* dialog);
// Shows the statements on `page` (when there is one and they are not empty), then
// refreshes the property grid keeping the adjust dialogs open.
void ShowLiveChange(ILivePage* page, const std::string& script);
