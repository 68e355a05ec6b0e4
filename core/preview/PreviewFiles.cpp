/*
 * Keeps what the optimizer makes in memory. Put stores bytes and PutCopy records the local file a
 * hashed name copies; each erases the other map's entry, so a path has one form at most. FindMade
 * checks copies before bytes, and Locate reaches local files only through the preview's finder,
 * for paths that stay inside the export.
 */
#include "core/preview/PreviewFiles.h"

std::string CPreviewFiles::Locate(const std::string& path) const {
    return StaysInsideExport(path) ? find_(path) : std::string();
}

bool CPreviewFiles::Put(const std::string& path, const std::string& bytes) {
    copies_.erase(path);
    made_[path] = bytes;
    return true;
}

bool CPreviewFiles::PutCopy(const std::string& path, const std::string& source, const std::string& bytes) {
    // A copy with no source is stored as bytes instead.
    if (source.empty()) return Put(path, bytes);
    made_.erase(path);
    copies_[path] = source;
    return true;
}

bool CPreviewFiles::FindMade(const std::string& path, std::string& bytes, std::string& file) const {
    if (const auto copy = copies_.find(path); copy != copies_.end()) {
        file = copy->second;
        return true;
    }
    const auto made = made_.find(path);
    if (made == made_.end()) return false;
    bytes = made->second;
    return true;
}

void CPreviewFiles::Clear() {
    made_.clear();
    copies_.clear();
}
