#pragma once
#include <string>
#include <vector>

// Pages whose library scripts (jQuery and Bootstrap's) only answer the
// visitor's clicks and keys load them when the visitor first reaches for the
// page, not while it loads: the libraries' start-up is the largest piece of
// work a page's first seconds hold.

// Whether a page's markup has Bootstrap's scripts act on its elements.
bool MarkupNeedsBootstrap(const std::string& markup);

// Whether a page's libraries can wait for the visitor: its markup uses them
// only through attributes acted on when clicked (data-toggle, data-dismiss,
// data-slide, ...), never through those acted on at load (data-ride,
// data-spy), and no script of its own uses them.
bool LibrariesCanWaitForVisitor(const std::string& markup, bool ownScriptsUseLibraries);

// Whether a script only gives the document jQuery handlers of Bootstrap's own
// events ("$(document).on('shown.bs.tab', ...);" and comments, nothing else):
// those events come from Bootstrap's scripts acting on what the visitor did,
// so nothing in it is missed when it loads with the libraries as they wait
// for the visitor.
bool OnlyHandlesLibraryEvents(const std::string& script);

// The inline script that loads `sources` in order at the visitor's first
// pointer, touch, key or focus, asks the browser to fetch them beforehand once
// the page has loaded (fetching takes no time from the page), and holds a click
// on an element that needs them until they run, then repeats it.
std::string LibraryLoaderScript(const std::vector<std::string>& sources);
