#pragma once

class CTesseraView;
class CWorkspace;
class ICommandStates;
class IListingContext;

// Installs the hub handlers that open the editing dialogs on a property: the code
// editor (EditCode), the data editor (EditNavData) and the link editor (EditLink).
void InstallEditorHandlers(CWorkspace& workspace, ICommandStates& commands, const IListingContext& listing);

// Site > "Set Site Viewport..." ("viewport") and "Add External Font..."
// ("external-font"): the data editor on that list of the view's site.
void EditSiteListCommand(CTesseraView* view, const char* name);
