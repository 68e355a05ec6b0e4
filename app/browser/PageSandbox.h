#pragma once
#include <QSet>
#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>

class QWebEngineProfile;
class QWebEngineSettings;

// What a page shown in the program may load: files inside a few folders (the
// site's own, the program's library and support folders), a few files of the
// program's own, a few exact addresses the program itself answers, and data: and
// blob: addresses. Everything else -- other files, directories, hidden entries,
// links leading out of the folders, http(s), ws(s), ftp -- is refused.
struct SANDBOXPLACES {
    QStringList folders;    // local folders, any spelling (they are resolved)
    QStringList files;      // single local files
    QStringList addresses;  // exact addresses, compared ignoring case
};

// The decision for one address.
bool SandboxAllows(const QUrl& url, const SANDBOXPLACES& places);

// The request filter of a profile: refuses what SandboxAllows refuses and logs
// each refused address once. The places are asked for at every request, so a
// site saved to another folder is followed.
class CPageSandbox : public QWebEngineUrlRequestInterceptor {
public:
    using PlacesSource = std::function<SANDBOXPLACES()>;
    CPageSandbox(PlacesSource places, QObject* parent);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    PlacesSource places_;
    QSet<QString> logged_;
};

// What every page may load: the program's and the widget library's folders and
// the files the program writes for its own pages.
SANDBOXPLACES ProgramPlaces();
// Adds a file the program writes for one of its own pages to ProgramPlaces().
void AllowProgramFile(const QString& path);
// Puts the sandbox on a profile (its requests filtered by `places`) and refuses
// its downloads.
void SandboxProfile(QWebEngineProfile* profile, CPageSandbox::PlacesSource places);
// A profile of its own for one open site: nothing kept on disk, its storage
// shared with no other site, its requests filtered by `places`.
QWebEngineProfile* CreateSiteProfile(QObject* parent, CPageSandbox::PlacesSource places);
// The page settings no switch may loosen: no cross-origin reach of local pages,
// no insecure content, no plug-ins, WebRTC on public interfaces only. Reading
// local files stays on (the engine would otherwise refuse a local page even its
// own pictures and scripts): the request filter is what keeps page script to the
// site's and the program's folders, for XMLHttpRequest and fetch like any load.
void ApplySandboxSettings(QWebEngineSettings* settings);
