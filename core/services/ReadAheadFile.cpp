#include "core/services/ReadAheadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/services/TextFile.h"

namespace {

// Large enough that the reader rarely waits, small enough that parsing starts at once.
constexpr size_t kPieceSize = size_t{1} << 20;
// Parsed text is given back in steps of this size, few enough to cost little.
constexpr size_t kGiveBackStep = size_t{4} << 20;

}  // namespace

CReadAheadFile::~CReadAheadFile() { StopReading(); }

bool CReadAheadFile::Open(const std::string& path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat status {};
    if (fstat(fd_, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        close(std::exchange(fd_, -1));
        errno = error;
        return false;
    }
    if (!S_ISREG(status.st_mode) || status.st_size <= 0) {
        // No size to read towards (a pipe, or a file the system sizes as empty).
        close(std::exchange(fd_, -1));
        if (!ReadTextFile(path, whole_)) return false;
        data_ = whole_.data();
        arrived_ = strnlen(data_, whole_.size());
        done_ = true;
        return true;
    }
    size_ = static_cast<size_t>(status.st_size);
    if (!bytes_.Allocate(size_)) {
        close(std::exchange(fd_, -1));
        errno = ENOMEM;
        return false;
    }
    data_ = bytes_.Data();
    reader_ = std::thread([this] {
        ReadPieces();
        GiveBackWhileRead();
    });
    return true;
}

// The file's bytes as they were sized when opened; a file that shrank meanwhile
// ends where its reading did.
void CReadAheadFile::ReadPieces() {
    size_t read = 0;
    while (read < size_) {
        const ssize_t count = ::read(fd_, bytes_.Data() + read, std::min(kPieceSize, size_ - read));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            Arrive(read, true, count < 0 ? errno : 0);
            return;
        }
        const char* zero =
            static_cast<const char*>(std::memchr(bytes_.Data() + read, '\0', static_cast<size_t>(count)));
        if (zero) {
            Arrive(static_cast<size_t>(zero - bytes_.Data()), true, 0);
            return;
        }
        read += static_cast<size_t>(count);
        Arrive(read, read == size_, 0);
    }
    Arrive(read, true, 0);
}

void CReadAheadFile::Arrive(size_t count, bool done, int error) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!released_) arrived_ = count;  // a text let go while read stays let go
        done_ = done;
        error_ = error;
    }
    arrival_.notify_all();
}

std::string_view CReadAheadFile::After(size_t have) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrival_.wait(lock, [&] { return done_ || arrived_ > have; });
    return std::string_view(data_, arrived_);
}

// Once read, the text is given back as its reader moves on, and the rest when it
// is let go: the freeing costs the reader nothing.
void CReadAheadFile::GiveBackWhileRead() {
    close(std::exchange(fd_, -1));
    std::unique_lock<std::mutex> lock(mutex_);
    size_t givenBack = 0;
    for (;;) {
        arrival_.wait(lock, [&] { return released_ || consumed_ >= givenBack + kGiveBackStep; });
        if (released_) break;
        givenBack = consumed_;
        lock.unlock();
        bytes_.ReleaseBelow(givenBack);
        lock.lock();
    }
    lock.unlock();
    bytes_.Release();
}

void CReadAheadFile::Consumed(size_t offset) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (offset <= consumed_) return;
        consumed_ = offset;
    }
    arrival_.notify_all();
}

bool CReadAheadFile::Complete() {
    std::unique_lock<std::mutex> lock(mutex_);
    arrival_.wait(lock, [&] { return done_; });
    return error_ == 0;
}

int CReadAheadFile::Error() {
    Complete();
    const std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void CReadAheadFile::Release() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        data_ = nullptr;
        arrived_ = 0;
    }
    arrival_.notify_all();
    std::string().swap(whole_);
}

void CReadAheadFile::StopReading() {
    Release();
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(std::exchange(fd_, -1));
}
