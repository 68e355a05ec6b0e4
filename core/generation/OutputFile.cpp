#include "core/generation/OutputFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLORA_CRLF_SHUFFLE 1
#endif

namespace {

// Text converted and written at a time: the converted bytes are still in the
// cache when they are written, and no page is copied whole.
constexpr size_t kPiece = 32 * 1024;
// What a conversion may write beyond its last byte.
constexpr size_t kSlack = 16;

size_t CopyWithCrLfPlain(const char* in, size_t size, char* out) {
    char* to = out;
    for (size_t i = 0; i < size; ++i) {
        const char c = in[i];
        *to = '\r';  // kept only before a line feed
        to += c == '\n';
        *to++ = c;
    }
    return static_cast<size_t>(to - out);
}

#ifdef QUILLORA_CRLF_SHUFFLE
// For each pattern of line feeds among 8 bytes, where each byte goes among the
// 8 to 16 written and a CR in front of each line feed.
struct CrLfTables {
    alignas(16) uint8_t source[256][16];  // byte taken, or 0x80 for none
    alignas(16) uint8_t carriageReturns[256][16];
};

constexpr CrLfTables MakeCrLfTables() {
    CrLfTables tables{};
    for (int feeds = 0; feeds < 256; ++feeds) {
        int at = 0;
        for (int byte = 0; byte < 8; ++byte) {
            if (feeds >> byte & 1) {
                tables.source[feeds][at] = 0x80;
                tables.carriageReturns[feeds][at++] = '\r';
            }
            tables.source[feeds][at++] = static_cast<uint8_t>(byte);
        }
        for (; at < 16; ++at) tables.source[feeds][at] = 0x80;
    }
    return tables;
}

constexpr CrLfTables kCrLfTables = MakeCrLfTables();

// Writes 8 bytes (the low half of `bytes`) with a CR before each line feed
// marked in `feeds`; 16 bytes are stored. Gives the bytes that count.
__attribute__((target("ssse3,popcnt"))) size_t StoreEight(__m128i bytes, unsigned feeds, char* out) {
    const __m128i source = _mm_load_si128(reinterpret_cast<const __m128i*>(kCrLfTables.source[feeds]));
    const __m128i returns = _mm_load_si128(reinterpret_cast<const __m128i*>(kCrLfTables.carriageReturns[feeds]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_shuffle_epi8(bytes, source), returns));
    return 8 + static_cast<size_t>(__builtin_popcount(feeds));
}

// Sixteen bytes at a time: those without a line feed are copied as they are,
// the others spread out by a table.
__attribute__((target("ssse3,popcnt"))) size_t CopyWithCrLfShuffled(const char* in, size_t size, char* out) {
    char* to = out;
    const __m128i lineFeed = _mm_set1_epi8('\n');
    size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        const unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
        if (feeds == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
            to += 16;
            continue;
        }
        to += StoreEight(bytes, feeds & 0xff, to);
        to += StoreEight(_mm_srli_si128(bytes, 8), feeds >> 8, to);
    }
    return static_cast<size_t>(to - out) + CopyWithCrLfPlain(in + at, size - at, to);
}
#endif

// Copies `size` bytes with a CR before every line feed into `out`, which holds
// twice `size` and kSlack more; gives the bytes written.
size_t CopyWithCrLf(const char* in, size_t size, char* out) {
#ifdef QUILLORA_CRLF_SHUFFLE
    static const bool shuffles = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    if (shuffles) return CopyWithCrLfShuffled(in, size, out);
#endif
    return CopyWithCrLfPlain(in, size, out);
}

}  // namespace

std::string WithCrLf(const std::string& text) {
    std::string out(2 * text.size() + kSlack, '\0');
    out.resize(CopyWithCrLf(text.data(), text.size(), out.data()));
    return out;
}

bool WriteTextWithCrLf(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto converted = std::make_unique_for_overwrite<char[]>(2 * kPiece + kSlack);
    for (size_t at = 0; at < text.size() && out; at += kPiece) {
        const size_t size = std::min(kPiece, text.size() - at);
        out.write(converted.get(), static_cast<std::streamsize>(CopyWithCrLf(text.data() + at, size, converted.get())));
    }
    out.flush();
    return static_cast<bool>(out);
}
