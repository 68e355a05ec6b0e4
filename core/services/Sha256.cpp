/*
 * Hashes with OpenSSL's EVP digest interface and formats the results. FileSha256 streams a file
 * through one digest context in 64 KiB reads while counting its bytes. RawSha256 hashes a whole
 * string in one call, and Sha256Hex turns its bytes into hexadecimal. Base64Unpadded is Base64
 * with the trailing '=' padding removed.
 */
#include "core/services/Sha256.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Each byte gives two lower-case digits, high nibble first: 0x3f gives "3f".
std::string Hex(const unsigned char* bytes, unsigned length) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace

bool FileSha256(const std::string& path, std::string& hex, std::uint64_t& size) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    // The unique_ptr frees the context on every return below, the early failures included.
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || !EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr)) return false;
    std::vector<char> buffer(1 << 16);
    size = 0;
    // A short final read sets failbit and ends the loop, but gcount still reports the bytes it did
    // get, so they are hashed and counted too.
    while (file) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = file.gcount();
        if (got > 0) EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got));
        size += static_cast<std::uint64_t>(got);
    }
    // Reaching the end of the file ends the loop normally; only bad() marks a failed read.
    if (file.bad()) return false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!EVP_DigestFinal_ex(context.get(), digest, &length)) return false;
    hex = Hex(digest, length);
    return true;
}

std::string RawSha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Sha256Hex(const std::string& bytes) {
    const std::string raw = RawSha256(bytes);
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), static_cast<unsigned>(raw.size()));
}

std::string Base64(const std::string& bytes) {
    // EVP_EncodeBlock writes 4 characters for every 3 input bytes, padding the last group, plus a
    // terminating zero: 5 bytes need 4*2+1 = 9.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    // The returned length leaves out the terminator, so resizing drops it.
    encoded.resize(static_cast<size_t>(length));
    return encoded;
}

std::string Base64Unpadded(const std::string& bytes) {
    // Strips the one or two '=' that Base64 pads with: 32 digest bytes encode to 44 characters
    // ending in one '='.
    std::string encoded = Base64(bytes);
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
    return encoded;
}
