/*
 * Renders pages on worker threads and hands their documents to the consumer strictly in page
 * order. Workers claim page indices from a shared counter under one mutex and wait once they are
 * `ahead` pages past the last consumed page. The consumer waits for each slot in turn, empties it
 * and moves that window forward. `room_` wakes workers when the window moves or the queue stops,
 * and `ready_` wakes the consumer when a slot fills. A render failure is kept in its slot and
 * rethrown only when the consumer reaches that page.
 */
#include "core/generation/OrderedPageRender.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "core/generation/PageRender.h"
#include "core/model/TsObject.h"

namespace {

// Pages rendered ahead of the consumed one, per thread: enough to keep every
// thread busy while the consumer writes, few enough to bound the memory.
constexpr size_t kAheadPerThread = 2;

// A page's document, or what rendering it threw.
struct RenderedPage {
    std::optional<std::string> document;
    std::exception_ptr failure;
    // A slot counts as filled once it holds either a document or a failure.
    bool Ready() const { return document || failure; }
};

class CRenderQueue {
public:
    CRenderQueue(const std::vector<CTsObject*>& pages, PageForm form, const RenderContext& context, size_t ahead)
        : pages_(pages), form_(form), context_(context), ahead_(ahead), rendered_(pages.size()) {}

    // A worker: renders the next page while there is one and room for it.
    void Work() {
        for (;;) {
            std::unique_lock lock(mutex_);
            // With ahead 8 (4 threads times 2) and consumed 3, indices up to 10 may be claimed and
            // index 11 waits.
            room_.wait(lock, [&] { return stopped_ || next_ >= pages_.size() || next_ < consumed_ + ahead_; });
            if (stopped_ || next_ >= pages_.size()) return;
            const size_t index = next_++;
            // Rendering runs unlocked so pages render in parallel; the mutex guards only claiming
            // and storing.
            lock.unlock();
            RenderedPage page;
            try {
                page.document = RenderPage(*pages_[index], form_, context_);
            } catch (...) {
                page.failure = std::current_exception();
            }
            lock.lock();
            rendered_[index] = std::move(page);
            ready_.notify_all();
        }
    }

    // The consumer: waits for each page in turn.
    bool Consume(const RenderedPageConsumer& consume) {
        for (size_t index = 0; index < pages_.size(); ++index) {
            RenderedPage page = Take(index);
            if (page.failure) {
                // Stopping before rethrowing wakes waiting workers so they return and their
                // threads can be joined.
                Stop();
                std::rethrow_exception(page.failure);
            }
            if (!consume(*pages_[index], *page.document)) {
                Stop();
                return false;
            }
        }
        return true;
    }

    void Stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_all();
    }

private:
    RenderedPage Take(size_t index) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return rendered_[index].Ready(); });
        RenderedPage page = std::move(rendered_[index]);
        // A moved-from optional stays engaged, so the slot is reset to free it and mark it empty.
        rendered_[index] = RenderedPage();
        // Advancing `consumed_` lets workers claim further pages.
        consumed_ = index + 1;
        room_.notify_all();
        return page;
    }

    const std::vector<CTsObject*>& pages_;
    const PageForm form_;
    const RenderContext& context_;
    const size_t ahead_;
    std::mutex mutex_;
    std::condition_variable room_, ready_;
    std::vector<RenderedPage> rendered_;
    size_t next_ = 0, consumed_ = 0;
    bool stopped_ = false;
};

}  // namespace

bool RenderPagesInOrder(const std::vector<CTsObject*>& pages, PageForm form, const RenderContext& context,
                        unsigned threads, const RenderedPageConsumer& consume) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // With 3 pages and 8 cores, 3 threads are used; with no pages this gives 0 and takes the plain
    // loop.
    threads = static_cast<unsigned>(std::min<size_t>(threads, pages.size()));
    if (threads <= 1) {
        for (CTsObject* page : pages) {
            std::string document = RenderPage(*page, form, context);
            if (!consume(*page, document)) return false;
        }
        return true;
    }
    // The queue is declared before the workers, so the jthreads join on destruction before the
    // queue is destroyed.
    CRenderQueue queue(pages, form, context, threads * kAheadPerThread);
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back([&queue] { queue.Work(); });
    try {
        return queue.Consume(consume);
    } catch (...) {
        queue.Stop();  // the workers end before the queue goes
        throw;
    }
}
