#pragma once
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/document/RecoveryStore.h"

class CTesseraDoc;
struct CSiteSnapshot;
class QAction;

// Keeps a recovery copy of every open site with unsaved changes. A site is
// written once the user has paused for two seconds, and during continuous work
// at the latest thirty seconds after the oldest change not yet written. The
// user-interface thread takes a snapshot of the site; a worker thread turns it
// into text and writes it, and hands it back to be destroyed.
// A saved site (no longer modified) and a closed one lose their copy, and so does
// every site of this process when the program ends normally.
class CAutoSaver : public QObject {
    Q_OBJECT
public:
    using DocumentList = std::function<std::vector<CTesseraDoc*>()>;
    static constexpr qint64 kPauseMs = 2000;
    static constexpr qint64 kLongestDelayMs = 30000;
    static constexpr int kCheckIntervalMs = 500;

    CAutoSaver(DocumentList documents, QObject* parent);
    // Waits for the worker, then removes every copy this process wrote.
    ~CAutoSaver() override;

    // The "Autosave every 30 s" setting (on unless turned off), and its menu toggle.
    static bool Enabled();
    static void SetEnabled(bool enabled);
    QAction* ToggleAction();

    // Takes over a copy left by a crash for the recovered document: its record
    // names this process from now on, and saving or closing removes it.
    void Adopt(CTesseraDoc* document, RecoveryRecord record);
    // One round of checks at `nowMs` (milliseconds since the epoch); the timer
    // runs it with the clock.
    void Check(qint64 nowMs);
    // Blocks until every queued write and removal is done.
    void WaitForWriter();
    // Where the recovery copies go (the recovery folder unless a test moves it).
    std::string directory;

private:
    struct Watch {
        RecoveryRecord record;
        uint64_t seenCount = 0;
        uint64_t writtenCount = 0;
        qint64 lastChangeMs = 0;
        qint64 oldestUnwrittenMs = 0;
        bool hasCopy = false;
    };
    Watch& WatchOf(CTesseraDoc* document);
    void Write(CTesseraDoc* document, Watch& watch);
    void QueueRemoval(Watch& watch);
    // Destroys the snapshots the worker is done with (user-interface thread only).
    void DropWrittenSnapshots();
    bool Due(const Watch& watch, qint64 nowMs) const;

    DocumentList documents_;
    std::map<CTesseraDoc*, Watch> watches_;
    std::mutex writtenLock_;
    std::vector<std::unique_ptr<CSiteSnapshot>> written_;
    QThreadPool writer_;
    QTimer timer_;
    QAction* toggle_ = nullptr;
    int nextNumber_ = 0;
};
