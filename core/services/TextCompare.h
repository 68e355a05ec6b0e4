#pragma once
#include <string>
#include <string_view>

// Trimming and case-blind comparison, as names, type names and keywords are compared.

// True for blanks, tabs and line ends.
bool IsBlank(char c);
// The text without blanks, tabs and line ends at either end, without copying.
std::string_view TrimmedView(std::string_view text);
// The same as a new string.
std::string TrimWhiteSpace(std::string_view text);

// An ASCII capital lowered; every other byte as it is. Text is UTF-8, whose
// multi-byte sequences hold no byte below 0x80, so folding byte by byte never
// touches a letter of another script, whatever the process's locale.
constexpr char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with ASCII letters lowered: a key compared without regard to case.
std::string FoldCase(std::string text);
// ASCII comparison without regard to letter case.
inline bool EqualsNoCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i] != right[i] && FoldAscii(left[i]) != FoldAscii(right[i])) return false;
    return true;
}
