/*
 * Gives the files of an export content-hashed names and reads their references. A name gets the
 * first ten hex digits of the SHA-256 of its bytes before its extension. A written reference is
 * split into a decoded path and its "?"/"#" suffix. CHashedAssets keeps each file's bytes after
 * the first read and remembers each path's hashed name, failures included.
 */
#include "core/generation/HashedAssets.h"

#include "core/services/HexDigit.h"
#include "core/services/Sha256.h"
#include "core/services/TextFile.h"

namespace {

std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        // A "%" is decoded only when two hex digits follow it: "a%20b" gives "a b", while "50%"
        // and "%zz" stay as written.
        if (text[at] == '%' && at + 2 < text.size() && HexDigit(text[at + 1]) >= 0 && HexDigit(text[at + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(text[at + 1]) * 16 + HexDigit(text[at + 2])));
            at += 2;
        } else {
            out.push_back(text[at]);
        }
    }
    return out;
}

}  // namespace

std::string HashedFileName(const std::string& relativePath, const std::string& bytes) {
    const size_t slash = relativePath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = relativePath.rfind('.');
    // A dot in a folder name or at the start of the file name is no extension. "css/a.min.css"
    // gives "css/a.min.<hash>.css", while "v1.2/readme" and ".htaccess" get the hash appended.
    if (dot == std::string::npos || dot <= nameStart) dot = relativePath.size();
    return relativePath.substr(0, dot) + "." + Sha256Hex(bytes).substr(0, 10) + relativePath.substr(dot);
}

AssetReference SplitReference(const std::string& written) {
    AssetReference reference;
    const size_t end = written.find_first_of("?#");
    reference.path = PercentDecoded(written.substr(0, end));
    reference.suffix = end == std::string::npos ? std::string() : written.substr(end);
    const size_t colon = reference.path.find(':');
    const bool scheme = colon != std::string::npos && reference.path.find('/') > colon;
    reference.local = !reference.path.empty() && reference.path[0] != '/' && !scheme;
    return reference;
}

bool CHashedAssets::Read(const std::string& path, std::string& bytes) {
    if (const auto found = contents_.find(path); found != contents_.end()) {
        bytes = found->second;
        return true;
    }
    // Only files that pass StaysInsideExport are read from disk.
    if (!StaysInsideExport(path)) return false;
    const std::string file = files_.Locate(path);
    if (file.empty() || !ReadTextFile(file, bytes)) return false;
    contents_[path] = bytes;
    return true;
}

std::string CHashedAssets::Hashed(const std::string& path) {
    // The path is recorded before the lookup, so it counts as replaced even when hashing fails.
    replaced_.insert(path);
    if (const auto found = hashed_.find(path); found != hashed_.end()) return found->second;
    std::string bytes;
    if (!Read(path, bytes)) return std::string();
    const std::string name = HashedFileName(path, bytes);
    // An empty result is cached too, so a path that failed is not read or copied again.
    return hashed_[path] = files_.PutCopy(name, files_.Locate(path), bytes) ? name : std::string();
}

// Unlike Hashed, nothing is cached or recorded here, and each call writes the given bytes under
// their own hash.
std::string CHashedAssets::Store(const std::string& path, const std::string& bytes) {
    const std::string name = HashedFileName(path, bytes);
    return files_.Put(name, bytes) ? name : std::string();
}
