#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/services/ArrivingText.h"
#include "core/services/LargeBlock.h"

// A file read on a thread of its own, piece by piece, while its reader works
// through what has arrived: reading and parsing a large site file overlap. The
// text counts up to its first zero byte, as a whole file read at once does; a
// file that is no regular file (a pipe) is read whole before Open returns. The
// same thread gives back the text its reader is done with, so the whole file
// does not stay in memory to the end and no reader waits for the freeing.
class CReadAheadFile final : public IArrivingText {
public:
    CReadAheadFile() = default;
    ~CReadAheadFile() override;
    CReadAheadFile(const CReadAheadFile&) = delete;
    CReadAheadFile& operator=(const CReadAheadFile&) = delete;

    // Opens the file and starts reading it. False, with errno set, when it cannot
    // be opened, is a folder, cannot be read whole or finds no memory to hold it.
    bool Open(const std::string& path);

    std::string_view After(size_t have) override;
    size_t ExpectedSize() const override { return size_ ? size_ : whole_.size(); }
    bool Complete() override;
    void Consumed(size_t offset) override;
    void Release() override;
    // The error number of a reading that stopped short (0 when none did).
    int Error();

private:
    void ReadPieces();
    void Arrive(size_t count, bool done, int error);
    void GiveBackWhileRead();
    void StopReading();

    int fd_ = -1;
    CLargeBlock bytes_;
    std::string whole_;  // a file of unknown size, read at once
    const char* data_ = nullptr;
    size_t size_ = 0;  // the file's size when opened

    std::mutex mutex_;
    std::condition_variable arrival_;
    size_t arrived_ = 0;
    bool done_ = false;
    int error_ = 0;
    size_t consumed_ = 0;    // the bytes below this are not looked at again
    bool released_ = false;  // the text is let go
    std::thread reader_;
};
