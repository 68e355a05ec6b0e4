/*
 * Replaces a file's content without ever leaving it half-written. The text goes into a hidden
 * temporary file in the same folder, that file takes the old file's permission bits and is
 * flushed, and only then is it renamed over the target. Any failure before the rename unlinks the
 * temporary file. After a successful rename the folder itself is flushed.
 */
#include "core/document/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace {

// Resumes from `written` after a partial write and retries a write interrupted by a signal; any
// other error, or a write of zero bytes, fails the whole text.
bool WriteAll(int fd, std::string_view text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// The mode the new file gets: the old file's, or what a fresh file would get.
mode_t TargetMode(const std::string& path) {
    struct stat info {};
    // The mask 07777 keeps the permission bits, including setuid, setgid and sticky, and drops the
    // file-type bits.
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 a fresh file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::string& path, const TextProducer& produce) {
    const std::filesystem::path target(path);
    std::string directory = target.parent_path().string();
    if (directory.empty()) directory = ".";
    // For "/site/a.quillora" this gives "/site/.a.quillora.XXXXXX", and mkstemp replaces the six
    // X's.
    const std::string pattern = (std::filesystem::path(directory) / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp rewrites the name in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    if (target.filename().empty()) return AtomicWriteResult::CannotCreate;
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return AtomicWriteResult::CannotCreate;

    bool ok = produce([fd](std::string_view piece) { return WriteAll(fd, piece); });
    ok = ok && ::fchmod(fd, TargetMode(path)) == 0;
    ok = ok && ::fsync(fd) == 0;
    // close is called even after an earlier failure, so the descriptor is always released, and its
    // own failure also fails the write.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.data());
        return AtomicWriteResult::WriteFailed;
    }
    // Flushes the folder entry so the rename itself reaches the disk. A failure here is ignored
    // because the file is already in place.
    SyncDirectory(directory);
    return AtomicWriteResult::Written;
}
