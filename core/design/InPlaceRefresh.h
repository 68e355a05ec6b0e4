#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What turns the shown design document into a new one without loading it: new
// text for some of the head's style elements and the body's content.
struct SHOWNREPLACEMENT {
    size_t styleCount = 0;                                // style elements in the head
    std::vector<std::pair<size_t, std::string>> styles;  // place among them, new text
    std::string body;                                     // as the parser builds it
};

// Whether a new design document can be shown by replacing parts of the shown
// one instead of loading it anew. That gives what a fresh load gives only when
// nothing in either document runs: the heads must be the same text but for the
// text of their style elements (as many, with the same tags), and no script may
// appear anywhere but `inertScriptUrl`, a library that does nothing to the
// document when it runs (its state from the first load stays valid). An event
// handler attribute or a "javascript:" address counts as a script.
// `stylesSetById`: statements have set inline styles of elements found by their
// id since `shown` was shown. The new body drops them only when every element
// with an id is in the body, so the shown head must carry none.
// What to replace, or nothing when the document must be loaded.
std::optional<SHOWNREPLACEMENT> ReplacementOfShown(const std::string& shown, const std::string& next,
                                                   const std::string& inertScriptUrl, bool stylesSetById = false);

// The statements that put the replacement in place (style texts first, in
// document order, then the body's content), then run `then` (which may change
// the document's size) and, when `keepScroll`, scroll back to where the document
// was scrolled before. They throw before changing anything when the head does
// not hold the style elements expected.
std::string ReplaceShownScript(const SHOWNREPLACEMENT& replacement, const std::string& then, bool keepScroll);
