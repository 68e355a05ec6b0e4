#pragma once
#include <string>

// The SHA-256 digest of some bytes, as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);
