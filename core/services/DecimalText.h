#pragma once
#include <string>

// Decimal numbers in property texts and generated style sheets. Both directions
// ignore the process locale: a style sheet needs "0.5" and "20.00%" whatever
// decimal mark the user's language writes.

// The decimal number at the start of the text (leading blanks skipped): an
// optional sign, digits with an optional fraction and exponent. Hexadecimal,
// "inf" and "nan" are no decimals; without a number the result is 0.
double ReadDecimalNumber(const std::string& text);

// The value with exactly `decimals` digits after a "." (as "%.*f" in the C locale).
std::string FormatFixed(double value, int decimals);
