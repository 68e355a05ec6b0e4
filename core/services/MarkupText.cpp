/*
 * Two character-by-character escapers for generated HTML, each reserving the input's length
 * because the output is never shorter.
 */
#include "core/services/MarkupText.h"

std::string EscapeMarkupText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string QuoteSafeAttribute(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only the double quote changes; "&", "<" and ">" pass through as they are.
        if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}
