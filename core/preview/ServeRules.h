#pragma once
#include <string>
#include <vector>

// The rules of the live preview's HTTP server, apart from any socket: which
// requests are answered, what they ask for, and how answers are typed. The
// program's server and the command line's both decide through them.

// What a request asks for once it has passed the checks.
enum class ServeTarget {
    Start,    // the site's root: sent on to the first page
    Page,     // "<name>.htm", rendered from the site in memory
    Sitemap,  // "sitemap.xml"
    Updates,  // the channel on which the page hears of changes
    File,     // anything else: a file of the site or of the library, if served
};

struct ServeDecision {
    int status = 200;  // 200 when the request may be answered, else the status to refuse it with
    ServeTarget target = ServeTarget::File;
    std::string path;  // decoded and relative to the site's root ("files/a b.png")
};

// The path of the updates channel below the site's root.
extern const char* const kUpdatesPath;

class CServeRules {
public:
    // `token`: when not empty, every request must begin with "/<token>/".
    // `hosts`: the "host:port" values a Host header may carry (any letter case);
    // a request naming another host is refused, so a page of some other site
    // cannot reach the server through a name that points at this machine.
    CServeRules(std::string token, std::vector<std::string> hosts);

    ServeDecision Decide(const std::string& method, const std::string& target, const std::string& host) const;

    // The root of the site in the server's addresses: "/" or "/<token>/".
    std::string RootPath() const;
    const std::string& Token() const { return token_; }

private:
    bool HostAllowed(const std::string& host) const;

    std::string token_;
    std::vector<std::string> hosts_;
};

// The decoded path of a request target below the site's root, or false when the
// path is refused: no "." or ".." segment, no empty segment, no encoded "/" or
// "\", no "\", no control character, nothing outside the root.
bool DecodeServedPath(const std::string& encoded, std::string& decoded);

// The Content-Type of a served file, from its extension (any letter case);
// "application/octet-stream" when the extension is not known.
std::string ContentTypeOf(const std::string& path);

// A fresh random token for addresses (32 hexadecimal digits).
std::string NewPreviewToken();
