#include "core/services/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

size_t PageSize() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

CLargeBlock::~CLargeBlock() { Release(); }

bool CLargeBlock::Allocate(size_t size) {
    Release();
    if (size == 0) return true;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    data_ = static_cast<char*>(memory);
    size_ = size;
    released_ = 0;
    return true;
}

void CLargeBlock::Touch(size_t offset, size_t size) {
    // Only pages that start in the range: the one holding `offset` may hold bytes
    // before it, written already.
    const size_t end = std::min(size_, offset + size);
    size_t at = (offset + PageSize() - 1) / PageSize() * PageSize();
#ifdef MADV_POPULATE_WRITE
    // The whole pages at once, without a fault for each (where the system can).
    const size_t whole = end / PageSize() * PageSize();
    if (whole > at && madvise(data_ + at, whole - at, MADV_POPULATE_WRITE) == 0) at = whole;
#endif
    for (; at < end; at += PageSize()) static_cast<volatile char*>(data_)[at] = '\0';
}

void CLargeBlock::ReleaseBelow(size_t end) {
    if (!data_) return;
    const size_t pages = std::min(end, size_) / PageSize() * PageSize();
    if (pages <= released_) return;
    madvise(data_ + released_, pages - released_, MADV_DONTNEED);
    released_ = pages;
}

void CLargeBlock::Release() {
    if (!data_) return;
    munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    released_ = 0;
}
