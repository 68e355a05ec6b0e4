#pragma once
#include <string>

// Escapes a text for a double-quoted JSON string: backslash and double quote get a
// backslash, line breaks, tabs and other control characters their JSON escapes.
std::string EscapeJsonText(const std::string& text);
