#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "core/model/TolerantJsonParser.h"

// Reads the second part of a large array of objects on a thread of its own while
// the main parse reads the first: a site's pages, read by both cores. The helper
// starts at a guess, an element {"object": ...} a little past the middle of the
// text, and reads to the end of that element's array; when more such elements
// follow, its array was not the outermost one and it starts again at the next.
// The main parse takes what the helper read only when it arrives at that very
// place between two elements of the array at the given depth: the events are
// then those it would have given itself, so nothing read differs. Any other
// outcome (a fault, a wrong guess, a small text) leaves the main parse to read
// everything, as without a helper.
class CSplitArrayReading final : public IArrayRest {
public:
    // Events for one attempt of the helper, reading elements into a list of their own.
    using MakeEvents = std::function<std::unique_ptr<IJsonEvents>()>;
    // Takes the elements an attempt read into the array the main parse is reading;
    // false when that is not an array the helper's elements belong to.
    using Adopt = std::function<bool(IJsonEvents& attempt)>;

    // Texts expected smaller than `minimumSize` are read by the main parse alone.
    CSplitArrayReading(IArrivingText& text, size_t minimumSize, int depth, MakeEvents makeEvents, Adopt adopt);
    ~CSplitArrayReading() override;
    CSplitArrayReading(const CSplitArrayReading&) = delete;
    CSplitArrayReading& operator=(const CSplitArrayReading&) = delete;

    size_t ReadElsewhere(int depth, size_t offset) override;
    // Ends the helper (between two elements), waiting for it. The events of a taken
    // attempt are kept until the reading is destroyed.
    void Stop();

private:
    // The end of the helper's part when it starts at `offset` and is taken, else kNotRead.
    size_t TakeHelpersPart(size_t offset);
    void Help();
    size_t FindElementStart(size_t from);
    std::string_view ArrivedUpTo(size_t size);
    void Publish(size_t attemptStart, bool finished);

    // The text as the helper reads it: from where it looks on, nothing before.
    struct CHelperText final : IArrivingText {
        explicit CHelperText(IArrivingText& whole) : text(whole) {}
        std::string_view After(size_t have) override { return text.AfterFrom(begin, have); }
        size_t ExpectedSize() const override { return text.ExpectedSize(); }
        bool Complete() override { return text.Complete(); }
        void Release() override {}
        IArrivingText& text;
        size_t begin = 0;
    };

    IArrivingText& text_;
    CHelperText helperText_;
    const int depth_;
    size_t searchFrom_;  // where the helper looks for its first element
    MakeEvents makeEvents_;
    Adopt adopt_;
    std::atomic<bool> stop_{false};

    std::mutex mutex_;
    std::condition_variable changed_;
    size_t attemptStart_ = IArrayRest::kNotRead;  // where the current attempt began
    size_t attemptEnd_ = IArrayRest::kNotRead;    // set once that attempt is offered
    bool finished_ = false;                       // no attempt follows
    std::unique_ptr<IJsonEvents> offered_;
    std::thread helper_;
};
