#pragma once
#include "app/design/HubHandlers.h"

// The one place where the hub meets the main window: built once the frame and
// its panes exist, it installs every handler of the hub over `parts`; destroyed
// before them, it removes the handlers again, so no event reaches a part that
// has gone. It also has the command states follow the events that change what
// their update rules read.
class CHubBindings {
public:
    explicit CHubBindings(const HUBPARTS& parts);
    ~CHubBindings();
    CHubBindings(const CHubBindings&) = delete;
    CHubBindings& operator=(const CHubBindings&) = delete;

private:
    HUBPARTS parts_;
    int commandStatesWatcher_ = 0;
};
