#include "core/services/DecimalText.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

double ReadDecimalNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    // from_chars takes no "+" and reads "inf" and "nan": only a digit or a
    // fraction mark may follow the sign here.
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) negative = *begin++ == '-';
    const bool digitFollows = begin != end && (IsDigit(*begin) || (*begin == '.' && begin + 1 != end && IsDigit(begin[1])));
    if (!digitFollows) return 0;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // Out of range, from_chars leaves the value alone: the C locale's reading of
    // the same digits gives the overflow (HUGE_VAL) or the underflow (0).
    if (result.ec == std::errc::result_out_of_range) {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        value = strtod_l(std::string(begin, result.ptr).c_str(), nullptr, cLocale);
    }
    return negative ? -value : value;
}

std::string FormatFixed(double value, int decimals) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return std::string();
    return std::string(buffer, result.ptr);
}
