#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/services/ArrivingText.h"
#include "core/services/MappedFile.h"

// A file read on a thread of its own, piece by piece, while its reader works
// through what has arrived: reading and parsing a large site file overlap. The
// file is mapped, not copied: that thread brings its pieces in, looks for a zero
// byte in each (the text counts up to the first, as a whole file read at once
// does) and lets go of the text its reader is done with, so that the whole file
// does not stay in memory to the end and no reader waits for either. A file that
// is no regular file (a pipe) or cannot be mapped is read whole before Open
// returns. A second part asked for by AlsoFrom is brought in a piece at a time in
// turn with the first, so that a second parse can start there at once.
class CReadAheadFile final : public IArrivingText {
public:
    CReadAheadFile() = default;
    ~CReadAheadFile() override;
    CReadAheadFile(const CReadAheadFile&) = delete;
    CReadAheadFile& operator=(const CReadAheadFile&) = delete;

    // Opens the file and starts reading it. False, with errno set, when it cannot
    // be opened, is a folder or cannot be read whole.
    bool Open(const std::string& path);

    std::string_view After(size_t have) override;
    size_t AlsoFrom(size_t offset) override;
    std::string_view AfterFrom(size_t begin, size_t have) override;
    size_t ExpectedSize() const override { return size_ ? size_ : whole_.size(); }
    bool Complete() override;
    void Consumed(size_t offset) override;
    void Release() override;
    // The error number of a reading that stopped short (0 when none did).
    int Error();

private:
    struct Piece {
        size_t count = 0;   // the bytes of text it brought (up to a zero byte)
        bool ends = false;  // the text ends in it: a zero byte, or the file's end
        int error = 0;
    };
    Piece ReadPiece(size_t at, size_t limit);
    // The bytes of a piece brought in at `at`: how many, 0 at the file's end, -1 (errno) on failure.
    ssize_t BringPiece(size_t at, size_t size);
    void ReadPieces();
    // Where the first part ends: the second part's start, once asked for; marks
    // the first part read up to `limit` from now on.
    size_t FirstPartEnd(size_t limit);
    // The first part read up to `first`, the second up to `second` (kNoSplit: none).
    void Arrive(size_t first, size_t second, bool done, int error, bool secondEnded = true);
    void GiveBackWhileRead();
    void StopReading();

    int fd_ = -1;
    CMappedFile mapping_;
    std::string whole_;  // a file of unknown size or that cannot be mapped, read at once
    const char* data_ = nullptr;
    size_t size_ = 0;  // the file's size when opened

    std::mutex mutex_;
    std::condition_variable arrival_;
    size_t arrived_ = 0;  // the text there is from its start on, without a gap
    bool done_ = false;
    // The second part, when one is asked for: it begins at split_ and has arrived
    // up to second_.
    size_t split_ = kNoSplit;
    size_t second_ = 0;
    bool secondEnded_ = false;
    size_t firstReading_ = 0;  // the first part is read, or being read, up to here
    int error_ = 0;
    size_t consumed_ = 0;    // the bytes below this are not looked at again
    bool released_ = false;  // the text is let go
    std::thread reader_;

    static constexpr size_t kNoSplit = static_cast<size_t>(-1);
};
