/*
 * Copies files and whole folders after classifying each source with Check, which weighs both the
 * path's own status and what it leads to. Copy sends a folder to CopyTree and anything else it
 * admits to CopyOneFile. Both make the destination ready first, so a link found there, or among
 * the folders below the target folder, is removed rather than written through. realFolders_ lasts
 * across calls, so a folder made real once is not examined again by the same copier.
 */
#include "core/generation/SafeCopy.h"

#include <filesystem>

#include "core/generation/LibraryPath.h"
#include "core/services/FolderPaths.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

namespace fs = std::filesystem;

void LogNotCopied(const std::string& path, const std::string& why) {
    WriteLog("Not copied: %s %s.\n", path.c_str(), why.c_str());
}

// Folders are kept in normal form so that IsSameOrInside compares like with like. The site folder
// is also kept resolved, for comparing against resolved paths in LeadsIntoSite.
CSafeCopier::CSafeCopier(const std::string& siteFolder, const std::string& targetFolder)
    : siteFolder_(NormalPath(siteFolder)),
      resolvedSiteFolder_(ResolvedPath(siteFolder)),
      targetFolder_(NormalPath(targetFolder)),
      programFolder_(NormalPath(ProgramDirectory())),
      libraryFolder_(NormalPath(LibraryDirectory())) {}

bool CSafeCopier::IsInstalled(const std::string& path) const {
    return IsSameOrInside(path, programFolder_) || IsSameOrInside(path, libraryFolder_);
}

bool CSafeCopier::LeadsIntoSite(const std::string& path) const {
    // The path is resolved first, so a link is judged by where it ends. With no site folder,
    // nothing leads into it.
    return !siteFolder_.empty() && IsSameOrInside(ResolvedPath(path), resolvedSiteFolder_);
}

SourceKind CSafeCopier::Check(const std::string& path, std::string& why) const {
    std::error_code error;
    // symlink_status describes the path itself, so a dangling link still exists here and is not
    // reported as Missing. The status on the next line follows links and judges what is reached.
    const fs::file_status own = fs::symlink_status(path, error);
    if (!fs::exists(own)) return SourceKind::Missing;
    const fs::file_status target = fs::status(path, error);
    if (!IsInstalled(path) && !LeadsIntoSite(path)) {
        // The path is named inside the site folder but does not resolve into it, so some link on
        // the way leads out.
        if (!siteFolder_.empty() && IsSameOrInside(path, siteFolder_)) {
            why = "leads out of the site's folder through a link";
        } else if (fs::is_symlink(own)) {
            why = "is a link that leads out of the site's folder";
        } else {
            why = "lies outside the site's folder";
            if (fs::is_regular_file(target)) return SourceKind::Outside;
        }
        return SourceKind::Refused;
    }
    if (fs::is_regular_file(target)) return SourceKind::File;
    if (fs::is_directory(target)) return SourceKind::Folder;
    why = "is not a regular file";
    return SourceKind::Refused;
}

bool CSafeCopier::Copy(const std::string& source, const std::string& destination, std::error_code& error) {
    // A failed comparison only means the two were not shown to be the same place, so its error is
    // cleared and copying goes on.
    if (fs::equivalent(source, destination, error)) return true;
    error.clear();
    std::string why;
    switch (Check(NormalPath(source), why)) {
        case SourceKind::Folder:
            return CopyTree(source, destination, error);
        case SourceKind::Refused:
        case SourceKind::Outside:
            LogNotCopied(source, why);
            return true;
        default:  // a missing file fails in the copy
            return CopyOneFile(source, destination, error);
    }
}

bool CSafeCopier::CopyOneFile(const std::string& source, const std::string& destination, std::error_code& error) {
    // Whatever stands at the destination is removed first, because copy_file with default options
    // reports an error when the destination exists.
    if (!PrepareDestination(destination, error)) return false;
    return fs::copy_file(source, destination, error);
}

namespace {
// A folder of the source that is the destination, lies in it or holds it: the
// walk does not enter it, or it would copy into itself what it writes.
bool LeadsInto(const std::string& folder, const std::string& destination) {
    return IsSameOrInside(folder, destination) || IsSameOrInside(destination, folder);
}
}  // namespace

// The walk never follows a folder link and never enters the destination or a
// folder on the way to it (however reached), so a destination inside the source
// cannot make it copy into itself.
bool CSafeCopier::CopyTree(const std::string& source, const std::string& destination, std::error_code& error) {
    const std::string into = NormalPath(destination);
    if (!MakeRealFolders(into, error)) return false;
    const std::string resolvedInto = ResolvedPath(into);
    fs::recursive_directory_iterator walk(source, error), end;
    for (; !error && walk != end; walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        const std::string from = NormalPath(entry.path().string());
        const std::string to = PathJoin(into, entry.path().lexically_relative(source).string());
        // This is the entry's own status, without following links. A link to a folder is not a
        // directory here, so it goes to Check, which reports it as Folder, and it is logged.
        const fs::file_status own = entry.symlink_status(error);
        if (error) return false;
        if (fs::is_directory(own)) {
            // disable_recursion_pending stops the walk from entering that folder. Other folders
            // are recreated even when they are empty.
            if (LeadsInto(ResolvedPath(from), resolvedInto)) walk.disable_recursion_pending();
            else if (!MakeRealFolders(to, error)) return false;
            continue;
        }
        std::string why;
        const SourceKind kind = Check(from, why);
        if (kind != SourceKind::File) {
            // Only Missing leaves why empty, for instance when an entry was removed after it was
            // listed.
            LogNotCopied(from, kind == SourceKind::Folder ? "is a link to a folder" : why.empty() ? "is missing" : why);
            continue;
        }
        if (!CopyOneFile(from, to, error)) return false;
    }
    return !error;
}

bool CSafeCopier::PrepareDestination(const std::string& path, std::error_code& error) {
    const std::string folder = fs::path(path).parent_path().string();
    if (!folder.empty() && !MakeRealFolders(folder, error)) return false;
    const fs::file_status own = fs::symlink_status(path, error);
    // A path that does not exist yet is the usual case, so the error from the status check is
    // dropped.
    error.clear();
    if (fs::exists(own) && !fs::is_directory(own)) fs::remove(path, error);
    return !error;
}

// Below the target folder every folder on the way is made a real one: a link
// standing there is removed, not followed. Elsewhere folders are only created.
bool CSafeCopier::MakeRealFolders(const std::string& folder, std::error_code& error) {
    // A folder is recorded only after it was made without error; later calls for it return at
    // once.
    if (realFolders_.count(folder)) return true;
    if (targetFolder_.empty() || !IsSameOrInside(folder, targetFolder_)) {
        fs::create_directories(folder, error);
    } else {
        fs::create_directories(targetFolder_, error);
        fs::path current = targetFolder_;
        // Example: target "/t" and folder "/t/a/b" give the parts "a" and "b", checked as "/t/a"
        // and then "/t/a/b". A folder equal to the target gives "." and is skipped.
        for (const fs::path& part : fs::path(folder).lexically_relative(targetFolder_)) {
            if (error || part == ".") continue;
            current /= part;
            const fs::file_status own = fs::symlink_status(current, error);
            error.clear();
            if (fs::is_symlink(own)) fs::remove(current, error);
            else if (fs::is_directory(own)) continue;
            if (!error) fs::create_directory(current, error);
        }
    }
    if (error) return false;
    realFolders_.insert(folder);
    return true;
}
