// Pages generated on several threads give what one thread gives: the same files
// with the same bytes, the same messages and log entries in the same order, on
// every demo site and on a large site with widgets, sockets, shared copies,
// viewports and colliding file names, also when a page can't be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/document/TesseraDoc.h"
#include "core/document/TreeEdits.h"
#include "core/generation/ExportSite.h"
#include "core/library/Instantiate.h"
#include "core/library/WidgetTree.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/TsObject.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

namespace fs = std::filesystem;

namespace {

// What an export left behind, with the output folder's own path taken out.
struct ExportOutcome {
    bool result = false;
    std::map<std::string, std::string> files;  // relative path: bytes, or "<folder>"
    std::vector<std::string> messages;
    std::vector<std::string> logEntries;  // without their time stamps
};

std::string ReadAll(const std::string& path) {
    std::string text;
    ReadTextFile(path, text);
    return text;
}

std::string WithoutFolder(std::string text, const std::string& folder) {
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "OUT");
    return text;
}

class ParallelExport : public ::testing::Test {
protected:
    ParallelExport() {
        InstallInstantiation();
        InstallSharedObjectHooks();
    }

    ExportOutcome Export(CTsObject& site, const std::string& documentDirectory, unsigned threads,
                         const std::string& blockedPage) {
        const std::string out = scratch.Join("out" + std::to_string(++exports_));
        fs::create_directories(out);
        // A folder with a file in it standing where a page goes: that page can't be written.
        if (!blockedPage.empty()) std::ofstream(out + "/" + blockedPage + ".htm/keep") << "x";
        const std::string appData = scratch.Join("appdata" + std::to_string(exports_));
        OpenLogIn(appData, "");
        prompt.messages.clear();
        ExportOutcome outcome;
        outcome.result = ExportSite(site, out, documentDirectory, threads);
        CloseLog();
        outcome.messages = prompt.messages;
        for (auto& message : outcome.messages) message = WithoutFolder(message, out);
        std::string line;
        std::ifstream log(LogFilePath(appData));
        while (std::getline(log, line))
            if (line.rfind("[", 0) == 0 && line.size() > 22) outcome.logEntries.push_back(WithoutFolder(line.substr(22), out));
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            const std::string relative = fs::relative(entry.path(), out).string();
            outcome.files[relative] = entry.is_directory() ? "<folder>" : ReadAll(entry.path().string());
        }
        return outcome;
    }

    // One thread, then several (more than there are cores here, and an odd count).
    void ExpectTheSameExports(CTsObject& site, const std::string& documentDirectory,
                              const std::string& blockedPage = std::string()) {
        const ExportOutcome sequential = Export(site, documentDirectory, 1, blockedPage);
        EXPECT_GT(sequential.files.size(), site.children.size() / 2);
        for (unsigned threads : {2u, 5u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const ExportOutcome parallel = Export(site, documentDirectory, threads, blockedPage);
            EXPECT_EQ(parallel.result, sequential.result);
            EXPECT_EQ(parallel.messages, sequential.messages);
            EXPECT_EQ(parallel.logEntries, sequential.logEntries);
            ASSERT_EQ(parallel.files.size(), sequential.files.size());
            for (const auto& [path, bytes] : sequential.files) {
                const auto found = parallel.files.find(path);
                ASSERT_NE(found, parallel.files.end()) << path;
                EXPECT_TRUE(found->second == bytes) << path << " differs";
            }
        }
    }

    CRecordingPrompt prompt;
    CScopedLibrary library;
    CScratchDirectory scratch;

private:
    int exports_ = 0;
};

TEST_F(ParallelExport, EveryDemoSiteExportsAsInTurn) {
    std::vector<std::string> directories;
    std::vector<const CWidgetTree*> nodes{&library.loader.TemplateTree()};
    std::vector<std::string> folders{PathJoin(QUILLORA_PROGRAM_DIR, "template")};
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (const std::string& name : nodes[i]->names) directories.push_back(PathJoin(folders[i], name));
        for (const CWidgetTree& child : nodes[i]->children) {
            nodes.push_back(&child);
            folders.push_back(PathJoin(folders[i], child.name));
        }
    }
    ASSERT_GE(directories.size(), 4u);
    for (const std::string& directory : directories) {
        SCOPED_TRACE(directory);
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(PathJoin(directory, fs::path(directory).filename().string() + ".quillora")));
        ExpectTheSameExports(doc.site, directory);
    }
}

TEST_F(ParallelExport, ALargeSiteExportsAsInTurnAlsoWhenAPageCannotBeWritten) {
    // The largest demo site, its pages cloned to 200, each page naming one of a
    // few pictures of the same file name in different folders (the names the
    // copies get depend on the order they are met in) and a folder (logged).
    std::string demo;
    uintmax_t largest = 0;
    for (const auto& entry : fs::recursive_directory_iterator(PathJoin(QUILLORA_PROGRAM_DIR, "template")))
        if (entry.path().extension() == ".quillora" && entry.file_size() > largest) {
            largest = entry.file_size();
            demo = entry.path().string();
        }
    CTesseraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(demo));
    CTreeEdits edits(doc);
    SetCascadePlacementHook(nullptr);  // clones keep their places: placing each one anew takes long
    const size_t demoPages = doc.site.children.size();
    for (size_t i = 0; doc.site.children.size() < 200; ++i) ASSERT_NE(edits.ClonePage(doc.site.children[i % demoPages]), nullptr);
    for (int folder = 0; folder < 7; ++folder) {
        fs::create_directories(scratch.Join("pictures/" + std::to_string(folder)));
        std::ofstream(scratch.Join("pictures/" + std::to_string(folder) + "/photo.png")) << "picture " << folder;
    }
    for (size_t i = 0; i < doc.site.children.size(); ++i) {
        CTsObject* page = doc.site.children[i];
        const std::string picture = scratch.Join("pictures/" + std::to_string(i * 5 % 7) + "/photo.png");
        CTsObject* block = edits.AppendObject(page, nullptr, "Block");
        ASSERT_NE(block, nullptr);
        block->SetProperty("innerHTML", PropertyVariant("<img src=\"" + FileUrlFromPath(picture) + "\" /><a href=\"" +
                                                        FileUrlFromPath(scratch.Join("pictures")) + "\">all</a>"));
    }
    ASSERT_EQ(doc.site.children.size(), 200u);
    const std::string demoDirectory = fs::path(demo).parent_path().string();
    ExpectTheSameExports(doc.site, demoDirectory);
    ExpectTheSameExports(doc.site, demoDirectory, doc.site.children[120]->GetName());
}

}  // namespace
