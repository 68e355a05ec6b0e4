// quillora-cli publish SITE.quillora TARGET [options]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "cli/Commands.h"
#include "cli/OpenSite.h"
#include "core/document/TesseraDoc.h"
#include "core/publish/CurlStore.h"
#include "core/publish/HostKeys.h"
#include "core/publish/PublishJournal.h"
#include "core/publish/Publisher.h"
#include "core/publish/StagingExport.h"
#include "core/publish/VerifyRemote.h"
#include "core/services/Log.h"

namespace fs = std::filesystem;

namespace {

// One line per file, as it happens.
class LinePrinter final : public IPublishListener {
public:
    explicit LinePrinter(bool dryRun) : dryRun_(dryRun) {}
    // Only a dry run lists the planned uploads here; in a real run the per-file lines come from
    // OnDone as each step finishes.
    void OnPlanned(const PublishPlan& plan) override {
        if (!dryRun_) return;
        for (const PublishedFile& file : plan.uploads) std::printf("would upload %s\n", file.path.c_str());
    }
    // Any step other than Upload prints as "deleted". The flush shows each line at once even when
    // stdout is a pipe or a file, where it would otherwise be buffered.
    void OnDone(PublishStep step, const std::string& path, std::uint64_t) override {
        std::printf("%s %s\n", step == PublishStep::Upload ? "uploaded" : "deleted", path.c_str());
        std::fflush(stdout);
    }
    void OnFailed(PublishStep step, const std::string& path, const std::string& reason) override {
        ReportError(std::string(step == PublishStep::Upload ? "failed to upload " : "failed to delete ") + path +
                    ": " + reason);
    }

private:
    bool dryRun_;
};

// An empty option means it was not given and yields the fallback. At most nine digits are
// accepted, so stoul can neither throw nor overflow. For example, "250" gives 250, while "-1",
// "1e3" and a ten-digit number all return false.
bool ParseCount(const std::string& text, std::size_t fallback, std::size_t& count) {
    if (text.empty()) {
        count = fallback;
        return true;
    }
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    count = std::stoul(text);
    return true;
}

// An unset variable reads as empty text.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

PublishCredentials CredentialsFrom(const CliArguments& arguments) {
    PublishCredentials credentials;
    credentials.password = Environment("QUILLORA_PUBLISH_PASSWORD");
    credentials.accessKey = Environment("AWS_ACCESS_KEY_ID");
    credentials.secretKey = Environment("AWS_SECRET_ACCESS_KEY");
    credentials.identityFile = arguments.identity;
    credentials.caFile = arguments.caFile;
    return credentials;
}

// The target and options from the command line; false (wrong use) after reporting why.
bool ReadTarget(const CliArguments& arguments, PublishTarget& target, PublishOptions& options) {
    // The caller has already checked for exactly two positionals, so index 1 exists. The
    // short-circuit applies the endpoint and region only to an S3 address that parsed.
    std::string error;
    if (!ParsePublishAddress(arguments.positional[1], target, error) ||
        (target.protocol == PublishProtocol::S3 &&
         !SetS3Endpoint(target, arguments.endpoint, arguments.region, error))) {
        ReportError(error);
        return false;
    }
    if (IsUnencrypted(target) && !arguments.allowUnencrypted) {
        ReportError("ftp:// sends the password and every file unencrypted; use ftps://, or give "
                    "--allow-unencrypted to publish this way anyway");
        return false;
    }
    // "0" and "17" parse as jobs but are refused by the range check. Max-deletes is bounded only
    // by the nine-digit limit, so 0 is allowed. A failure in either option gives the same message.
    std::size_t jobs = 4;
    if (!ParseCount(arguments.maxDeletes, 100, options.maxDeletes) || !ParseCount(arguments.jobs, 4, jobs) ||
        jobs < 1 || jobs > 16) {
        ReportError("--max-deletes takes a number, --jobs a number from 1 to 16");
        return false;
    }
    // rfind at position 0 is a prefix test: only text beginning with "SHA256:" passes. An empty
    // option means no key is accepted in advance.
    if (!arguments.acceptHostKey.empty() && arguments.acceptHostKey.rfind("SHA256:", 0) != 0) {
        ReportError("--accept-host-key takes a fingerprint as printed: SHA256:...");
        return false;
    }
    // The options are filled only after every check has passed, apart from maxDeletes, which
    // ParseCount writes directly.
    options.jobs = static_cast<unsigned>(jobs);
    options.dryRun = arguments.dryRun;
    options.allowDelete = arguments.deleteRemote;
    options.force = arguments.force;
    return true;
}

// The journal is kept per target: the address, and for S3 the store it lives in.
std::string JournalKey(const PublishTarget& target) {
    // Two S3 targets with the same address text but different endpoints get separate keys, and so
    // separate journals.
    return PublishAddressText(target) + (target.protocol == PublishProtocol::S3 ? " " + target.endpoint : "");
}

void PrintSummary(const PublishOutcome& outcome, const PublishOptions& options, double seconds) {
    // A dry run prints from the plan alone. " (with --delete)" is added only when there are
    // deletions and --delete was not given, telling the user those deletions need that option.
    if (options.dryRun) {
        std::printf("Dry run: %zu files (%llu bytes) to upload, %zu to delete%s.\n", outcome.plan.uploads.size(),
                    static_cast<unsigned long long>(outcome.plan.uploadBytes), outcome.plan.deletes.size(),
                    options.allowDelete || outcome.plan.deletes.empty() ? "" : " (with --delete)");
        for (const std::string& path : outcome.plan.deletes) std::printf("would delete %s\n", path.c_str());
        return;
    }
    std::printf("%s: %zu files uploaded (%llu bytes), %zu deleted, %zu failed in %.2f s.\n",
                outcome.success ? "Published" : "Publish failed", outcome.uploaded.size(),
                static_cast<unsigned long long>(outcome.bytesSent), outcome.deleted.size(), outcome.failed.size(),
                seconds);
    // Deletions that were planned but not made because --delete was absent are reported as a
    // count.
    if (!outcome.deletesHeldBack.empty())
        std::printf("%zu files the site no longer has were left on the server; --delete removes them.\n",
                    outcome.deletesHeldBack.size());
}

// The hint to rerun with --accept-host-key appears only for a key that is merely unknown. A key
// refused because it changed gets no hint, as such a key is always refused.
void ReportFailure(const PublishOutcome& outcome, const HostKeyCheck& hostKeys) {
    if (!outcome.error.empty()) ReportError(outcome.error);
    if (!hostKeys.refusedFingerprint.empty() && !hostKeys.refusedAsChanged)
        ReportError("if this is the server's key, publish again with --accept-host-key " +
                    hostKeys.refusedFingerprint);
}

// --verify: reads back what the manifest lists; 0 when everything matches.
int RunVerify(IRemoteStore& store, const HostKeyCheck& hostKeys) {
    // A failure to read back the remote is reported through a blank outcome carrying only the
    // error, so ReportFailure can still add the host-key hint. The exit status is 1 both when
    // verification cannot run and when any file differs.
    std::vector<VerifyFinding> findings;
    std::size_t checked = 0;
    std::string error;
    if (!VerifyRemote(store, findings, checked, error)) {
        PublishOutcome outcome;
        outcome.error = error;
        ReportFailure(outcome, hostKeys);
        return 1;
    }
    for (const VerifyFinding& finding : findings) std::printf("differs %s: %s\n", finding.path.c_str(), finding.problem.c_str());
    std::printf("Verified %zu files: %zu differ.\n", checked, findings.size());
    return findings.empty() ? 0 : 1;
}

}  // namespace

int RunPublish(const CliArguments& arguments) {
    if (arguments.positional.size() != 2) {
        ReportError("publish needs SITE.quillora and a target address (see --help)");
        return 2;
    }
    PublishTarget target;
    PublishOptions options;
    // A bad target or bad options count as wrong usage, hence exit status 2.
    if (!ReadTarget(arguments, target, options)) return 2;
    HostKeyCheck hostKeys;
    // One HostKeyCheck is handed by pointer to every store made below; after the run, its refused
    // fingerprint feeds ReportFailure.
    hostKeys.knownHostsPath = DefaultKnownHostsPath();
    hostKeys.acceptedFingerprint = arguments.acceptHostKey;
    const PublishCredentials credentials = CredentialsFrom(arguments);
    // Verification reads only the remote side, so it runs before the library and the site are
    // loaded.
    if (arguments.verify) return RunVerify(*MakeCurlStore(target, credentials, &hostKeys, nullptr), hostKeys);
    if (!LoadLibrary(arguments)) return 1;
    CTesseraDoc& document = *new CTesseraDoc;
    if (!OpenSite(arguments.positional[0], document)) return 1;

    // An empty staging path means no folder could be made.
    const std::string staging = MakeStagingFolder();
    if (staging.empty() || !ExportForPublish(document.site, document.GetDocumentDirectory(), staging)) {
        ReportError("Export failed.");
        return 1;
    }
    options.journalPath = JournalPathFor(JournalKey(target));
    // PublishFolder receives a factory instead of an open store. Each store it creates refers to
    // target, credentials and hostKeys by reference, all of which outlive the call.
    const auto connect = [&] { return MakeCurlStore(target, credentials, &hostKeys, nullptr); };

    LinePrinter printer(options.dryRun);
    // The timing covers planning and transfer only, not the export into staging.
    const auto start = std::chrono::steady_clock::now();
    const PublishOutcome outcome = PublishFolder(staging, connect, options, &printer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ignored;
    // The staging folder is removed whether or not publishing succeeded, and a failure to remove
    // it is ignored.
    fs::remove_all(staging, ignored);

    PrintSummary(outcome, options, seconds);
    WriteLog("publish to %s: %s, %zu uploaded, %zu deleted, %zu failed\n", PublishAddressText(target).c_str(),
             outcome.success ? "done" : "failed", outcome.uploaded.size(), outcome.deleted.size(),
             outcome.failed.size());
    if (outcome.success) return 0;
    ReportFailure(outcome, hostKeys);
    return 1;
}
