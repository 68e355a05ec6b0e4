#pragma once
#include <QByteArray>
#include <QString>

// The two stores of user settings: the application profile under
// "Quillora Inc"/"Quillora" and the file "p.ini" in the application-data directory.

QString ProfileIniPath();

int ReadApplicationLook();  // 210 when never stored
void WriteApplicationLook(int id);

bool ReadShowAdvanced();  // "advanced" in [setting]: only "true" (any case) is on
void WriteShowAdvanced(bool on);

int ReadShowDemoSiteAfterStarted();  // [show]; 1 when missing or empty
void WriteShowDemoSiteAfterStarted(int value);

// The main window's layout: its geometry (size, position, maximized) and the
// arrangement of its panes and toolbars, as QMainWindow saves them. Empty when
// never stored.
struct WINDOWLAYOUT {
    QByteArray geometry;
    QByteArray state;
};
WINDOWLAYOUT ReadWindowLayout();
void WriteWindowLayout(const WINDOWLAYOUT& layout);

// A dialog's size and position (QWidget::saveGeometry) under its own name; empty
// when never stored.
QByteArray ReadDialogGeometry(const QString& dialog);
void WriteDialogGeometry(const QString& dialog, const QByteArray& geometry);
