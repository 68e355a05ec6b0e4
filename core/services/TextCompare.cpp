/*
 * Trims and folds ASCII case byte by byte, counting space, tab, newline, carriage return, vertical
 * tab and form feed as blanks.
 */
#include "core/services/TextCompare.h"

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimmedView(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // An empty or all-blank text gives an empty view.
    return text.substr(begin, end - begin);
}

std::string TrimWhiteSpace(std::string_view text) { return std::string(TrimmedView(text)); }

std::string FoldCase(std::string text) {
    for (char& c : text) c = FoldAscii(c);
    return text;
}
