/*
 * Builds the Live Preview controls. A checkable Live Preview action goes into the site menu and
 * the tool bar after a given action, and Allow Devices goes right after it in the menu. A
 * status-bar strip holds the address, open, copy, Follow, devices switch and device-address
 * buttons. The toggle starts and stops the preview. Every stateChanged from the preview redraws
 * the strip through ShowState, which also brings the devices action and panel into line. A failure
 * shows a message and sets the switch back.
 */
#include "app/shell/LivePreviewBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "app/services/AddressOpener.h"
#include "app/services/PreviewServer.h"
#include "app/shell/DevicesPanel.h"
#include "core/services/Prompt.h"

namespace {

// An auto-raised, text-only tool button found by its object name.
QToolButton* TextButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

CLivePreviewBar::CLivePreviewBar(QMainWindow* frame, QMenu* siteMenu, QToolBar* toolBar, QAction* after,
                                 CLivePreview::Source source)
    : QWidget(frame->statusBar()),
      preview_(new CLivePreview(std::move(source), this)),
      toggle_(new QAction(style()->standardIcon(QStyle::SP_BrowserReload), "&Live Preview", frame)),
      devices_(new QAction("Allow &Devices on This Network", frame)),
      panel_(new CDevicesPanel(frame)),
      address_(new QLabel(this)),
      open_(TextButton("Open in Browser", "OpenInBrowser", this)),
      copy_(TextButton("Copy Address", "CopyAddress", this)),
      follow_(new QCheckBox("Follow", this)),
      allowDevices_(new QToolButton(this)),
      deviceAddress_(TextButton("Device Address", "DeviceAddress", this)) {
    setObjectName("LivePreviewBar");
    toggle_->setObjectName("LivePreview");
    toggle_->setCheckable(true);
    toggle_->setStatusTip("Serve the site to web browsers on this computer and reload them on every change");
    const auto insert = [&](QWidget* into) {
        const QList<QAction*> actions = into->actions();
        // Inserts after `after`. With actions [A, after, B] the toggle goes before B; when `after`
        // is last or missing, a null target appends it.
        const qsizetype at = actions.indexOf(after);
        into->insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, toggle_);
    };
    insert(siteMenu);
    insert(toolBar);
    devices_->setObjectName("AllowDevices");
    devices_->setCheckable(true);
    devices_->setEnabled(false);
    devices_->setIconText("Allow Devices");  // the status bar's short form
    devices_->setStatusTip("Let phones and tablets on this network see the live preview (off until you turn it on)");
    // toggle_ was just inserted, so the index is valid. value() gives null when toggle_ is last,
    // which appends.
    siteMenu->insertAction(siteMenu->actions().value(siteMenu->actions().indexOf(toggle_) + 1), devices_);
    // The button mirrors the action's text, check state and enabled state.
    allowDevices_->setDefaultAction(devices_);
    allowDevices_->setAutoRaise(true);
    address_->setObjectName("LivePreviewAddress");
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    follow_->setObjectName("LivePreviewFollow");
    follow_->setChecked(preview_->Follow());
    follow_->setToolTip("Browsers show the page being edited");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part :
         std::initializer_list<QWidget*>{address_, open_, copy_, follow_, allowDevices_, deviceAddress_})
        layout->addWidget(part);
    // Index 0 places the strip first among the permanent widgets. It stays hidden until the
    // preview runs.
    frame->statusBar()->insertPermanentWidget(0, this);
    hide();

    connect(toggle_, &QAction::toggled, this, &CLivePreviewBar::OnToggled);
    connect(preview_, &CLivePreview::stateChanged, this, &CLivePreviewBar::ShowState);
    connect(open_, &QToolButton::clicked, this, [this] { OpenInBrowser(preview_->Address(), window()); });
    connect(copy_, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(preview_->Address().toString()); });
    // The checkbox drives the preview directly; SetFollow emits stateChanged itself.
    connect(follow_, &QCheckBox::toggled, preview_, &CLivePreview::SetFollow);
    connect(devices_, &QAction::toggled, this, &CLivePreviewBar::OnDevicesToggled);
    connect(deviceAddress_, &QToolButton::clicked, this, [this] { panel_->ShowAddress(preview_->DeviceAddress()); });
    // Unchecking fires toggled(false), so the panel's stop goes through OnDevicesToggled like a
    // user click.
    connect(panel_, &CDevicesPanel::stopRequested, devices_, [this] { devices_->setChecked(false); });
}

void CLivePreviewBar::OnToggled(bool on) {
    if (!on) {
        preview_->Stop();
        return;
    }
    if (preview_->Start()) return;
    ShowMessage("Live Preview could not start: no port on 127.0.0.1 could be opened.");
    // Unchecking fires toggled(false) and re-enters OnToggled, where Stop returns at once because
    // no server exists.
    toggle_->setChecked(false);
}

void CLivePreviewBar::OnDevicesToggled(bool on) {
    // Turning devices off while running succeeds. A failure leaves the action checked by the user,
    // so ShowState puts it back to the real state.
    if (preview_->AllowDevices(on)) return;
    ShowMessage("Devices on this network cannot reach the preview: this computer has no network address that "
                "could be opened.");
    ShowState();
}

void CLivePreviewBar::ShowState() {
    // ShowDevices still runs when stopped, so the action is disabled and the panel forgets the
    // address.
    setVisible(preview_->IsRunning());
    ShowDevices();
    if (!preview_->IsRunning()) return;
    // The count picks singular or plural: 1 gives "(1 browser)", 3 gives "(3 browsers)".
    const int browsers = preview_->Server()->ClientCount();
    address_->setText(QString("Live Preview: %1  (%2 %3)%4")
                          .arg(preview_->Address().toString())
                          .arg(browsers)
                          .arg(browsers == 1 ? "browser" : "browsers")
                          .arg(preview_->DevicesAllowed() ? ", open to devices on this network" : ""));
}

// The switch follows the preview (it goes off with it), and the panel shows the
// address of the devices for as long as they are let in.
void CLivePreviewBar::ShowDevices() {
    const bool allowed = preview_->DevicesAllowed();
    devices_->setEnabled(preview_->IsRunning());
    {
        // Without the blocker, setChecked would fire OnDevicesToggled and call AllowDevices again,
        // restarting the server.
        const QSignalBlocker quiet(devices_);
        devices_->setChecked(allowed);
    }
    deviceAddress_->setVisible(allowed);
    const QUrl address = preview_->DeviceAddress();
    if (!allowed) {
        panel_->Forget();
    } else if (panel_->AddressField()->text() != address.toString()) {
        panel_->ShowAddress(address);
    }
}
