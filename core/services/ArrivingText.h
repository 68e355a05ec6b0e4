#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text that may still be arriving while it is read: its bytes arrive in order into
// one block that never moves, so a view handed out stays valid (and grows) until
// the text is let go.
class IArrivingText {
public:
    virtual ~IArrivingText() = default;
    // The text arrived so far, waiting until it holds more than `have` bytes or
    // none will follow (then it may hold exactly `have`).
    virtual std::string_view After(size_t have) = 0;
    // Asks for the bytes from about `offset` on to arrive alongside the earlier
    // ones, for a second reader that starts there; gives where that part begins
    // (at or past `offset`), or `offset` when the text arrives in order anyway.
    virtual size_t AlsoFrom(size_t offset) { return offset; }
    // After for that second reader, which looks at nothing before where the part
    // given by AlsoFrom begins: the bytes before it may not have arrived yet.
    virtual std::string_view AfterFrom(size_t /*begin*/, size_t have) { return After(have); }
    // The size the text is expected to reach (a file's size when it was opened).
    virtual size_t ExpectedSize() const = 0;
    // Waits for the end of the text; false when it could not be read to its end.
    virtual bool Complete() = 0;
    // Its reader will not look at the bytes below `offset` again: their memory may
    // be given back, and views of them no longer read as the text did.
    virtual void Consumed(size_t /*offset*/) {}
    // Lets the bytes go; views handed out before are no longer valid.
    virtual void Release() = 0;
};

// Text that is all there: a string, counted up to its first zero byte.
class CWholeText final : public IArrivingText {
public:
    explicit CWholeText(std::string text);
    std::string_view After(size_t) override { return counted_; }
    size_t ExpectedSize() const override { return counted_.size(); }
    bool Complete() override { return true; }
    void Release() override;

private:
    std::string text_;
    std::string_view counted_;
};
