#include "core/model/SplitArrayReading.h"

#include <utility>

namespace {

// The helper starts in the middle: a text arriving in two parts brings both
// halves at the same pace, and the two parses read alike.
constexpr size_t kStartPercent = 50;
// A guess inside nested arrays ends at each of them in turn; beyond this many the
// text is left to the main parse.
constexpr int kMaxAttempts = 16;
// Element starts are looked for in pieces of the arrived text, overlapping so
// that one cut at a piece's end is found in the next.
constexpr size_t kSearchPiece = size_t{1} << 20;
constexpr size_t kSearchOverlap = 256;
constexpr std::string_view kBlanks = " \t\r\n";

// The offset just after the first separator at or past `at` that an object
// element {"object" ... follows, blanks allowed between; kNotRead when none does.
size_t ElementAfterSeparator(std::string_view text, size_t at) {
    for (size_t comma = text.find(',', at); comma != std::string_view::npos; comma = text.find(',', comma + 1)) {
        size_t next = text.find_first_not_of(kBlanks, comma + 1);
        if (next == std::string_view::npos || text[next] != '{') continue;
        next = text.find_first_not_of(kBlanks, next + 1);
        if (next != std::string_view::npos && text.substr(next, 8) == "\"object\"") return comma + 1;
    }
    return IArrayRest::kNotRead;
}

}  // namespace

CSplitArrayReading::CSplitArrayReading(IArrivingText& text, size_t minimumSize, int depth, MakeEvents makeEvents,
                                       Adopt adopt)
    : text_(text),
      helperText_(text),
      depth_(depth),
      searchFrom_(text.ExpectedSize() / 100 * kStartPercent),
      makeEvents_(std::move(makeEvents)),
      adopt_(std::move(adopt)) {
    if (text.ExpectedSize() < minimumSize) {
        finished_ = true;
        return;
    }
    // The helper's part arrives alongside the start, so that it can begin at once.
    searchFrom_ = text.AlsoFrom(searchFrom_);
    helperText_.begin = searchFrom_;
    helper_ = std::thread([this] {
        try {
            Help();
        } catch (...) {
            Publish(kNotRead, true);  // out of memory: the main parse reads on alone
        }
    });
}

CSplitArrayReading::~CSplitArrayReading() { Stop(); }

void CSplitArrayReading::Stop() {
    stop_ = true;
    if (helper_.joinable()) helper_.join();
}

size_t CSplitArrayReading::ReadElsewhere(int depth, size_t offset) {
    if (depth != depth_) return kNotRead;
    const size_t resumeAt = TakeHelpersPart(offset);
    // Neither parse looks back: the main one goes on from here (or past the
    // helper's part), and the helper, if still reading, reads further on.
    text_.Consumed(resumeAt == kNotRead ? offset : resumeAt);
    return resumeAt;
}

size_t CSplitArrayReading::TakeHelpersPart(size_t offset) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Past where the helper looks, the main parse waits until the helper has
    // begun an attempt further on, or here (then for its outcome): an attempt
    // inside nested arrays ends before the next element of the outermost one.
    changed_.wait(lock, [&] {
        if (finished_) return true;
        return attemptStart_ == kNotRead ? offset < searchFrom_ : attemptStart_ > offset;
    });
    if (attemptStart_ != offset || !offered_ || !adopt_(*offered_)) return kNotRead;
    attemptStart_ = kNotRead;  // taken once
    return attemptEnd_;
}

void CSplitArrayReading::Help() {
    size_t start = FindElementStart(searchFrom_);
    for (int attempt = 0; attempt < kMaxAttempts && start != kNotRead && !stop_; ++attempt) {
        Publish(start, false);
        std::unique_ptr<IJsonEvents> events = makeEvents_();
        const size_t end = CTolerantJsonParser().ParseArrayRest(helperText_, start, depth_, *events, stop_);
        if (end == kNotRead) break;
        const size_t next = FindElementStart(end);
        if (next == kNotRead) {
            // No object follows: the array read was the outermost one.
            const std::lock_guard<std::mutex> lock(mutex_);
            attemptEnd_ = end;
            offered_ = std::move(events);
            finished_ = true;
            changed_.notify_all();
            return;
        }
        start = next;
    }
    Publish(kNotRead, true);
}

void CSplitArrayReading::Publish(size_t attemptStart, bool finished) {
    const std::lock_guard<std::mutex> lock(mutex_);
    attemptStart_ = attemptStart;
    finished_ = finished;
    changed_.notify_all();
}

size_t CSplitArrayReading::FindElementStart(size_t from) {
    for (size_t at = from; !stop_;) {
        const std::string_view text = ArrivedUpTo(at + kSearchPiece);
        if (at >= text.size()) return kNotRead;
        const size_t found = ElementAfterSeparator(text, at);
        if (found != kNotRead) return found;
        if (text.size() < at + kSearchPiece) return kNotRead;  // searched to the end
        at = text.size() - kSearchOverlap;
    }
    return kNotRead;
}

std::string_view CSplitArrayReading::ArrivedUpTo(size_t size) {
    std::string_view text = helperText_.After(0);
    while (text.size() < size && !stop_) {
        const std::string_view more = helperText_.After(text.size());
        if (more.size() == text.size()) break;
        text = more;
    }
    return text;
}
