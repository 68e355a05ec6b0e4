/*
 * Decides whether a page needs jQuery and Bootstrap's script, and whether both can wait until the
 * visitor first acts on the page; it also builds the inline script that then loads them.
 * MarkupNeedsBootstrap and LibrariesCanWaitForVisitor only search the markup for the attribute
 * names in kOnClick and kOnLoad. OnlyHandlesLibraryEvents walks a script with a small scanner:
 * SkipBlank passes white space and comments, StringEnd passes string literals, ClosingParenthesis
 * passes nested parentheses, and NamesLibraryEvents checks the event string. LibraryLoaderScript
 * puts each source into the script through ScriptString.
 */
#include "core/generation/LibraryLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace {

// The attributes Bootstrap's scripts act on when an element is clicked, and
// those they act on as the page loads.
const char* const kOnClick[] = {"data-toggle", "data-dismiss", "data-slide"};
const char* const kOnLoad[] = {"data-ride", "data-spy"};

bool ContainsAny(const std::string& text, const char* const* begin, const char* const* end) {
    // A plain substring search, so "data-toggle" anywhere in the text counts, even inside a
    // paragraph's words.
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
            // A "<" or a control byte becomes a hex escape ("<" gives "\x3c"), so a source holding
            // "</script>" cannot close the element the loader stands in.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Where the white space and comments from `at` end.
size_t SkipBlank(const std::string& script, size_t at) {
    while (at < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[at]))) ++at;
        else if (script.compare(at, 2, "//") == 0) at = std::min(script.find('\n', at), script.size());
        else if (script.compare(at, 2, "/*") == 0) at = std::min(script.find("*/", at + 2), script.size() - 2) + 2;
        else break;
    }
    return at;
}

// The end of the string literal opening at `at` (past its closing quote), or npos.
size_t StringEnd(const std::string& script, size_t at) {
    // `at` must be at the opening quote; a backslash skips the character after it, so an escaped
    // quote does not end the string.
    const char quote = script[at];
    for (++at; at < script.size(); ++at) {
        if (script[at] == '\\') ++at;
        else if (script[at] == quote) return at + 1;
    }
    return std::string::npos;
}

// Past the ")" that closes the "(" before `at`, strings and comments skipped; npos when none does.
size_t ClosingParenthesis(const std::string& script, size_t at) {
    // Depth starts at 1 because the caller has already passed the "(", so a nested pair such as
    // "function(e)" raises and lowers it without ending the search.
    int depth = 1;
    while (at < script.size()) {
        at = SkipBlank(script, at);
        if (at >= script.size()) break;
        const char c = script[at];
        if (c == '"' || c == '\'' || c == '`') {
            at = StringEnd(script, at);
            // An unterminated string literal means no closing parenthesis can be found.
            if (at == std::string::npos) break;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return at + 1;
        ++at;
    }
    return std::string::npos;
}

// Whether the events a handler is given for (its first argument, a string
// literal) are all Bootstrap's ("shown.bs.tab": a name, ".bs." and the plugin).
bool NamesLibraryEvents(const std::string& script, size_t at) {
    if (at >= script.size() || (script[at] != '\'' && script[at] != '"')) return false;
    const size_t end = StringEnd(script, at);
    if (end == std::string::npos) return false;
    // The text between the quotes is split at white space, as jQuery takes a space-separated list
    // of events.
    std::istringstream names(script.substr(at + 1, end - at - 2));
    std::string name;
    bool any = false;
    while (names >> name) {
        const size_t bs = name.find(".bs.");
        // ".bs." needs a name before it and a plugin after it: "shown.bs.tab" has bs = 5 and 9 <
        // 12, so it passes; ".bs.tab" and "click" fail.
        if (bs == 0 || bs == std::string::npos || bs + 4 >= name.size()) return false;
        any = true;
    }
    // An empty event string gives false.
    return any;
}

}  // namespace

bool OnlyHandlesLibraryEvents(const std::string& script) {
    static const char* const kStarts[] = {"$(document).on(", "jQuery(document).on("};
    size_t at = SkipBlank(script, 0);
    bool any = false;
    // Every statement has to start with one of kStarts exactly as written; any other text,
    // "$(document).on (" included, makes the whole script fail.
    while (at < script.size()) {
        const char* const* start = std::find_if(std::begin(kStarts), std::end(kStarts), [&](const char* s) { return script.compare(at, std::char_traits<char>::length(s), s) == 0; });
        if (start == std::end(kStarts)) return false;
        at += std::char_traits<char>::length(*start);
        if (!NamesLibraryEvents(script, SkipBlank(script, at))) return false;
        // Scanning resumes just past the "(" of ".on(", so depth 1 matches the call's own ")".
        at = ClosingParenthesis(script, at);
        if (at == std::string::npos) return false;
        at = SkipBlank(script, at);
        // A semicolon after the call is optional.
        if (at < script.size() && script[at] == ';') at = SkipBlank(script, at + 1);
        any = true;
    }
    // A script that holds only comments or white space gives false.
    return any;
}

bool MarkupNeedsBootstrap(const std::string& markup) {
    return ContainsAny(markup, std::begin(kOnClick), std::end(kOnClick)) || ContainsAny(markup, std::begin(kOnLoad), std::end(kOnLoad));
}

// True only when click attributes are present, no load attribute is, and no script of the page's
// own uses the libraries.
bool LibrariesCanWaitForVisitor(const std::string& markup, bool ownScriptsUseLibraries) {
    return !ownScriptsUseLibraries && ContainsAny(markup, std::begin(kOnClick), std::end(kOnClick)) &&
           !ContainsAny(markup, std::begin(kOnLoad), std::end(kOnLoad));
}

std::string LibraryLoaderScript(const std::vector<std::string>& sources) {
    std::string list;
    // The sources become a comma-separated list of string literals.
    for (const std::string& source : sources) list += (list.empty() ? "" : ",") + ScriptString(source);
    // next() appends one script at a time and starts the following one from onload or onerror,
    // which keeps the order. load() runs once, since i is nonzero after the first start, and
    // removes the first-interaction listeners. The capture-phase click handler stops a click on a
    // toggle element while the libraries are not ready and keeps it in held. After the last
    // script, next() replays it with click(). On the window's load event, each source gets a
    // prefetch link.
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
