#pragma once
#include <cstdint>
#include <string>

// The decisions of the update check that need no network and no window: which
// published version is newer, how the release notes are shown, the request
// addresses and the progress texts of the download.

// The version of this program, as the update check reports and compares it.
const char* CurrentProgramVersion();

// The published version: the first line of the version file (all of it when it has
// no "\n"), without white space at either end.
std::string PublishedVersion(const std::string& versionFile);

// True when `published` sorts after `current` in plain text order of UTF-16 code
// units (not numerically: "10.0" sorts after "1.0", "1.0b" after "1.0").
bool OffersNewVersion(const std::string& published, const std::string& current);

// What the downloaded package must be: the version file's second line, "SHA256
// SIZE" (64 hexadecimal digits, then the size in bytes as a decimal number, with
// white space between). A package larger than kLargestPackage is never taken.
inline constexpr uint64_t kLargestPackage = uint64_t(1) << 30;
struct PACKAGECHECK {
    std::string sha256;  // lower-case hexadecimal
    uint64_t size = 0;
};
// False when the version file has no such line (or names a size above the cap).
bool ReadPackageCheck(const std::string& versionFile, PACKAGECHECK& check);

// The notes as a multi-line box shows them: when the text has no "\r", every "\n"
// becomes "\r\n"; a text that has one is kept as it is.
std::string NotesWithLineEnds(const std::string& versionFile);

// "<address>?ver=<version>&rand=<random>": the random number defeats caches.
std::string VersionRequestAddress(const std::string& versionAddress, const std::string& version, int random);
// "<address>?rand=<random>".
std::string PackageRequestAddress(const std::string& packageAddress, int random);

// The progress bar position (0..100) of a download progress notification, or
// kProgressUnchanged when the maximum is 0 (the size is not known yet).
constexpr int kProgressUnchanged = -1;
int ProgressPosition(uint64_t progress, uint64_t maximum);
// "Downloading ... 12.34%", with 0.00 when the maximum is 0.
std::string ProgressStatusText(uint64_t progress, uint64_t maximum);
