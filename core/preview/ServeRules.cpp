/*
 * Decides, from a request's method, target and Host header, whether the preview answers it and
 * what it asks for. Decide checks in a fixed order: the method (405), the host (403), a target
 * starting with "/" (400), the token segment (403), and then each path segment's decoding (403).
 * TargetOf then classifies the decoded path. ContentTypeOf types answers by extension, and
 * NewPreviewToken makes the tokens the rules are built with.
 */
#include "core/preview/ServeRules.h"

#include <random>
#include <utility>

#include "core/services/Paths.h"
#include "core/services/TextCompare.h"

const char* const kUpdatesPath = "__updates__";

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Compares in time that does not depend on where the texts first differ, so the
// token cannot be guessed a character at a time.
bool SameSecret(const std::string& given, const std::string& secret) {
    // The loop always runs over the secret's length, and missing characters of `given` count as 0,
    // so the time depends only on the secret. For "ab" against "abc", the size mismatch alone sets
    // the difference.
    unsigned char difference = given.size() == secret.size() ? 0 : 1;
    for (size_t i = 0; i < secret.size(); ++i)
        difference |= static_cast<unsigned char>(secret[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0;
}

// Applied to decoded text: control characters, DEL and both path separators are refused.
bool IsRefusedCharacter(unsigned char c) { return c < 0x20 || c == 0x7F || c == '\\' || c == '/'; }

// Folded so both "%2F" and "%2f" are caught.
bool HoldsEncodedSeparator(const std::string& segment) {
    const std::string folded = FoldCase(segment);
    return folded.find("%2f") != std::string::npos || folded.find("%5c") != std::string::npos;
}

// Encoded separators are refused before decoding, so no segment can split into two afterwards.
// "%2e%2e" decodes to ".." and is refused after decoding, and the empty segment in "a//b" is
// refused too.
bool DecodeSegment(const std::string& segment, std::string& decoded) {
    if (HoldsEncodedSeparator(segment)) return false;
    decoded = PercentDecode(segment);
    if (decoded.empty() || decoded == "." || decoded == "..") return false;
    for (unsigned char c : decoded)
        if (IsRefusedCharacter(c)) return false;
    return true;
}

// A refusal carries only its status; the target and path are left at neutral values.
ServeDecision Refuse(int status) { return {status, ServeTarget::File, std::string()}; }

// "" gives Start and "about.htm" or "ABOUT.HTM" give Page. "sub/a.htm" gives File, because pages
// lie at the root only.
ServeTarget TargetOf(const std::string& path) {
    if (path.empty()) return ServeTarget::Start;
    if (path == kUpdatesPath) return ServeTarget::Updates;
    if (path == "sitemap.xml") return ServeTarget::Sitemap;
    if (path.find('/') == std::string::npos && EndsWithNoCase(path, ".htm")) return ServeTarget::Page;
    return ServeTarget::File;
}

}  // namespace

CServeRules::CServeRules(std::string token, std::vector<std::string> hosts)
    : token_(std::move(token)), hosts_(std::move(hosts)) {}

// Token "ab12" gives "/ab12/".
std::string CServeRules::RootPath() const { return token_.empty() ? "/" : "/" + token_ + "/"; }

// A whole-value match ignoring case; an empty host list refuses every request.
bool CServeRules::HostAllowed(const std::string& host) const {
    for (const std::string& allowed : hosts_)
        if (EqualsNoCase(host, allowed)) return true;
    return false;
}

ServeDecision CServeRules::Decide(const std::string& method, const std::string& target,
                                  const std::string& host) const {
    if (method != "GET" && method != "HEAD") return Refuse(405);
    if (!HostAllowed(host)) return Refuse(403);
    // The query and fragment are cut first. "/tok/files/a%20b.png?x=1" leaves "files/a%20b.png"
    // after the token, which decodes to "files/a b.png" with target File. "/tok" without a slash
    // is refused; "/tok/" leaves "" and so Start.
    std::string path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path[0] != '/') return Refuse(400);
    path.erase(0, 1);
    if (!token_.empty()) {
        const size_t slash = path.find('/');
        if (slash == std::string::npos || !SameSecret(path.substr(0, slash), token_)) return Refuse(403);
        path.erase(0, slash + 1);
    }
    std::string decoded;
    if (!DecodeServedPath(path, decoded)) return Refuse(403);
    return {200, TargetOf(decoded), decoded};
}

// An empty path decodes to "" (the root). A trailing slash, as in "a/", leaves an empty last
// segment and is refused.
bool DecodeServedPath(const std::string& encoded, std::string& decoded) {
    decoded.clear();
    if (encoded.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t slash = encoded.find('/', start);
        std::string segment;
        if (!DecodeSegment(encoded.substr(start, slash == std::string::npos ? std::string::npos : slash - start),
                           segment))
            return false;
        decoded += segment;
        if (slash == std::string::npos) return true;
        decoded += '/';
        start = slash + 1;
    }
}

// The extension counts only when its dot lies after the last slash: "v1.0/readme" is untyped, and
// "a.tar.gz" ends in ".gz", which is not listed. ".PNG" matches once folded.
std::string ContentTypeOf(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".htm", "text/html; charset=utf-8"},   {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},    {".js", "text/javascript; charset=utf-8"},
        {".json", "application/json"},          {".xml", "application/xml; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},  {".png", "image/png"},
        {".jpg", "image/jpeg"},                 {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},                  {".svg", "image/svg+xml"},
        {".webp", "image/webp"},                {".ico", "image/x-icon"},
        {".bmp", "image/bmp"},                  {".woff", "font/woff"},
        {".woff2", "font/woff2"},               {".ttf", "font/ttf"},
        {".otf", "font/otf"},                   {".eot", "application/vnd.ms-fontobject"},
        {".mp4", "video/mp4"},                  {".webm", "video/webm"},
        {".mp3", "audio/mpeg"},                 {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},                  {".pdf", "application/pdf"},
        {".swf", "application/x-shockwave-flash"},
    };
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "application/octet-stream";
    const std::string extension = FoldCase(path.substr(dot));
    for (const auto& [known, type] : kTypes)
        if (extension == known) return type;
    return "application/octet-stream";
}

std::string NewPreviewToken() {
    static const char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string token;
    // Each digit takes the low 4 bits of one random_device value: 32 digits, so 128 bits.
    for (int i = 0; i < 32; ++i) token += kDigits[source() & 15];
    return token;
}
