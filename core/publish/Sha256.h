#pragma once
#include <cstdint>
#include <string>

// SHA-256 in lower-case hexadecimal: of a file's bytes (false when it cannot be
// read) and of a text.
bool FileSha256(const std::string& path, std::string& hex, std::uint64_t& size);
std::string TextSha256(const std::string& text);
// The digest as raw bytes, and base64 without padding (as host-key fingerprints
// are written).
std::string RawSha256(const std::string& bytes);
std::string Base64Unpadded(const std::string& bytes);
std::string Base64(const std::string& bytes);
