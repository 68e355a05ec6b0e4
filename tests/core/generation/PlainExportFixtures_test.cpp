// With "optimize output" off, every demo site exports exactly the bytes the
// program wrote before that setting existed (kept under fixtures/exports: the
// pages as they were, and the SHA-256 of every file), both as the demo site
// stores itself and after a save that writes every property of every object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/document/TesseraDoc.h"
#include "core/generation/ExportSite.h"
#include "core/library/Instantiate.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/services/Paths.h"
#include "core/services/Sha256.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

namespace fs = std::filesystem;

namespace {

// The demo sites with a kept export under fixtures/exports, each kept under the last part of its
// path.
const char* const kDemoSites[] = {"Blog/AllotmentDiary", "Business/Oakline", "Portfolio/LenaOrtiz",
                                  "Restaurant/Limone"};

std::string ReadAll(const fs::path& path) {
    std::string bytes;
    ReadTextFile(path.string(), bytes);
    return bytes;
}

// Relative path: SHA-256, as `sha256sum` lists it.
std::map<std::string, std::string> ReadManifest(const fs::path& file) {
    // A line is 64 hash characters, two separator characters, then the path, so the path starts at
    // 66. Shorter lines, such as an empty one, are skipped.
    std::map<std::string, std::string> manifest;
    std::istringstream lines(ReadAll(file));
    std::string line;
    while (std::getline(lines, line))
        if (line.size() > 66) manifest[line.substr(66)] = line.substr(0, 64);
    return manifest;
}

// Keys take the same relative form as the manifest, so the two maps compare entry by entry.
// Folders are left out, as the manifest lists only files.
std::map<std::string, std::string> HashesOf(const fs::path& folder) {
    std::map<std::string, std::string> hashes;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            hashes[fs::relative(entry.path(), folder).string()] = Sha256Hex(ReadAll(entry.path()));
    return hashes;
}

// The first line where a page differs from the one kept, for a readable failure.
std::string FirstDifference(const std::string& kept, const std::string& written) {
    std::istringstream a(kept), b(written);
    std::string left, right;
    // The stream for the written page is read on every pass. It returns at the first line that
    // differs or where either page has run out, so a page that is only longer or shorter still
    // reports a line.
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, left));
        if (!std::getline(b, right) || !more || left != right)
            return "line " + std::to_string(line) + ":\n  kept:    " + left + "\n  written: " + right;
    }
}

class PlainExportFixtures : public ::testing::Test {
protected:
    PlainExportFixtures() {
        InstallInstantiation();
        InstallSharedObjectHooks();
    }

    // Turns optimize output off before exporting, and sends each export to a fresh numbered folder
    // so two exports in one test don't mix. The check runs both ways: every kept file must be
    // written with its hash, and every written file must be kept. When a kept copy of a differing
    // page exists, its first differing line joins the failure.
    void ExpectTheKeptExport(CTesseraDoc& doc, const std::string& siteFolder, const std::string& name) {
        doc.site.SetProperty("optimize-output", PropertyVariant("no"));
        const fs::path out = scratch.Join("out-" + std::to_string(++exports_));
        ASSERT_TRUE(ExportSite(doc.site, out.string(), siteFolder));
        const fs::path kept = fs::path(QUILLORA_FIXTURES_DIR) / "exports" / name;
        const std::map<std::string, std::string> expected = ReadManifest(kept / "MANIFEST");
        const std::map<std::string, std::string> written = HashesOf(out);
        // An empty or unreadable manifest stops here, instead of every written file being reported
        // as new.
        ASSERT_FALSE(expected.empty());
        for (const auto& [path, hash] : expected) {
            const auto found = written.find(path);
            if (found == written.end()) {
                ADD_FAILURE() << path << " is missing";
            } else if (found->second != hash) {
                ADD_FAILURE() << path << " differs"
                              << (fs::exists(kept / path) ? "\n" + FirstDifference(ReadAll(kept / path), ReadAll(out / path))
                                                          : std::string());
            }
        }
        for (const auto& [path, hash] : written) EXPECT_TRUE(expected.count(path)) << path << " is new";
    }

    CRecordingPrompt prompt;
    CScopedLibrary library;
    CScratchDirectory scratch;

private:
    int exports_ = 0;
};

TEST_F(PlainExportFixtures, DemoSitesExportAsBefore) {
    for (const char* site : kDemoSites) {
        SCOPED_TRACE(site);
        const std::string folder = PathJoin(PathJoin(QUILLORA_PROGRAM_DIR, "template"), site);
        const std::string name = fs::path(folder).filename().string();
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(PathJoin(folder, name + ".quillora")));
        ExpectTheKeptExport(doc, folder, name);
    }
}

TEST_F(PlainExportFixtures, DemoSitesSavedWithEveryPropertyExportAsBefore) {
    for (const char* site : kDemoSites) {
        SCOPED_TRACE(site);
        const std::string folder = PathJoin(PathJoin(QUILLORA_PROGRAM_DIR, "template"), site);
        const std::string name = fs::path(folder).filename().string();
        const std::string full = scratch.Join(name + "-full.quillora");
        {
            // This document goes out of scope at the end of the block, before the saved file is
            // opened anew.
            CTesseraDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(PathJoin(folder, name + ".quillora")));
            ASSERT_TRUE(doc.OnSaveDocument(full));
        }
        // The full save must be larger than the demo's own file, showing it wrote properties the
        // demo leaves out; otherwise this test would only repeat the first.
        ASSERT_GT(fs::file_size(full), fs::file_size(PathJoin(folder, name + ".quillora")));
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(full));
        // Compared against the same kept export as the demo as stored, since both must give
        // identical bytes.
        ExpectTheKeptExport(doc, folder, name);
    }
}

}  // namespace
