#include "core/generation/ExportSite.h"

#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/generation/ExportMarker.h"
#include "core/generation/FileCollection.h"
#include "core/generation/LibraryPath.h"
#include "core/generation/OptimizedExport.h"
#include "core/generation/OrderedPageRender.h"
#include "core/generation/PageWriter.h"
#include "core/generation/SafeCopy.h"
#include "core/generation/TextUtil.h"
#include "core/library/ConfigLoader.h"
#include "core/model/TsObject.h"
#include "core/services/FolderPaths.h"
#include "core/services/Paths.h"
#include "core/services/Prompt.h"

namespace {

// Every page name must make a plain file name inside the export directory, and
// no two pages may make the same one (letter case aside, as on many servers).
bool CheckPageNames(const CTsObject& site) {
    std::unordered_set<std::string> taken;
    for (const CTsObject* page : site.children) {
        const std::string name = page->GetName();
        if (!IsValidName(name)) {
            ShowMessage("Can't export page \"" + name +
                        "\": a page name can only contain letters, digits, \"-\" and \"_\", and can't begin with "
                        "a digit.");
            return false;
        }
        if (!taken.insert(FoldCase(name)).second) {
            ShowMessage("Can't export page \"" + name + "\": another page has the same name.");
            return false;
        }
    }
    return true;
}

// Rewrites a page's file addresses and hands it to the writer; false once a page
// could not be written. Registering a page's files may log, so it waits for the
// pages before it: after a page that cannot be written no later one registers
// anything, as when each page was written before the next was begun.
bool HandOverPage(const CTsObject& page, std::string& document, const std::string& directory, CopyList& copies,
                  CPageWriter& writer) {
    // Only a text that names a local file has anything to rewrite.
    if (document.find("file://") != std::string::npos) {
        std::string unwritten;
        if (!writer.Finish(unwritten)) return false;
        document = RewriteFileUrls(document, directory, copies);
    } else if (writer.Stopped()) {
        return false;
    }
    writer.Write(PathJoin(directory, page.GetName() + ".htm"), std::move(document));
    return true;
}

// The library files an object and the objects below it name, in tree order.
void CollectExternalFiles(const CTsObject& object, std::vector<std::string>& entries) {
    for (std::string& entry : SplitNonEmpty(object.externalFiles, ';')) entries.push_back(std::move(entry));
    for (const CTsObject* child : object.children) CollectExternalFiles(*child, entries);
}

void RegisterLibraryFiles(const std::vector<std::string>& entries, const std::string& directory, CopyList& copies) {
    for (const std::string& entry : entries) RegisterCopy(ResolveLibraryPath(entry), directory, copies);
}

// Pages are rendered on several threads and handed over, with their files
// registered, one after another in page order; a thread of its own writes them.
// The library files each page names are gathered as it is handed over, while its
// objects are fresh from rendering. Gives the page that could not be written,
// empty when all were.
std::string WritePages(CTsObject& site, const std::string& target, CopyList& copies, CSafeCopier& copier,
                       unsigned threads, std::vector<std::string>& libraryFiles) {
    CPageWriter writer(copier);
    const auto handOver = [&](CTsObject& page, std::string& document) {
        if (!HandOverPage(page, document, target, copies, writer)) return false;
        CollectExternalFiles(page, libraryFiles);
        return true;
    };
    // The export form reads the base layout and has no <base>: the library is all it takes.
    const RenderContext context{ConfigLoader()};
    RenderPagesInOrder(site.children, PageForm::Export, context, threads, handOver);  // stops only when the writer did
    std::string unwritten;
    writer.Finish(unwritten);
    return unwritten;
}

// The paths below the export folder that the export writes: its pages and the
// destinations of its copies.
std::vector<std::string> WrittenPaths(const CTsObject& site, const std::string& target, const CopyList& copies) {
    std::vector<std::string> written;
    for (const CTsObject* page : site.children) written.push_back(page->GetName() + ".htm");
    const std::string prefix = target + "/";
    for (const std::string& destination : copies.Destinations())
        if (destination.compare(0, prefix.size(), prefix) == 0) written.push_back(destination.substr(prefix.size()));
    return written;
}

void RegisterFilesFolder(const std::string& directory, CopyList& copies) {
    const std::string& source = copies.SiteFilesFolder();
    const std::string target = PathJoin(directory, "files");
    if (!source.empty() && ResolvedPath(source) != ResolvedPath(target)) copies.Add(source, target);
}

}  // namespace

void RegisterExternalFiles(const CTsObject& object, const std::string& directory, CopyList& copies) {
    std::vector<std::string> entries;
    CollectExternalFiles(object, entries);
    RegisterLibraryFiles(entries, directory, copies);
}

std::string ExportDirectoryFault(const std::string& directory, const std::string& documentDirectory) {
    if (NormalPath(directory).empty()) return "Can't export: no export directory was given.";
    if (documentDirectory.empty()) return std::string();
    const std::string files = PathJoin(NormalPath(documentDirectory), "files");
    if (!IsSameOrInside(ResolvedPath(directory), ResolvedPath(files))) return std::string();
    return "Can't export into \"" + directory + "\": it lies inside the site's files folder \"" + files +
           "\", which the export copies.";
}

bool ExportSite(CTsObject& site, const std::string& directory, const std::string& documentDirectory,
                unsigned threads) {
    std::vector<LeftOutFile> leftOut;
    return ExportSite(site, directory, documentDirectory, leftOut, threads);
}

bool ExportSite(CTsObject& site, const std::string& directory, const std::string& documentDirectory,
                std::vector<LeftOutFile>& leftOut, unsigned threads) {
    if (!EqualsNoCase(site.type, "Site")) {
        ShowMessage("Must export from site object.");
        return false;
    }
    if (!CheckPageNames(site)) return false;
    if (const std::string fault = ExportDirectoryFault(directory, documentDirectory); !fault.empty()) {
        ShowMessage(fault);
        return false;
    }
    const std::string target = NormalPath(directory);
    CopyList copies(target, documentDirectory);
    MakeDirectories(target);
    CSafeCopier copier(copies.SiteFolder(), target);
    // The site's own library files come before its pages'.
    std::vector<std::string> libraryFiles = SplitNonEmpty(site.externalFiles, ';');
    // A failure is shown once the other threads have stopped: the prompt may run
    // the program's event loop.
    if (const std::string unwritten = WritePages(site, target, copies, copier, threads, libraryFiles);
        !unwritten.empty()) {
        ShowMessage("Can't write to file " + unwritten + ".");
        return false;
    }
    RegisterLibraryFiles(libraryFiles, target, copies);
    RegisterFilesFolder(target, copies);
    leftOut = copies.leftOut;
    // The marker first: even an export that fails part way lists what it wrote.
    WriteExportMarker(target, WrittenPaths(site, target, copies));
    if (!CopyFiles(copies)) return false;
    // Optimizing rewrites the finished pages and adds its files beside the
    // copies, inside the folders the marker already lists.
    if (!WantsOptimizedOutput(site) || OptimizeExport(site, target)) return true;
    ShowMessage("Can't write the optimized pages and their files into " + target + ".");
    return false;
}
