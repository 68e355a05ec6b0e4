/*
 * Turns paths into absolute, normalised text so that folder membership can be tested by comparing
 * strings. ResolvedPath adds link resolution on top of NormalPath, and IsSameOrInside then
 * compares prefixes at whole-name boundaries.
 */
#include "core/services/FolderPaths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
}  // namespace

std::string NormalPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // When no absolute form can be made, the given path is normalised as it stands.
    if (error) absolute = path;
    return WithoutTrailingSlash(absolute.lexically_normal().string());
}

std::string ResolvedPath(const std::string& path) {
    const std::string normal = NormalPath(path);
    if (normal.empty()) return normal;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(normal, error);
    return error ? normal : WithoutTrailingSlash(resolved.lexically_normal().string());
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
    // A prefix only counts where it ends at a "/": with folder "/a/b", "/a/b/c" is inside but
    // "/a/bc" is not.
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}
