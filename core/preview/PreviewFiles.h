#pragma once
#include <functional>
#include <map>
#include <string>

#include "core/generation/ExportFiles.h"

// The export files of an optimized site as the preview serves them, with
// nothing written: the site's files are found where the preview finds them
// (and only those), and what the optimizing makes is kept in memory: a file
// under its hashed name stands for the local file it copies, a made file (a
// WebP copy, a style sheet cut to a page) is held as its bytes.
class CPreviewFiles : public CExportFiles {
public:
    // `find`: the local file the preview serves at a path, or empty.
    explicit CPreviewFiles(std::function<std::string(const std::string&)> find) : find_(std::move(find)) {}

    std::string Locate(const std::string& path) const override;
    bool Put(const std::string& path, const std::string& bytes) override;
    bool PutCopy(const std::string& path, const std::string& source, const std::string& bytes) override;

    // A file made for the optimized pages: its bytes, or the local file it
    // copies. False when no such file was made.
    bool FindMade(const std::string& path, std::string& bytes, std::string& file) const;
    // Forgets what was made (another state of the site is served).
    void Clear();

private:
    std::function<std::string(const std::string&)> find_;
    std::map<std::string, std::string> made_;    // path -> bytes
    std::map<std::string, std::string> copies_;  // path -> the local file it copies
};
