#pragma once
#include <string>

// Text put into generated HTML.

// A text shown as text: "&", "<" and ">" written as character references.
std::string EscapeMarkupText(const std::string& text);
// A value for a double-quoted attribute, changed only where it would end the
// attribute: '"' written as "&quot;".
std::string QuoteSafeAttribute(const std::string& text);
