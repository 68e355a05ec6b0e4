#pragma once
#include <string>

// Where the optimizing pass finds the files of an export and puts the ones it
// makes: an export folder on disk, or the live preview's memory. Paths are
// relative to the export's root and "/"-separated; the pass never hands on a
// path that leads out of the root.
class CExportFiles {
public:
    virtual ~CExportFiles() = default;

    // The local file holding the export's file at `path`, or empty when the
    // export holds no such file.
    virtual std::string Locate(const std::string& path) const = 0;
    // Puts made bytes into the export as `path`; false when that fails.
    virtual bool Put(const std::string& path, const std::string& bytes) = 0;
    // Puts a copy of the export's file `source` (whose bytes are `bytes`) into
    // the export as `path`.
    virtual bool PutCopy(const std::string& path, const std::string& /*source*/, const std::string& bytes) {
        return Put(path, bytes);
    }
};

// The files of a finished export in a folder.
class CExportFolderFiles : public CExportFiles {
public:
    explicit CExportFolderFiles(std::string folder) : folder_(std::move(folder)) {}

    std::string Locate(const std::string& path) const override;
    // A file of the same name and size already there is kept (the name carries
    // a hash of the content); a link standing there is replaced, never written
    // through.
    bool Put(const std::string& path, const std::string& bytes) override;
    // Removes a file of the export.
    void Remove(const std::string& path) const;

private:
    std::string folder_;
};

// Whether a path written relative to an export's root stays inside it: not
// empty, not absolute, and no ".." that climbs above the root.
bool StaysInsideExport(const std::string& path);
