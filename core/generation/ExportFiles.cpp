/*
 * Checks that export-relative paths stay under the export root, and applies Locate, Put and Remove
 * to a folder on disk, refusing any path that fails that check.
 */
#include "core/generation/ExportFiles.h"

#include <filesystem>

#include "core/services/Paths.h"
#include "core/services/TextFile.h"

namespace fs = std::filesystem;

bool StaysInsideExport(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    const std::string normal = fs::path(path).lexically_normal().generic_string();
    // Normalizing first catches climbs in the middle: "a/../../b" becomes "../b" and is refused,
    // while "a/../b" becomes "b" and passes.
    return !normal.empty() && normal != "." && normal != ".." && normal.rfind("../", 0) != 0;
}

std::string CExportFolderFiles::Locate(const std::string& path) const {
    if (!StaysInsideExport(path)) return std::string();
    const std::string full = PathJoin(folder_, path);
    std::error_code error;
    return fs::is_regular_file(full, error) ? full : std::string();
}

bool CExportFolderFiles::Put(const std::string& path, const std::string& bytes) {
    if (!StaysInsideExport(path)) return false;
    const std::string full = PathJoin(folder_, path);
    std::error_code error;
    // A link is removed so that the write makes a new file rather than going through it; a regular
    // file of equal size counts as already written.
    if (fs::is_symlink(full, error)) fs::remove(full, error);
    else if (fs::is_regular_file(full, error) && fs::file_size(full, error) == bytes.size()) return true;
    return WriteTextFile(full, bytes);
}

void CExportFolderFiles::Remove(const std::string& path) const {
    if (!StaysInsideExport(path)) return;
    std::error_code ignored;
    fs::remove(PathJoin(folder_, path), ignored);
}
