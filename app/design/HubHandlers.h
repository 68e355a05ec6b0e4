#pragma once

class CPropertiesWnd;
class CWorkspace;
class ICommandStates;
class IDocumentWindows;
class IListingContext;
class IPropertyPaneHost;
class IObjectChecks;
class ISitePages;

// What the hub's handlers work on: the document windows and the parts of the
// main window. The panes may be missing (null); the rest lives as long as the
// handlers are installed.
struct HUBPARTS {
    CWorkspace& workspace;
    ICommandStates& commands;
    IPropertyPaneHost& paneHost;
    IDocumentWindows& documents;
    ISitePages* siteTree = nullptr;
    IObjectChecks* widgetTree = nullptr;
    CPropertiesWnd* propertyWindow = nullptr;
};

// Installs the design view's handlers of the application event hub: the events
// that refresh the panes and the page, and those that edit the tree (each model
// change is made by the document's tree edits, then shown).
void InstallHubHandlers(const HUBPARTS& parts);
