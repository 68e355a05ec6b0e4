#pragma once
#include <QString>
#include <memory>

class CWorkspace;
class QWidget;

// The one page-selector request that page script may have open. Script asks for
// it and returns at once; the main window shows the selector later, from its own
// event loop, and raises the request's signal when the dialog has closed. Script
// polls for the result. Touched on the user-interface thread only.
struct PAGESELECTORREQUEST {
    bool signalled = false;  // the dialog has closed
    QString start;           // the start argument, a copy of the script's text
    QString result;          // the picked value; empty until picked
};

// What a poll answers while no request is open, and while the dialog still runs.
inline constexpr const char* kNoPageSelector = "__NOPAGESELECTOR__";
inline constexpr const char* kNotCompleteYet = "__NOTCOMPLETEYET__";

// Makes a new request the pending one and, when there is a main window (that of
// `workspace`), queues the call through which it serves it. While a selector is waiting or shown, and
// for a few seconds after the user cancelled one, a new request is dropped
// (logged), so a page cannot stack or repeat selectors. A request whose dialog
// has closed but whose result was not fetched yet is replaced.
void RequestPageSelector(CWorkspace* workspace, const QString& start);
// The marker or, once the request's signal is raised, its result (and the request
// is closed, so the next poll answers "no request").
QString PollPageSelectorResult();

// The main window's side: shows the selector over the active site's pages with
// the request's start argument; on OK the picked value becomes the result; then
// the signal is raised.
void ServePageSelectorRequest(const CWorkspace& workspace, const std::shared_ptr<PAGESELECTORREQUEST>& request);
