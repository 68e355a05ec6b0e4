#pragma once

class CMainFrame;
class CObjectView;
class CPropertiesWnd;
class CSiteView;
class CTesseraView;

// The parts of the main window that the handlers reach. The frame sets the
// window and its panes while they live; the view the panes were last filled for
// clears itself when it goes.
struct HUBTARGETS {
    CTesseraView* lastView = nullptr;
    CSiteView* siteTree = nullptr;
    CObjectView* widgetTree = nullptr;
    CPropertiesWnd* propertyWindow = nullptr;
    CMainFrame* mainFrame = nullptr;
};
HUBTARGETS& HubTargets();

// Installs the design view's handlers of the application event hub: the events
// that refresh the panes and the page, and those that edit the tree (each model
// change is made by the document's tree edits, then shown).
void InstallHubHandlers();
// The design view of the main frame's active document window, or null.
CTesseraView* CurrentView();
