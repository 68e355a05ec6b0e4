#pragma once
#include <string>
#include <unordered_map>

#include "core/generation/FileCollection.h"
#include "core/preview/PreviewFiles.h"
#include "core/preview/ReloadScript.h"
#include "core/preview/ServeRules.h"

class CTsObject;

// What the server answers to a request the rules let through: a text (a page,
// the sitemap), a local file, a redirect, or a refusal.
struct ServedAnswer {
    int status = 404;
    std::string contentType;
    std::string body;      // the answer's text, when `file` is empty
    std::string file;      // a local file to send
    std::string location;  // where a redirect points
};

// The export form of an open site, served from the model in memory: each page is
// rendered when asked for, its local file addresses rewritten as the export
// rewrites them (nothing is copied or written), with the reload script added.
// Served besides the pages are only the files the export would copy (the site's
// "files" folder, the files its pages gather there, the library files they name)
// and the sitemap when the site has a domain; everything else is not found.
// A site whose output is optimized is served optimized, as its export would
// be: the files its pages then load under hashed names, and the copies made
// for them, are served too. Used from one thread at a time.
class CPreviewContent {
public:
    CPreviewContent(CTsObject& site, std::string documentDirectory, UpdatesChannel channel);
    // The made files find the site's files through this object.
    CPreviewContent(const CPreviewContent&) = delete;
    CPreviewContent& operator=(const CPreviewContent&) = delete;

    // Serves another state of the site (read again from its file): the files it
    // names are gathered afresh; what the pages showed is kept, to compare.
    void SetSite(CTsObject& site, std::string documentDirectory);

    // The answer to a request that the rules let through (the updates channel is
    // the server's own business). `rootPath` is the site's root in addresses.
    ServedAnswer Answer(const ServeDecision& decision, const std::string& rootPath);

    // The page file the site's root leads to: "index.htm" when there is such a
    // page, else the first page's; empty for a site without pages.
    std::string StartPage() const;
    bool HasPage(const std::string& pageFile) const;
    // The file name of a page of the site ("<name>.htm").
    static std::string PageFileOf(const CTsObject& page);

    // After a change of the site: renders the page again and says what a browser
    // that shows it must do. A page that is gone needs a reload (the browser then
    // hears it is not found).
    PageUpdate UpdateFor(const std::string& pageFile);
    // Whether a browser that loaded the page at `version` shows it as it stands.
    bool IsCurrent(const std::string& pageFile, const std::string& version);

private:
    CTsObject* FindPage(const std::string& pageFile) const;
    // The page's export form without the reload script, remembered for UpdateFor.
    bool RenderDocument(const std::string& pageFile, std::string& document);
    ServedAnswer PageAnswer(const std::string& pageFile);
    ServedAnswer FileAnswer(const std::string& path) const;
    ServedAnswer SitemapAnswer() const;
    // The local file served at `path`, or empty.
    std::string LocalFileOf(const std::string& path) const;
    std::string GatheredFileOf(const std::string& path) const;
    void StartCopyList();

    CTsObject* site_;
    std::string documentDirectory_;
    UpdatesChannel channel_;
    CopyList copies_;
    CPreviewFiles made_;
    std::unordered_map<std::string, std::string> rendered_;  // page file -> its last document
};
