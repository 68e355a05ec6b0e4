#pragma once
#include <cstddef>

// Memory for one large text, taken straight from the system so that its front
// can be given back while the rest is still in use. Not copyable; given back
// whole when destroyed.
class CLargeBlock {
public:
    CLargeBlock() = default;
    ~CLargeBlock();
    CLargeBlock(const CLargeBlock&) = delete;
    CLargeBlock& operator=(const CLargeBlock&) = delete;

    // Takes `size` bytes (zero, as the system gives them); any earlier block is
    // given back first. False when the system has none to give.
    bool Allocate(size_t size);
    char* Data() const { return data_; }
    // Makes the pages of [offset, offset + size) present by writing to them here,
    // as the system does for this process alone, rather than inside a system call
    // reading into them, which holds up every other thread growing its memory.
    void Touch(size_t offset, size_t size);
    // Gives back the whole pages below `end`; they read as zero bytes from then on.
    void ReleaseBelow(size_t end);
    void Release();

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t released_ = 0;  // the pages below this offset are given back
};
