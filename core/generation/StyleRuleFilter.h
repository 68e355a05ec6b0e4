#pragma once
#include <functional>
#include <string>

#include "core/generation/MarkupNames.h"

// Shrinking the style sheets an optimized export ships.

// The style sheet without the rules that can match nothing the names allow: a
// rule stays when one of its selectors names only classes, ids and elements
// among them (what stands in brackets, parentheses and after ":" is not
// judged, so such a selector stays on the rest). Grouping rules (@media,
// @supports) stay with the rules they keep, @keyframes and @font-face only when a
// kept rule names them, every other at-rule stays. Comments go.
std::string FilterStyleRules(const std::string& css, const MarkupNames& names);

// The sheet with "font-display: block" given to every @font-face that names no
// font-display: what browsers do unasked (text in a font still on its way stays
// invisible for up to three seconds, so icons never show as stray letters),
// said outright so none has to guess.
std::string WithFontDisplay(const std::string& css);

// The same sheet in fewer bytes: comments and needless blanks gone, strings
// and url(...) left as written.
std::string MinifyStyleSheet(const std::string& css);

// Every url(...) of a sheet given to `map` (the address as written, quotes
// removed) and replaced by its answer; an empty answer leaves it as written.
std::string MapStyleUrls(const std::string& css, const std::function<std::string(const std::string&)>& map);
