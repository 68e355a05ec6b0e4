#include "core/services/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// Read once, before any file is mapped: the bus-error handler must not call sysconf.
const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));

size_t PageFloor(size_t offset) { return offset / pageSize * pageSize; }

// The address ranges of the files mapped now, looked up by the bus-error handler:
// atomics only, so that the handler reads them safely on any thread.
struct MappedRange {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
};
constexpr int kRanges = 64;
MappedRange mappedRanges[kRanges];
std::mutex rangesMutex;  // among those registering and removing ranges
struct sigaction earlierBusError {};

bool InMappedRange(uintptr_t address) {
    for (const MappedRange& range : mappedRanges) {
        const uintptr_t begin = range.begin.load(std::memory_order_acquire);
        if (begin != 0 && address >= begin && address < range.end.load(std::memory_order_acquire)) return true;
    }
    return false;
}

void PassToEarlierHandler(int signal, siginfo_t* info, void* context) {
    if (earlierBusError.sa_flags & SA_SIGINFO) {
        if (earlierBusError.sa_sigaction) earlierBusError.sa_sigaction(signal, info, context);
        return;
    }
    if (earlierBusError.sa_handler != SIG_DFL && earlierBusError.sa_handler != SIG_IGN) {
        earlierBusError.sa_handler(signal);
        return;
    }
    // As if no handler had been there: a fault happens again on return and ends
    // the process; a signal sent is sent again.
    ::signal(SIGBUS, SIG_DFL);
    if (info->si_code <= 0) raise(SIGBUS);
}

// A page of a mapped file that the file no longer has reads as zero bytes: an
// empty page is put in its place and the reading goes on.
void OnBusError(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    if (info->si_code > 0 && InMappedRange(address)) {
        void* page = reinterpret_cast<void*>(PageFloor(address));
        if (mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            errno = savedErrno;
            return;
        }
    }
    PassToEarlierHandler(signal, info, context);
    errno = savedErrno;
}

void InstallBusErrorHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &earlierBusError);
}

// False when every range is taken: the file is then not mapped.
bool AddRange(const char* data, size_t size) {
    static std::once_flag installed;
    std::call_once(installed, InstallBusErrorHandler);
    const std::lock_guard<std::mutex> lock(rangesMutex);
    for (MappedRange& range : mappedRanges) {
        if (range.begin.load(std::memory_order_relaxed) != 0) continue;
        range.end.store(reinterpret_cast<uintptr_t>(data) + size, std::memory_order_release);
        range.begin.store(reinterpret_cast<uintptr_t>(data), std::memory_order_release);
        return true;
    }
    return false;
}

void RemoveRange(const char* data) {
    const std::lock_guard<std::mutex> lock(rangesMutex);
    for (MappedRange& range : mappedRanges)
        if (range.begin.load(std::memory_order_relaxed) == reinterpret_cast<uintptr_t>(data))
            range.begin.store(0, std::memory_order_release);
}

}  // namespace

CMappedFile::~CMappedFile() { Unmap(); }

bool CMappedFile::Map(int fd, size_t size) {
    Unmap();
    if (size == 0) {
        errno = EINVAL;
        return false;
    }
    void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (memory == MAP_FAILED) return false;
    if (!AddRange(static_cast<const char*>(memory), size)) {
        munmap(memory, size);
        errno = ENOMEM;
        return false;
    }
    data_ = static_cast<char*>(memory);
    size_ = size;
    letGo_ = 0;
    return true;
}

bool CMappedFile::Bring(size_t offset, size_t size) {
    assert(data_ && offset + size <= size_);
    const size_t begin = PageFloor(offset);
#ifdef MADV_POPULATE_READ
    if (madvise(data_ + begin, offset + size - begin, MADV_POPULATE_READ) == 0) return true;
    if (errno == EFAULT) return false;  // past the file's end now
#endif
    return true;  // (the pages then come in as they are read)
}

void CMappedFile::LetGoBelow(size_t end) {
    if (!data_) return;
    const size_t pages = PageFloor(std::min(end, size_));
    if (pages <= letGo_) return;
    madvise(data_ + letGo_, pages - letGo_, MADV_DONTNEED);
    letGo_ = pages;
}

void CMappedFile::Unmap() {
    if (!data_) return;
    RemoveRange(data_);
    munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    letGo_ = 0;
}
