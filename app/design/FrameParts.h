#pragma once
#include <QString>
#include <vector>

class CTesseraDoc;
class CTesseraView;
class CTsObject;

// The parts of the main window that the design view and its handlers use,
// implemented by the frame and its panes above this folder.

// The commands of the menus and the toolbar.
class ICommandStates {
public:
    virtual ~ICommandStates() = default;
    // Enables each command by its update rule for the design view shown, now.
    virtual void UpdateCommandStates() = 0;
    // Something an update rule reads has changed. The states follow once the
    // current turn of the event loop has ended (one recompute however many
    // changes came in it), or earlier when a command or a menu is asked for.
    virtual void InvalidateCommandStates() = 0;
    // Switches the keyboard accelerators off while the page edits text, and back.
    virtual void DisableAccelerators() = 0;
    virtual void RestoreAccelerators() = 0;
    // The design view's context menu at the pointer.
    virtual void ShowDesignContextMenu() = 0;
};

// The status bar's panes.
class IStatusText {
public:
    virtual ~IStatusText() = default;
    virtual void ShowPosition(int x, int y) = 0;
    // What the surface waits for (an armed insert), kept until it is over;
    // empty text takes it away unless another message has replaced it.
    virtual void ShowSurfaceHint(const QString& text) = 0;
    // What the layout check of `view` found; shown only while `view` is the one
    // the panes show (or none is).
    virtual void ReportLayoutStatus(const CTesseraView& view, const QString& text) = 0;
};

// The widget tree: the page's objects with their check marks.
class IObjectChecks {
public:
    virtual ~IObjectChecks() = default;
    virtual void Rebuild() = 0;
    virtual void Clear() = 0;
    virtual std::vector<CTsObject*> CollectChecked() const = 0;
    // Checks exactly `objects` (the surface's selection).
    virtual void CheckObjects(const std::vector<CTsObject*>& objects) = 0;
};

// What a design view reports to the window around it; either may be null.
struct VIEWSURROUNDINGS {
    IStatusText* status = nullptr;
    IObjectChecks* checks = nullptr;
};

// The site tree: the site and its pages.
class ISitePages {
public:
    virtual ~ISitePages() = default;
    virtual void Rebuild() = 0;
    virtual void Clear() = 0;
    // Marks the page the view shows, without acting on it.
    virtual void HighlightPage(const CTsObject* page) = 0;
};

// The open documents and their windows.
class IDocumentWindows {
public:
    virtual ~IDocumentWindows() = default;
    // True while a document is being created (its events change nothing yet).
    virtual bool CreatingDocument() const = 0;
    // The windows of `document` show its title with the modified marker.
    virtual void UpdateTitle(CTesseraDoc* document) = 0;
    // File > New.
    virtual void NewDocument() = 0;
};
