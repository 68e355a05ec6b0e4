#pragma once
#include <span>

class CMainFrame;
class CTesseraView;
class QMenu;

// The editing commands of the design view: their menu texts, shortcuts, update
// rules and actions, shared by the Edit menu, the toolbar, the keyboard and the
// view's context menu.
struct DESIGNCOMMAND {
    int id;
    int contextId;            // the same command in the context menu; 0 when it has none
    const char* text;         // as the Edit menu shows it
    const char* contextText;  // as the context menu shows it
    const char* shortcut;
};
// In the context menu's order; an entry with id 0 is a separator.
std::span<const DESIGNCOMMAND> DesignCommands();

// Whether the command (by either of its ids) may run on the view now.
bool DesignCommandEnabled(int id, CTesseraView* view);
// Runs the command when its rule allows; nothing otherwise.
void RunDesignCommand(int id, CTesseraView* view, CMainFrame* frame);
// Fills the view's context menu: "Edit <name>" for each socketed object of the
// first selected object, then the commands in their order with separators.
void FillDesignContextMenu(QMenu& menu, CTesseraView* view, CMainFrame* frame);
