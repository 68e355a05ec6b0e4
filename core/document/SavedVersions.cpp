/*
 * Keeps the file a save replaces as a timestamped version in a per-site folder, whose name is a
 * hash of the site's path. KeepSavedVersion copies the old file under a name in milliseconds that
 * is later than every kept one, then DropBeyondLimits removes versions beyond the count and byte
 * limits, newest first. VersionFiles lists a folder's versions from their names and sizes alone.
 * ListSavedVersions also parses each one to count its pages.
 */
#include "core/document/SavedVersions.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/document/RecoveryStore.h"
#include "core/services/FolderPaths.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".quillora";

// FNV-1a: a stable name for a path, the same in every run.
std::string PathHash(const std::string& path) {
    // The 64-bit FNV-1a offset basis and prime. The result is printed as exactly 16 zero-padded
    // hex digits, and the 17th byte holds the terminating NUL.
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A version's time is its file name: "<milliseconds>.quillora".
int64_t SavedAtOf(const fs::path& file) {
    const std::string stem = file.stem().string();
    // Only all-digit stems count: "1234.quillora" gives 1234, while "a1.quillora" or ".quillora"
    // gives -1 and is skipped.
    if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoll(stem);
}

int CountPages(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) return -1;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr) || !root.isObject()) return -1;
    const Json::Value& children = root["object"]["children"];
    // An unreadable or unparsable file gives -1, and a site object without a children array gives
    // 0 pages.
    return children.isArray() ? static_cast<int>(children.size()) : 0;
}

// Versions of a folder, newest first, without reading them.
std::vector<SavedVersion> VersionFiles(const std::string& directory) {
    std::vector<SavedVersion> versions;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        // Links and other non-regular entries are skipped even when their extension matches.
        if (it->path().extension() != kExtension || !fs::is_regular_file(fs::symlink_status(it->path(), error))) continue;
        const int64_t savedAt = SavedAtOf(it->path());
        if (savedAt < 0) continue;
        // Pages stay -1 here; only ListSavedVersions reads the files to count them.
        versions.push_back({it->path().string(), savedAt, fs::file_size(it->path(), error), -1});
    }
    std::sort(versions.begin(), versions.end(), [](const auto& a, const auto& b) { return a.savedAt > b.savedAt; });
    return versions;
}

void DropBeyondLimits(const std::string& directory, size_t maxCount, uintmax_t maxBytes) {
    uintmax_t total = 0;
    size_t kept = 0;
    std::error_code error;
    for (const SavedVersion& version : VersionFiles(directory)) {
        // The newest is always kept, however large.
        if (kept == 0 || (kept < maxCount && total + version.size <= maxBytes)) {
            ++kept;
            total += version.size;
            continue;
        }
        fs::remove(version.path, error);
    }
}

}  // namespace

std::string VersionsDirectory(const std::string& sitePath) {
    // The path is passed through NormalPath before hashing, so the folder name is always 16 hex
    // digits.
    return PathJoin(StateDirectory("versions"), PathHash(NormalPath(sitePath)));
}

bool KeepSavedVersion(const std::string& sitePath, size_t maxCount, uintmax_t maxBytes) {
    std::error_code error;
    // No file yet, as on a first save: there is nothing to keep, and that counts as success.
    if (!fs::is_regular_file(sitePath, error)) return true;
    const std::string directory = VersionsDirectory(sitePath);
    if (!MakeDirectories(directory)) return false;
    // Later than every kept version even when saves follow each other within a
    // millisecond, or the clock went back: the order of the names is the order
    // of the saves, and the limits drop the oldest.
    int64_t savedAt = NowMs();
    const std::vector<SavedVersion> kept = VersionFiles(directory);
    // If the clock reads 1000 and the newest kept name is 1000, the new name is 1001.
    if (!kept.empty()) savedAt = std::max(savedAt, kept.front().savedAt + 1);
    const std::string target = PathJoin(directory, std::to_string(savedAt) + kExtension);
    // copy_options::none fails when the target already exists, so an existing version is never
    // overwritten.
    if (!fs::copy_file(sitePath, target, fs::copy_options::none, error)) return false;
    // The limits are applied after the copy, so the new version counts toward them and, being
    // newest, is always kept.
    DropBeyondLimits(directory, maxCount, maxBytes);
    return true;
}

std::vector<SavedVersion> ListSavedVersions(const std::string& sitePath) {
    std::vector<SavedVersion> versions = VersionFiles(VersionsDirectory(sitePath));
    // Each version file is read and parsed in full to count its pages.
    for (SavedVersion& version : versions) version.pages = CountPages(version.path);
    return versions;
}
