#pragma once
#include <cstddef>

// A regular file's bytes mapped read-only into memory: reading them copies
// nothing and takes no memory of the process's own, the system's cache of the
// file serves them. Another program may cut the file short while it is mapped;
// the pages it lost then read as zero bytes instead of ending the process, as
// pages past a mapped file's end otherwise do. Not copyable; unmapped when
// destroyed.
class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Maps the first `size` bytes of the open file `fd` (which may be closed
    // afterwards). False, with errno set, when the file cannot be mapped.
    bool Map(int fd, size_t size);
    const char* Data() const { return data_; }
    // Brings the bytes of [offset, offset + size) in now, where the system can,
    // rather than a page at a time as they are first read. False when some of
    // them are no longer in the file.
    bool Bring(size_t offset, size_t size);
    // The pages below `end` are not read again soon: the process lets them go
    // (they still read as the file).
    void LetGoBelow(size_t end);
    void Unmap();

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t letGo_ = 0;  // the pages below this offset were let go
};
