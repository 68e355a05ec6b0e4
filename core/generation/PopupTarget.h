#pragma once
#include <array>
#include <string>

// The pop-up window form of a link target that the link editor writes:
// "window.open(this.href, 'NAME', 'resizable=yes,...,dependent=no,left=10,...'); return false;".

// The option keys of the switches, in the order written.
extern const std::array<const char*, 8> kPopupSwitches;

struct PopupWindow {
    std::string name;
    // Resizable, status bar, location bar, toolbar, menu bar, full screen, scroll
    // bars, dependent: the order of kPopupSwitches.
    std::array<bool, 8> switches{};
    std::string left, top, width, height;
};

// Reads the name and the options of a target in that form; false when it has none.
// Option items without a value and unknown keys are skipped.
bool ReadPopupTarget(const std::string& target, PopupWindow& popup);
// The target for a pop-up window: the name as given, every switch, and each
// position that is a whole number (others are left out).
std::string PopupTargetScript(const PopupWindow& popup);
// A name for a single-quoted script string inside a double-quoted attribute:
// backslash, quotes, "<", ">", "&" and control characters written as "\xHH".
std::string ScriptStringText(const std::string& text);
