#include "core/generation/LibraryLoader.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// The attributes Bootstrap's scripts act on when an element is clicked, and
// those they act on as the page loads.
const char* const kOnClick[] = {"data-toggle", "data-dismiss", "data-slide"};
const char* const kOnLoad[] = {"data-ride", "data-spy"};

bool ContainsAny(const std::string& text, const char* const* begin, const char* const* end) {
    return std::any_of(begin, end, [&](const char* part) { return text.find(part) != std::string::npos; });
}

// A JavaScript string literal of `text` that can stand inside a script element.
std::string ScriptString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '<' || byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

bool MarkupNeedsBootstrap(const std::string& markup) {
    return ContainsAny(markup, std::begin(kOnClick), std::end(kOnClick)) || ContainsAny(markup, std::begin(kOnLoad), std::end(kOnLoad));
}

bool LibrariesCanWaitForVisitor(const std::string& markup, bool ownScriptsUseLibraries) {
    return !ownScriptsUseLibraries && ContainsAny(markup, std::begin(kOnClick), std::end(kOnClick)) &&
           !ContainsAny(markup, std::begin(kOnLoad), std::end(kOnLoad));
}

std::string LibraryLoaderScript(const std::vector<std::string>& sources) {
    std::string list;
    for (const std::string& source : sources) list += (list.empty() ? "" : ",") + ScriptString(source);
    return "(function(d,w){var s=[" + list +
           "],i=0,ready=false,held=null,first=[\"pointerdown\",\"touchstart\",\"keydown\",\"focusin\"];"
           "function next(){if(i<s.length){var e=d.createElement(\"script\");e.src=s[i++];e.onload=e.onerror=next;"
           "d.head.appendChild(e);return;}ready=true;if(held){var t=held;held=null;t.click();}}"
           "function load(){if(i)return;first.forEach(function(n){d.removeEventListener(n,load,true);});next();}"
           "first.forEach(function(n){d.addEventListener(n,load,{capture:true,passive:true});});"
           "d.addEventListener(\"click\",function(e){if(ready||!e.target.closest)return;"
           "var t=e.target.closest(\"[data-toggle],[data-dismiss],[data-slide],[data-slide-to]\");if(!t)return;"
           "e.preventDefault();e.stopPropagation();held=t;load();},true);"
           "w.addEventListener(\"load\",function(){s.forEach(function(u){var l=d.createElement(\"link\");"
           "l.rel=\"prefetch\";l.href=u;d.head.appendChild(l);});});})(document,window);";
}
