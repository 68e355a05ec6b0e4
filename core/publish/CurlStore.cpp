/*
 * Implements IRemoteStore over libcurl for SFTP, FTP, FTPS and S3. Each store owns one easy handle
 * that every operation resets and configures again through Prepare, so calls on one store must not
 * overlap. Uploads go through Send: SFTP and FTP write to a dot-prefixed temporary name beside the
 * target and rename it into place with post-transfer commands, while S3 sends a PUT signed with
 * the payload's hash. Remove treats a file that is already missing as deleted. Succeeded turns
 * results into readable errors from the error buffer, the S3 error document or the host-key state,
 * and the progress callback carries cancellation.
 */
#include "core/publish/CurlStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/publish/ContentTypes.h"
#include "core/publish/HostKeys.h"
#include "core/services/Sha256.h"

namespace {

const char* const kPartSuffix = ".quillora-part";

void InitialiseCurlOnce() {
    static std::once_flag once;
    // call_once makes the global initialisation run once per process, even when stores are created
    // on several threads, and before any curl_easy_init.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Percent-encodes every byte except unreserved characters and "/", so separators survive: "a
// b.png" becomes "a%20b.png" and byte 0xE9 becomes "%E9".
std::string Escape(const std::string& path) {
    std::string escaped;
    static const char* const kDigits = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            escaped += static_cast<char>(c);
            continue;
        }
        escaped += '%';
        escaped += kDigits[c >> 4];
        escaped += kDigits[c & 15];
    }
    return escaped;
}

// A path inside double quotes for the SFTP commands of libcurl.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The folder keeps its trailing slash: "a/b.htm" gives "a/", and a bare name gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a/b.htm" becomes "a/.b.htm" plus the suffix, in the same folder, so the final rename never
// crosses folders.
std::string PartPath(const std::string& path) { return FolderOf(path) + "." + NameOf(path) + kPartSuffix; }

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// The returned list frees itself, so it must outlive the curl_easy_perform that uses it; with no
// lines it is null.
Slist MakeList(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines) list = curl_slist_append(list, line.c_str());
    return Slist(list);
}

// The bytes an upload sends: a file or a text.
struct UploadSource {
    std::FILE* file = nullptr;
    const std::string* text = nullptr;
    size_t offset = 0;

    // For text, copies from `offset` and returns 0 once everything is sent, which libcurl takes as
    // the end of the upload.
    static size_t Read(char* buffer, size_t size, size_t count, void* self) {
        auto* source = static_cast<UploadSource*>(self);
        const size_t wanted = size * count;
        if (source->file) return std::fread(buffer, 1, wanted, source->file);
        const size_t left = source->text->size() - source->offset;
        const size_t given = std::min(wanted, left);
        std::memcpy(buffer, source->text->data() + source->offset, given);
        source->offset += given;
        return given;
    }
};

struct DownloadSink {
    std::string* content = nullptr;
    size_t limit = 0;
    bool overflow = false;

    // Returning fewer bytes than given makes libcurl abort the transfer; the flag lets Fetch
    // report the size limit instead of a write error. With limit 100 and 90 bytes held, 20 more
    // overflow, and a limit of 0 overflows on any body.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* sink = static_cast<DownloadSink*>(self);
        const size_t given = size * count;
        if (sink->content->size() + given > sink->limit) {
            sink->overflow = true;
            return 0;
        }
        sink->content->append(data, given);
        return given;
    }
};

// The start of a server's answer, kept to explain a refusal.
struct ReplySink {
    static constexpr size_t kLimit = 16384;
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* reply = static_cast<std::string*>(self);
        const size_t given = size * count;
        // Keeps at most 16384 bytes but reports everything consumed, so the transfer goes on. With
        // 16000 held and 1000 given, 384 are appended.
        reply->append(data, std::min(given, kLimit - std::min(kLimit, reply->size())));
        return given;
    }
};

// The <Code> of an S3 error document, or empty.
std::string S3ErrorCode(const std::string& reply) {
    const size_t start = reply.find("<Code>");
    if (start == std::string::npos) return std::string();
    const size_t end = reply.find("</Code>", start);
    // A tag span over 70 characters, or any character that is not a letter or digit, gives an
    // empty code, so only short codes such as "NoSuchKey" reach an error text.
    if (end == std::string::npos || end - start > 70) return std::string();
    std::string code = reply.substr(start + 6, end - start - 6);
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::string();
    return code;
}

class CurlStore final : public IRemoteStore {
public:
    // hostKeys_ and cancel_ are borrowed. hostKeys_ is dereferenced on SFTP connections; cancel_
    // may be null, and Progress checks for that.
    CurlStore(const PublishTarget& target, const PublishCredentials& credentials, HostKeyCheck* hostKeys,
              const std::atomic<bool>* cancel)
        : target_(target), credentials_(credentials), hostKeys_(hostKeys), cancel_(cancel) {
        InitialiseCurlOnce();
        curl_ = curl_easy_init();
    }
    ~CurlStore() override {
        if (curl_) curl_easy_cleanup(curl_);
    }

    FetchResult Fetch(const std::string& path, std::size_t limit, std::string& content, std::string& error) override {
        content.clear();
        Prepare(UrlOf(path));
        DownloadSink sink{&content, limit};
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &DownloadSink::Write);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &sink);
        // Missing is checked first, and the overflow before Succeeded, so the size limit is
        // reported rather than the aborted write. The body doubles as the reply, which exposes an
        // S3 error document to Succeeded.
        const CURLcode code = curl_easy_perform(curl_);
        if (IsMissing(code)) return FetchResult::Missing;
        if (sink.overflow) {
            error = "\"" + path + "\" is larger than " + std::to_string(limit) + " bytes";
            return FetchResult::Failed;
        }
        if (!Succeeded(code, error, content)) return FetchResult::Failed;
        return FetchResult::Found;
    }

    bool Upload(const std::string& localFile, const std::string& path, std::string& error) override {
        std::FILE* file = std::fopen(localFile.c_str(), "rb");
        if (!file) {
            error = "cannot read \"" + localFile + "\"";
            return false;
        }
        UploadSource source{file};
        // The size comes from seeking to the end; the file is closed after Send whatever it
        // returns.
        std::fseek(file, 0, SEEK_END);
        const curl_off_t size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        std::string sha;
        std::uint64_t hashed = 0;
        // Only S3 needs the payload hash; an empty sha is passed on when hashing fails.
        if (target_.protocol == PublishProtocol::S3 && !FileSha256(localFile, sha, hashed)) sha.clear();
        const bool sent = Send(source, size, sha, path, error);
        std::fclose(file);
        return sent;
    }

    bool UploadText(const std::string& content, const std::string& path, std::string& error) override {
        UploadSource source{nullptr, &content};
        // Hashed for every protocol, though only S3 sends the hash.
        return Send(source, static_cast<curl_off_t>(content.size()), Sha256Hex(content), path, error);
    }

    bool Remove(const std::string& path, std::string& error) override {
        if (target_.protocol == PublishProtocol::S3) {
            // S3 deletes with a DELETE request; a 404 counts as done.
            Prepare(UrlOf(path));
            curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, "DELETE");
            const CURLcode code = curl_easy_perform(curl_);
            return IsMissing(code) || Succeeded(code, error);
        }
        // SFTP takes the whole path; FTP deletes by name after changing into the folder.
        const bool sftp = target_.protocol == PublishProtocol::Sftp;
        // SFTP points at the base folder and runs "rm" with the full path before the transfer
        // (QUOTE); FTP enters the file's folder and sends DELE by name afterwards (POSTQUOTE).
        // NOBODY keeps any file from being transferred.
        Prepare(sftp ? UrlOf(std::string()) : FolderUrlOf(path));
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        const Slist commands = MakeList({sftp ? "rm " + Quoted(ServerPath(path)) : "DELE " + NameOf(path)});
        curl_easy_setopt(curl_, sftp ? CURLOPT_QUOTE : CURLOPT_POSTQUOTE, commands.get());
        const CURLcode code = curl_easy_perform(curl_);
        curl_easy_setopt(curl_, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, nullptr);
        if (code == CURLE_OK) return true;
        // A file that is already gone counts as deleted.
        std::string ignored;
        std::string probe;
        // The probe's limit of 0 means a file that exists fails with an overflow, and only a
        // missing one counts as deleted.
        if (Fetch(path, 0, probe, ignored) == FetchResult::Missing) return true;
        error = "cannot delete \"" + path + "\": " + curl_easy_strerror(code);
        return false;
    }

private:
    // The path on the server: absolute for SFTP, below the login folder for FTP,
    // the object key for S3.
    std::string ServerPath(const std::string& path) const {
        // SFTP "/srv/www" with "a.htm" gives "/srv/www/a.htm". FTP drops the first character of
        // target_.path, so "/www" gives "www/a.htm" below the login folder. S3 prefix "site" gives
        // the key "site/a.htm".
        switch (target_.protocol) {
        case PublishProtocol::Sftp:
            return target_.path + "/" + path;
        case PublishProtocol::Ftps:
        case PublishProtocol::Ftp: {
            const std::string folder = target_.path.empty() ? std::string() : target_.path.substr(1) + "/";
            return folder + path;
        }
        case PublishProtocol::S3:
            return target_.prefix.empty() ? path : target_.prefix + "/" + path;
        }
        return path;
    }

    std::string UrlOf(const std::string& path) const {
        // The port is added only when non-zero. An empty path gives the base folder with a
        // trailing slash for SFTP, and "/" for FTP.
        const std::string port = target_.port ? ":" + std::to_string(target_.port) : std::string();
        switch (target_.protocol) {
        case PublishProtocol::Sftp:
            return "sftp://" + target_.host + port + Escape(path.empty() ? target_.path + "/" : ServerPath(path));
        case PublishProtocol::Ftps:
        case PublishProtocol::Ftp:
            return "ftp://" + target_.host + port + "/" + Escape(path.empty() ? std::string() : ServerPath(path));
        case PublishProtocol::S3:
            return S3Endpoint() + "/" + target_.bucket + "/" + Escape(ServerPath(path));
        }
        return std::string();
    }

    // The URL of the folder a file lies in, ending in "/".
    std::string FolderUrlOf(const std::string& path) const {
        const std::string url = UrlOf(path);
        return url.substr(0, url.rfind('/') + 1);
    }

    std::string S3Endpoint() const {
        // A configured endpoint replaces the region's endpoint; the bucket is then added as the
        // first part of the path.
        return target_.endpoint.empty() ? "https://s3." + target_.region + ".amazonaws.com" : target_.endpoint;
    }

    void Prepare(const std::string& url) {
        // The reset drops every option of the previous operation, headers and quote lists
        // included. errorText_ and reply_ are cleared so no stale text explains a new failure.
        // Fetch replaces the write callback set here.
        curl_easy_reset(curl_);
        errorText_[0] = '\0';
        reply_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorText_);
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, 30L);
        // A server that stops answering fails the transfer instead of hanging it.
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, 60L);
        // Progress reporting is switched on only so that Progress can cancel.
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlStore::Progress);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &ReplySink::Write);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply_);
        curl_easy_setopt(curl_, CURLOPT_USERNAME, target_.user.c_str());
        switch (target_.protocol) {
        case PublishProtocol::Sftp:
            PrepareSftp();
            break;
        case PublishProtocol::Ftps:
        case PublishProtocol::Ftp:
            PrepareFtp();
            break;
        case PublishProtocol::S3:
            PrepareS3();
            break;
        }
    }

    void PrepareSftp() {
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "sftp");
        // The public-key and agent methods are always allowed; password and keyboard methods only
        // come with a password, which also serves as the key's passphrase.
        long authTypes = CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_AGENT;
        if (!credentials_.password.empty()) {
            authTypes |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
            curl_easy_setopt(curl_, CURLOPT_PASSWORD, credentials_.password.c_str());
            curl_easy_setopt(curl_, CURLOPT_KEYPASSWD, credentials_.password.c_str());
        }
        curl_easy_setopt(curl_, CURLOPT_SSH_AUTH_TYPES, authTypes);
        const std::string identity = IdentityFile();
        if (!identity.empty()) curl_easy_setopt(curl_, CURLOPT_SSH_PRIVATE_KEYFILE, identity.c_str());
        curl_easy_setopt(curl_, CURLOPT_SSH_KNOWNHOSTS, hostKeys_->knownHostsPath.c_str());
        curl_easy_setopt(curl_, CURLOPT_SSH_KEYFUNCTION, &CurlStore::CheckHostKey);
        curl_easy_setopt(curl_, CURLOPT_SSH_KEYDATA, this);
        // Folders missing on the server are created when an upload needs them, with a retry.
        curl_easy_setopt(curl_, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    }

    void PrepareFtp() {
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl_, CURLOPT_PASSWORD, credentials_.password.c_str());
        if (target_.protocol == PublishProtocol::Ftps) {
            // FTPS requires TLS on the whole session and checks the server's certificate and host
            // name.
            curl_easy_setopt(curl_, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!credentials_.caFile.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, credentials_.caFile.c_str());
        }
        curl_easy_setopt(curl_, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    }

    void PrepareS3() {
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
        // Replaces the login user Prepare set, since S3 signs with the access key pair. libcurl
        // copies string options, so the local sigv4 string may go out of scope.
        curl_easy_setopt(curl_, CURLOPT_USERNAME, credentials_.accessKey.c_str());
        curl_easy_setopt(curl_, CURLOPT_PASSWORD, credentials_.secretKey.c_str());
        const std::string sigv4 = "aws:amz:" + target_.region + ":s3";
        curl_easy_setopt(curl_, CURLOPT_AWS_SIGV4, sigv4.c_str());
        if (!credentials_.caFile.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, credentials_.caFile.c_str());
        // The signature covers the payload's hash; requests without a body sign the empty one.
        SetHeaders({"x-amz-content-sha256: " + Sha256Hex(std::string())});
    }

    void SetHeaders(const std::vector<std::string>& lines) {
        // libcurl keeps only a pointer to the header list, so headers_ holds it alive; replacing
        // it frees the previous list, which is why it is set again at once.
        headers_ = MakeList(lines);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_.get());
    }

    std::string IdentityFile() const {
        // Without a configured identity, the first of three key files under $HOME/.ssh that opens
        // is used; with HOME unset the search starts from "/.ssh".
        if (!credentials_.identityFile.empty()) return credentials_.identityFile;
        const char* home = std::getenv("HOME");
        for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
            const std::string candidate = std::string(home ? home : "") + "/.ssh/" + name;
            if (std::FILE* file = std::fopen(candidate.c_str(), "rb")) {
                std::fclose(file);
                return candidate;
            }
        }
        return std::string();
    }

    bool Send(UploadSource& source, curl_off_t size, const std::string& sha, const std::string& path,
              std::string& error) {
        const bool s3 = target_.protocol == PublishProtocol::S3;
        // S3 writes straight to the key; the others write to the temporary name first.
        Prepare(UrlOf(s3 ? path : PartPath(path)));
        curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &UploadSource::Read);
        curl_easy_setopt(curl_, CURLOPT_READDATA, &source);
        curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, size);
        Slist commands = RenameCommands(path);
        // No "Expect:" to switch off 100-continue: libcurl would sign it as an
        // empty header the request does not carry, and strict stores refuse that.
        if (s3) SetHeaders({"Content-Type: " + ContentTypeOf(path), "x-amz-content-sha256: " + sha});
        if (commands) curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, commands.get());
        const CURLcode code = curl_easy_perform(curl_);
        curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, nullptr);
        if (Succeeded(code, error)) return true;
        error = "cannot write \"" + path + "\": " + error;
        return false;
    }

    // After the upload under the temporary name: the rename into place. SFTP
    // servers refuse to rename onto an existing file, so the old file goes first
    // (a missing old file is fine); FTP servers replace it in one step.
    Slist RenameCommands(const std::string& path) const {
        // A leading "*" tells libcurl to ignore that command's failure, so a missing old file does
        // not stop the rename. FTP uses bare names because the session sits in the file's folder
        // after the upload.
        const std::string part = PartPath(path);
        switch (target_.protocol) {
        case PublishProtocol::Sftp:
            return MakeList({"*rm " + Quoted(ServerPath(path)),
                             "rename " + Quoted(ServerPath(part)) + " " + Quoted(ServerPath(path))});
        case PublishProtocol::Ftps:
        case PublishProtocol::Ftp:
            return MakeList({"RNFR " + NameOf(part), "RNTO " + NameOf(path)});
        case PublishProtocol::S3:
            break;
        }
        return Slist();
    }

    bool IsMissing(CURLcode code) const {
        if (code == CURLE_REMOTE_FILE_NOT_FOUND) return true;
        // libcurl does not fail on HTTP error statuses here, so an S3 404 arrives as CURLE_OK and
        // is told apart by its status code.
        if (target_.protocol == PublishProtocol::S3) return code == CURLE_OK && ResponseCode() == 404;
        // An FTP server that cannot change into the folder: the folder is not there yet.
        return code == CURLE_FTP_COULDNT_RETR_FILE ||
               (code == CURLE_REMOTE_ACCESS_DENIED && target_.protocol != PublishProtocol::Sftp);
    }

    long ResponseCode() const {
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // `reply` is the start of the server's answer (an S3 error document).
    bool Succeeded(CURLcode code, std::string& error) const { return Succeeded(code, error, reply_); }
    bool Succeeded(CURLcode code, std::string& error, const std::string& reply) const {
        // The checks run in order: cancellation first, then login, host key, any other libcurl
        // error (its error buffer preferred) and finally an S3 status outside 2xx. An S3 403 with
        // code "SignatureDoesNotMatch" gives the key message.
        if (code == CURLE_ABORTED_BY_CALLBACK) {
            error = "cancelled";
            return false;
        }
        if (code == CURLE_LOGIN_DENIED) {
            error = "the server refused the login of \"" + target_.user + "\": check the user name and the password" +
                    (target_.protocol == PublishProtocol::Sftp ? " or key" : "");
            return false;
        }
        if (code == CURLE_PEER_FAILED_VERIFICATION && target_.protocol == PublishProtocol::Sftp) {
            error = HostKeyRefusal();
            return false;
        }
        if (code != CURLE_OK) {
            error = errorText_[0] ? errorText_ : curl_easy_strerror(code);
            return false;
        }
        if (target_.protocol == PublishProtocol::S3 && ResponseCode() / 100 != 2) {
            error = S3Refusal(ResponseCode(), S3ErrorCode(reply));
            return false;
        }
        return true;
    }

    static std::string S3Refusal(long status, const std::string& code) {
        if (code == "SignatureDoesNotMatch" || code == "InvalidAccessKeyId")
            return "the server refused the access key or the secret (" + code + ")";
        const std::string answer = "the server answered HTTP " + std::to_string(status);
        return code.empty() ? answer : answer + " (" + code + ")";
    }

    std::string HostKeyRefusal() const {
        // Reads what CheckHostKey stored, under the same mutex.
        std::lock_guard lock(hostKeys_->mutex);
        if (hostKeys_->refusedFingerprint.empty()) return "the server's host key was refused";
        if (hostKeys_->refusedAsChanged)
            return "the host key of " + target_.host + " has changed (now " + hostKeys_->refusedFingerprint +
                   "); it is refused. If the server's key really changed, remove its old line from " +
                   hostKeys_->knownHostsPath;
        return "the host key of " + target_.host + " is unknown: " + hostKeys_->refusedFingerprint;
    }

    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        const auto* store = static_cast<CurlStore*>(self);
        // A non-zero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which Succeeded
        // reports as "cancelled".
        return store->cancel_ && store->cancel_->load() ? 1 : 0;
    }

    static int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* self) {
        auto* store = static_cast<CurlStore*>(self);
        HostKeyCheck& check = *store->hostKeys_;
        // A known key passes. A missing key whose fingerprint equals the accepted one is added to
        // the known-hosts file once and then passes. Any other case is recorded for HostKeyRefusal
        // and rejected, and a mismatch is marked as a changed key.
        if (match == CURLKHMATCH_OK) return CURLKHSTAT_FINE;
        const std::string blob = found->len ? std::string(found->key, found->len) : std::string();
        const std::string fingerprint = HostKeyFingerprint(blob);
        std::lock_guard lock(check.mutex);
        if (match == CURLKHMATCH_MISSING && !blob.empty() && fingerprint == check.acceptedFingerprint) {
            if (!check.accepted) {
                check.accepted =
                    AddKnownHost(check.knownHostsPath, store->target_.host, store->target_.port, blob);
            }
            return check.accepted ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
        }
        check.refusedFingerprint = fingerprint;
        check.refusedAsChanged = match == CURLKHMATCH_MISMATCH;
        return CURLKHSTAT_REJECT;
    }

    PublishTarget target_;
    PublishCredentials credentials_;
    HostKeyCheck* hostKeys_;
    const std::atomic<bool>* cancel_;
    CURL* curl_ = nullptr;
    Slist headers_;
    std::string reply_;
    // libcurl writes its detailed error text here; Prepare empties it before each operation.
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace

// The concrete store stays inside this file; callers only see IRemoteStore.
std::unique_ptr<IRemoteStore> MakeCurlStore(const PublishTarget& target, const PublishCredentials& credentials,
                                            HostKeyCheck* hostKeys, const std::atomic<bool>* cancel) {
    return std::make_unique<CurlStore>(target, credentials, hostKeys, cancel);
}
