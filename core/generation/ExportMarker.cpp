/*
 * Writes and reads the marker file that lists the top-level entries an export wrote. The marker is
 * used to classify a chosen folder, to move only the listed entries to the trash, and to pick a
 * subfolder when a folder holds other files. Names read from the marker are filtered down to plain
 * entry names before anything is touched.
 */
#include "core/generation/ExportMarker.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "core/services/Paths.h"
#include "core/services/Prompt.h"
#include "core/services/TextFile.h"

namespace fs = std::filesystem;

const char* const kExportMarkerName = ".quillora-export";

namespace {

const char* const kMarkerHeading = "# Written by a Quillora export; the next export into this folder removes these.\n";

// The first part of a relative path: the entry of the folder it lies in.
std::string TopLevelName(const std::string& relative) {
    // Leading slashes are skipped: "/img/a.png" and "img/a.png" both give "img", "page.htm" gives
    // itself, and "///" gives empty.
    size_t start = relative.find_first_not_of('/');
    if (start == std::string::npos) return {};
    const size_t end = relative.find('/', start);
    return relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool IsPlainEntryName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name != kExportMarkerName;
}

bool EntryExists(const fs::path& path) {
    std::error_code error;
    // With symlink_status, a link counts as existing even when its target is missing.
    return fs::exists(fs::symlink_status(path, error));
}

std::vector<std::string> MarkerLines(const std::string& directory) {
    std::string text;
    std::vector<std::string> lines;
    if (!ReadTextFile(PathJoin(directory, kExportMarkerName), text)) return lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Handles CRLF line ends; blank lines and lines starting with '#', such as the heading,
        // are skipped, and a missing marker gives no lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() != '#') lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

ExportFolderKind ClassifyExportFolder(const std::string& directory) {
    std::error_code error;
    // Anything that is not a directory, and a directory with no entries, counts as Empty.
    if (!fs::is_directory(directory, error) || fs::is_empty(directory, error)) return ExportFolderKind::Empty;
    const fs::path marker = fs::path(directory) / kExportMarkerName;
    // The marker must itself be a regular file; a link by that name makes the folder Foreign.
    return fs::is_regular_file(fs::symlink_status(marker, error)) ? ExportFolderKind::EarlierExport
                                                                  : ExportFolderKind::Foreign;
}

bool WriteExportMarker(const std::string& directory, const std::vector<std::string>& written) {
    std::set<std::string> seen;
    std::string text = kMarkerHeading;
    for (const std::string& path : written) {
        const std::string name = TopLevelName(path);
        // The set drops repeats while the text keeps the order in which names were first seen.
        if (IsPlainEntryName(name) && seen.insert(name).second) text += name + "\n";
    }
    return WriteTextFile(PathJoin(directory, kExportMarkerName), text);
}

std::vector<std::string> MarkedEntries(const std::string& directory) {
    std::vector<std::string> entries;
    std::set<std::string> seen;
    for (const std::string& name : MarkerLines(directory)) {
        if (!IsPlainEntryName(name) || !seen.insert(name).second) continue;
        if (EntryExists(fs::path(directory) / name)) entries.push_back(name);
    }
    return entries;
}

bool ClearEarlierExport(const std::string& directory, const TrashMover& moveToTrash) {
    std::vector<std::string> paths;
    for (const std::string& name : MarkedEntries(directory)) paths.push_back(PathJoin(directory, name));
    // The marker goes last, so if a move fails part way the marker still names what remains.
    paths.push_back(PathJoin(directory, kExportMarkerName));
    for (const std::string& path : paths) {
        if (moveToTrash(path)) continue;
        ShowMessage("Can't move \"" + path +
                    "\" to the trash, so the earlier export in this folder was not removed and nothing was exported. "
                    "Nothing has been deleted.");
        return false;
    }
    return true;
}

std::string ExportSubfolder(const std::string& directory, const std::string& siteName) {
    // A name starting with '.' would make a hidden folder, so it falls back to "site" as well.
    const std::string stem = IsPlainEntryName(siteName) && siteName.front() != '.' ? siteName : std::string("site");
    for (int number = 1;; ++number) {
        const std::string candidate = PathJoin(directory, number == 1 ? stem : stem + "-" + std::to_string(number));
        if (!EntryExists(candidate)) return candidate;
        std::error_code error;
        const bool realFolder = fs::is_directory(fs::symlink_status(candidate, error));
        // A taken name is used only when it is a real directory (not a link) that is empty or
        // holds a marker; if "Blog" holds other files, "Blog-2" is tried next.
        if (realFolder && ClassifyExportFolder(candidate) != ExportFolderKind::Foreign) return candidate;
    }
}
