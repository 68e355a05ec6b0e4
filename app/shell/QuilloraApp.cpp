/*
 * Sets up and tears down the application: PrepareProcess configures the process before the
 * application object exists, InitInstance builds the main frame and its hub bindings, opens a
 * document and shows the window, and ExitInstance undoes this in reverse order. Events posted to
 * the hub are delivered later on the Qt event loop. Command-line arguments decide the debug
 * commands and which site file opens.
 */
#include "app/shell/QuilloraApp.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QtWebEngineCore/qtwebenginecoreversion.h>

#include <clocale>

#include "app/browser/EngineSetup.h"
#include "app/design/ClientExtensionHandler.h"
#include "app/design/HubBindings.h"
#include "app/design/Workspace.h"
#include "app/properties/PropertiesWnd.h"
#include "app/shell/CatalogueDialogs.h"
#include "app/shell/RecoveryOffer.h"
#include "app/services/Tracking.h"
#include "app/services/UpdateCheck.h"
#include "app/shell/AppIcon.h"
#include "app/shell/DocManager.h"
#include "app/shell/MainFrame.h"
#include "app/shell/ObjectView.h"
#include "app/shell/QtPrompt.h"
#include "app/shell/SiteView.h"
#include "core/document/AppEventHub.h"
#include "core/library/ConfigLoader.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

// Queued events travel to the user-interface thread as queued calls.
void InstallEventPoster() {
    AppEventHub& hub = AppEventHub::Instance();
    // The calling thread is recorded as the user-interface thread; the poster hands each record to
    // the event loop, which delivers it there later.
    hub.SetUserInterfaceThread(std::this_thread::get_id());
    hub.SetPoster([](EventRecord record) {
        QMetaObject::invokeMethod(
            qApp, [record = std::move(record)] { AppEventHub::Instance().Deliver(record); }, Qt::QueuedConnection);
    });
}

namespace {

std::vector<std::string> ToStrings(int argc, char** argv) {
    std::vector<std::string> arguments;
    // argv[0], the program itself, is skipped.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

}  // namespace

// Since the arguments are joined with spaces, only a final "/DEBUG" counts: "a.site /DEBUG" gives
// true, "/DEBUG a.site" gives false.
bool CommandLineAsksForDebug(const QStringList& arguments) { return arguments.join(' ').endsWith("/DEBUG"); }

QString SiteFileFromCommandLine(const QStringList& arguments) {
    // The first pass prefers an argument that looks like no switch; for "/sites/a.site" alone it
    // finds nothing, and the second pass returns it.
    for (const QString& argument : arguments)
        if (!argument.startsWith('-') && !argument.startsWith('/')) return argument;
    // An absolute path also starts with "/": anything but the debug switch counts.
    for (const QString& argument : arguments)
        if (argument.startsWith('/') && argument != "/DEBUG") return argument;
    return {};
}

void QuilloraApp::PrepareProcess(int argc, char** argv) {
    SetProgramPath(argc > 0 ? argv[0] : "");
    OpenLog(QTWEBENGINECORE_VERSION_STR);
    // Qt requires this attribute to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName("Quillora Inc");
    QCoreApplication::setApplicationName("Quillora");
    QGuiApplication::setDesktopFileName("app.quillora.Quillora");
    PrepareBrowserEngine(CCommandLine(ToStrings(argc, argv)));
}

QuilloraApp::QuilloraApp() = default;

QuilloraApp::~QuilloraApp() = default;

bool QuilloraApp::InitInstance() { return InitInstance(QCoreApplication::arguments().mid(1)); }

bool QuilloraApp::InitInstance(const QStringList& arguments) {
    // QApplication took the whole locale from the environment; numbers in pages,
    // style sheets and site files always use a full stop, whatever the language.
    std::setlocale(LC_NUMERIC, "C");
    // The fallback prompt is static, so it stays valid until ExitInstance clears the prompt; a
    // prompt already held in `prompt` takes precedence.
    static CQtPrompt messageBoxes;
    SetPrompt(prompt ? prompt : &messageBoxes);
    QApplication::setWindowIcon(ApplicationIcon());
    InstallEventPoster();
    mainFrame_ = std::make_unique<CMainFrame>();
    // The bindings take references to the frame's parts, so they are created after the frame and
    // reset before it in ExitInstance.
    bindings_ = std::make_unique<CHubBindings>(HUBPARTS{*mainFrame_->Workspace(), *mainFrame_, *mainFrame_,
                                                        *mainFrame_->Documents(), mainFrame_->SiteView(),
                                                        mainFrame_->ObjectView(), mainFrame_->PropertiesWnd()});
    debugMode_ = CommandLineAsksForDebug(arguments);
    if (debugMode_) mainFrame_->EnableDebugCommands();
    TrackEventAsync("program", "start", "1", 1);
    InitBrowserEngine();
    RegisterTesseraExtension(*mainFrame_->Workspace());
    CUpdateCheck::Start(mainFrame_.get());
    ConfigLoader().Load();
    const QString siteFile = SiteFileFromCommandLine(arguments);
    const bool opened = siteFile.isEmpty() ? mainFrame_->Documents()->OnFileNew() != nullptr
                                           : mainFrame_->Documents()->OpenDocumentFile(siteFile) != nullptr;
    // When neither a new nor the named document opens, start-up fails before the window shows;
    // engineInitialized_ stays false, so no layout is saved on exit.
    if (!opened) return false;
    mainFrame_->RestoreWindowLayout();
    mainFrame_->show();
    // The demo sites open once the main loop runs, over the window just shown.
    // Work a crash left unsaved is offered first.
    QMetaObject::invokeMethod(
        mainFrame_.get(),
        [frame = mainFrame_.get()] {
            OfferRecovery(*frame->Documents(), *frame->AutoSaver());
            ShowStartupList(frame);
        },
        Qt::QueuedConnection);
    engineInitialized_ = true;
    return true;
}

int QuilloraApp::ExitInstance(int exitCode) {
    if (mainFrame_ && engineInitialized_) mainFrame_->SaveWindowLayout();
    bindings_.reset();
    mainFrame_.reset();
    SetPrompt(nullptr);
    CloseLog();
    return exitCode;
}
