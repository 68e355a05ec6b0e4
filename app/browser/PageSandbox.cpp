/*
 * Filters every request of a sandboxed profile. CPageSandbox asks its PlacesSource for the current
 * places and blocks what SandboxAllows refuses. SandboxAllows lets a few schemes through outright,
 * then exact addresses, then local files that resolve to a listed file or into a listed folder.
 * ProgramPlaces joins the program and library folders with the files registered through
 * AllowProgramFile, which are kept in a function-local static list.
 */
#include "app/browser/PageSandbox.h"

#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "app/browser/EngineSetup.h"
#include "core/generation/LibraryPath.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

namespace {

// Refused addresses logged per profile; beyond that a page asking for ever new
// addresses is not followed into the log.
constexpr qsizetype kMaxLoggedRefusals = 500;
// A refused address is logged up to this length (an address may carry a whole file).
constexpr qsizetype kLoggedAddressLength = 300;

bool IsOpenScheme(const QString& scheme) {
    // These schemes pass whatever the places hold.
    return scheme == "data" || scheme == "blob" || scheme == "about" || scheme == "devtools" ||
           scheme == "chrome-devtools";
}

// The resolved path of an existing regular file; empty for anything else.
QString ResolvedFile(const QString& path) {
    const QFileInfo info(path);
    // Directories and missing files give empty text. canonicalFilePath resolves links, so a link
    // is judged by its target.
    if (path.isEmpty() || !info.exists() || !info.isFile()) return {};
    return info.canonicalFilePath();
}

// True when `file` lies below `folder` and no entry on the way there is hidden.
bool InsideFolder(const QString& file, const QString& folder) {
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (resolved.isEmpty()) return false;
    // The trailing slash stops "/site" from matching "/site2/x"; a root "/" is kept as it is.
    const QString prefix = resolved.endsWith('/') ? resolved : resolved + '/';
    if (!file.startsWith(prefix)) return false;
    // Only the part below the folder is checked. For example, with folder /site, the file
    // /site/img/.cache/a is refused.
    for (const QString& entry : file.mid(prefix.size()).split('/'))
        if (entry.startsWith('.')) return false;
    return true;
}

bool AllowedFile(const QUrl& url, const SANDBOXPLACES& places) {
    const QString file = ResolvedFile(url.toLocalFile());
    if (file.isEmpty()) return false;
    for (const QString& allowed : places.files)
        if (ResolvedFile(allowed) == file) return true;
    for (const QString& folder : places.folders)
        if (InsideFolder(file, folder)) return true;
    return false;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

QStringList& ProgramFiles() {
    static QStringList files;
    return files;
}

}  // namespace

bool SandboxAllows(const QUrl& url, const SANDBOXPLACES& places) {
    const QString scheme = url.scheme().toLower();
    if (IsOpenScheme(scheme)) return true;
    const QString address = url.toString();
    for (const QString& allowed : places.addresses)
        if (address.compare(allowed, Qt::CaseInsensitive) == 0) return true;
    return scheme == "file" && AllowedFile(url, places);
}

CPageSandbox::CPageSandbox(PlacesSource places, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), places_(std::move(places)) {}

void CPageSandbox::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    // With no source, the places are empty and only the open schemes pass.
    if (SandboxAllows(url, places_ ? places_() : SANDBOXPLACES{})) return;
    info.block(true);
    const QString address = url.toString();
    // The log set belongs to each interceptor. Once it holds 500 entries, new refusals are still
    // blocked but no longer logged.
    if (logged_.contains(address) || logged_.size() >= kMaxLoggedRefusals) return;
    logged_.insert(address);
    WriteLog("A page asked for %s: refused, it lies outside the site and the program.\n",
             address.left(kLoggedAddressLength).toUtf8().constData());
}

SANDBOXPLACES ProgramPlaces() {
    SANDBOXPLACES places;
    places.folders << Text(ProgramDirectory()) << Text(LibraryDirectory());
    // This is a copy of the list at call time.
    places.files = ProgramFiles();
    return places;
}

void AllowProgramFile(const QString& path) {
    // Paths are compared as written, so two spellings of one file are both kept.
    if (!ProgramFiles().contains(path)) ProgramFiles() << path;
}

void SandboxProfile(QWebEngineProfile* profile, CPageSandbox::PlacesSource places) {
    if (!profile) return;
    // The interceptor is parented to the profile, so it is deleted with it. It replaces any
    // interceptor set before.
    profile->setUrlRequestInterceptor(new CPageSandbox(std::move(places), profile));
    RefuseDownloads(profile);
}

QWebEngineProfile* CreateSiteProfile(QObject* parent, CPageSandbox::PlacesSource places) {
    auto* profile = new QWebEngineProfile(parent);
    // The user agent is copied from the default profile, so a profile created after
    // InitBrowserEngine gets the agent set there.
    profile->setHttpUserAgent(QWebEngineProfile::defaultProfile()->httpUserAgent());
    SandboxProfile(profile, std::move(places));
    return profile;
}

void ApplySandboxSettings(QWebEngineSettings* settings) {
    using A = QWebEngineSettings;
    settings->setAttribute(A::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(A::AllowRunningInsecureContent, false);
    settings->setAttribute(A::PluginsEnabled, false);
    settings->setAttribute(A::WebRTCPublicInterfacesOnly, true);
}
