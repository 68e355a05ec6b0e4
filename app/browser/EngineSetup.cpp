/*
 * Turns the command line into engine configuration in two phases. PrepareBrowserEngine builds
 * ENGINE_SETTINGS into a function-local static. It then appends the derived Chromium flags to
 * QTWEBENGINE_CHROMIUM_FLAGS, after whatever the environment already held. InitBrowserEngine reads
 * the same stored settings to set up the default profile and put it into the sandbox.
 * ApplyBrowserSettings maps each browser's switches onto QWebEngineSettings and reapplies the
 * sandbox settings part-way through, so the switches before them cannot loosen them.
 */
#include "app/browser/EngineSetup.h"

#include <unistd.h>

#include <utility>

#include <QSet>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "app/browser/PageSandbox.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

namespace {

ENGINE_SETTINGS& StoredEngineSettings() {
    // This one instance is shared, so InitBrowserEngine sees what PrepareBrowserEngine built. If
    // Prepare never ran, it holds default-constructed settings.
    static ENGINE_SETTINGS settings;
    return settings;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Chromium's --log-level: 0 info, 1 warning, 2 error, 3 fatal.
int ChromiumLogLevel(int severity) {
    if (severity <= 0) return 0;
    // Values are clamped into Chromium's range: severity 2 stays 2, 7 becomes 3, and -1 becomes 0.
    return severity >= 3 ? 3 : severity;
}

}  // namespace

QStringList ChromiumFlagsFor(const ENGINE_SETTINGS& settings, const std::optional<ClientApp>& app) {
    QStringList flags;
    if (!settings.locale.empty()) flags << "--lang=" + Text(settings.locale);
    if (!settings.javascriptFlags.empty()) flags << "--js-flags=" + Text(settings.javascriptFlags);
    // A severity of 99 turns logging off instead of being clamped to fatal.
    if (settings.logSeverity == 99) {
        flags << "--disable-logging";
    } else {
        flags << "--log-file=" + Text(settings.logFile);
        flags << QString("--log-level=%1").arg(ChromiumLogLevel(settings.logSeverity));
    }
    if (app) {
        // Without an app, no proxy flag is written. Any proxy type other than Direct or Named is
        // treated as a PAC address.
        if (app->proxyType == ClientApp::Direct) flags << "--no-proxy-server";
        else if (app->proxyType == ClientApp::Named) flags << "--proxy-server=" + Text(app->proxyConfig);
        else flags << "--proxy-pac-url=" + Text(app->proxyConfig);
    }
    return flags;
}

QStringList FlagsForEffectiveUser(QStringList flags, bool root) {
    // An exact "--no-sandbox" already present is not added again.
    if (root && !flags.contains("--no-sandbox")) flags << "--no-sandbox";
    return flags;
}

void PrepareBrowserEngine(const CCommandLine& commandLine) {
    SetEngineCommandLine(commandLine);
    std::optional<ClientApp> app;
    BuildEngineSettings(commandLine, AppDataDirectory(), StoredEngineSettings(), app);
    // The environment's own flags come first, and the settings' flags are appended after them.
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(' ', Qt::SkipEmptyParts);
    flags << ChromiumFlagsFor(StoredEngineSettings(), app);
    // The effective user is checked, so a process running with root's effective id counts as root.
    const bool root = geteuid() == 0;
    if (root) WriteLog("Running as root: the browser engine's sandbox is turned off.\n");
    flags = FlagsForEffectiveUser(flags, root);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' ').toLocal8Bit());
}

void RefuseDownloads(QWebEngineProfile* profile) {
    static QSet<QWebEngineProfile*> refusing;
    // The set keeps one connection per profile pointer, so repeated calls do not stack handlers.
    if (!profile || refusing.contains(profile)) return;
    refusing.insert(profile);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

void InitBrowserEngine() {
    const ENGINE_SETTINGS& settings = StoredEngineSettings();
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (!settings.userAgent.empty()) profile->setHttpUserAgent(Text(settings.userAgent));
    if (!settings.cachePath.empty()) profile->setCachePath(Text(settings.cachePath));
    // ProgramPlaces is passed as a function, so files added later through AllowProgramFile are
    // seen at the next request.
    SandboxProfile(profile, ProgramPlaces);
    ApplySandboxSettings(profile->settings());
}

void ApplyBrowserSettings(QWebEngineSettings* target, const BROWSER_SETTINGS& s) {
    using A = QWebEngineSettings;
    // The engine's own error pages are replaced by the host's.
    target->setAttribute(A::ErrorPageEnabled, false);
    // Each switch moves one attribute away from the engine's default; attributes no switch names
    // keep their value.
    if (s.javascriptDisabled) target->setAttribute(A::JavascriptEnabled, false);
    if (s.javascriptOpenWindowsDisallowed) target->setAttribute(A::JavascriptCanOpenWindows, false);
    if (s.javascriptAccessClipboardDisallowed) target->setAttribute(A::JavascriptCanAccessClipboard, false);
    if (s.domPasteDisabled) target->setAttribute(A::JavascriptCanPaste, false);
    if (s.pluginsDisabled) target->setAttribute(A::PluginsEnabled, false);
    // Pages come from strangers: no switch lets them reach other origins.
    static bool loosenerLogged = false;
    // exchange sets the flag and returns its old value, so the notice is logged once per process.
    // The attribute itself is never set.
    if (s.universalAccessFromFileUrlsAllowed && !std::exchange(loosenerLogged, true))
        WriteLog("The switch that lets local pages reach other origins is ignored.\n");
    if (s.fileAccessFromFileUrlsAllowed) target->setAttribute(A::LocalContentCanAccessFileUrls, true);
    // This runs after the switches above it, so none of them can undo the sandbox attributes.
    ApplySandboxSettings(target);
    if (s.imageLoadDisabled) target->setAttribute(A::AutoLoadImages, false);
    if (s.tabToLinksDisabled) target->setAttribute(A::LinksIncludedInFocusChain, false);
    if (s.hyperlinkAuditingDisabled) target->setAttribute(A::HyperlinkAuditingEnabled, false);
    if (s.localStorageDisabled) target->setAttribute(A::LocalStorageEnabled, false);
    if (s.webglDisabled) target->setAttribute(A::WebGLEnabled, false);
    if (s.accelerated2dCanvasDisabled) target->setAttribute(A::Accelerated2dCanvasEnabled, false);
    if (s.fullscreenEnabled) target->setAttribute(A::FullScreenSupportEnabled, true);
    if (s.caretBrowsingEnabled) target->setAttribute(A::SpatialNavigationEnabled, true);
    if (!s.defaultEncoding.empty()) target->setDefaultTextEncoding(Text(s.defaultEncoding));
}
