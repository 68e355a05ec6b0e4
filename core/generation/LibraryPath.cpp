/*
 * Turns support paths into file URLs: "widgets/" paths resolve under the loaded library's
 * directory, "bootstrap/" and "thirdparty/" paths under the program directory.
 * RewriteExternalFiles applies the same mapping to every occurrence of the ExternalFiles entries
 * in a text. The overloads without a CConfigLoader use ConfigLoader().
 */
#include "core/generation/LibraryPath.h"

#include "core/generation/TextUtil.h"
#include "core/library/ConfigLoader.h"
#include "core/services/Paths.h"

std::string LibraryDirectory(const CConfigLoader& library) {
    // Falls back to the program directory when the library isn't loaded or reports an empty
    // directory.
    return library.IsLoaded() && !library.Directory().empty() ? library.Directory() : ProgramDirectory();
}

std::string LibraryDirectory() { return LibraryDirectory(ConfigLoader()); }

std::string ProgramFileUrl(const std::string& relative) { return FileUrlFromPath(ProgramDirectory()) + relative; }

std::string ResolveLibraryPath(const std::string& path, const CConfigLoader& library) {
    if (StartsWith(path, "widgets/")) return FileUrlFromPath(LibraryDirectory(library)) + path;
    if (StartsWith(path, "bootstrap/") || StartsWith(path, "thirdparty/")) return ProgramFileUrl(path);
    return path;
}

std::string ResolveLibraryPath(const std::string& path) { return ResolveLibraryPath(path, ConfigLoader()); }

namespace {

// Replaces each occurrence of `entry` by `prefix` + `entry`, except where the
// prefix stands there already: a nested object of the same widget has rewritten
// the text before, and a second rewrite would double the address.
void PrefixOccurrences(std::string& text, const std::string& entry, const std::string& prefix) {
    // A text without the entry is left untouched.
    size_t position = text.find(entry);
    if (position == std::string::npos) return;
    std::string out;
    size_t start = 0;
    while (position != std::string::npos) {
        out.append(text, start, position - start);
        const bool done = position >= prefix.size() && text.compare(position - prefix.size(), prefix.size(), prefix) == 0;
        if (!done) out += prefix;
        out += entry;
        // The search goes on in the original text past the entry, so matches never overlap.
        start = position + entry.size();
        position = text.find(entry, start);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

}  // namespace

void RewriteExternalFiles(std::string& text, const std::string& externalFiles, const CConfigLoader& library) {
    if (externalFiles.empty()) return;
    for (const std::string& entry : SplitNonEmpty(externalFiles, ';')) {
        const std::string url = ResolveLibraryPath(entry, library);
        // ResolveLibraryPath appends the path unchanged to the directory URL, so removing the
        // entry's length leaves that directory's URL as the prefix. An entry it leaves as is gets
        // the program directory's URL instead.
        if (url != entry) PrefixOccurrences(text, entry, url.substr(0, url.size() - entry.size()));
        else PrefixOccurrences(text, entry, ProgramFileUrl(""));
    }
}
