/*
 * Wraps the text in the chosen quote and escapes it byte by byte, so the closing quote appended at
 * the end is always the literal's only unescaped quote.
 */
#include "core/services/ScriptText.h"

std::string ScriptStringLiteral(const std::string& text, char quote) {
    static const char digits[] = "0123456789abcdef";
    std::string literal(1, quote);
    for (unsigned char c : text) {
        if (c == '\\' || c == static_cast<unsigned char>(quote)) {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c < 0x20) {
            literal += "\\x";
            // High nibble first, then low: a newline, 0x0A, becomes \x0a.
            literal += digits[c >> 4];
            literal += digits[c & 15];
        } else {
            literal += static_cast<char>(c);
        }
    }
    return literal + quote;
}
