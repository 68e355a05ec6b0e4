/*
 * Builds a panel that shows a network address twice, as a QR code and as read-only text, under a
 * warning about who can reach it. ShowAddress fills both from one URL and raises the window.
 * Forget hides the window and empties both. The Stop button only emits stopRequested, so whoever
 * listens does the stopping. The Close button hides the dialog instead of destroying it, so one
 * instance is reused.
 */
#include "app/shell/DevicesPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/services/QrCode.h"

namespace {

// Passed to QrCodeImage as the module size in pixels, so it sets how large the code appears.
constexpr int kModulePixels = 6;

QWidget* Warning(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    // Uses the style's message-box icon size, so the icon matches a standard warning.
    const int size = row->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(row->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    auto* text = new QLabel(
        "While this is on, every device on this network that has the address below can see the site, "
        "unpublished pages included. It goes off when you stop it, turn Live Preview off or close Quillora.",
        row);
    text->setObjectName("DevicesWarning");
    text->setWordWrap(true);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}

}  // namespace

CDevicesPanel::CDevicesPanel(QWidget* parent)
    : QDialog(parent), code_(new QLabel(this)), address_(new QLineEdit(this)) {
    setObjectName("DevicesPanel");
    setWindowTitle("Devices on This Network");
    code_->setObjectName("DevicesCode");
    code_->setAlignment(Qt::AlignCenter);
    address_->setObjectName("DevicesAddress");
    address_->setReadOnly(true);
    auto* hint = new QLabel("Scan the code with a phone or tablet on the same network, or type the address:", this);
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copy = buttons->addButton("Copy Address", QDialogButtonBox::ActionRole);
    QPushButton* stop = buttons->addButton("Stop Allowing Devices", QDialogButtonBox::DestructiveRole);
    stop->setObjectName("StopAllowingDevices");
    buttons->addButton(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Warning(this));
    layout->addWidget(hint);
    layout->addWidget(code_);
    layout->addWidget(address_);
    layout->addWidget(buttons);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(address_->text()); });
    connect(stop, &QPushButton::clicked, this, &CDevicesPanel::stopRequested);
    // Hiding keeps the panel alive for the next ShowAddress call; Forget is what clears its
    // contents.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
}

void CDevicesPanel::ShowAddress(const QUrl& address) {
    const QString text = address.toString();
    address_->setText(text);
    // The whole address stays readable, to type it on a device by hand.
    address_->setMinimumWidth(address_->fontMetrics().horizontalAdvance(text) + 2 * address_->fontMetrics().averageCharWidth());
    code_->setPixmap(QPixmap::fromImage(QrCodeImage(text, kModulePixels)));
    show();
    // raise brings an already visible panel to the front when a new address is shown.
    raise();
}

void CDevicesPanel::Forget() {
    hide();
    address_->clear();
    code_->clear();
}
