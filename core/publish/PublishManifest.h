#pragma once
#include <cstdint>
#include <map>
#include <string>

// What one published file is: its path below the target's folder ("/"-separated),
// its size and the SHA-256 of its bytes.
struct PublishedFile {
    std::string path;
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const PublishedFile&) const = default;
};

// Files by path. The remote side keeps the files this program published in
// kManifestName beside them; the local side is the staging folder's content.
using FileSet = std::map<std::string, PublishedFile>;

extern const char* const kManifestName;  // ".quillora-publish.json"

// True for a path this program may publish or delete: "/"-separated names, none
// empty, "." or "..", no control characters, no "\\", not the manifest itself.
// A manifest is read from the server and may have been written by anyone: its
// entries are used only when they pass.
bool IsPublishablePath(const std::string& path);

// The manifest text: {"version":1,"files":[{"path","size","sha256"},...]} in path order.
std::string ManifestText(const FileSet& files);
// Reads a manifest; entries that are not well formed are left out. False (and
// `files` empty) when the text is not a manifest at all: the caller then knows
// nothing of the remote side.
bool ParseManifest(const std::string& text, FileSet& files);

// Every regular file below `folder` with its size and hash, paths relative to it.
// `skip` names a top-level entry that is not published (the export's own marker).
// False with `error` set when a file cannot be read or has a name that cannot be
// published.
bool ScanFolder(const std::string& folder, const std::string& skip, FileSet& files, std::string& error);
