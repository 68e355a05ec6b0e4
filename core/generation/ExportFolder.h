#pragma once
#include <functional>
#include <string>

#include "core/generation/ExportMarker.h"

// How Export Site treats the folder the user chose, so that it deletes nothing it
// did not write and nothing at all for good.
struct ExportFolderHandling {
    // Asked for a folder holding entries of someone else: true to export into the
    // new subfolder `subfolder` instead (the program's question defaults to Cancel).
    std::function<bool(const std::string& directory, const std::string& subfolder)> intoSubfolder;
    TrashMover moveToTrash;
};

// The folder to export into once the user chose `directory`:
// - missing or empty: the folder itself;
// - holding an earlier export: after "Directory ... is not empty, click OK to
//   overwrite..." is answered OK, the folder, emptied of what the marker lists
//   (moved to the trash);
// - holding anything else: nothing is removed; with the user's consent a new
//   subfolder named after the site (treated the same way in turn).
// Empty when the user cancelled or the trash failed.
std::string PrepareExportFolder(const std::string& directory, const std::string& siteName,
                                const ExportFolderHandling& handling);
