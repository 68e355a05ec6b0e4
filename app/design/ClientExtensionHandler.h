#pragma once
#include <QPointer>
#include <QString>
#include <functional>

#include "app/browser/PageScriptBridge.h"
#include "app/design/Workspace.h"

class QWidget;

// The extension "v8/tessera": puts `tessera` into every page's script with six
// functions that reach the program — picking a local image or animation file,
// asking the user to pick one of the site's pages (a request answered later and
// polled for), and listing the open site's pages and extra fonts. Only these six
// native functions are answered; any other name is refused. A page cannot stack
// dialogs: a picker asked for while one is open, or within a few seconds after
// the user cancelled one, returns empty text without showing anything.
class ClientExtensionHandler : public CPageScriptExtension {
public:
    // Shows an open-file dialog with a filter of the form "text|patterns|...||";
    // returns the chosen path or empty text. Replaceable for tests.
    using FilePicker = std::function<QString(QWidget* parent, const std::string& filter)>;
    static FilePicker filePicker;

    // The pages, fonts and dialog parent come from the document windows of
    // `workspace`; without one there is no open site.
    explicit ClientExtensionHandler(CWorkspace* workspace = nullptr) : workspace_(workspace) {}

    QString Source() const override;
    bool Execute(const QString& name, const QJsonArray& arguments, QJsonValue& result, QString& error) override;

private:
    QPointer<CWorkspace> workspace_;
};

// Registers the extension, over the document windows of `workspace`, for every
// page made from now on.
void RegisterTesseraExtension(CWorkspace& workspace);
