#include "app/design/LoadMeasuring.h"

#include "core/model/TsObject.h"
#include "core/services/ScriptText.h"

// Sizes the page element as the exported page sizes itself once loaded (the
// document's height, at least the window's), so bands placed at the bottom of
// the page sit where the export puts them; then leaves a window's height of
// room below everything to draw new objects into. When the page is wider than
// the window, the body is made as wide as the page (which then starts at the
// left edge, so it stays where it is), and bands as wide as the body reach the
// page's right edge when the surface is scrolled sideways. Run
// again, it starts afresh. Everything is read before anything is written: one
// layout for the reading, and the measuring that follows lays out only what the
// writing changed.
std::string PageFitScript(const std::string& pageName) {
    return "(function(){var p=document.getElementById(" + ScriptStringLiteral(pageName) +
           ");var d=document.documentElement,b=document.body;if(!p||!b)return;"
           "if(p.style.height||d.style.paddingBottom||b.style.minWidth)"
           "{p.style.height='';d.style.paddingBottom='';b.style.minWidth='';}"
           "var h=Math.max(b.scrollHeight,d.scrollHeight,b.offsetHeight,d.offsetHeight,d.clientHeight),room=d.clientHeight;"
           "var w=p.offsetLeft+p.offsetWidth,wide=w>d.clientWidth;"
           "p.style.height=h+'px';d.style.paddingBottom=room+'px';if(wide)b.style.minWidth=w+'px';})();";
}

namespace {

// Script text inside a script element: "</" would end the element early.
std::string InScriptElement(std::string script) {
    for (size_t at = script.find("</"); at != std::string::npos; at = script.find("</", at + 3))
        script.replace(at, 2, "<\\/");
    return script;
}

}  // namespace

std::string WithMeasuringAtLoad(const std::string& html, const CTsObject& page, int load) {
    // At the end of the body, so the page's own load handlers set up while it
    // was parsed have run before it measures.
    const std::string script =
        "(function(){var tell=console.log.bind(console);addEventListener('load',function(){" +
        PageFitScript(page.GetName()) + "tell(" + ScriptStringLiteral(kMeasuredAtLoadPrefix + std::to_string(load) + "|") +
        "+" + page.MeasureBatchScript() + ");});})();";
    const std::string element = "<script>" + InScriptElement(script) + "</script>\n";
    const size_t bodyEnd = html.rfind("</body>");
    if (bodyEnd == std::string::npos) return html + element;
    std::string out = html;
    out.insert(bodyEnd, element);
    return out;
}
