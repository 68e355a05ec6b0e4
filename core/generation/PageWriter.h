#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CSafeCopier;

// Writes finished pages on a thread of its own while the next ones are made: one
// after another in the order they are handed over, each with its line feeds
// written as CR LF, and whatever stands at a page's place replaced, never written
// through. It stops at the first page it cannot write; no later page is written.
// Writing logs nothing and shows nothing, so what the export logs and shows stays
// in page order.
class CPageWriter {
public:
    explicit CPageWriter(CSafeCopier& copier);
    // Writes what was handed over, unless the writing stopped.
    ~CPageWriter();
    CPageWriter(const CPageWriter&) = delete;
    CPageWriter& operator=(const CPageWriter&) = delete;

    // Hands a page over; waits while a few pages are still to be written, so the
    // documents held stay few.
    void Write(std::string path, std::string document);
    // Waits until every page handed over is written; false when one could not
    // be, which `unwritten` then names.
    bool Finish(std::string& unwritten);
    // True once a page could not be written (without waiting).
    bool Stopped();

private:
    struct Page {
        std::string path;
        std::string document;
    };
    void Run();

    CSafeCopier& copier_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Page> waiting_;
    bool writing_ = false;  // a page taken from the queue is being written
    bool closing_ = false;
    std::string unwritten_;  // the page that could not be written
    std::thread thread_;
};
