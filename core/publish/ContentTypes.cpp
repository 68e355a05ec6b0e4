/*
 * Gives a published file's media type from its extension, folded to lower case; a name with no
 * extension, or one not in the table, gives "application/octet-stream". "img/Logo.PNG" yields
 * "png" and "image/png". In "v1.0/readme" the dot lies before the last slash, so it is untyped,
 * and a name ending in "." has an empty extension that is not found.
 */
#include "core/publish/ContentTypes.h"

#include <cctype>
#include <map>

std::string ContentTypeOf(const std::string& path) {
    static const std::map<std::string, std::string> kTypes = {
        {"htm", "text/html; charset=utf-8"}, {"html", "text/html; charset=utf-8"},
        {"css", "text/css"},                 {"js", "text/javascript"},
        {"json", "application/json"},        {"xml", "application/xml"},
        {"txt", "text/plain; charset=utf-8"}, {"png", "image/png"},
        {"jpg", "image/jpeg"},               {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},                {"svg", "image/svg+xml"},
        {"webp", "image/webp"},              {"ico", "image/x-icon"},
        {"woff", "font/woff"},               {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},                 {"otf", "font/otf"},
        {"eot", "application/vnd.ms-fontobject"}, {"pdf", "application/pdf"},
        {"mp4", "video/mp4"},                {"webm", "video/webm"},
        {"mp3", "audio/mpeg"},               {"swf", "application/x-shockwave-flash"},
    };
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "application/octet-stream";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = kTypes.find(extension);
    return found == kTypes.end() ? "application/octet-stream" : found->second;
}
