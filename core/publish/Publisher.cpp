/*
 * Runs one publish through PublishRun: scan the staging folder, read the remote manifest with the
 * journal on top, build and check the plan, then upload phase by phase, delete, and write the
 * manifest. Progress is the only place that changes the outcome's lists and calls the listener,
 * under its mutex, since several upload threads report at once. stores_[0] is opened first and
 * carries the manifest fetch, the deletes and the manifest write; further connections are opened
 * only when a phase needs them and are kept for later phases. Each step gives false to stop the
 * run.
 */
#include "core/publish/Publisher.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

#include "core/generation/ExportMarker.h"
#include "core/publish/PublishJournal.h"

namespace {

// 64 << 20 is 67,108,864 bytes, 64 MiB.
constexpr std::size_t kManifestLimit = 64u << 20;

// Tells the listener and fills the outcome; the sending threads share it.
class Progress {
public:
    Progress(PublishOutcome& outcome, IPublishListener* listener) : outcome_(outcome), listener_(listener) {}

    void Started(PublishStep step, const std::string& path) {
        std::lock_guard lock(mutex_);
        if (listener_) listener_->OnStarted(step, path);
    }
    void Done(PublishStep step, const std::string& path, std::uint64_t bytes) {
        std::lock_guard lock(mutex_);
        (step == PublishStep::Upload ? outcome_.uploaded : outcome_.deleted).push_back(path);
        outcome_.bytesSent += bytes;
        if (listener_) listener_->OnDone(step, path, bytes);
    }
    void Failed(PublishStep step, const std::string& path, const std::string& reason) {
        std::lock_guard lock(mutex_);
        outcome_.failed.emplace_back(path, reason);
        if (listener_) listener_->OnFailed(step, path, reason);
    }

private:
    PublishOutcome& outcome_;
    IPublishListener* listener_;
    std::mutex mutex_;
};

// Without a cancel flag the run is never cancelled.
bool IsCancelled(const PublishOptions& options) { return options.cancel && options.cancel->load(); }

class PublishRun {
public:
    PublishRun(const std::string& folder, const RemoteStoreFactory& connect, const PublishOptions& options,
               IPublishListener* listener, PublishOutcome& outcome)
        : folder_(folder), connect_(connect), options_(options), listener_(listener), outcome_(outcome),
          progress_(outcome, listener), journal_(options.journalPath) {}

    void Run() {
        if (!ScanLocal() || !ReadRemote()) return;
        outcome_.plan = BuildPlan(local_, known_);
        if (!CheckDeletes()) return;
        if (listener_) listener_->OnPlanned(outcome_.plan);
        // A dry run stops once the plan is built and reported; deletesHeldBack is already filled
        // when deleting is not allowed.
        if (options_.dryRun) {
            outcome_.success = true;
            return;
        }
        if (!SendUploads() || !RunDeletes() || !WriteManifest()) return;
        outcome_.success = outcome_.failed.empty();
    }

private:
    bool ScanLocal() { return ScanFolder(folder_, kExportMarkerName, local_, outcome_.error); }

    // What the remote side holds: its manifest with the journal of an unfinished
    // publish on top. A missing or unreadable manifest means nothing is known.
    bool ReadRemote() {
        stores_.push_back(connect_());
        std::string text;
        std::string error;
        switch (stores_[0]->Fetch(kManifestName, kManifestLimit, text, error)) {
        case IRemoteStore::FetchResult::Failed:
            outcome_.error = error;
            // A fetch that fails while the cancel flag is set is reported as a cancel.
            outcome_.cancelled = IsCancelled(options_);
            return false;
        case IRemoteStore::FetchResult::Found:
            // A manifest that does not parse leaves manifest_ empty and manifestFound_ false:
            // every local file is sent, and only files the journal names can be deleted.
            manifestFound_ = ParseManifest(text, manifest_);
            break;
        case IRemoteStore::FetchResult::Missing:
            break;
        }
        known_ = manifest_;
        // The journal's "put" lines mark files already sent, and its "del" lines drop files
        // already removed.
        if (!options_.journalPath.empty()) journal_.ApplyTo(known_);
        return true;
    }

    bool CheckDeletes() {
        const std::vector<std::string>& deletes = outcome_.plan.deletes;
        if (!options_.allowDelete) {
            // The run goes on without deleting; RunDeletes then returns at once and the manifest
            // keeps these files.
            outcome_.deletesHeldBack = deletes;
            return true;
        }
        // With maxDeletes 100, 100 deletes pass and 150 stop the run before anything is sent,
        // unless force is set.
        if (deletes.size() <= options_.maxDeletes || options_.force) return true;
        outcome_.error = std::to_string(deletes.size()) + " files would be deleted, more than the limit of " +
                         std::to_string(options_.maxDeletes) + "; nothing was published";
        return false;
    }

    bool SendUploads() {
        const std::vector<PublishedFile>& uploads = outcome_.plan.uploads;
        auto begin = uploads.begin();
        while (begin != uploads.end()) {
            const UploadPhase phase = PhaseOf(begin->path);
            const auto end = std::find_if(begin, uploads.end(),
                                          [phase](const PublishedFile& file) { return PhaseOf(file.path) != phase; });
            // Files of one phase are adjacent because BuildPlan sorted by phase; find_if finds
            // where the run of the current phase ends.
            if (!SendPhase(std::vector<PublishedFile>(begin, end))) return Stopped();
            begin = end;
        }
        return true;
    }

    // One phase on up to `jobs` connections; the next phase starts only when
    // every file of this one arrived.
    bool SendPhase(const std::vector<PublishedFile>& files) {
        // jobs 0 gives one worker; 3 files with jobs 4 give three. Each phase group holds at least
        // one file, so the upper bound is never below 1.
        const std::size_t workers = std::clamp<std::size_t>(options_.jobs, 1, files.size());
        while (stores_.size() < workers) stores_.push_back(connect_());
        // Each index is handed to exactly one thread; after a failure or cancel no new file is
        // started, but files already in progress finish.
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        auto work = [&](IRemoteStore& store) {
            for (std::size_t index = next++; index < files.size() && !failed && !IsCancelled(options_);
                 index = next++) {
                if (!SendFile(store, files[index])) failed = true;
            }
        };
        std::vector<std::thread> threads;
        for (std::size_t worker = 1; worker < workers; ++worker) threads.emplace_back(work, std::ref(*stores_[worker]));
        // The calling thread is the first worker, on stores_[0].
        work(*stores_[0]);
        // Joined before returning, since `work` holds references to this frame's locals.
        for (std::thread& thread : threads) thread.join();
        return !failed && !IsCancelled(options_);
    }

    bool SendFile(IRemoteStore& store, const PublishedFile& file) {
        progress_.Started(PublishStep::Upload, file.path);
        std::string error;
        if (!store.Upload(folder_ + "/" + file.path, file.path, error)) {
            progress_.Failed(PublishStep::Upload, file.path, error);
            return false;
        }
        // Recorded only after the upload succeeded, so the journal of a killed run names only
        // files that arrived.
        if (!options_.journalPath.empty()) journal_.RecordUpload(file);
        progress_.Done(PublishStep::Upload, file.path, file.size);
        return true;
    }

    // Deletes go after every upload, so no page still links to a removed file.
    bool RunDeletes() {
        if (!options_.allowDelete) return true;
        for (const std::string& path : outcome_.plan.deletes) {
            // Checked before each delete; a delete already under way finishes.
            if (IsCancelled(options_)) return Stopped();
            progress_.Started(PublishStep::Delete, path);
            std::string error;
            if (!stores_[0]->Remove(path, error)) {
                progress_.Failed(PublishStep::Delete, path, error);
                return Stopped();
            }
            if (!options_.journalPath.empty()) journal_.RecordDelete(path);
            progress_.Done(PublishStep::Delete, path, 0);
        }
        return true;
    }

    bool WriteManifest() {
        // Built from outcome_.deleted, the deletes that actually happened, so held-back or
        // unreached deletes stay in the manifest for a later run to remove.
        const FileSet after = FilesAfter(local_, known_, outcome_.deleted);
        // When the server's manifest already equals the result, nothing is written, but the
        // journal is still cleared.
        const bool unchanged = manifestFound_ && after == manifest_;
        if (!unchanged) {
            std::string error;
            const std::string text = ManifestText(after);
            if (!stores_[0]->UploadText(text, kManifestName, error)) {
                progress_.Failed(PublishStep::Upload, kManifestName, error);
                return Stopped();
            }
            outcome_.manifestWritten = true;
            progress_.Done(PublishStep::Upload, kManifestName, text.size());
        }
        // The journal is removed only once the manifest covers it; every earlier stop leaves it
        // for the next run.
        if (!options_.journalPath.empty()) journal_.Clear();
        return true;
    }

    bool Stopped() {
        outcome_.cancelled = IsCancelled(options_);
        // Without a cancel, `error` may stay empty while `failed` names the file that stopped the
        // run.
        if (outcome_.cancelled && outcome_.error.empty()) outcome_.error = "cancelled";
        return false;
    }

    // Held by reference: the run lives only for the PublishFolder call that made it.
    const std::string& folder_;
    const RemoteStoreFactory& connect_;
    const PublishOptions& options_;
    IPublishListener* listener_;
    PublishOutcome& outcome_;
    Progress progress_;
    PublishJournal journal_;
    std::vector<std::unique_ptr<IRemoteStore>> stores_;
    FileSet local_;
    FileSet manifest_;
    FileSet known_;
    bool manifestFound_ = false;
};

}  // namespace

PublishOutcome PublishFolder(const std::string& folder, const RemoteStoreFactory& connect,
                             const PublishOptions& options, IPublishListener* listener) {
    PublishOutcome outcome;
    PublishRun(folder, connect, options, listener, outcome).Run();
    return outcome;
}
