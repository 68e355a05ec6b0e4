#pragma once

class CMainFrame;
class QMenu;
class QToolBar;

// Site > "Publish..." and its toolbar button: opens the publish dialog for the
// site of the active design view.
void AddPublishCommand(CMainFrame& frame, QMenu& siteMenu, QToolBar& toolBar);
