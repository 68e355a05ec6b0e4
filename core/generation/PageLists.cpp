#include "core/generation/PageLists.h"

#include "core/generation/TextUtil.h"
#include "core/model/PageEvaluator.h"
#include "core/model/TsObject.h"

std::vector<std::string> PageFileNames(const CTsObject& site) {
    std::vector<std::string> names;
    for (const CTsObject* page : site.children) names.push_back(page->GetName() + ".htm");
    return names;
}

// The link targets of the page: anchors named the old way (document.anchors) and
// the empty <a id="..."> targets the widgets write; one line per anchor.
const char* const kAnchorScript =
    "Array.prototype.map.call(document.querySelectorAll('a[name], a[id]:not([href])'),"
    " function(a) { return a.id || a.name; }).join('\\n')";

std::vector<std::string> PageAnchors(IPageEvaluator* page) {
    std::vector<std::string> anchors;
    if (!page) return anchors;
    for (const std::string& id : SplitNonEmpty(page->Evaluate(kAnchorScript), '\n')) anchors.push_back("#" + id);
    return anchors;
}
