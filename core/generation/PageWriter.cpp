/*
 * A bounded producer-consumer queue guarded by one mutex. Write appends pages to waiting_ and
 * blocks while kMaxWaiting are queued. The thread started in the constructor takes them in order
 * and writes each with the lock released. A failure stores the path in unwritten_, clears the
 * queue and ends the thread; after that, Write drops pages and Finish returns false. changed_ is
 * notified after every change and wakes both sides.
 */
#include "core/generation/PageWriter.h"

#include <system_error>
#include <utility>

#include "core/generation/OutputFile.h"
#include "core/generation/SafeCopy.h"

namespace {
// Pages handed over and not yet written: enough to bridge a slow write, few
// enough that the documents held stay small beside the site.
constexpr size_t kMaxWaiting = 4;
}  // namespace

// thread_ is the last member, so it starts only after the mutex, condition variable and queue
// exist.
CPageWriter::CPageWriter(CSafeCopier& copier) : copier_(copier), thread_([this] { Run(); }) {}

CPageWriter::~CPageWriter() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void CPageWriter::Write(std::string path, std::string document) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_.size() < kMaxWaiting || !unwritten_.empty(); });
    if (!unwritten_.empty()) return;
    waiting_.push_back({std::move(path), std::move(document)});
    changed_.notify_all();
}

bool CPageWriter::Finish(std::string& unwritten) {
    std::unique_lock lock(mutex_);
    // writing_ covers a page already taken off the queue, so an empty queue alone does not mean
    // the writing is done.
    changed_.wait(lock, [&] { return (waiting_.empty() && !writing_) || !unwritten_.empty(); });
    unwritten = unwritten_;
    return unwritten_.empty();
}

bool CPageWriter::Stopped() {
    std::lock_guard lock(mutex_);
    return !unwritten_.empty();
}

void CPageWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !waiting_.empty() || closing_; });
        if (waiting_.empty()) return;
        Page page = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        lock.unlock();
        std::error_code error;
        const bool written = copier_.PrepareDestination(page.path, error) && WriteTextWithCrLf(page.path, page.document);
        lock.lock();
        writing_ = false;
        if (!written) {
            unwritten_ = std::move(page.path);
            waiting_.clear();  // no later page is written
            changed_.notify_all();
            return;
        }
        changed_.notify_all();
    }
}
