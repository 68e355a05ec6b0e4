#pragma once
#include <string>

// The small script the preview adds to every page it serves (never to an
// export): it listens on the server's updates channel and reloads the page,
// swaps its style sheets, or opens another page, as the server says. It
// reconnects by itself when the server goes away and comes back.

// How the page listens: a WebSocket, or an event stream where the server
// offers no WebSocket.
enum class UpdatesChannel { WebSocket, EventStream };

// What the server tells a page after a change.
enum class PageUpdate {
    None,    // nothing the page shows has changed
    Style,   // only the page's style sheets have changed: swap them in place
    Reload,  // anything else: load the page again
};

// The message of an update on the channel ("reload", "style"); empty for None.
std::string UpdateMessage(PageUpdate update);
// The message that sends the page to another page of the site ("open <file>").
std::string OpenPageMessage(const std::string& pageFile);

// A short fingerprint of a page document: a page that connects with an older
// one is reloaded at once (it missed changes while it was not connected).
std::string DocumentVersion(const std::string& document);

// The document with the script added just before its closing body tag (at the
// end when it has none). `version` is the fingerprint of `document`.
std::string WithReloadScript(const std::string& document, UpdatesChannel channel, const std::string& version);

// Whether two documents differ only in the text of their <style> elements.
bool DifferOnlyInStyle(const std::string& before, const std::string& after);
