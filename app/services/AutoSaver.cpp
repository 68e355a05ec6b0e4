/*
 * Keeps recovery copies of modified open documents and removes them once a document is unmodified
 * or closed. A timer calls Check every kCheckIntervalMs; Check pairs each open document with a
 * Watch holding its recovery record and change counters, and Write snapshots the document on the
 * user-interface thread before the single-thread pool turns it into text and writes it. Finished
 * snapshots come back through written_ under writtenLock_ and are destroyed on the next Check or
 * in the destructor. The setting only stops writes: removals go on when it is off.
 */
#include "app/services/AutoSaver.h"

#include <QAction>
#include <QDateTime>
#include <QSettings>
#include <unistd.h>

#include <algorithm>

#include "core/document/TesseraDoc.h"
#include "core/model/SiteWriter.h"

namespace {

const char* const kSettingName = "Autosave";

QSettings Profile() { return QSettings("Quillora Inc", "Quillora"); }

}  // namespace

CAutoSaver::CAutoSaver(DocumentList documents, QObject* parent)
    : QObject(parent), directory(RecoveryDirectory()), documents_(std::move(documents)) {
    // One thread: writes and removals happen in the order they were queued.
    writer_.setMaxThreadCount(1);
    connect(&timer_, &QTimer::timeout, this, [this] { Check(QDateTime::currentMSecsSinceEpoch()); });
    timer_.start(kCheckIntervalMs);
}

CAutoSaver::~CAutoSaver() {
    // The timer stops first so no Check queues new work, the wait lets queued writes finish, and
    // then the copies still present are removed, including those of documents still modified.
    timer_.stop();
    writer_.waitForDone();
    DropWrittenSnapshots();
    for (auto& [document, watch] : watches_)
        if (watch.hasCopy) RemoveRecoveryCopy(directory, watch.record);
}

bool CAutoSaver::Enabled() { return Profile().value(kSettingName, true).toBool(); }

void CAutoSaver::SetEnabled(bool enabled) { Profile().setValue(kSettingName, enabled); }

QAction* CAutoSaver::ToggleAction() {
    if (toggle_) return toggle_;
    toggle_ = new QAction("Autosave every 30 s", this);
    toggle_->setObjectName("AutosaveToggle");
    toggle_->setCheckable(true);
    toggle_->setChecked(Enabled());
    connect(toggle_, &QAction::toggled, this, [](bool checked) { SetEnabled(checked); });
    return toggle_;
}

CAutoSaver::Watch& CAutoSaver::WatchOf(CTesseraDoc* document) {
    auto found = watches_.find(document);
    if (found != watches_.end()) return found->second;
    Watch& watch = watches_[document];
    // For process 4242 and the third document seen the id is "4242-3"; the counter makes ids
    // unique within this process.
    watch.record.id = std::to_string(getpid()) + "-" + std::to_string(++nextNumber_);
    watch.record.processId = getpid();
    // Counting starts at the document's opening: a change made before it was
    // first seen still counts.
    return watch;
}

// A record taken over from elsewhere is marked with this process, rewritten, and flagged as a copy
// so it is removed like any other; the change counters are left as they are.
void CAutoSaver::Adopt(CTesseraDoc* document, RecoveryRecord record) {
    Watch& watch = WatchOf(document);
    record.processId = getpid();
    watch.record = record;
    watch.hasCopy = true;
    const RecoveryRecord adopted = record;
    const std::string folder = directory;
    writer_.start([folder, adopted] { WriteRecoveryRecord(folder, adopted); });
}

bool CAutoSaver::Due(const Watch& watch, qint64 nowMs) const {
    if (watch.writtenCount == watch.seenCount) return false;
    // A write is due once no change came for kPauseMs, or once the first unwritten change is
    // kLongestDelayMs old even while changes keep coming.
    return nowMs - watch.lastChangeMs >= kPauseMs || nowMs - watch.oldestUnwrittenMs >= kLongestDelayMs;
}

void CAutoSaver::Check(qint64 nowMs) {
    // Done first, so snapshots from earlier writes don't pile up.
    DropWrittenSnapshots();
    const std::vector<CTesseraDoc*> open = documents_();
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (std::find(open.begin(), open.end(), it->first) != open.end()) {
            ++it;
            continue;
        }
        QueueRemoval(it->second);  // closed: saved, or the user said No
        it = watches_.erase(it);
    }
    for (CTesseraDoc* document : open) {
        Watch& watch = WatchOf(document);
        // An unmodified document needs no copy; matching both counters to its change count makes
        // later changes count from here.
        if (!document->modified) {
            QueueRemoval(watch);
            watch.seenCount = watch.writtenCount = document->changeCount;
            continue;
        }
        if (document->changeCount != watch.seenCount) {
            // Only the first change after a write sets oldestUnwrittenMs, so it marks the start of
            // the unwritten run.
            if (watch.writtenCount == watch.seenCount) watch.oldestUnwrittenMs = nowMs;
            watch.seenCount = document->changeCount;
            watch.lastChangeMs = nowMs;
        }
        // The setting is read on each pass, so the toggle takes effect at once while the counters
        // keep following the changes.
        if (Enabled() && Due(watch, nowMs)) Write(document, watch);
    }
}

void CAutoSaver::Write(CTesseraDoc* document, Watch& watch) {
    // The snapshot is taken here, on the user-interface thread; the worker reads only the
    // snapshot.
    CSiteSnapshot* snapshot = new CSiteSnapshot(*document);
    watch.record.sitePath = document->path;
    watch.record.title = document->title;
    watch.record.lastChange = watch.lastChangeMs / 1000;
    // Counted as written when queued, not when the worker finishes.
    watch.writtenCount = watch.seenCount;
    watch.hasCopy = true;
    const RecoveryRecord record = watch.record;
    const std::string folder = directory;
    // Capturing this relies on the destructor waiting for the pool before the members go.
    writer_.start([this, folder, record, snapshot] {
        WriteRecoveryCopy(folder, record, SiteFileText(*snapshot->site));
        // Objects are made and destroyed on the user-interface thread only.
        std::lock_guard<std::mutex> lock(writtenLock_);
        written_.emplace_back(snapshot);
    });
}

void CAutoSaver::DropWrittenSnapshots() {
    std::vector<std::unique_ptr<CSiteSnapshot>> done;
    {
        std::lock_guard<std::mutex> lock(writtenLock_);
        // Swapped out under the lock; the snapshots are destroyed on this thread when done goes
        // out of scope, after the lock is released.
        done.swap(written_);
    }
}

void CAutoSaver::QueueRemoval(Watch& watch) {
    // hasCopy makes repeated calls queue only one removal.
    if (!watch.hasCopy) return;
    watch.hasCopy = false;
    const RecoveryRecord record = watch.record;
    const std::string folder = directory;
    writer_.start([folder, record] { RemoveRecoveryCopy(folder, record); });
}

void CAutoSaver::WaitForWriter() { writer_.waitForDone(); }
