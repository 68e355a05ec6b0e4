// quillora-cli arrange SITE.quillora --viewport NAME [--page NAME] -o OUT.quillora [--library DIR]
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/OpenSite.h"
#include "core/design/ViewportArrangement.h"
#include "core/document/TesseraDoc.h"
#include "core/model/TsObject.h"
#include "core/model/Viewport.h"

namespace {

// Names are quoted and joined with ", ", e.g. {"phone","tablet"} gives "phone", "tablet"; an empty
// list gives none.
std::string QuotedList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return text.empty() ? "none" : text;
}

// The viewport's number (1 for the first), 0 when the site has none of that name.
int FindViewport(const VIEWPORTARRAY& records, const std::string& name) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

// An empty name selects every page; otherwise only the first page SameName matches, and no match
// gives an empty list.
std::vector<CTsObject*> ChosenPages(CTsObject& site, const std::string& name) {
    if (name.empty()) return {site.children.begin(), site.children.end()};
    for (CTsObject* page : site.children)
        if (SameName(page->GetName(), name)) return {page};
    return {};
}

}  // namespace

// Returns 2 for usage errors, including an unknown viewport or page, 1 when loading the library,
// opening or saving fails, and 0 on success.
int RunArrange(const CliArguments& arguments) {
    if (arguments.positional.size() != 1 || arguments.viewport.empty() || arguments.output.empty()) {
        ReportError("arrange needs SITE.quillora, --viewport NAME and -o OUT.quillora (see --help)");
        return 2;
    }
    if (!LoadLibrary(arguments)) return 1;
    // The process ends right after the command: the site is left to the system.
    CTesseraDoc& document = *new CTesseraDoc;
    if (!OpenSite(arguments.positional[0], document)) return 1;
    // The site's own "viewport" value supplies the list; its 1-based position, not the name, is
    // what ArrangeForViewport receives.
    const VIEWPORTARRAY records = ParseViewports(document.site.OwnValue("viewport"));
    const int viewport = FindViewport(records, arguments.viewport);
    if (viewport == 0) {
        std::vector<std::string> names;
        for (const VIEWPORT& record : records) names.push_back(record.name);
        ReportError("the site has no viewport named \"" + arguments.viewport + "\"; its viewports: " + QuotedList(names));
        return 2;
    }
    const std::vector<CTsObject*> pages = ChosenPages(document.site, arguments.page);
    // An empty result here can only mean a named page was not found, since an empty name selects
    // all pages.
    if (pages.empty()) {
        std::vector<std::string> names;
        for (const CTsObject* page : document.site.children) names.push_back(page->GetName());
        ReportError("the site has no page named \"" + arguments.page + "\"; its pages: " + QuotedList(names));
        return 2;
    }
    // All chosen pages are arranged first, then the site is saved once; no earlier error path
    // writes anything.
    for (CTsObject* page : pages) ArrangeForViewport(*page, viewport);
    return document.OnSaveDocument(arguments.output) ? 0 : 1;
}
