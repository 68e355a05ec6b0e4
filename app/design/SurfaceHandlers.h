#pragma once

class CWorkspace;

// Installs the hub handlers of the design surface: the mouse events 9 to 14 of
// the current view's browser, the undo snapshots of a drag (15, 16) and the
// arming of widget insertion (43).
void InstallSurfaceHandlers(CWorkspace& workspace);
