#pragma once
#include <cstdint>
#include <string>

// SHA-256 in lower-case hexadecimal: of some bytes, and of a file's bytes (false
// when it cannot be read).
std::string Sha256Hex(const std::string& bytes);
bool FileSha256(const std::string& path, std::string& hex, std::uint64_t& size);
// The digest as raw bytes, and base64 with and without padding (as host-key
// fingerprints are written).
std::string RawSha256(const std::string& bytes);
std::string Base64(const std::string& bytes);
std::string Base64Unpadded(const std::string& bytes);
