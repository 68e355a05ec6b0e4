#include "core/generation/FileCollection.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <json/json.h>

#include "core/generation/LibraryPath.h"
#include "core/generation/SafeCopy.h"
#include "core/model/TsObject.h"
#include "core/services/FolderPaths.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"
#include "core/services/Regex.h"
#include "core/services/TextCompare.h"
#include "core/services/JsonParse.h"

namespace fs = std::filesystem;

namespace {

// Destinations this long are refused before anything is copied.
constexpr size_t kMaxDestinationLength = 260;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// A relative reference written into a page: characters that an address may not
// carry are percent-encoded, and so are "(" ")" "'".
bool IsUnsafeInReference(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '%' || c == '"' || c == '<' || c == '>' || c == '#' || c == '?' ||
           c == '(' || c == ')' || c == '\'' || c == '\\';
}


// Registers a file gathered into the "files" folder under a name nothing else of
// the export has taken: no other source, and nothing the site's own "files"
// folder brings.
std::string RegisterIntoFiles(const std::string& path, const std::string& directory, CopyList& copies) {
    size_t index = copies.IndexOf(path);
    if (index == CopyList::npos) {
        const std::string folder = PathJoin(directory, "files");
        const std::string name = fs::path(path).filename().string();
        int& underscores = copies.underscores[FoldCase(name)];
        std::string destination = PathJoin(folder, std::string(static_cast<size_t>(underscores), '_') + name);
        while (copies.IsTaken(destination)) {
            ++underscores;
            destination = PathJoin(folder, std::string(static_cast<size_t>(underscores), '_') + name);
        }
        index = copies.Add(path, destination);
    }
    return "files/" + EscapeFileReference(fs::path(copies.Destinations()[index]).filename().string());
}

// One file URL found in a text: where it stands and what it says.
struct UrlMatch {
    size_t position = 0;
    size_t length = 0;
};

// Every match of the two patterns, the wrapped one first, each from left to
// right: the order in which the files are named. A match begins with its
// pattern's fixed opening, so each search starts where that opening next stands:
// the pattern engine walks a long page far slower than a plain search does.
std::vector<UrlMatch> FindFileUrls(const std::string& text) {
    struct Pattern {
        CRegex expression;
        const char* opening;
        size_t skip;  // "url(" or the quote
    };
    static const Pattern wrapped{CRegex("url\\(file://[^\\)]+\\)"), "url(file://", 4};
    static const Pattern quoted{CRegex("\"file://[^\"]+\""), "\"file://", 1};
    std::vector<UrlMatch> matches;
    for (const Pattern* pattern : {&wrapped, &quoted}) {
        size_t start = 0, position = 0, length = 0;
        while ((start = text.find(pattern->opening, start)) != std::string::npos &&
               pattern->expression.Search(text, start, &position, &length)) {
            matches.push_back({position + pattern->skip, length - pattern->skip - 1});
            start = position + (length > 0 ? length : 1);
        }
    }
    return matches;
}

bool StandsBefore(const UrlMatch& a, const UrlMatch& b) { return a.position < b.position; }

void LogFailedCopy(const CopyList& copies) {
    WriteLog("copy failed.\n");
    WriteLog("-----------------\n");
    for (size_t i = 0; i < copies.Sources().size(); ++i)
        WriteLog("from %s to %s\n", copies.Sources()[i].c_str(), copies.Destinations()[i].c_str());
    WriteLog("-----------------\n");
}

}  // namespace

std::string EscapeFileReference(const std::string& relativePath) {
    return PercentEncode(relativePath, IsUnsafeInReference);
}

CopyList::CopyList(const std::string& targetFolder, const std::string& siteFolder)
    : targetFolder_(NormalPath(targetFolder)), siteFolder_(NormalPath(siteFolder)), checker_(siteFolder, targetFolder) {
    if (siteFolder_.empty()) return;
    const std::string files = PathJoin(siteFolder_, "files");
    std::string why;
    if (Check(files, why) != SourceKind::Folder) {
        if (!why.empty()) LogNotCopied(files, why);
        return;
    }
    siteFiles_ = files;
    TakeNamesOf(files, PathJoin(targetFolder_, "files"));
}

void CopyList::TakeNamesOf(const std::string& folder, const std::string& into) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        taken_.insert(FoldCase(PathJoin(into, entry->path().filename().string())));
}

size_t CopyList::Add(const std::string& source, const std::string& destination) {
    const auto [found, added] = sourceIndex_.emplace(source, sources_.size());
    if (!added) return found->second;
    sources_.push_back(source);
    destinations_.push_back(destination);
    taken_.insert(FoldCase(destination));
    return found->second;
}

size_t CopyList::IndexOf(const std::string& source) const {
    auto found = sourceIndex_.find(source);
    return found == sourceIndex_.end() ? npos : found->second;
}

bool CopyList::IsTaken(const std::string& destination) const { return taken_.count(FoldCase(destination)) != 0; }

std::string LocalPathFromFileUrl(const std::string& url) {
    if (!StartsWithNoCase(url, "file:")) return std::string();
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        if (StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
        else if (!rest.empty() && rest[0] != '/') rest = "//" + rest;  // a network share
    }
    std::string path = PercentDecode(rest);
    // "file:///C:/x" names a drive path, kept in its own form.
    if (path.size() >= 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':')
        path = path.substr(1);
    return path;
}

namespace {

// The part of `path` below `folder`, when it lies strictly below it.
bool RelativeBelow(const std::string& path, const std::string& folder, std::string& relative) {
    if (folder.empty() || path == folder || !IsSameOrInside(path, folder)) return false;
    relative = path.substr(folder.size() + (folder.back() == '/' ? 0 : 1));
    return true;
}

// The reference of a file that may be collected; empty when it may not (logged).
std::string DecideReference(const std::string& fileUrl, const std::string& path, const std::string& directory,
                            CopyList& copies) {
    const std::string target = NormalPath(directory);
    std::string relative;
    // Already inside the target's own "files" folder: only the reference changes.
    if (RelativeBelow(path, PathJoin(target, "files"), relative)) return "files/" + EscapeFileReference(relative);
    std::string why;
    const SourceKind kind = copies.Check(path, why);
    if (kind == SourceKind::Folder || kind == SourceKind::Refused || kind == SourceKind::Outside) {
        LogNotCopied(fileUrl, kind == SourceKind::Folder ? "names a folder, not a file" : why);
        if (kind == SourceKind::Outside) copies.leftOut.push_back({fileUrl, path});
        return std::string();
    }
    // The site's own "files" folder travels whole: its files keep their names.
    if (kind == SourceKind::File && RelativeBelow(path, copies.SiteFilesFolder(), relative))
        return "files/" + EscapeFileReference(relative);
    // Library and support files keep their place relative to the program, and so
    // do the files of a widget library loaded from elsewhere (a tool's --library).
    for (const std::string& base : {ProgramDirectory(), LibraryDirectory()}) {
        if (RelativeBelow(path, NormalPath(base), relative)) {
            copies.Add(path, PathJoin(directory, relative));
            return EscapeFileReference(relative);
        }
    }
    return RegisterIntoFiles(path, directory, copies);
}

}  // namespace

std::string RegisterCopy(const std::string& fileUrl, const std::string& directory, CopyList& copies) {
    const auto known = copies.references.find(fileUrl);
    if (known != copies.references.end()) return known->second;
    // "dir/../x" steps are resolved first, so a reference cannot pass for a file
    // below the program or the target folder and be copied outside the target.
    const std::string local = LocalPathFromFileUrl(fileUrl);
    std::string reference = local.empty() ? std::string() : DecideReference(fileUrl, NormalPath(local), directory, copies);
    if (reference.empty()) reference = fileUrl;
    copies.references.emplace(fileUrl, reference);
    return reference;
}

std::string RewriteFileUrls(const std::string& text, const std::string& directory, CopyList& copies) {
    std::vector<UrlMatch> matches = FindFileUrls(text);
    std::vector<std::string> references;
    references.reserve(matches.size());
    for (const UrlMatch& match : matches)
        references.push_back(RegisterCopy(text.substr(match.position, match.length), directory, copies));
    // Written in the order they stand; a match overlapping an earlier one is left.
    std::vector<size_t> order(matches.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return StandsBefore(matches[a], matches[b]); });
    std::string result;
    result.reserve(text.size());
    size_t written = 0;
    for (size_t i : order) {
        if (matches[i].position < written) continue;
        result.append(text, written, matches[i].position - written);
        result += references[i];
        written = matches[i].position + matches[i].length;
    }
    result.append(text, written, std::string::npos);
    return result;
}

bool CopyFiles(const CopyList& copies) {
    const std::vector<std::string>& sources = copies.Sources();
    const std::vector<std::string>& destinations = copies.Destinations();
    for (size_t i = 0; i < destinations.size(); ++i) {
        if (destinations[i].size() >= kMaxDestinationLength) {
            ShowMessage(
                "File name is too long, please make it short, you also need to re-assign the new name to the "
                "property or re-insert it to block.\n" +
                sources[i]);
            return false;
        }
    }
    CSafeCopier copier(copies.SiteFolder(), copies.TargetFolder());
    for (size_t i = 0; i < sources.size(); ++i) {
        std::error_code error;
        if (!copier.Copy(sources[i], destinations[i], error)) {
            LogFailedCopy(copies);
            ShowMessage("Copy file failed, Return code = " + std::to_string(error ? error.value() : -1));
            return false;
        }
    }
    return true;
}

// ---- collection of a site's files into a new site folder ------------------------------

namespace {

bool IsFileSubtype(const std::string& subtype) {
    return subtype == "File" || subtype == "CSSFile" || subtype == "JSFile" || subtype == "FontFile";
}

bool IsDataSubtype(const std::string& subtype) { return subtype == "DataTree" || subtype == "DataList"; }

std::string RelocateDataText(const std::string& text, const CPropertyMap& format, const std::string& directory,
                             CopyList& copies);

const char* const kChildren = "children";

void RelocateRecords(Json::Value& records, const CPropertyMap& format, const std::string& directory,
                     CopyList& copies) {
    if (!records.isArray()) return;
    for (Json::Value& record : records) {
        if (!record.isObject()) continue;
        for (const auto& [field, definition] : format.Own()) {
            if (!record.isMember(field)) continue;
            Json::Value* value = &record[field];
            if (!value->isString()) continue;
            const std::string text = value->asString();
            const std::string& subtype = definition.Subtype();
            if (IsFileSubtype(subtype) && StartsWithNoCase(text, "file:"))
                *value = RegisterCopy(text, directory, copies);
            else if (IsDataSubtype(subtype))
                *value = RelocateDataText(text, definition.DataFormat(), directory, copies);
        }
        if (record.isMember(kChildren)) RelocateRecords(record[kChildren], format, directory, copies);
    }
}

// A data list or tree value: every file field of every record, nested lists and
// children included. A text that is no JSON array stays as it is.
std::string RelocateDataText(const std::string& text, const CPropertyMap& format, const std::string& directory,
                             CopyList& copies) {
    Json::Value records;
    if (!ParseJsonValue(text, records) || !records.isArray()) return text;
    RelocateRecords(records, format, directory, copies);
    return Json::StyledWriter().write(records);
}

void RelocateObject(CTsObject& object, const std::string& directory, CopyList& copies) {
    // Read first, written after: only the values that hold a file become the
    // object's own entries.
    std::vector<std::pair<std::string, std::string>> relocated;
    for (const auto& [name, property] : std::as_const(object.properties).Own()) {
        const std::string& text = property.value.text;
        if (text.empty()) continue;
        const std::string& subtype = property.Subtype();
        if (IsDataSubtype(subtype))
            relocated.emplace_back(name, RelocateDataText(text, property.DataFormat(), directory, copies));
        else if (IsFileSubtype(subtype) && StartsWithNoCase(text, "file:"))
            relocated.emplace_back(name, RegisterCopy(text, directory, copies));
        else if (name == "innerHTML")
            relocated.emplace_back(name, RewriteFileUrls(text, directory, copies));
    }
    for (auto& [name, text] : relocated) object.properties.FindOwn(name)->SetValue(PropertyVariant(std::move(text)));
    for (CTsObject* child : object.children) RelocateObject(*child, directory, copies);
}

std::string FolderBeforeLastSeparator(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Every sub-folder of the old site folder travels whole to the new one.
void AddSubFolders(const std::string& oldFolder, const std::string& newFolder, CopyList& copies) {
    std::error_code error;
    if (oldFolder.empty() || !fs::is_directory(oldFolder, error)) return;
    for (const auto& entry : fs::directory_iterator(oldFolder, error)) {
        if (!entry.is_directory(error)) continue;
        const std::string name = entry.path().filename().string();
        const std::string from = PathJoin(oldFolder, name);
        const std::string to = PathJoin(newFolder, name);
        if (NormalPath(from) != NormalPath(to)) copies.Add(from, to);
    }
}

}  // namespace

void CollectSiteFiles(CTsObject& site, const std::string& newSitePath, const std::string& oldSitePath) {
    const std::string folder = FolderBeforeLastSeparator(newSitePath);
    if (folder.empty()) return;
    const std::string oldFolder = FolderBeforeLastSeparator(oldSitePath);
    CopyList copies(folder, oldFolder);
    RelocateObject(site, folder, copies);
    AddSubFolders(oldFolder, folder, copies);
    CopyFiles(copies);
    std::error_code error;
    fs::create_directories(PathJoin(folder, "files"), error);
    if (error) ShowMessage("SHCreateDirectoryEx returns " + std::to_string(error.value()));
}
