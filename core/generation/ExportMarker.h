#pragma once
#include <functional>
#include <string>
#include <vector>

// Every export leaves a marker file in its folder that lists what it wrote. A
// later export into the same folder removes only what that list names, so a
// folder chosen by mistake never loses a file the program did not write.

extern const char* const kExportMarkerName;  // ".quillora-export"

// What a chosen export folder holds.
enum class ExportFolderKind {
    Empty,          // missing, or without any entry
    EarlierExport,  // holds the marker of an earlier export
    Foreign,        // holds entries and no marker
};
ExportFolderKind ClassifyExportFolder(const std::string& directory);

// Writes the marker into `directory`: one line per top-level entry of `written`
// (paths below the folder, "/"-separated), each name once, in order. False when
// it could not be written.
bool WriteExportMarker(const std::string& directory, const std::vector<std::string>& written);

// The entries of the folder that its marker lists and that may be removed: each
// a plain name of an entry directly in the folder (no "/", no "." or "..") that
// exists (a link counts as itself). Anything else in the list is ignored: the
// marker is a file like any other and may have been written by anyone.
std::vector<std::string> MarkedEntries(const std::string& directory);

// Moves what the marker lists, then the marker, to the trash through
// `moveToTrash` (true when it moved the path). Stops at the first path that
// cannot be moved, shows why and returns false: nothing is ever deleted.
using TrashMover = std::function<bool(const std::string& path)>;
bool ClearEarlierExport(const std::string& directory, const TrashMover& moveToTrash);

// A subfolder of `directory` named after the site that can take an export: the
// first of "<name>", "<name>-2", "<name>-3", ... that is missing, empty or holds
// an earlier export. `siteName` falls back to "site" when it makes no plain name.
std::string ExportSubfolder(const std::string& directory, const std::string& siteName);
