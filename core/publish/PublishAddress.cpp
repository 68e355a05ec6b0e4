/*
 * Turns the address a user writes into a PublishTarget. It splits the text at "://", picks the
 * protocol, then parses either the bucket[/prefix] form or the user@host[:port]/path form. Every
 * piece is checked against a fixed set of allowed characters, and the first failure sets `error`.
 * SetS3Endpoint then fills in the S3 region and endpoint. PublishAddressText rebuilds the address
 * text from the fields. On failure the target may hold fields that were filled before the failing
 * check.
 */
#include "core/publish/PublishAddress.h"

#include <cctype>
#include <string_view>

namespace {

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

bool IsValidHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!IsHostCharacter(c)) return false;
    return true;
}

bool IsValidUser(const std::string& user) {
    if (user.empty()) return false;
    for (char c : user)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

// A folder path: "/"-separated names, none of them "." or "..", no control
// characters and none of the characters that quoting on the server would change.
bool IsValidRemotePath(std::string_view path) {
    size_t start = 0;
    // The `<=` makes the text after the last "/" count as a name too. Tracing "/a/..": the names
    // are "", "a" and "..", and ".." returns false. Empty names, from a leading slash or a doubled
    // "/", are allowed.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (name == "." || name == "..") return false;
        start = end + 1;
    }
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '%' || c == '?' ||
            c == '#')
            return false;
    return true;
}

// For example, "//a/b/" becomes "a/b".
std::string TrimSlashes(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    size_t first = 0;
    while (first < text.size() && text[first] == '/') ++first;
    return text.substr(first);
}

bool ParsePort(const std::string& text, int& port) {
    // Capping the length at 5 digits keeps stoi from overflowing. "0" and "65536" then fail the
    // range check.
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    port = std::stoi(text);
    return port > 0 && port < 65536;
}

bool ParseProtocol(const std::string& scheme, PublishProtocol& protocol) {
    if (scheme == "sftp") protocol = PublishProtocol::Sftp;
    else if (scheme == "ftps") protocol = PublishProtocol::Ftps;
    else if (scheme == "ftp") protocol = PublishProtocol::Ftp;
    else if (scheme == "s3") protocol = PublishProtocol::S3;
    else return false;
    return true;
}

bool ParseS3(const std::string& rest, PublishTarget& target, std::string& error) {
    const size_t slash = rest.find('/');
    target.bucket = rest.substr(0, slash);
    // For example, "bkt/x/y/" gives bucket "bkt" and prefix "x/y". Without a "/", substr(0, npos)
    // takes the whole text as the bucket.
    target.prefix = slash == std::string::npos ? std::string() : TrimSlashes(rest.substr(slash));
    if (target.bucket.size() < 3 || target.bucket.size() > 63) {
        error = "an S3 bucket name has 3 to 63 characters";
        return false;
    }
    for (char c : target.bucket)
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) &&
            c != '-' && c != '.') {
            error = "an S3 bucket name has lower-case letters, digits, \"-\" and \".\" only";
            return false;
        }
    // An empty prefix passes, because its single name "" is neither "." nor "..".
    if (!IsValidRemotePath(target.prefix)) {
        error = "the key prefix names \".\" or \"..\" or holds characters that are not allowed";
        return false;
    }
    return true;
}

bool ParseServer(const std::string& rest, PublishTarget& target, std::string& error) {
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    // The last "@" splits the text. For "a@b@h" the user is "a@b", which IsValidUser then rejects.
    const size_t at = authority.rfind('@');
    if (at == std::string::npos) {
        error = "the address needs a user name (user@host)";
        return false;
    }
    target.user = authority.substr(0, at);
    // A ":" in the user part is taken as an embedded password, so it gets its own message before
    // the character check runs.
    if (target.user.find(':') != std::string::npos) {
        error = "the address must not hold a password; give it through the keyring or the environment";
        return false;
    }
    if (!IsValidUser(target.user)) {
        error = "the user name holds characters that are not allowed";
        return false;
    }
    std::string hostPort = authority.substr(at + 1);
    // The first ":" starts the port. "h:22:1" leaves "22:1", which fails the digit check.
    const size_t colon = hostPort.find(':');
    if (colon != std::string::npos) {
        if (!ParsePort(hostPort.substr(colon + 1), target.port)) {
            error = "the port is not a number from 1 to 65535";
            return false;
        }
        hostPort.resize(colon);
    }
    target.host = hostPort;
    if (!IsValidHost(target.host)) {
        error = "the host name is missing or holds characters that are not allowed";
        return false;
    }
    if (!IsValidRemotePath(path)) {
        error = "the folder names \".\" or \"..\" or holds characters that are not allowed";
        return false;
    }
    // "/" becomes "/" + "" and is then cleared, while "/srv/www/" becomes "/srv/www".
    target.path = "/" + TrimSlashes(path);
    if (target.path == "/") target.path.clear();
    return true;
}

}  // namespace

bool ParsePublishAddress(const std::string& text, PublishTarget& target, std::string& error) {
    // The reset keeps fields from an earlier parse from leaking into this one.
    target = PublishTarget{};
    const size_t separator = text.find("://");
    if (separator == std::string::npos || !ParseProtocol(text.substr(0, separator), target.protocol)) {
        error = "the address must begin with sftp://, ftps://, ftp:// or s3://";
        return false;
    }
    const std::string rest = text.substr(separator + 3);
    if (target.protocol == PublishProtocol::S3) return ParseS3(rest, target, error);
    return ParseServer(rest, target, error);
}

bool SetS3Endpoint(PublishTarget& target, const std::string& endpoint, const std::string& region, std::string& error) {
    // An empty region leaves target.region as it already was.
    if (!region.empty()) {
        for (char c : region)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
                error = "the region holds characters that are not allowed";
                return false;
            }
        target.region = region;
    }
    if (endpoint.empty()) {
        target.endpoint.clear();
        return true;
    }
    const size_t separator = endpoint.find("://");
    // Text without "://" gives an empty scheme and is rejected, so separator + 3 is never computed
    // from npos.
    const std::string scheme = separator == std::string::npos ? std::string() : endpoint.substr(0, separator);
    if (scheme != "http" && scheme != "https") {
        error = "the endpoint must be an http:// or https:// address";
        return false;
    }
    std::string hostPort = TrimSlashes(endpoint.substr(separator + 3));
    if (hostPort.find('/') != std::string::npos || hostPort.find('@') != std::string::npos) {
        error = "the endpoint is a host and a port, without a path or a user";
        return false;
    }
    const size_t colon = hostPort.find(':');
    int port = 0;
    if (colon != std::string::npos && !ParsePort(hostPort.substr(colon + 1), port)) {
        error = "the endpoint's port is not a number from 1 to 65535";
        return false;
    }
    // With no ":", substr(0, npos) checks the whole text. The parsed port is only validated; the
    // endpoint keeps the text as written.
    if (!IsValidHost(hostPort.substr(0, colon))) {
        error = "the endpoint's host name holds characters that are not allowed";
        return false;
    }
    target.endpoint = scheme + "://" + hostPort;
    return true;
}

std::string PublishAddressText(const PublishTarget& target) {
    switch (target.protocol) {
    case PublishProtocol::S3:
        return "s3://" + target.bucket + (target.prefix.empty() ? "" : "/" + target.prefix);
    case PublishProtocol::Sftp:
    case PublishProtocol::Ftps:
    case PublishProtocol::Ftp: {
        const char* scheme = target.protocol == PublishProtocol::Sftp ? "sftp"
                             : target.protocol == PublishProtocol::Ftps ? "ftps"
                                                                         : "ftp";
        // Port 0 is left out, and an empty path is written as "/".
        return std::string(scheme) + "://" + target.user + "@" + target.host +
               (target.port ? ":" + std::to_string(target.port) : "") + (target.path.empty() ? "/" : target.path);
    }
    }
    // Reached only for a protocol value outside the four cases above.
    return std::string();
}

// FTPS, SFTP and S3 all count as encrypted; only plain FTP returns true.
bool IsUnencrypted(const PublishTarget& target) { return target.protocol == PublishProtocol::Ftp; }
