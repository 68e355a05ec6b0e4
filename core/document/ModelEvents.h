#pragma once

// Makes the document layer the object tree's observer: the tree's reports become
// the hub's events, raised once per user action. The hub does this when it is
// made; calling it again changes nothing.
void InstallModelEvents();

// One user action (a value typed into the property grid, say) that may store
// many properties. While the outermost one lives, stored properties mark the
// site modified and ask for the design page to be redrawn only once: both are
// raised when it ends, SetModified first. Other events are raised at once.
class CUserAction {
public:
    CUserAction();
    ~CUserAction();
    CUserAction(const CUserAction&) = delete;
    CUserAction& operator=(const CUserAction&) = delete;

    // Raise SetModified at the end even if nothing is stored.
    void MarkModified();
    // Raise RefreshDesignPage at the end.
    void RefreshDesignPage();
};
