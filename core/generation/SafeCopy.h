#pragma once
#include <string>
#include <system_error>
#include <unordered_set>

// Copying into an export or a collected site folder so that nothing leaks and
// nothing is clobbered: only regular files are copied, a link is followed only
// where it is trusted, and what stands at a destination is replaced, never
// written through.
//
// Only what lies in the program's or the widget library's folder (the
// installation's own, copied wherever it leads) or what leads to a place inside
// the site's folder is copied: a file elsewhere on the disk, or reached through a
// link out of the site's folder, is the user's own business, never the site
// file's. Every path is resolved, so a folder that is a link out of the site's
// folder is caught too.

// What a path named for copying turns out to be. Outside: a regular file, named
// by its own path (no link on it), that lies outside the site's folder and the
// program's; it is not copied, but the user may bring it into the site's folder.
enum class SourceKind { File, Folder, Missing, Refused, Outside };

class CSafeCopier {
public:
    // `siteFolder`: the folder of the site file (may be empty); `targetFolder`:
    // the folder written to, below which links are replaced by real folders.
    CSafeCopier(const std::string& siteFolder, const std::string& targetFolder);

    // Whether `path` (a normal path) may be copied: a regular file or a folder
    // inside the site's folder or the program's. Refused (a link out, a device, a
    // pipe, anything outside...) and Outside give in `why` the reason, for the log.
    SourceKind Check(const std::string& path, std::string& why) const;

    // Copies a file, or a folder with every regular file below it (links to
    // folders and refused entries are skipped and logged; a refused source as a
    // whole too). Nothing happens when both name the same place.
    // False with `error` set when something could not be copied.
    bool Copy(const std::string& source, const std::string& destination, std::error_code& error);

    // Makes a destination ready for a new file: its folders real (links below the
    // target folder replaced), and a link or file standing at `path` removed.
    bool PrepareDestination(const std::string& path, std::error_code& error);

private:
    bool IsInstalled(const std::string& path) const;
    bool LeadsIntoSite(const std::string& path) const;
    bool CopyTree(const std::string& source, const std::string& destination, std::error_code& error);
    bool CopyOneFile(const std::string& source, const std::string& destination, std::error_code& error);
    bool MakeRealFolders(const std::string& folder, std::error_code& error);

    std::string siteFolder_;
    std::string resolvedSiteFolder_;
    std::string targetFolder_;
    std::string programFolder_;  // the program's own files and its widget library:
    std::string libraryFolder_;  // installed, so copied wherever they lead
    std::unordered_set<std::string> realFolders_;
};

// Writes "Not copied: <path> <why>." to the log.
void LogNotCopied(const std::string& path, const std::string& why);
