/*
 * Keeps an append-only text log of the uploads and deletes one publish made to a target, and
 * replays it over a FileSet. Append opens the file for each line, writes the line in one call with
 * O_APPEND, syncs and closes it, all under the mutex it shares with Clear. ApplyTo replays the
 * lines in file order, so a later "put" or "del" of a path overrides an earlier one.
 * JournalPathFor names the file after a hash of the target address.
 */
#include "core/publish/PublishJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/document/RecoveryStore.h"
#include "core/services/Sha256.h"
#include "core/services/Paths.h"

namespace {

// "put SIZE SHA256 PATH" or "del PATH"; the path comes last since it may hold spaces.
void ApplyLine(const std::string& line, FileSet& remote) {
    std::istringstream fields(line);
    std::string verb;
    fields >> verb;
    if (verb == "del") {
        std::string path;
        // Skips the single space after the verb, so getline takes the rest of the line as the
        // path, spaces included.
        fields.get();
        std::getline(fields, path);
        if (IsPublishablePath(path)) remote.erase(path);
        return;
    }
    if (verb != "put") return;
    PublishedFile file;
    fields >> file.size >> file.sha256;
    fields.get();
    std::getline(fields, file.path);
    // A line whose size does not parse, whose path does not pass IsPublishablePath or whose hash
    // is not 64 characters long is dropped, and `remote` is left untouched.
    if (fields.fail() || !IsPublishablePath(file.path) || file.sha256.size() != 64) return;
    remote[file.path] = file;
}

}  // namespace

void PublishJournal::ApplyTo(FileSet& remote) const {
    std::ifstream file(path_);
    std::string line;
    // A line cut short by a kill has no line end: it is not applied.
    while (std::getline(file, line))
        if (!file.eof()) ApplyLine(line, remote);
}

bool PublishJournal::RecordUpload(const PublishedFile& file) {
    return Append("put " + std::to_string(file.size) + " " + file.sha256 + " " + file.path + "\n");
}

bool PublishJournal::RecordDelete(const std::string& path) { return Append("del " + path + "\n"); }

void PublishJournal::Clear() {
    std::lock_guard lock(mutex_);
    ::unlink(path_.c_str());
}

bool PublishJournal::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    const int descriptor = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    // The result is true only when every byte went out in this one write; the descriptor is still
    // synced and closed either way.
    const bool written = ::write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::fsync(descriptor);
    ::close(descriptor);
    return written;
}

std::string JournalPathFor(const std::string& targetAddress) {
    const std::string folder = StateDirectory("publish");
    MakeDirectories(folder);
    // The first 24 characters of the address's digest make the file name, so no character of the
    // address itself reaches the path.
    return folder + "/" + Sha256Hex(targetAddress).substr(0, 24) + ".journal";
}
