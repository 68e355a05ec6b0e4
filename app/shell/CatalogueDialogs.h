#pragma once

class QWidget;

// The widget and demo-site catalogues as the window runs them: modally, where
// and as large as the user left them, the demo sites' check box standing for the
// setting ShowDemoSiteAfterStarted.
void ShowWidgetsList(QWidget* parent);
void ShowDemoSites(QWidget* parent);
// After start-up: the demo sites, while the setting asks for them.
void ShowStartupList(QWidget* parent);
