#pragma once
#include <mutex>
#include <string>

#include "core/publish/PublishManifest.h"

// A local record of what a publish did to a target since its manifest was last
// written. A publish that is cancelled, fails or is killed leaves it behind; the
// next publish to the same target reads it on top of the remote manifest, so it
// neither sends again what already arrived nor forgets a file it wrote (which it
// may then still delete). Each line is written and flushed as the step ends.
class PublishJournal {
public:
    explicit PublishJournal(std::string path) : path_(std::move(path)) {}
    // Applies the recorded steps to `remote`. A missing journal changes nothing.
    void ApplyTo(FileSet& remote) const;
    bool RecordUpload(const PublishedFile& file);
    bool RecordDelete(const std::string& path);
    // Called once the manifest holds everything the journal recorded.
    void Clear();
    const std::string& Path() const { return path_; }

private:
    bool Append(const std::string& line);

    std::string path_;
    std::mutex mutex_;
};

// The journal of a target below the user's state folder
// ($XDG_STATE_HOME/Quillora/publish), one file per target address.
std::string JournalPathFor(const std::string& targetAddress);
