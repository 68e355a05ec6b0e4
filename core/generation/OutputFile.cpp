#include "core/generation/OutputFile.h"

#include <algorithm>
#include <cstring>

#include "core/services/TextFile.h"

std::string WithCrLf(const std::string& text) {
    const size_t feeds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (feeds == 0) return text;
    std::string out(text.size() + feeds, '\0');
    char* to = out.data();
    const char* rest = text.data();
    const char* const end = rest + text.size();
    while (const void* found = std::memchr(rest, '\n', static_cast<size_t>(end - rest))) {
        const size_t line = static_cast<size_t>(static_cast<const char*>(found) - rest);
        std::memcpy(to, rest, line);
        to += line;
        *to++ = '\r';
        *to++ = '\n';
        rest += line + 1;
    }
    std::memcpy(to, rest, static_cast<size_t>(end - rest));
    return out;
}

bool WriteTextWithCrLf(const std::string& path, const std::string& text) { return WriteTextFile(path, WithCrLf(text)); }
