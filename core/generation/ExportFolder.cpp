/*
 * Turns the folder the user chose into the folder to export into. It classifies the folder, then
 * uses it as it is, empties an earlier export after confirmation, or moves on to a subfolder named
 * after the site.
 */
#include "core/generation/ExportFolder.h"

#include "core/services/Prompt.h"

std::string PrepareExportFolder(const std::string& directory, const std::string& siteName,
                                const ExportFolderHandling& handling) {
    switch (ClassifyExportFolder(directory)) {
        case ExportFolderKind::Empty:
            return directory;
        case ExportFolderKind::EarlierExport:
            if (!AskOkCancel("Directory " + directory +
                             " is not empty,\nclick OK to overwrite, all data in the directory will be lost!"))
                return {};
            return ClearEarlierExport(directory, handling.moveToTrash) ? directory : std::string();
        case ExportFolderKind::Foreign: {
            const std::string subfolder = ExportSubfolder(directory, siteName);
            if (!handling.intoSubfolder || !handling.intoSubfolder(directory, subfolder)) return {};
            // The recursion ends one level down, because ExportSubfolder only gives a folder that
            // is missing, empty or holds a marker.
            return PrepareExportFolder(subfolder, siteName, handling);
        }
    }
    return {};
}
