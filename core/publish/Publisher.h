#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/publish/PublishPlan.h"
#include "core/publish/RemoteStore.h"

struct PublishOptions {
    bool dryRun = false;       // plan only: nothing is sent or deleted
    bool allowDelete = false;  // delete what an earlier publish wrote and the site no longer has
    std::size_t maxDeletes = 100;
    bool force = false;        // delete more than maxDeletes
    unsigned jobs = 4;         // connections sending at once
    std::string journalPath;   // the local journal of this target (JournalPathFor)
    const std::atomic<bool>* cancel = nullptr;
};

enum class PublishStep { Upload, Delete };

// Hears of a publish as it goes; called from the sending threads, one call at a time.
class IPublishListener {
public:
    virtual ~IPublishListener() = default;
    virtual void OnPlanned(const PublishPlan&) {}
    virtual void OnStarted(PublishStep, const std::string&) {}
    virtual void OnDone(PublishStep, const std::string&, std::uint64_t) {}
    virtual void OnFailed(PublishStep, const std::string&, const std::string&) {}
};

struct PublishOutcome {
    bool success = false;
    bool cancelled = false;
    std::string error;  // why the publish failed as a whole (empty when only files failed)
    PublishPlan plan;
    std::vector<std::string> uploaded;
    std::vector<std::string> deleted;
    std::vector<std::pair<std::string, std::string>> failed;  // path, reason
    std::vector<std::string> deletesHeldBack;  // left on the server since deleting was not allowed
    bool manifestWritten = false;
    std::uint64_t bytesSent = 0;
};

// Publishes the files of `folder` (an export) to the store `connect` opens:
// reads the remote manifest and the local journal, sends new and changed files
// in the safe order on `jobs` connections, deletes what the site no longer has
// when allowed, and writes the manifest last. Stops at the first phase with a
// failed file; the journal then lets the next publish go on from there.
PublishOutcome PublishFolder(const std::string& folder, const RemoteStoreFactory& connect,
                             const PublishOptions& options, IPublishListener* listener = nullptr);
