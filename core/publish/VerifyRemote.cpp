/*
 * Checks the files an earlier publish recorded against what the server now holds. It reads the
 * manifest, then fetches each listed file in path order and compares size and SHA-256. Only files
 * that differ or cannot be read become findings.
 */
#include "core/publish/VerifyRemote.h"

#include "core/publish/PublishManifest.h"
#include "core/services/Sha256.h"

namespace {

constexpr std::size_t kManifestLimit = 64u << 20;

// What is wrong with one remote file, or empty.
std::string CheckFile(IRemoteStore& store, const PublishedFile& file) {
    std::string content;
    std::string error;
    // The recorded size is the fetch limit, so a larger remote file fails the fetch instead of
    // being read whole.
    switch (store.Fetch(file.path, file.size, content, error)) {
    case IRemoteStore::FetchResult::Missing:
        return "missing";
    case IRemoteStore::FetchResult::Failed:
        // A failure whose message contains "larger than" is taken as the over-limit case and
        // reported as a size difference.
        return error.find("larger than") != std::string::npos ? "size differs" : error;
    case IRemoteStore::FetchResult::Found:
        break;
    }
    if (content.size() != file.size) return "size differs";
    if (Sha256Hex(content) != file.sha256) return "content differs";
    return std::string();
}

}  // namespace

bool VerifyRemote(IRemoteStore& store, std::vector<VerifyFinding>& findings, std::size_t& checked, std::string& error) {
    findings.clear();
    checked = 0;
    std::string text;
    const IRemoteStore::FetchResult read = store.Fetch(kManifestName, kManifestLimit, text, error);
    FileSet files;
    // A missing or unparseable manifest sets this message; a failed fetch keeps the error the
    // store gave.
    if (read == IRemoteStore::FetchResult::Missing || (read == IRemoteStore::FetchResult::Found && !ParseManifest(text, files)))
        error = "the server holds no readable manifest of an earlier publish";
    if (!error.empty()) return false;
    for (const auto& [path, file] : files) {
        // Counts every listed file, including those that end up in findings.
        ++checked;
        const std::string problem = CheckFile(store, file);
        if (!problem.empty()) findings.push_back({path, problem});
    }
    return true;
}
