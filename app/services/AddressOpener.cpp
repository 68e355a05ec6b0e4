#include "app/services/AddressOpener.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

namespace {

// Shown by the address: a local page by its path, anything else as written.
QString Shown(const QUrl& address) { return address.isLocalFile() ? address.toLocalFile() : address.toString(); }

void TellCannotOpen(const QUrl& address, QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, "Quillora", CannotOpenText(address), QMessageBox::NoButton, parent);
    QPushButton* copy = box.addButton("Copy Address", QMessageBox::ActionRole);
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    box.exec();
    if (box.clickedButton() == copy) QApplication::clipboard()->setText(Shown(address));
}

}  // namespace

QString desktopHandlerProgram = "xdg-open";
void (*tellCannotOpen)(const QUrl& address, QWidget* parent) = TellCannotOpen;

QString CannotOpenText(const QUrl& address) {
    return QString("The desktop could not open\n%1\n\nOpen it yourself; \"Copy Address\" puts its address on the "
                   "clipboard.")
        .arg(Shown(address));
}

void OpenInBrowser(const QUrl& address, QWidget* parent) {
    // The handler may stay until the browser it started closes: it is never
    // waited for, and it lives on when the window that asked closes.
    auto* handler = new QProcess(qApp);
    QPointer<QWidget> asker(parent);
    auto fail = [address, asker] { tellCannotOpen(address, asker.data()); };
    QObject::connect(handler, &QProcess::errorOccurred, handler, [handler, fail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        handler->deleteLater();
        fail();
    });
    QObject::connect(handler, &QProcess::finished, handler, [handler, fail](int code, QProcess::ExitStatus status) {
        handler->deleteLater();
        if (code != 0 || status != QProcess::NormalExit) fail();
    });
    handler->setProcessChannelMode(QProcess::ForwardedChannels);
    handler->start(desktopHandlerProgram, {address.toString(QUrl::FullyEncoded)});
}
