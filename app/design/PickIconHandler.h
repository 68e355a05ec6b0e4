#pragma once

class CWorkspace;

// Installs the handler of the hub's PickIcon event: the icon picker on the
// property named by the event (default "icon") of the given property map.
void InstallPickIconHandler(CWorkspace& workspace);
