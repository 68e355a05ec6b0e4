/*
 * Holds the program's directory, set explicitly or found from /proc/self/exe on first request, and
 * builds the per-user data directory from the XDG and HOME variables. The rest are path helpers:
 * PathJoin, file URLs built by percent-encoding with IsUnsafeInFileUrl and then encoding brackets
 * and quotes, percent decoding, and filesystem checks that report failure by return value instead
 * of throwing.
 */
#include "core/services/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/services/HexDigit.h"

namespace fs = std::filesystem;

namespace {

std::string& StoredProgramDirectory() {
    // Empty until SetProgramPath runs; ProgramDirectory takes empty as not yet set.
    static std::string directory;
    return directory;
}

bool IsWindowsDrivePath(const std::string& path) {
    // Only the shape "X:" is tested, e.g. "C:\dir" or "c:file"; any letter counts.
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool IsWindowsNetworkPath(const std::string& path) {
    return path.rfind("\\\\", 0) == 0;
}

// What a file URL may not carry as it stands.
bool IsUnsafeInFileUrl(unsigned char c) {
    // Space and control bytes, "%" (else read as an escape), "#" and "?" (else read as fragment
    // and query), quotes, angle brackets, DEL and every byte above it, so UTF-8 names are encoded
    // byte by byte.
    return c <= 0x20 || c == '%' || c == '#' || c == '?' || c == '"' || c == '<' || c == '>' || c >= 0x7F;
}

std::string EncodeUrlPath(const std::string& path) { return PercentEncode(path, IsUnsafeInFileUrl); }

std::string ReplaceBackslashes(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

std::string EncodeBracketsAndQuotes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '(') out += "%28";
        else if (c == ')') out += "%29";
        else if (c == '\'') out += "%27";
        else out += c;
    }
    return out;
}

}  // namespace

void SetProgramPath(const std::string& programPath) {
    std::error_code error;
    // /proc/self/exe names the running binary with its links resolved; the given path is used only
    // when that fails.
    fs::path path = fs::canonical("/proc/self/exe", error);
    // If absolute fails as well, the path is empty and the directory below becomes "/".
    if (error || path.empty()) path = fs::absolute(programPath, error);
    std::string directory = path.parent_path().string();
    // The stored directory always ends in "/", e.g. "/opt/q/bin/quillora" gives "/opt/q/bin/".
    if (directory.empty() || directory.back() != '/') directory += '/';
    StoredProgramDirectory() = directory;
}

std::string ProgramDirectory() {
    // The default is found once, whichever thread asks first: pages generated
    // on several threads all ask.
    static const bool found = [] {
        // A directory set earlier through SetProgramPath is kept; only an empty one is filled
        // here.
        if (StoredProgramDirectory().empty()) SetProgramPath("");
        return true;
    }();
    (void)found;
    return StoredProgramDirectory();
}

std::string AppDataDirectory() {
    std::string base;
    // An empty variable counts as unset, so an empty XDG_DATA_HOME falls back to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = PathJoin(home, ".local/share");
    } else {
        // Without either variable the data goes to /tmp/Quillora.
        base = "/tmp";
    }
    std::string directory = PathJoin(base, "Quillora");
    // Run on every call and its result not checked, so the path comes back even when the folder
    // could not be made.
    MakeDirectories(directory);
    return directory;
}

std::string PathJoin(const std::string& left, const std::string& right) {
    if (left.empty()) return right;
    if (right.empty()) return left;
    const bool leftHas = left.back() == '/' || left.back() == '\\';
    const bool rightHas = right.front() == '/' || right.front() == '\\';
    // Each side is checked only for its own separator: "a/" and "/b" give "a//b".
    if (leftHas || rightHas) return left + right;
    return left + "/" + right;
}

std::string FileUrlFromPath(const std::string& path) {
    std::string url;
    if (!path.empty() && path[0] == '/') {
        url = "file://" + EncodeUrlPath(path);
    } else if (IsWindowsNetworkPath(path)) {
        url = "file:" + EncodeUrlPath(ReplaceBackslashes(path));
    } else if (IsWindowsDrivePath(path)) {
        url = "file:///" + EncodeUrlPath(ReplaceBackslashes(path));
    } else {
        // Relative paths get no scheme and no percent-encoding, only forward slashes.
        url = ReplaceBackslashes(path);
    }
    // Applied after the scheme is added, so these three are encoded in every form, relative paths
    // included.
    return EncodeBracketsAndQuotes(url);
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // i + 2 < size makes sure both digits exist; a "%" without two hexadecimal digits after
        // it, such as "%2" at the end or "%zz", is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            // e.g. "%41" gives 4 * 16 + 1 = 65.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string PercentEncode(const std::string& text, bool (*unsafe)(unsigned char)) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (unsafe(c)) {
            out += '%';
            // The high and low halves of the byte pick two uppercase digits: the space byte 0x20
            // gives "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool MakeDirectories(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // Success is judged by whether a directory is there afterwards, so an existing one counts and
    // errors from create_directories are not reported.
    return fs::is_directory(path, error);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    // Only regular files count, links followed; directories and errors give false.
    return fs::is_regular_file(path, error);
}

bool DirectoryExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}
