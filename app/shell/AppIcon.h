#pragma once
#include <QIcon>

// The application icon (a quill on a rounded tile) in the sizes the desktop uses.
QIcon ApplicationIcon();
