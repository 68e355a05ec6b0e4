/*
 * Converts between the three kinds of value a PropertyVariant holds. Texts are read as integers
 * through ReadDecimalInt, integers are written as decimal text, and an empty value gives 0 or "".
 */
#include "core/model/PropertyVariant.h"

#include <cctype>
#include <limits>
#include <utility>

int32_t ReadDecimalInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t number = 0;
    // The limit is one past INT32_MAX, so that "-2147483648" keeps its full magnitude and negates
    // to exactly INT32_MIN.
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = number * 10 + (text[i] - '0');
        // Clamping on each digit keeps the int64 from overflowing on long digit runs;
        // "99999999999" stops at 2147483648 and then becomes INT32_MAX.
        if (number > limit) number = limit;
    }
    if (negative) number = -number;
    if (number > std::numeric_limits<int32_t>::max()) number = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(number);
}

int32_t PropertyVariant::AsInt() const {
    if (const int32_t* number = std::get_if<int32_t>(&value_)) return *number;
    if (const std::string* text = std::get_if<std::string>(&value_)) return ReadDecimalInt(*text);
    return 0;
}

std::string PropertyVariant::AsText() const& {
    if (const std::string* text = std::get_if<std::string>(&value_)) return *text;
    if (const int32_t* number = std::get_if<int32_t>(&value_)) return std::to_string(*number);
    return {};
}

std::string PropertyVariant::AsText() && {
    // Only a text can be moved out; an integer or an empty value goes through the copying
    // conversion.
    if (std::string* text = std::get_if<std::string>(&value_)) return std::move(*text);
    return std::as_const(*this).AsText();
}

bool PropertyVariant::TextEquals(const std::string& text) const {
    // A text is compared in place, so no copy is made; other kinds are converted first.
    if (const std::string* own = std::get_if<std::string>(&value_)) return *own == text;
    return AsText() == text;
}
