/*
 * Runs the widget or demo-site catalogue modally. It seeds the dialog with the saved geometry and
 * the start-up flag, then writes them back after the dialog closes, whatever its result.
 */
#include "app/shell/CatalogueDialogs.h"

#include "app/dialogs/WidgetListDlg.h"
#include "app/shell/UserSettings.h"

namespace {

// The name a catalogue's size and position are kept under.
QString GeometryName(bool templateMode) { return templateMode ? "DemoSites" : "WidgetList"; }

void ShowCatalogue(bool templateMode, QWidget* parent) {
    CATALOGUEMEMORY memory;
    memory.geometry = ReadDialogGeometry(GeometryName(templateMode));
    memory.showAfterStart = ReadShowDemoSiteAfterStarted() != 0;
    // The same mode value goes to both of the dialog's boolean parameters.
    CWidgetListDlg dialog(new CWidgetListHandler, templateMode, templateMode, memory, parent);
    dialog.exec();
    memory = dialog.Memory();
    WriteDialogGeometry(GeometryName(templateMode), memory.geometry);
    // Only the demo-site catalogue writes the start-up setting; the widget list leaves it
    // untouched.
    if (templateMode) WriteShowDemoSiteAfterStarted(memory.showAfterStart ? 1 : 0);
}

}  // namespace

void ShowWidgetsList(QWidget* parent) { ShowCatalogue(false, parent); }

void ShowDemoSites(QWidget* parent) { ShowCatalogue(true, parent); }

void ShowStartupList(QWidget* parent) {
    if (ReadShowDemoSiteAfterStarted() != 0) ShowDemoSites(parent);
}
