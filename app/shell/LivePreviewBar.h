#pragma once
#include <QWidget>

#include "app/shell/LivePreview.h"

class QAction;
class QCheckBox;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class CDevicesPanel;

// The Live Preview toggle of the Site menu and the toolbar, and, while the
// preview runs, its address in the status bar with "Open in Browser", "Copy
// Address", "Follow" and the switch that lets devices on the network in (Site
// menu too), whose address shows in a panel of its own.
class CLivePreviewBar : public QWidget {
    Q_OBJECT
public:
    // Adds the toggle after `after` in the menu and the toolbar, and the bar to
    // the frame's status bar.
    CLivePreviewBar(QMainWindow* frame, QMenu* siteMenu, QToolBar* toolBar, QAction* after,
                    CLivePreview::Source source);

    QAction* Toggle() const { return toggle_; }
    QAction* DevicesToggle() const { return devices_; }
    CDevicesPanel* DevicesPanel() const { return panel_; }
    CLivePreview* Preview() const { return preview_; }
    QLabel* AddressLabel() const { return address_; }

private:
    void OnToggled(bool on);
    void OnDevicesToggled(bool on);
    void ShowState();
    void ShowDevices();

    CLivePreview* preview_;
    QAction* toggle_;
    QAction* devices_;
    CDevicesPanel* panel_;
    QLabel* address_;
    QToolButton* open_;
    QToolButton* copy_;
    QCheckBox* follow_;
    QToolButton* allowDevices_;
    QToolButton* deviceAddress_;
};
