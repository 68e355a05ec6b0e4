#pragma once
#include <QUrl>

class QWidget;

// Opens a web address, a local page or a folder with the desktop's handler (the
// default browser, the file browser). When the handler cannot be started or reports that it failed, the
// user is told so, with the address and a "Copy Address" button, instead of
// nothing happening. The handler's answer comes later: the call itself only
// starts it.
void OpenInBrowser(const QUrl& address, QWidget* parent = nullptr);

// The text of that message.
QString CannotOpenText(const QUrl& address);

// The desktop's handler: a program given the address as its one argument, which
// exits with status 0 once it has handed the address on. Tests replace it.
extern QString desktopHandlerProgram;
// What tells the user that the address could not be opened; tests replace it.
extern void (*tellCannotOpen)(const QUrl& address, QWidget* parent);
