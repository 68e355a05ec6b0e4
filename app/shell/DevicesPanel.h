#pragma once
#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;

// The window beside the program while devices on the network may see the live
// preview: the warning that they can, the site's address for them as a QR code
// to scan with a phone and as text to copy, and a button that ends it.
class CDevicesPanel : public QDialog {
    Q_OBJECT
public:
    explicit CDevicesPanel(QWidget* parent);

    // Shows `address` and brings the window up.
    void ShowAddress(const QUrl& address);
    // Hides the window and lets go of the address.
    void Forget();

    QLabel* Code() const { return code_; }
    QLineEdit* AddressField() const { return address_; }

signals:
    void stopRequested();

private:
    QLabel* code_;
    QLineEdit* address_;
};
