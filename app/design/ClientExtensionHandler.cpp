/*
 * Implements the native side of the page extension `tessera`. Source builds script that defines
 * six functions over the shared nativeCall helper, and Execute answers each call by name. File
 * pickers go through one shared rest guard and the replaceable filePicker. Page and font lists
 * come from the workspace's active document. The page selector is requested in one call and its
 * answer polled for in another.
 */
#include "app/design/ClientExtensionHandler.h"

#include <QApplication>
#include <QFileDialog>

#include "app/design/DialogRest.h"
#include "app/design/PageSelectorRequest.h"
#include "app/design/TesseraView.h"
#include "app/design/Workspace.h"
#include "app/properties/PropertyGridRows.h"
#include "core/design/CustomFontList.h"
#include "core/generation/PageLists.h"
#include "core/document/AppEventHub.h"
#include "core/document/TesseraDoc.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"

namespace {

constexpr const char* kImageFilter =
    "Image Files(*.jpg;*.png;*.bmp;*.gif;*.tiff;*.svg)|*.jpg;*.png;*.bmp;*.gif;*.tiff;*.svg|All Files(*.*)|*.*||";
constexpr const char* kFlashFilter = "Flash Files(*.swf;)|*.swf|All Files(*.*)|*.*||";

// Turns the "text|patterns|...||" filter into Qt's form before showing the dialog.
QString PickFile(QWidget* parent, const std::string& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), CCallbackPropertyGridFileProperty::QtFilter(filter));
}

// A page that asks again and again gets one picker at a time.
CDialogRest& PickerRest() {
    static CDialogRest rest;
    return rest;
}

// A refused request yields empty text without a dialog. Otherwise the guard is marked open around
// the picker. An empty path counts as a cancel and starts the five-second rest, while a chosen
// path clears it and is returned as a file URL.
QString PickedFileUrl(const CWorkspace* workspace, const char* filter) {
    if (PickerRest().Resting()) {
        WriteLog("A page asked for a file picker while one was open or just cancelled: refused.\n");
        return {};
    }
    // The main window parents the dialog; with no workspace or main window, the active window
    // does.
    QWidget* parent = workspace ? workspace->MainWindow() : nullptr;
    if (!parent) parent = QApplication::activeWindow();
    PickerRest().Opened();
    const QString path = ClientExtensionHandler::filePicker(parent, filter);
    PickerRest().Closed(path.isEmpty());
    return QString::fromStdString(FileUrlFromPath(path.toStdString()));
}

const CTesseraDoc* ActiveDocument(const CWorkspace* workspace) {
    return workspace ? workspace->ActiveDocument() : nullptr;
}

// With no active document the list is empty.
QJsonArray CurrentPageList(const CWorkspace* workspace) {
    QJsonArray pages;
    if (const CTesseraDoc* document = ActiveDocument(workspace))
        for (const std::string& name : PageFileNames(document->site)) pages.append(QString::fromStdString(name));
    return pages;
}

QString CustomFontList(const CWorkspace* workspace) {
    const CTesseraDoc* document = ActiveDocument(workspace);
    return document ? QString::fromStdString(CustomFontListText(document->site)) : QString();
}

}  // namespace

ClientExtensionHandler::FilePicker ClientExtensionHandler::filePicker = PickFile;

QString ClientExtensionHandler::Source() const {
    // `tessera` is reused when it already exists, and the functions sit in one function scope so
    // the helper's nativeCall stays local to it.
    return "var tessera;if (!tessera)  tessera = {};(function() {" + NativeCallHelperScript() +
           "  tessera.get_local_image_file = function() {"
           "    return nativeCall('GetLocalImageFile', []);"
           "  };  tessera.get_local_flash_file = function() {"
           "    return nativeCall('GetLocalFlashFile', []);"
           "  };  tessera.show_page_selector = function(page) {"
           "    return nativeCall('ShowPageSelector', [page]);"
           "  };  tessera.get_page_selector_result = function() {"
           "    return nativeCall('GetPageSelectorResult', []);"
           "  };  tessera.get_cur_page_list = function() {"
           "    return nativeCall('GetCurPageList', []);"
           "  };  tessera.get_custom_font_list = function() {"
           "    return nativeCall('GetCustomFontList', []);"
           "  };})();";
}

bool ClientExtensionHandler::Execute(const QString& name, const QJsonArray& arguments, QJsonValue& result,
                                     QString& error) {
    if (name == "GetLocalImageFile") {
        result = PickedFileUrl(workspace_, kImageFilter);
    } else if (name == "GetLocalFlashFile") {
        result = PickedFileUrl(workspace_, kFlashFilter);
    } else if (name == "ShowPageSelector") {
        // Exactly one argument, the start page, is accepted; any other count shows a message and
        // refuses the call.
        if (arguments.size() != 1) {
            ShowMessage("ShowPageSelector wrong arguments.");
            error = "ShowPageSelector wrong arguments.";
            return false;
        }
        const QString start = arguments.at(0).toString();
        // The selector is only requested here; the call returns the start page at once, and the
        // picked page comes later from GetPageSelectorResult.
        RequestPageSelector(workspace_, start);
        result = start;
    } else if (name == "GetPageSelectorResult") {
        result = PollPageSelectorResult();
    } else if (name == "GetCurPageList") {
        result = CurrentPageList(workspace_);
    } else if (name == "GetCustomFontList") {
        result = CustomFontList(workspace_);
    } else {
        error = "unknown native function " + name;
        return false;
    }
    return true;
}

void RegisterTesseraExtension(CWorkspace& workspace) {
    // The handler keeps only a guarded pointer to `workspace`, so a workspace destroyed later
    // reads as no open site.
    RegisterPageScriptExtension(std::make_shared<ClientExtensionHandler>(&workspace));
}
