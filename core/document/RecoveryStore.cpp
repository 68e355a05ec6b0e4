/*
 * Keeps crash-recovery copies of sites: each is a site file plus a JSON record naming its site and
 * the process that wrote it. CSiteSnapshot detaches a copy of the site tree on the user-interface
 * thread, and SiteFileText turns it into text. WriteRecoveryCopy writes the copy and then the
 * record, each through WriteFileAtomically. AbandonedRecoveries reads the records back, checks
 * them and returns those whose copy exists and whose process no longer runs.
 */
#include "core/document/RecoveryStore.h"

#include <json/json.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "core/document/AtomicFile.h"
#include "core/document/TesseraDoc.h"
#include "core/model/SharedObjects.h"
#include "core/model/SiteWriter.h"
#include "core/model/TsObject.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Records are small: anything larger is not one of ours.
constexpr uintmax_t kLargestRecord = 64 * 1024;

bool WriteWhole(const std::string& path, const std::string& text) {
    // The whole text is handed over as a single piece.
    const auto produce = [&text](const std::function<bool(std::string_view)>& write) { return write(text); };
    return WriteFileAtomically(path, produce) == AtomicWriteResult::Written;
}

bool IsPlainId(const std::string& id) {
    // Only digits and '-', under 64 characters, so an id joined into a file name contains no
    // separator or dot.
    return !id.empty() && id.size() < 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

bool ReadRecordFile(const fs::path& path, RecoveryRecord& record) {
    std::error_code error;
    // symlink_status makes a link fail the regular-file test. On error, file_size returns the
    // largest uintmax_t, which exceeds kLargestRecord and so also rejects the file.
    if (!fs::is_regular_file(fs::symlink_status(path, error)) || fs::file_size(path, error) > kLargestRecord) return false;
    std::string text;
    // The record's id must equal the file's stem, so a record cannot speak for another id's copy.
    return ReadTextFile(path.string(), text) && ParseRecord(text, record) && record.id == path.stem().string();
}

}  // namespace

std::string RecoveryRecord::CopyPath(const std::string& directory) const { return PathJoin(directory, id + ".quillora"); }

std::string RecoveryRecord::RecordPath(const std::string& directory) const { return PathJoin(directory, id + ".json"); }

std::string RecoveryRecord::DisplayName() const { return sitePath.empty() ? title : sitePath; }

std::string StateDirectory(const std::string& leaf) {
    std::string base;
    // XDG_STATE_HOME is used only when it is non-empty and absolute. Otherwise, with HOME=/home/u,
    // the result is /home/u/.local/state/Quillora/<leaf>; without HOME it is under /tmp.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = PathJoin(home, ".local/state");
    } else {
        base = "/tmp";
    }
    return PathJoin(PathJoin(base, "Quillora"), leaf);
}

std::string RecoveryDirectory() { return StateDirectory("recovery"); }

std::string RecordText(const RecoveryRecord& record) {
    Json::Value root(Json::objectValue);
    root["id"] = record.id;
    // An empty site path is stored as "untitled", and ParseRecord turns "untitled" back into an
    // empty path.
    root["path"] = record.sitePath.empty() ? Json::Value("untitled") : Json::Value(record.sitePath);
    root["title"] = record.title;
    root["lastChange"] = Json::Int64(record.lastChange);
    root["pid"] = Json::Int64(record.processId);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    return Json::writeString(builder, root) + "\n";
}

bool ParseRecord(const std::string& text, RecoveryRecord& record) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    // A null error pointer means parse errors are not collected, only the failure is reported.
    if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr) || !root.isObject()) return false;
    const Json::Value &id = root["id"], &path = root["path"], &title = root["title"];
    const Json::Value &lastChange = root["lastChange"], &pid = root["pid"];
    // A missing member reads as null, which fails these type tests, so every field must be present
    // with its own type.
    if (!id.isString() || !path.isString() || !title.isString() || !lastChange.isIntegral() || !pid.isIntegral())
        return false;
    // A malformed id or a non-positive process id rejects the record before any field of `record`
    // is set.
    if (!IsPlainId(id.asString()) || pid.asInt64() <= 0) return false;
    record.id = id.asString();
    record.sitePath = path.asString() == "untitled" ? std::string() : path.asString();
    record.title = title.asString();
    record.lastChange = lastChange.asInt64();
    record.processId = pid.asInt64();
    return true;
}

namespace {

// A copy of the object's own state and of its subtree, attached as it stands
// (no renaming, no placement), noting each copy of an original.
CTsObject* CopySubtree(const CTsObject& original, CTsObject* root, std::unordered_map<const CTsObject*, CTsObject*>& copies) {
    // Copies only the object's own state; parent, root and children are set here.
    CTsObject* copy = CTsObject::MakeCopy(original);
    // The top call passes a null root, so the top copy is its own root and every descendant gets
    // it.
    copy->root = root ? root : copy;
    copy->parent = nullptr;
    // The map from original to copy is what lets the shared groups be mapped onto the copies
    // below.
    copies[&original] = copy;
    copy->children.reserve(original.children.size());
    for (const CTsObject* child : original.children) {
        CTsObject* childCopy = CopySubtree(*child, copy->root, copies);
        childCopy->parent = copy;
        copy->children.push_back(childCopy);
    }
    return copy;
}

}  // namespace

CSiteSnapshot::CSiteSnapshot(CTesseraDoc& document) {
    // The shown page's shared copies are brought up to date before copying, and only when that
    // page still belongs to the site.
    if (document.HasPage(document.shownPage)) SyncShared(document.site.sharedGroups, *document.shownPage);
    std::unordered_map<const CTsObject*, CTsObject*> copies;
    site = CopySubtree(document.site, nullptr, copies);
    for (const COneSharedObjectList& group : document.site.sharedGroups) {
        COneSharedObjectList mapped;
        for (const CTsObject* member : group) {
            auto found = copies.find(member);
            // Members that are not in the copied tree are left out of the mapped group.
            if (found != copies.end()) mapped.push_back(found->second);
        }
        site->sharedGroups.push_back(std::move(mapped));
    }
}

// The site object is deleted, not released: it releases the pages and through
// them the tree.
CSiteSnapshot::~CSiteSnapshot() { delete site; }

std::string RecoveryCopyText(CTesseraDoc& document) {
    CSiteSnapshot snapshot(document);
    return SiteFileText(*snapshot.site);
}

bool WriteRecoveryCopy(const std::string& directory, const RecoveryRecord& record, const std::string& siteText) {
    if (!MakeDirectories(directory)) return false;
    // The copy is written before its record. A copy is only offered once its record exists, so a
    // crash between the two writes leaves nothing to offer.
    return WriteWhole(record.CopyPath(directory), siteText) && WriteRecoveryRecord(directory, record);
}

bool WriteRecoveryRecord(const std::string& directory, const RecoveryRecord& record) {
    return MakeDirectories(directory) && WriteWhole(record.RecordPath(directory), RecordText(record));
}

void RemoveRecoveryCopy(const std::string& directory, const RecoveryRecord& record) {
    std::error_code error;
    // The record first: a copy without one is never offered.
    fs::remove(record.RecordPath(directory), error);
    // Errors are ignored: a file that is already gone is not a failure.
    fs::remove(record.CopyPath(directory), error);
}

bool ProcessIsRunning(int64_t processId) {
    if (processId <= 0) return false;
    // Signal 0 only checks that the process exists. EPERM means it exists under another user, so
    // it counts as running.
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

std::vector<RecoveryRecord> AbandonedRecoveries(const std::string& directory,
                                                const std::function<bool(int64_t)>& isRunning) {
    std::vector<RecoveryRecord> records;
    std::error_code error;
    // The error code ends the loop on failure, so a missing folder yields an empty list.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".json") continue;
        RecoveryRecord record;
        if (!ReadRecordFile(it->path(), record)) continue;
        // The running check is a parameter, so a caller can choose how a live process is
        // recognized.
        if (!fs::is_regular_file(record.CopyPath(directory), error) || isRunning(record.processId)) continue;
        records.push_back(record);
    }
    // std::sort is not stable, so records with the same lastChange come in no fixed order.
    std::sort(records.begin(), records.end(),
              [](const RecoveryRecord& a, const RecoveryRecord& b) { return a.lastChange < b.lastChange; });
    return records;
}
