/*
 * Holds the window-free steps of the export and preview commands. It chooses and remembers the
 * export folder in the site's "export-directory" property, checks that emptying that folder is
 * allowed, and runs ExportSite into it or into a temporary preview folder. Failures are shown
 * through ShowMessage and reported as false.
 */
#include "core/generation/ExportCommands.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/generation/ExportSite.h"
#include "core/generation/TextUtil.h"
#include "core/model/TsObject.h"
#include "core/services/FolderPaths.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"

namespace fs = std::filesystem;

std::string DocumentsDirectory() {
    // An empty variable counts as unset; without HOME the fallback is /tmp/Documents.
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents) return documents;
    const char* home = std::getenv("HOME");
    return PathJoin(home && *home ? home : "/tmp", "Documents");
}

std::string ProposedExportDirectory(const CTsObject& site) { return PathJoin(DocumentsDirectory(), site.GetName()); }

std::string ExportDirectoryOf(const CTsObject& site) {
    const std::string stored = site.OwnValue("export-directory");
    // An empty stored value means none was chosen, so the proposal is used instead.
    return stored.empty() ? ProposedExportDirectory(site) : stored;
}

std::string PreviewDirectory() {
    std::error_code error;
    fs::path temporary = fs::temp_directory_path(error);
    // Falls back to /tmp when the system cannot name its temporary folder.
    if (error) temporary = "/tmp";
    return PathJoin(temporary.string(), "Quillora");
}

bool CreateExportDirectory(const std::string& directory) {
    std::error_code error;
    fs::create_directories(directory, error);
    // An error is tolerated when the directory exists anyway.
    if (!error || fs::is_directory(directory)) return true;
    ShowMessage("SHCreateDirectoryEx returns " + std::to_string(error.value()));
    return false;
}

bool StoreExportDirectory(CTsObject& site, const std::string& directory) {
    // Returns false without writing when the stored path matches ignoring case, so a change of
    // letter case alone is not stored.
    if (EqualsNoCase(site.OwnValue("export-directory"), directory)) return false;
    site.SetProperty("export-directory", directory);
    return true;
}

bool RecreateDirectory(const std::string& directory) {
    std::error_code error;
    // A failed removal is ignored; the result is only whether MakeDirectories then creates the
    // folder.
    fs::remove_all(directory, error);
    return MakeDirectories(directory);
}

bool MayEmptyExportDirectory(const std::string& directory, const std::string& documentDirectory) {
    std::string fault = ExportDirectoryFault(directory, documentDirectory);
    // Beyond ExportDirectoryFault, refuses when the site's folder is the export folder or lies
    // inside it, since emptying would delete it; both paths are resolved before comparing.
    if (fault.empty() && !documentDirectory.empty() &&
        IsSameOrInside(ResolvedPath(documentDirectory), ResolvedPath(directory)))
        fault = "Can't export into \"" + directory + "\": the export empties it first, and it holds the site's own folder \"" +
                NormalPath(documentDirectory) + "\".";
    if (fault.empty()) return true;
    ShowMessage(fault);
    return false;
}

namespace {

bool ExportReportingLeftOut(CTsObject& site, const std::string& directory, const std::string& documentDirectory,
                            std::vector<LeftOutFile>* leftOut) {
    std::vector<LeftOutFile> found;
    const bool exported = ExportSite(site, directory, documentDirectory, found);
    // ExportSite always gets a list to fill; the caller receives it only when it passed one.
    if (leftOut) *leftOut = std::move(found);
    return exported;
}

}  // namespace

bool ExportToDirectory(CTsObject& site, const std::string& directory, const std::string& documentDirectory,
                       std::vector<LeftOutFile>* leftOut) {
    // Stored before exporting, so the choice is kept even when the export fails.
    StoreExportDirectory(site, directory);
    if (ExportReportingLeftOut(site, directory, documentDirectory, leftOut)) return true;
    ShowMessage("Export failed.");
    return false;
}

bool PreviewSite(CTsObject& site, const std::string& documentDirectory, const std::string& currentPageName,
                 std::string& pageToOpen, std::vector<LeftOutFile>* leftOut) {
    const std::string directory = PreviewDirectory();
    // Emptied on every preview so that no file from an earlier preview lingers among the new ones.
    RecreateDirectory(directory);
    if (!ExportReportingLeftOut(site, directory, documentDirectory, leftOut)) {
        ShowMessage("Export failed.");
        return false;
    }
    // A page named " Home " opens as "<preview folder>/Home.htm".
    pageToOpen = PathJoin(directory, TrimWhiteSpace(currentPageName) + ".htm");
    return true;
}
