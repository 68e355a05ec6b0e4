#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Each save keeps the file it replaces as a version in
// $XDG_STATE_HOME/Quillora/versions/<hash of the site's path>/: the last 20, and
// at most 200 MB per site, the oldest dropped first.

struct SavedVersion {
    std::string path;     // the kept file
    int64_t savedAt = 0;  // milliseconds since the epoch, when it was replaced
    uintmax_t size = 0;
    int pages = -1;       // -1 when the file is no site file
};

constexpr size_t kMaxVersions = 20;
constexpr uintmax_t kMaxVersionBytes = 200ull * 1024 * 1024;

// The folder of a site's versions.
std::string VersionsDirectory(const std::string& sitePath);
// Keeps the file at `sitePath`, if there is one, as its newest version, then drops
// the oldest beyond the limits. False when the file exists and could not be kept.
bool KeepSavedVersion(const std::string& sitePath, size_t maxCount = kMaxVersions,
                      uintmax_t maxBytes = kMaxVersionBytes);
// The versions of a site, newest first.
std::vector<SavedVersion> ListSavedVersions(const std::string& sitePath);
