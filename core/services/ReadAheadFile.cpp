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
    // A file without a size to read towards (a pipe, or one the system sizes as
    // empty) or that cannot be mapped is read whole at once.
    const bool sized = S_ISREG(status.st_mode) && status.st_size > 0;
    if (!sized || !mapping_.Map(fd_, static_cast<size_t>(status.st_size))) {
        close(std::exchange(fd_, -1));
        if (!ReadTextFile(path, whole_)) return false;
        data_ = whole_.data();
        arrived_ = strnlen(data_, whole_.size());
        done_ = true;
        return true;
    }
    size_ = static_cast<size_t>(status.st_size);
    data_ = mapping_.Data();
    reader_ = std::thread([this] {
        ReadPieces();
        GiveBackWhileRead();
    });
    return true;
}

// Up to a piece of the file's bytes at `at`, short of `limit`.
CReadAheadFile::Piece CReadAheadFile::ReadPiece(size_t at, size_t limit) {
    const ssize_t count = BringPiece(at, std::min(kPieceSize, limit - at));
    if (count < 0) return Piece{0, true, errno};
    if (count == 0) return Piece{0, true, 0};
    const char* piece = mapping_.Data() + at;
    const char* zero = static_cast<const char*>(std::memchr(piece, '\0', static_cast<size_t>(count)));
    if (zero) return Piece{static_cast<size_t>(zero - piece), true, 0};
    return Piece{static_cast<size_t>(count), false, 0};
}

// The mapped bytes of a piece, up to where the file ends now: a file cut short
// meanwhile ends where it was cut, as its copying would.
ssize_t CReadAheadFile::BringPiece(size_t at, size_t size) {
    if (mapping_.Bring(at, size)) return static_cast<ssize_t>(size);
    struct stat status {};
    if (fstat(fd_, &status) != 0) return -1;
    const size_t end = static_cast<size_t>(std::max<off_t>(status.st_size, 0));
    if (end <= at) return 0;
    const size_t left = std::min(size, end - at);
    return mapping_.Bring(at, left) ? static_cast<ssize_t>(left) : 0;
}

// The file's bytes as they were sized when opened; a file that shrank meanwhile
// ends where its reading did. With a second part, a piece of each in turn: the
// text ends at the first end met in the first part, else at the one in the second.
void CReadAheadFile::ReadPieces() {
    size_t first = 0, second = kNoSplit;
    bool secondEnded = false, secondNext = false;
    for (;;) {
        const size_t split = FirstPartEnd(std::min(first + kPieceSize, size_));
        const size_t firstEnd = std::min(split, size_);
        if (second == kNoSplit) second = split;  // (still none when none is asked for)
        const bool firstOpen = first < firstEnd;
        const bool secondOpen = second != kNoSplit && !secondEnded && second < size_;
        if (!firstOpen && !secondOpen) break;
        const bool readSecond = secondOpen && (!firstOpen || secondNext);
        secondNext = !secondNext;
        const Piece piece = ReadPiece(readSecond ? second : first, readSecond ? size_ : firstEnd);
        if (piece.error) {
            Arrive(first, second, true, piece.error);
            return;
        }
        if (readSecond) {
            second += piece.count;
            secondEnded = piece.ends || second == size_;
        } else {
            first += piece.count;
            // The text ends in its first part: nothing after it counts.
            if (piece.ends) {
                Arrive(first, kNoSplit, true, 0);
                return;
            }
        }
        Arrive(first, second, false, 0, secondEnded);
    }
    Arrive(first, second, true, 0, true);
}

size_t CReadAheadFile::FirstPartEnd(size_t limit) {
    const std::lock_guard<std::mutex> lock(mutex_);
    firstReading_ = std::min(limit, split_);
    return split_;
}

void CReadAheadFile::Arrive(size_t first, size_t second, bool done, int error, bool secondEnded) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A text let go while read stays let go.
        if (!released_) {
            // Past the first part the text goes on with the second.
            arrived_ = split_ == kNoSplit || first < split_ || second == kNoSplit ? first : second;
            if (second != kNoSplit) second_ = second;
        }
        secondEnded_ = secondEnded || done;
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

size_t CReadAheadFile::AlsoFrom(size_t offset) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Only once, and only where the first part has not been read yet.
    if (split_ != kNoSplit || !reader_.joinable() || offset >= size_) return offset;
    const size_t split = std::max(offset, firstReading_);
    if (split >= size_) return offset;
    split_ = second_ = split;
    return split;
}

std::string_view CReadAheadFile::AfterFrom(size_t begin, size_t have) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (split_ != kNoSplit && begin == split_) {
            arrival_.wait(lock, [&] { return done_ || secondEnded_ || second_ > have; });
            return std::string_view(data_, second_);
        }
    }
    return After(have);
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
        mapping_.LetGoBelow(givenBack);
        lock.lock();
    }
    lock.unlock();
    mapping_.Unmap();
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
        arrived_ = second_ = 0;
    }
    arrival_.notify_all();
    std::string().swap(whole_);
}

void CReadAheadFile::StopReading() {
    Release();
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(std::exchange(fd_, -1));
}
