#include "core/preview/PreviewContent.h"

#include <utility>

#include "core/generation/ExportSite.h"
#include "core/generation/OptimizedExport.h"
#include "core/generation/PageRender.h"
#include "core/generation/Sitemap.h"
#include "core/library/ConfigLoader.h"
#include "core/model/TsObject.h"
#include "core/services/FolderPaths.h"
#include "core/services/Paths.h"

namespace {

// The folder the pages are rendered for: it exists nowhere, so the copy list
// only records where each gathered file would go and nothing is written.
const char* const kServedRoot = "/nonexistent/quillora-preview";

// compare(0, n, prefix) reads at most text.size() characters, so a text shorter than the prefix
// simply does not match; an empty prefix matches any text.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The answer form for text held in memory; file answers fill `file` instead and leave the body
// empty.
ServedAnswer TextAnswer(std::string body, std::string contentType) {
    ServedAnswer answer;
    answer.status = 200;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

}  // namespace

// made_ finds local files through this object's LocalFileOf, so the optimizer can only reach files
// the preview itself would serve. The captured `this` is why the class cannot be copied.
// StartCopyList runs in the body, after site_ and documentDirectory_ are set.
CPreviewContent::CPreviewContent(CTsObject& site, std::string documentDirectory, UpdatesChannel channel)
    : site_(&site),
      documentDirectory_(std::move(documentDirectory)),
      channel_(channel),
      made_([this](const std::string& path) { return LocalFileOf(path); }) {
    StartCopyList();
}

// rendered_ is kept so the next UpdateFor compares against what the browser showed of the old
// state; made_ is cleared because its copies name the old state's files.
void CPreviewContent::SetSite(CTsObject& site, std::string documentDirectory) {
    site_ = &site;
    documentDirectory_ = std::move(documentDirectory);
    made_.Clear();
    StartCopyList();
}

// Replaces any earlier list: destinations lie under kServedRoot, and RegisterExternalFiles adds
// the files the site names.
void CPreviewContent::StartCopyList() {
    copies_ = CopyList(kServedRoot, documentDirectory_);
    RegisterExternalFiles(*site_, kServedRoot, copies_);
}

// A page named "about" is served as "about.htm"; the name is used as it stands, with no escaping.
std::string CPreviewContent::PageFileOf(const CTsObject& page) { return page.GetName() + ".htm"; }

// A linear search of the site's direct children; if two pages share a name, the first one wins.
CTsObject* CPreviewContent::FindPage(const std::string& pageFile) const {
    for (CTsObject* page : site_->children)
        if (PageFileOf(*page) == pageFile) return page;
    return nullptr;
}

bool CPreviewContent::HasPage(const std::string& pageFile) const { return FindPage(pageFile) != nullptr; }

std::string CPreviewContent::StartPage() const {
    if (HasPage("index.htm")) return "index.htm";
    // With no "index.htm", the first child's file; an empty string signals a site without pages.
    return site_->children.empty() ? std::string() : PageFileOf(*site_->children.front());
}

bool CPreviewContent::RenderDocument(const std::string& pageFile, std::string& document) {
    CTsObject* page = FindPage(pageFile);
    if (!page) {
        rendered_.erase(pageFile);
        return false;
    }
    document = RenderPage(*page, PageForm::Export, {ConfigLoader()});
    if (document.find("file://") != std::string::npos) document = RewriteFileUrls(document, kServedRoot, copies_);
    if (WantsOptimizedOutput(*site_)) OptimizePage(page->GetName(), document, made_);
    rendered_[pageFile] = document;
    return true;
}

// For Start, rootPath "/ab12/" and a start page "index.htm" give a 302 to "/ab12/index.htm"; a
// site without pages keeps the default 404. Updates also ends in a 404, since the server answers
// that channel itself.
ServedAnswer CPreviewContent::Answer(const ServeDecision& decision, const std::string& rootPath) {
    switch (decision.target) {
        case ServeTarget::Start: {
            ServedAnswer answer;
            const std::string start = StartPage();
            if (start.empty()) return answer;
            answer.status = 302;
            answer.location = rootPath + start;
            return answer;
        }
        case ServeTarget::Page: return PageAnswer(decision.path);
        case ServeTarget::Sitemap: return SitemapAnswer();
        case ServeTarget::File: return FileAnswer(decision.path);
        case ServeTarget::Updates: break;
    }
    return ServedAnswer();
}

ServedAnswer CPreviewContent::PageAnswer(const std::string& pageFile) {
    std::string document;
    // The version is computed from the document without the script, which is the same form
    // IsCurrent hashes later.
    if (!RenderDocument(pageFile, document)) return ServedAnswer();
    const std::string version = DocumentVersion(document);
    return TextAnswer(WithReloadScript(document, channel_, version), ContentTypeOf(pageFile));
}

ServedAnswer CPreviewContent::SitemapAnswer() const {
    // The sitemap is served only when the site has its own "domain" value; otherwise the request
    // gets a 404.
    if (site_->OwnValue("domain").empty()) return ServedAnswer();
    return TextAnswer(BuildSitemap(*site_, LocalDate()), ContentTypeOf("sitemap.xml"));
}

// Lookup order: a made file held as bytes is answered from memory. A made copy leaves `file` set
// to the local file it copies. When nothing was made, both stay empty and LocalFileOf decides.
ServedAnswer CPreviewContent::FileAnswer(const std::string& path) const {
    std::string bytes;
    std::string file;
    if (made_.FindMade(path, bytes, file) && file.empty()) return TextAnswer(std::move(bytes), ContentTypeOf(path));
    if (file.empty()) file = LocalFileOf(path);
    ServedAnswer answer;
    if (file.empty()) return answer;
    answer.status = 200;
    answer.file = file;
    answer.contentType = ContentTypeOf(path);
    return answer;
}

// `why` takes Check's explanation and is dropped. substr(6) removes "files/", so "files/img/a.png"
// becomes PathJoin(siteFiles, "img/a.png"). Only a candidate that Check reports as
// SourceKind::File is served.
std::string CPreviewContent::LocalFileOf(const std::string& path) const {
    std::string why;
    if (std::string gathered = GatheredFileOf(path); !gathered.empty()) return gathered;
    const std::string& siteFiles = copies_.SiteFilesFolder();
    if (siteFiles.empty() || !StartsWith(path, "files/")) return std::string();
    const std::string candidate = PathJoin(siteFiles, path.substr(6));
    return copies_.Check(candidate, why) == SourceKind::File ? candidate : std::string();
}

// A file the pages gather into the export: named by its destination, or lying
// below a gathered folder.
std::string CPreviewContent::GatheredFileOf(const std::string& path) const {
    // Destinations outside kServedRoot are skipped. Sources() is read at the same index as
    // Destinations(), so the two lists must run in parallel.
    const std::string root = std::string(kServedRoot) + "/";
    const std::vector<std::string>& destinations = copies_.Destinations();
    std::string why;
    for (size_t i = 0; i < destinations.size(); ++i) {
        if (!StartsWith(destinations[i], root)) continue;
        const std::string place = destinations[i].substr(root.size());
        const std::string& source = copies_.Sources()[i];
        std::string candidate;
        // With place "files/lib" and source "/src/lib", the path "files/lib/a.css" yields
        // "/src/lib/a.css". The added "/" stops "files/libx" from matching. Check sees the
        // normalized path, but the candidate is returned as joined.
        if (place == path) candidate = source;
        else if (StartsWith(path, place + "/")) candidate = PathJoin(source, path.substr(place.size() + 1));
        else continue;
        if (copies_.Check(NormalPath(candidate), why) == SourceKind::File) return candidate;
    }
    return std::string();
}

// No earlier document, or a page that is gone, gives Reload; an identical document gives None.
// RenderDocument has already replaced the rendered_ entry, so the next call compares against this
// render.
PageUpdate CPreviewContent::UpdateFor(const std::string& pageFile) {
    const auto known = rendered_.find(pageFile);
    const std::string before = known == rendered_.end() ? std::string() : known->second;
    std::string after;
    if (!RenderDocument(pageFile, after) || before.empty()) return PageUpdate::Reload;
    if (after == before) return PageUpdate::None;
    return DifferOnlyInStyle(before, after) ? PageUpdate::Style : PageUpdate::Reload;
}

// Renders afresh, which also replaces the page's rendered_ entry.
bool CPreviewContent::IsCurrent(const std::string& pageFile, const std::string& version) {
    std::string document;
    return RenderDocument(pageFile, document) && DocumentVersion(document) == version;
}
