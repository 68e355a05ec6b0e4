#pragma once
#include <optional>
#include <string>

// Whether a new design document can be shown by replacing the shown one's body
// content instead of loading it anew. That gives what a fresh load gives only
// when nothing in either document runs: the head (style sheets, scripts, the
// address base) must be the same text, and no script may appear anywhere but
// `inertScriptUrl`, a library that does nothing to the document when it runs
// (its state from the first load stays valid). An event handler attribute or a
// "javascript:" address counts as a script.
// The body content of `next` to put in place, or nothing when it must be loaded.
std::optional<std::string> BodyReplacingShown(const std::string& shown, const std::string& next,
                                              const std::string& inertScriptUrl);

// The statements that replace the body's content with `body` (as the parser
// builds it), then run `then` (which may change the document's size) and, when
// `keepScroll`, scroll back to where the document was scrolled before.
std::string ReplaceBodyScript(const std::string& body, const std::string& then, bool keepScroll);
