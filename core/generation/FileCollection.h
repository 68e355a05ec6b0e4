#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/generation/SafeCopy.h"

class CTsObject;

// A local file a site names by a file URL that lies outside the site's folder and
// the program's: not copied, the URL left as written. The program offers to bring
// such files into the site's folder; a site file never decides that.
struct LeftOutFile {
    std::string url;   // as the site writes it
    std::string path;  // the local file it names
};

// The copy list of an export or a save to another folder: two parallel lists, the
// source at index i is copied to the destination at index i. Sources are distinct
// paths (letter case mattering, as on the file system); destination names are
// distinct without regard to case, so the result stays whole on any server.
class CopyList {
public:
    CopyList() = default;
    // A list for copying into `targetFolder` from a site whose file lies in
    // `siteFolder` (empty when it has none). The site's "files" folder is copied
    // whole into the target's "files": its names are taken from the start, and
    // links are followed only when they lead inside the site's folder.
    CopyList(const std::string& targetFolder, const std::string& siteFolder);

    // Appends a pair unless the source is listed; gives the source's index.
    size_t Add(const std::string& source, const std::string& destination);
    // The index of a listed source, or npos.
    size_t IndexOf(const std::string& source) const;
    // Whether a destination (or a name already present there) is taken, without
    // regard to case.
    bool IsTaken(const std::string& destination) const;

    const std::vector<std::string>& Sources() const { return sources_; }
    const std::vector<std::string>& Destinations() const { return destinations_; }
    const std::string& TargetFolder() const { return targetFolder_; }
    const std::string& SiteFolder() const { return siteFolder_; }
    // The site's "files" folder when it is copied whole into the target's, else empty.
    const std::string& SiteFilesFolder() const { return siteFiles_; }
    // Whether a path may be copied by the list's rules (see CSafeCopier::Check).
    SourceKind Check(const std::string& path, std::string& why) const { return checker_.Check(path, why); }

    // The reference each file URL was given, so one URL is decided once.
    std::unordered_map<std::string, std::string> references;
    // The files left out because they lie outside the site's folder, in the order found.
    std::vector<LeftOutFile> leftOut;
    // Per file name, the count of "_" below which every prefixed name is taken.
    std::unordered_map<std::string, int> underscores;

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    void TakeNamesOf(const std::string& folder, const std::string& into);

    std::vector<std::string> sources_;
    std::vector<std::string> destinations_;
    std::unordered_map<std::string, size_t> sourceIndex_;
    std::unordered_set<std::string> taken_;
    std::string targetFolder_;
    std::string siteFolder_;
    std::string siteFiles_;
    CSafeCopier checker_{std::string(), std::string()};
};

// Decides where the local file named by a file URL goes inside `directory`, adds
// the pair to the copy list when the file is not there yet, and returns the
// relative reference that replaces the URL in the written text. A URL that names
// a folder, a device, a link out of the site's folder or a file outside the site's
// folder and the program's is returned as it is (and logged once): only regular
// files of the site and the library are collected.
std::string RegisterCopy(const std::string& fileUrl, const std::string& directory, CopyList& copies);

// Replaces every local file URL of a document text, written as url(file://...)
// or inside double quotes, by its relative reference: each match on its own and
// whole, in one pass.
std::string RewriteFileUrls(const std::string& text, const std::string& directory, CopyList& copies);

// Performs the copy list: files and whole folders (regular files only, links
// followed only where trusted, destinations replaced rather than written through).
// False (after its message and log lines) when a destination is too long or a
// copy fails.
bool CopyFiles(const CopyList& copies);

// Save to another folder: points every file reference of the site's properties
// into the new site file's folder and copies the files, and the old folder's
// sub-folders, there.
void CollectSiteFiles(CTsObject& site, const std::string& newSitePath, const std::string& oldSitePath);

// A relative path written as a reference in a page: characters an address may not
// carry are percent-encoded, and so are "(" ")" "'".
std::string EscapeFileReference(const std::string& relativePath);

// The local path of a file URL ("file:///a%20b" gives "/a b"); empty when the
// text is no file URL.
std::string LocalPathFromFileUrl(const std::string& url);
