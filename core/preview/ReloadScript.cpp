/*
 * Builds the reload script the preview adds to pages, along with the messages and fingerprints the
 * server sends. WithReloadScript joins a shared head, an address line carrying the page name and
 * document version, and one of two listeners chosen by the channel. It then inserts the script
 * before the last closing body tag. DifferOnlyInStyle compares documents with the text of each
 * style element removed, and that decides between a style swap and a reload.
 */
#include "core/preview/ReloadScript.h"

#include <cstdio>
#include <functional>

#include "core/preview/ServeRules.h"
#include "core/services/TextCompare.h"

namespace {

// The page's own address gives the folder of the site's root and its file name;
// both stay right behind a token or any prefix of the server.
const char* const kScriptHead = R"(<script>
(function () {
  var parts = location.pathname.split('/');
  var page = decodeURIComponent(parts.pop() || '');
  var root = parts.join('/') + '/';
  var delay = 250;
  function swapStyles() {
    fetch(location.href, {cache: 'no-store'}).then(function (response) {
      return response.text();
    }).then(function (text) {
      var fresh = new DOMParser().parseFromString(text, 'text/html').querySelectorAll('style');
      var shown = document.querySelectorAll('style');
      if (fresh.length !== shown.length) { location.reload(); return; }
      for (var i = 0; i < shown.length; ++i) shown[i].textContent = fresh[i].textContent;
    }).catch(function () { location.reload(); });
  }
  function hear(message) {
    if (message === 'reload') location.reload();
    else if (message === 'style') swapStyles();
    else if (message.indexOf('open ') === 0) location.href = root + encodeURIComponent(message.slice(5));
  }
)";

// After each close it reconnects with a doubling delay capped at 2000 ms (250, 500, 1000, 2000,
// 2000), and an open resets the delay to 250.
const char* const kWebSocketListener = R"(  function listen() {
    var scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    var socket = new WebSocket(scheme + location.host + address);
    socket.onopen = function () { delay = 250; };
    socket.onmessage = function (event) { hear(String(event.data)); };
    socket.onclose = function () { setTimeout(listen, delay); delay = Math.min(delay * 2, 2000); };
  }
)";

// An EventSource reconnects by itself in the browser, so this listener has no retry of its own.
const char* const kEventStreamListener = R"(  function listen() {
    var stream = new EventSource(address);
    stream.onmessage = function (event) { hear(String(event.data)); };
  }
)";

// Positions found in the folded text are used in the original, so this relies on FoldCase keeping
// each character at its position.
size_t FindNoCase(const std::string& text, const std::string& what, bool last) {
    const std::string folded = FoldCase(text);
    return last ? folded.rfind(what) : folded.find(what);
}

// The text outside every <style> element, with each element's text left out.
std::string WithoutStyleText(const std::string& document) {
    // "<style a>x</style>" becomes "<style a></style>": the part up to and including the opening
    // tag's ">" is kept, and copying resumes at "</style". An opening tag with no ">" or no
    // closing tag stops the scan, and the rest is kept whole.
    const std::string folded = FoldCase(document);
    std::string rest;
    size_t position = 0;
    while (true) {
        const size_t open = folded.find("<style", position);
        if (open == std::string::npos) break;
        const size_t contentStart = folded.find('>', open);
        if (contentStart == std::string::npos) break;
        const size_t close = folded.find("</style", contentStart);
        if (close == std::string::npos) break;
        rest.append(document, position, contentStart + 1 - position);
        position = close;
    }
    rest.append(document, position, std::string::npos);
    return rest;
}

}  // namespace

// None maps to an empty message, so there is nothing to send.
std::string UpdateMessage(PageUpdate update) {
    switch (update) {
        case PageUpdate::Style: return "style";
        case PageUpdate::Reload: return "reload";
        case PageUpdate::None: break;
    }
    return std::string();
}

std::string OpenPageMessage(const std::string& pageFile) { return "open " + pageFile; }

// std::hash, zero-padded to 16 hexadecimal digits. The standard only requires std::hash to agree
// within one run of the program, so a version from an earlier run may not match.
std::string DocumentVersion(const std::string& document) {
    char text[24];
    std::snprintf(text, sizeof text, "%016zx", std::hash<std::string>()(document));
    return text;
}

std::string WithReloadScript(const std::string& document, UpdatesChannel channel, const std::string& version) {
    std::string script = kScriptHead;
    // The version is written into a script string literal without escaping; DocumentVersion yields
    // only hexadecimal digits.
    script += "  var address = root + '" + std::string(kUpdatesPath) + "?page=' + encodeURIComponent(page) + '&version=" +
              version + "';\n";
    script += channel == UpdatesChannel::WebSocket ? kWebSocketListener : kEventStreamListener;
    script += "  listen();\n})();\n</script>\n";
    // The last "</body" in any letter case, so an earlier one inside the page's text is not taken;
    // with none, the script goes at the end.
    const size_t body = FindNoCase(document, "</body", true);
    if (body == std::string::npos) return document + script;
    return document.substr(0, body) + script + document.substr(body);
}

bool DifferOnlyInStyle(const std::string& before, const std::string& after) {
    // Equal documents do not count as a style-only change.
    return before != after && WithoutStyleText(before) == WithoutStyleText(after);
}
