/*
 * Holds each command id's status-bar description and tooltip in one constant table and looks them
 * up by id. A pane menu can have its own id for a command the main menu also offers. Such ids are
 * mapped to the main-menu id first, so both share one prompt. Lookups are linear scans of small
 * arrays, and the first matching row wins. ApplyCommandPrompt splits the stored text at its first
 * newline into the action's two properties.
 */
#include "app/shell/CommandPrompts.h"

#include <QAction>
#include <utility>

namespace {

// A plain aggregate, so the table below can be a constant array initialised in place.
struct COMMANDPROMPT {
    int id;
    const char* text;  // description, "\n", tooltip
};

// Every command of the menus, toolbars and pane menus, by id.
const COMMANDPROMPT kPrompts[] = {
    {57600, "Create a new site with one page\nNew Site"},
    {57601, "Open an existing site file\nOpen Site"},
    {57602, "Close the active site\nClose Site"},
    {57603, "Save the active site\nSave Site"},
    {57604, "Save the active site in another directory, with the files it uses\nSave Site As"},
    {57607, "Print the page shown in the design view\nPrint Current Page"},
    {57616, "Open this site\nRecent Site"},
    {57665, "Quit the application; prompts to save sites\nExit"},
    {57643, "Undo the last action\nUndo"},
    {57644, "Redo the previously undone action\nRedo"},
    {57634, "Copy the selected widgets to the clipboard\nCopy"},
    {57635, "Cut the selected widgets to the clipboard\nCut"},
    {57637, "Paste the widgets of the clipboard into the page\nPaste"},
    {57648, "Open another window on the active site\nNew Window"},
    {131, "List the open windows, to activate, save or close them\nWindows"},
    {57664, "Display program information and version\nAbout"},
    {57680, "Switch to the next pane\nNext Pane"},
    {57681, "Switch back to the previous pane\nPrevious Pane"},
    {59392, "Show or hide the toolbars and the docking windows\nToolbars and Docking Windows"},
    {59393, "Show or hide the status bar\nToggle Status Bar"},
    {32784,
     "Different Paste, paste as a shadow copy of the origin one, if the original one changes, all copied will "
     "update as well\nPaste as Shared"},
    {32862,
     "Use CSS auto magin to make widget auto align center, it also convert width to a fixed pixel instead of "
     "percent\nAlign Center"},
    {32785, "Insert a new block into the page, a container for text and widgets\nInsert Block"},
    {32890,
     "Lay this page out in one column for the viewport shown, in the reading order of the base layout\n"
     "Arrange for This Viewport"},
    {32891, "Lay every page out in one column for the viewport shown, in one undo step\nArrange All Pages for This Viewport"},
    {32780, "Insert a new block into the selected relative block, or into the page\nInsert Block"},
    {32876, "Insert a block as wide as the page\nInsert Page Width Block"},
    {32803, "Create a new site from a template file\nLoad Template"},
    {32860, "Choose a demo site or a template to start from\nDemo Sites"},
    {32820, "Edit the text of the selected widget in place\nEdit"},
    {32821, "Stop editing text in place and keep the changes\nStop Editing"},
    {32819, "Delete the selected widgets\nDelete"},
    {32782, "Delete the checked widgets\nDelete"},
    {32868, "Move the widget out of its parent, just after it\nMove Left"},
    {32869, "Move the widget into its previous sibling, as its last child\nMove Right"},
    {32870, "Move the widget before its previous sibling\nMove Up"},
    {32871, "Move the widget after its next sibling\nMove Down"},
    {32854, "Bring the selected widgets in front of the others\nBring to Top"},
    {32855, "Send the selected widgets behind the others\nSend to Bottom"},
    {32882, "Select the shared copies of the selected widget on the pages of the site\nShow Related Share Widget"},
    {32802, "Preview the site in the default web browser\nPreview Site"},
    {32823, "Show the properties of the site\nShow Site Property"},
    {32824, "Show the site tree pane\nShow Site View"},
    {32858, "Set the device widths the site adapts its layout to\nSet Site Viewport"},
    {32879, "Add web fonts from other sites to the site\nAdd External Font"},
    {32822, "Choose the directory the site is exported to\nSet Export Directory"},
    {32791, "Export the site as static HTML pages with their files\nExport Site"},
    {32816, "Write a sitemap of the site's pages for search engines\nGenerate Sitemap"},
    {32826, "Show the properties of the page shown\nShow Page Property"},
    {32829, "Show the properties of the selected page\nShow Page Property"},
    {32825, "Show the widget tree pane of the page shown\nShow Page View"},
    {32787, "Add a new page to the site\nAdd Page"},
    {32788, "Delete the selected page from the site\nDelete Page"},
    {32840, "Add a copy of the selected page to the site\nClone Page"},
    {32844, "Cut the page to the page clipboard\nCut Page"},
    {32845, "Copy the page to the page clipboard\nCopy Page"},
    {32846, "Add a copy of the page on the page clipboard to the site\nPaste Page"},
    {32830, "Choose a widget from the widget library to insert\nShow Widgets List"},
    {32877, "Show or hide the advanced properties in the property pane\nShow Advanced Property"},
    {32831, "Open the manual in the web browser\nShow Manual"},
    {32833, "Open the home page in the web browser\nGo Homepage"},
    {32834, "Open the forum in the web browser\nGo Forum"},
    {32835, "Look for a newer version of the program\nCheck for New Version"},
    {32790, "Show the browser developer tools of the design view\nShow DevTools"},
    {32883, "Write the undo and redo lists to the diagnostic log\nDump Undo Redo"},
    {32884, "Write the groups of shared widgets to the diagnostic log\nDump Shared Objects"},
    {205, "Activate the Windows 2000 look\nWindows 2000"},
    {206, "Activate the Office XP look\nOffice XP"},
    {207, "Activate the Windows XP look\nWindows XP"},
    {208, "Activate the Office 2003 look\nOffice 2003"},
    {209, "Activate the Visual Studio 2005 look\nVisual Studio 2005"},
    {210, "Activate the Visual Studio 2008 look\nVisual Studio 2008"},
    {215, "Activate the Office 2007 look in blue\nBlue Style"},
    {216, "Activate the Office 2007 look in black\nBlack Style"},
    {217, "Activate the Office 2007 look in silver\nSilver Style"},
    {218, "Activate the Office 2007 look in aqua\nAqua Style"},
    {219, "Activate the Windows 7 look\nWindows 7"},
};

// The pane menus' own ids of commands that the main menu also offers.
const std::pair<int, int> kSameCommand[] = {
    {32778, 32787}, {32779, 32788}, {32827, 32840}, {32847, 32844}, {32848, 32845}, {32849, 32846},
    {32795, 32820}, {32808, 57635}, {32809, 57634}, {32810, 57637}, {32811, 32784}, {32852, 32854},
    {32853, 32855}, {32863, 32862}, {32892, 32890},
};

// Maps a pane-menu id to its main-menu id through kSameCommand. For example, 32778 becomes 32787,
// whose prompt is the one for adding a page. Only one step is taken, so a mapped id is never
// looked up in the pair table again.
int MenuCommandOf(int id) {
    for (const auto& [paneId, menuId] : kSameCommand)
        if (paneId == id) return menuId;
    // Any id not found as a pane id is returned unchanged, including every main-menu id.
    return id;
}

}  // namespace

// The lookup runs after mapping. An unknown id, or a mapped id with no row in kPrompts, gives an
// empty string. The texts are read as Latin-1, which covers the plain ASCII of the table.
QString CommandPromptText(int id) {
    id = MenuCommandOf(id);
    for (const COMMANDPROMPT& prompt : kPrompts)
        if (prompt.id == id) return QString::fromLatin1(prompt.text);
    return {};
}

void ApplyCommandPrompt(QAction* action, int id) {
    const QString text = CommandPromptText(id);
    // An action whose id has no prompt keeps whatever status tip and tooltip it already had,
    // rather than having them cleared.
    if (text.isEmpty()) return;
    // section('\n', 0, 0) is the text before the first newline, and section('\n', 1) is everything
    // after it. For "Undo the last action\nUndo", the status tip is the sentence and the tooltip
    // is "Undo". A text without a newline would become the whole status tip with an empty tooltip.
    action->setStatusTip(text.section('\n', 0, 0));
    action->setToolTip(text.section('\n', 1));
}
