/*
 * Reads and writes the manifest of published files, checks the paths in it, and builds the same
 * FileSet from a local folder. ParseManifest and ScanFolder both pass every path through
 * IsPublishablePath, so a plan built from their results only names paths made of "/"-separated
 * plain names. ManifestText writes the map in key order, which is the path order ParseManifest
 * reads back.
 */
#include "core/publish/PublishManifest.h"

#include <json/json.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/services/Sha256.h"
#include "core/services/JsonParse.h"

namespace fs = std::filesystem;

const char* const kManifestName = ".quillora-publish.json";

namespace {

// Exactly 64 characters of 0-9 and a-f; a digest written in upper case fails.
bool IsHexDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}

bool ReadEntry(const Json::Value& entry, PublishedFile& file) {
    if (!entry.isObject() || !entry["path"].isString() || !entry["sha256"].isString()) return false;
    const Json::Value& size = entry["size"];
    // Rejects the entry unless the size is a non-negative integer that fits in 64 bits, so "12.5"
    // or -1 leave the entry out.
    if (!size.isUInt64()) return false;
    file.path = entry["path"].asString();
    file.size = size.asUInt64();
    file.sha256 = entry["sha256"].asString();
    return IsPublishablePath(file.path) && IsHexDigest(file.sha256);
}

}  // namespace

bool IsPublishablePath(const std::string& path) {
    // The manifest name is refused only as the whole path: "docs/.quillora-publish.json" still
    // passes.
    if (path.empty() || path == kManifestName) return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return false;
    size_t start = 0;
    // Runs while start <= size, so a trailing "/" yields one last empty name: for "a/", start goes
    // 0, then 2, the second name is "" and the path fails; "/a" fails on its first name.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ManifestText(const FileSet& files) {
    Json::Value root;
    root["version"] = 1;
    root["files"] = Json::arrayValue;
    for (const auto& [path, file] : files) {
        Json::Value entry;
        entry["path"] = file.path;
        entry["size"] = Json::UInt64(file.size);
        entry["sha256"] = file.sha256;
        root["files"].append(entry);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // The text ends with a newline.
    return Json::writeString(builder, root) + "\n";
}

bool ParseManifest(const std::string& text, FileSet& files) {
    // Cleared first, so a false result leaves `files` empty.
    files.clear();
    Json::Value root;
    if (!ParseJsonValueWithBuilderDefaults(text, root) || !root.isObject() || !root["files"].isArray()) return false;
    for (const Json::Value& entry : root["files"]) {
        PublishedFile file;
        // When two entries share a path, the later one wins.
        if (ReadEntry(entry, file)) files[file.path] = file;
    }
    return true;
}

bool ScanFolder(const std::string& folder, const std::string& skip, FileSet& files, std::string& error) {
    files.clear();
    std::error_code code;
    fs::recursive_directory_iterator it(folder, code), end;
    if (code) {
        error = "cannot read \"" + folder + "\": " + code.message();
        return false;
    }
    // increment reports its error through `code`; the loop stops and the check after it turns that
    // into a failure.
    for (; it != end; it.increment(code)) {
        if (code) break;
        const fs::path relative = it->path().lexically_relative(folder);
        // Only a top-level entry named `skip` is left out; one of the same name deeper down is
        // scanned.
        if (it.depth() == 0 && relative.string() == skip) {
            // Keeps the iterator from descending into a skipped folder.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // is_regular_file follows links, so the is_symlink test is what leaves links to files out;
        // folders and special files are skipped too.
        if (!it->is_regular_file() || it->is_symlink()) continue;
        PublishedFile file;
        // generic_string gives "/" separators.
        file.path = relative.generic_string();
        if (!IsPublishablePath(file.path)) {
            error = "\"" + file.path + "\" has a name that cannot be published";
            return false;
        }
        if (!FileSha256(it->path().string(), file.sha256, file.size)) {
            error = "cannot read \"" + it->path().string() + "\"";
            return false;
        }
        files[file.path] = file;
    }
    if (code) {
        error = "cannot read \"" + folder + "\": " + code.message();
        return false;
    }
    return true;
}
