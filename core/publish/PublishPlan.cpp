/*
 * Decides what a publish sends and deletes by comparing the local FileSet with the one the remote
 * side is known to hold, and orders the uploads by phase. BuildPlan collects uploads from the
 * path-ordered map and sorts them stably by phase, so path order holds within each phase.
 * FilesAfter works out the remote state from the same inputs and the paths actually deleted.
 */
#include "core/publish/PublishPlan.h"

#include <algorithm>
#include <set>

namespace {

bool IsPageName(const std::string& path) {
    // Only top-level names count as pages: "blog/a.html" is an asset, and so is "A.HTML", since
    // the extension test is case-sensitive.
    if (path.find('/') != std::string::npos) return false;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = path.substr(dot);
    return extension == ".htm" || extension == ".html";
}

}  // namespace

UploadPhase PhaseOf(const std::string& path) {
    if (path == "sitemap.xml") return UploadPhase::Sitemap;
    // Checked before IsPageName, since these names would also count as pages.
    if (path == "index.htm" || path == "index.html") return UploadPhase::HomePage;
    if (IsPageName(path)) return UploadPhase::Pages;
    return UploadPhase::Assets;
}

PublishPlan BuildPlan(const FileSet& local, const FileSet& remote) {
    PublishPlan plan;
    for (const auto& [path, file] : local) {
        const auto known = remote.find(path);
        // A file is sent unless its path, size and hash all match what the remote side holds.
        if (known != remote.end() && known->second == file) continue;
        plan.uploads.push_back(file);
        plan.uploadBytes += file.size;
    }
    std::stable_sort(plan.uploads.begin(), plan.uploads.end(), [](const PublishedFile& a, const PublishedFile& b) {
        return PhaseOf(a.path) < PhaseOf(b.path);
    });
    for (const auto& [path, file] : remote)
        if (!local.count(path)) plan.deletes.push_back(path);
    return plan;
}

FileSet FilesAfter(const FileSet& local, const FileSet& remote, const std::vector<std::string>& deleted) {
    FileSet after = local;
    const std::set<std::string> gone(deleted.begin(), deleted.end());
    for (const auto& [path, file] : remote)
        if (!after.count(path) && !gone.count(path)) after[path] = file;
    return after;
}
