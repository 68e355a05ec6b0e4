#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Recovery copies of sites with unsaved changes. Each copy is a site file
// "<id>.quillora" in the recovery folder with a record "<id>.json" beside it that
// tells whose it is. A copy whose process is gone is work a crash left behind.

class CTesseraDoc;

// What the record beside a recovery copy holds.
struct RecoveryRecord {
    std::string id;        // the file names' stem: "<process id>-<number>"
    std::string sitePath;  // where the site belongs; empty while it is untitled
    std::string title;     // the site's title in the program
    int64_t lastChange = 0;  // seconds since the epoch
    int64_t processId = 0;   // the program that wrote it

    // The copy and the record, in `directory`.
    std::string CopyPath(const std::string& directory) const;
    std::string RecordPath(const std::string& directory) const;
    // The path when the site has one, else its title.
    std::string DisplayName() const;
};

// $XDG_STATE_HOME/Quillora/<leaf> (default ~/.local/state/Quillora/<leaf>), not created.
std::string StateDirectory(const std::string& leaf);
// The recovery folder.
std::string RecoveryDirectory();

// The record as JSON text, and back; false when the text is no such record.
std::string RecordText(const RecoveryRecord& record);
bool ParseRecord(const std::string& text, RecoveryRecord& record);

class CTsObject;

// The user-interface thread's part of an autosave: a detached copy of the site as
// a save would write it (the shown page's shared copies brought up to date first),
// its objects' own state and tree only, shared groups mapped onto the copies. A
// worker turns it into text with SiteFileText; only the user-interface thread
// may destroy it, as it makes and destroys every object.
struct CSiteSnapshot {
    explicit CSiteSnapshot(CTesseraDoc& document);
    ~CSiteSnapshot();
    CSiteSnapshot(const CSiteSnapshot&) = delete;
    CSiteSnapshot& operator=(const CSiteSnapshot&) = delete;
    CTsObject* site;
};
// The whole site's recovery text at once (snapshot and text on this thread).
std::string RecoveryCopyText(CTesseraDoc& document);

// Writes the copy (the site file text), then the record, each replacing the old
// one only once wholly written. False when either failed.
bool WriteRecoveryCopy(const std::string& directory, const RecoveryRecord& record, const std::string& siteText);
// Writes only the record (a copy taken over by another process).
bool WriteRecoveryRecord(const std::string& directory, const RecoveryRecord& record);
// Removes the copy and its record.
void RemoveRecoveryCopy(const std::string& directory, const RecoveryRecord& record);

// True while a process of that id runs.
bool ProcessIsRunning(int64_t processId);
// The records of the folder whose process is not running, oldest change first.
// Records that cannot be read, or whose copy is missing, are left out.
std::vector<RecoveryRecord> AbandonedRecoveries(const std::string& directory,
                                                const std::function<bool(int64_t)>& isRunning = ProcessIsRunning);
