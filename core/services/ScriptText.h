#pragma once
#include <string>

// Text placed into script that runs in a page: `text` as a string literal in
// `quote` (' or "), with quotes, backslashes and control characters escaped, so
// no stored text can break out of the expression around it.
std::string ScriptStringLiteral(const std::string& text, char quote = '\'');
