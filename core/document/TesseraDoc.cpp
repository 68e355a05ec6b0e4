#include "core/document/TesseraDoc.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/document/AppEventHub.h"
#include "core/document/AtomicFile.h"
#include "core/document/SavedVersions.h"
#include "core/document/TreeEdits.h"
#include "core/generation/FileCollection.h"
#include "core/model/ModelHooks.h"
#include "core/model/SharedObjects.h"
#include "core/model/SiteArchive.h"
#include "core/model/SiteReader.h"
#include "core/model/SiteWriter.h"
#include "core/model/ViewportPlacement.h"
#include "core/services/Paths.h"
#include "core/services/DetailedMessage.h"
#include "core/services/Prompt.h"
#include "core/services/ReadAheadFile.h"
#include "core/services/TextFile.h"

const char* const kDefaultBlockText =
    "<p>This is a block, like a brick to a house, you can use it to build your web page, single click to "
    "select it, hold mouse left button and move to drag it, on the right side is the properties you can "
    "change to customize it, and double click it to change its content.</p>";

namespace {

const char* const kOpenFailed = "Failed to open document.";
const char* const kUntitledBase = "Quillora";
// The starter text looks the same before and after the first widget is inserted:
// the typeface, size and line spacing the widgets' style sheets give the page.
const std::pair<const char*, const char*> kStarterStyle[] = {
    {"font-family", "arial,helvetica,sans-serif"}, {"font-size", "14px"}, {"line-height", "20px"}};

IDirectoryChooser* g_chooser = nullptr;
CTesseraDoc* g_activeDocument = nullptr;
const CTesseraDoc* g_documentInPanes = nullptr;
int g_untitledCount = 0;

// The viewport the active document shows redirects every property access; the
// destroyed members of a site leave their shared groups.
void InstallDocumentHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetCurrentViewportAccessor([] { return g_activeDocument ? g_activeDocument->currentViewport : 0; });
    InstallSharedObjectHooks();
}

// The folder part of a path, up to and including its last "/"; empty without one.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

void Raise(int event) { AppEventHub::Instance().Dispatch(event); }

// Why a file could not be read, given the error number its reading left.
std::string UnreadableFault(const std::string& filePath, int error) {
    std::error_code ignored;
    if (!std::filesystem::exists(filePath, ignored)) return "The file does not exist.";
    if (std::filesystem::is_directory(filePath, ignored)) return "It is a folder, not a file.";
    return std::string("The file cannot be read: ") + std::strerror(error) + ".";
}

// The fixed message, with the file and the reason as its detail (and in the log).
void ShowOpenFailure(const std::string& filePath, const std::string& fault) {
    ShowMessageWithDetail(kOpenFailed, FileNameOf(filePath) + ": " + fault);
}

}  // namespace

void SetDirectoryChooser(IDirectoryChooser* chooser) { g_chooser = chooser; }

std::string& PendingTemplatePath() {
    static std::string path;
    return path;
}

CTesseraDoc* ActiveDocument() { return g_activeDocument; }
void SetActiveDocument(CTesseraDoc* document) { g_activeDocument = document; }

const CTesseraDoc* DocumentInPanes() { return g_documentInPanes; }
void SetDocumentInPanes(const CTesseraDoc* document) { g_documentInPanes = document; }

CTesseraDoc::CTesseraDoc() {
    InstallDocumentHooks();
    history.onTreeChanged = [this] { KeepShownPageAttached(); };
}

CTesseraDoc::~CTesseraDoc() {
    HandClipboardsOver(site);
    if (g_activeDocument == this) g_activeDocument = nullptr;
    // The history goes first (member order): what only it held is destroyed while
    // the site still stands.
}

bool CTesseraDoc::OnNewDocument() {
    title = kUntitledBase + std::to_string(++g_untitledCount);
    std::string& pending = PendingTemplatePath();
    if (!pending.empty() && FileExists(pending)) {
        std::string text;
        if (!ReadTextFile(pending, text)) {
            ShowMessage("Can't create file, " + std::to_string(errno) + ".");
            pending.clear();
            return false;
        }
        std::string fault;
        const bool read = ReadSiteText(site, std::move(text), fault);
        if (!read) ShowOpenFailure(pending, fault);
        else templatePath = pending;
        pending.clear();
        return read;
    }
    // A new site exports in its fast form; files made before the setting keep the plain one.
    site.SetProperty("optimize-output", PropertyVariant("yes"));
    CTsObject* page = site.children[static_cast<size_t>(site.CreatePage())];
    auto* block = new CTsObject(page, "Block");
    PlaceInOtherViewports(*block, *page, 0);
    page->AppendChild(block);
    block->SetInnerHTML(kDefaultBlockText);
    for (const auto& [name, value] : kStarterStyle)
        if (block->properties.FindOwn(name)) block->SetProperty(name, PropertyVariant(value));
    if (site.children.size() == 1) {
        page->SetProperty("name", PropertyVariant("index"));
        if (page->properties.FindOwn("title")) page->SetProperty("title", PropertyVariant("index"));
    }
    return true;
}

bool CTesseraDoc::OnOpenDocument(const std::string& filePath) {
    // Read ahead on a thread of its own while what has arrived is parsed.
    CReadAheadFile file;
    if (!file.Open(filePath)) {
        ShowOpenFailure(filePath, UnreadableFault(filePath, errno));
        return false;
    }
    const bool wasModified = std::exchange(modified, true);
    std::string fault;
    if (!ReadSiteText(site, file, fault)) {
        if (fault.empty()) {
            modified = wasModified;  // nothing was read, as when the file cannot be opened
            fault = UnreadableFault(filePath, file.Error());
        }
        ShowOpenFailure(filePath, fault);
        return false;
    }
    path = filePath;
    title = FileNameOf(filePath);
    modified = false;
    return true;
}

bool CTesseraDoc::OnSaveDocument(const std::string& filePath) {
    if (shownPage) SyncSharedFromPage(*shownPage);
    // The file about to be replaced stays as a saved version.
    KeepSavedVersion(filePath);
    const auto writeSite = [this](const TextSink& write) { return WriteSiteFile(site, write); };
    switch (WriteFileAtomically(filePath, writeSite)) {
        case AtomicWriteResult::CannotCreate:
            ShowMessage("Incorrect filename.");
            return false;
        case AtomicWriteResult::WriteFailed:
            ShowMessage("Failed to save document.");
            return false;
        case AtomicWriteResult::Written:
            break;
    }
    modified = false;
    return true;
}

bool CTesseraDoc::DoSave(const std::string* filePath, bool replace) {
    std::string target = filePath ? *filePath : std::string();
    if (target.empty()) {
        std::string directory;
        std::string siteName = site.GetName();
        if (!g_chooser || !g_chooser->ChooseDirectory("Save Site to Directory", directory, siteName)) return false;
        if (strcasecmp(siteName.c_str(), site.GetName().c_str()) != 0)
            site.SetProperty("name", PropertyVariant(siteName));
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error) ShowMessage("SHCreateDirectoryEx returns " + std::to_string(error.value()));
        target = PathJoin(directory, site.GetName() + ".quillora");
    }
    if (replace) CollectSiteFiles(site, target, path.empty() ? templatePath : path);
    if (!OnSaveDocument(target)) return false;
    if (replace) {
        path = target;
        title = FileNameOf(target);
    }
    return true;
}

void CTesseraDoc::OnCloseDocument() {
    // The panes show the active site only: they let go of this site's objects when
    // they show it (or when nothing has told which site they show); the panes of
    // another site stay as they are.
    const CTesseraDoc* shownInPanes = DocumentInPanes();
    if (!shownInPanes || shownInPanes == this) Raise(ClearPanes);
    HandClipboardsOver(site);
    shownPage = nullptr;
}

bool CTesseraDoc::Serialize(CJsonArchive& archive) { return SerializeSite(site, archive); }

std::string CTesseraDoc::GetDocumentDirectory() const {
    if (!path.empty()) return FolderOf(path);
    if (!templatePath.empty()) return FolderOf(templatePath);
    return ProgramDirectory();
}

void CTesseraDoc::KeepShownPageAttached() {
    if (shownPage && !HasPage(shownPage)) shownPage = FirstPage();
}

int CTesseraDoc::AddPageCommand() {
    const int index = site.CreatePage();
    Raise(RefreshSiteTree);
    Raise(SetModified);
    return index;
}

int CTesseraDoc::DuplicatePage(CTsObject& page) {
    const int index = site.AppendChild(page.Clone());
    Raise(RefreshSiteTree);
    Raise(SetModified);
    return index;
}
