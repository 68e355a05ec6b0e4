/*
 * Implements the update check's steps on plain strings. The published version is the trimmed first
 * line of the version file, and the package check is parsed from its second line. Versions are
 * compared by decoding UTF-8 and ordering code points by their first UTF-16 code unit. The rest
 * builds request addresses and turns download counts into a bar position and a status text.
 */
#include "core/services/UpdateVersion.h"

#include <algorithm>
#include <cctype>

#include "ProgramVersion.h"
#include "core/services/DecimalText.h"
#include "core/services/TextCompare.h"

namespace {

// Decodes the UTF-8 sequence at `at` and advances past it; a byte that does not
// start a well-formed sequence stands for itself.
uint32_t NextCodePoint(const std::string& text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3,
    // 11110xxx 4; anything else, a continuation byte for one, gives 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A byte that starts no sequence, or a sequence cut off by the text's end, is returned as the
    // lead byte and skipped alone.
    if (length <= 1 || at + length > text.size()) {
        ++at;
        return lead;
    }
    // 0x7F >> length keeps the lead's payload bits: for length 2, 0x1F keeps its low five.
    uint32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

// A key whose order is the order of the code point's first UTF-16 code unit: code
// points beyond the basic plane start with a surrogate (0xD800..0xDBFF), which sorts
// before 0xE000..0xFFFF. Within each group the code point order is the code unit order.
uint32_t CodeUnitOrderKey(uint32_t codePoint) {
    if (codePoint < 0xD800) return codePoint;
    // Example: U+1F600 gives 0xF600 + 0xD800 = 0x1CE00, below the key 0x10E000 of U+E000.
    if (codePoint < 0x10000) return codePoint + 0x100000;
    return codePoint - 0x10000 + 0xD800;
}

}  // namespace

const char* CurrentProgramVersion() { return QUILLORA_VERSION_TEXT; }

std::string PublishedVersion(const std::string& versionFile) {
    return TrimWhiteSpace(std::string_view(versionFile).substr(0, versionFile.find('\n')));
}

bool OffersNewVersion(const std::string& published, const std::string& current) {
    size_t left = 0, right = 0;
    while (left < published.size() && right < current.size()) {
        const uint32_t a = CodeUnitOrderKey(NextCodePoint(published, left));
        const uint32_t b = CodeUnitOrderKey(NextCodePoint(current, right));
        // The first differing key decides; equal prefixes fall through to the length test below.
        if (a != b) return a > b;
    }
    // When one text is a prefix of the other, only a longer published text counts as newer: "1.0b"
    // against "1.0" is true, and equal texts give false.
    return left < published.size();
}

bool ReadPackageCheck(const std::string& versionFile, PACKAGECHECK& check) {
    const size_t lineStart = versionFile.find('\n');
    // Without a line break there is no second line.
    if (lineStart == std::string::npos) return false;
    const size_t lineEnd = versionFile.find('\n', lineStart + 1);
    // lineEnd may be npos; the length then wraps around and substr takes the rest of the text.
    const std::string line = TrimWhiteSpace(std::string_view(versionFile).substr(lineStart + 1, lineEnd - lineStart - 1));
    const size_t gap = line.find_first_of(" \t");
    // The hash must run exactly 64 characters up to the first blank; npos, when the line has no
    // blank, fails as well.
    if (gap != 64) return false;
    std::string hash = line.substr(0, gap);
    for (char& c : hash) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string size = TrimWhiteSpace(std::string_view(line).substr(gap));
    // At most 19 digits keeps stoull within uint64_t, and the empty and digit checks leave it
    // nothing to throw on.
    if (size.empty() || size.size() > 19 || size.find_first_not_of("0123456789") != std::string::npos) return false;
    const uint64_t bytes = std::stoull(size);
    // Zero is refused, as is anything above kLargestPackage.
    if (bytes == 0 || bytes > kLargestPackage) return false;
    check.sha256 = std::move(hash);
    check.size = bytes;
    return true;
}

std::string NotesWithLineEnds(const std::string& versionFile) {
    if (versionFile.find('\r') != std::string::npos) return versionFile;
    std::string notes;
    notes.reserve(versionFile.size() + versionFile.size() / 16);
    for (char c : versionFile) {
        if (c == '\n') notes += '\r';
        notes += c;
    }
    return notes;
}

std::string VersionRequestAddress(const std::string& versionAddress, const std::string& version, int random) {
    return versionAddress + "?ver=" + version + "&rand=" + std::to_string(random);
}

std::string PackageRequestAddress(const std::string& packageAddress, int random) {
    return packageAddress + "?rand=" + std::to_string(random);
}

int ProgressPosition(uint64_t progress, uint64_t maximum) {
    // Example: 50 of 200 gives 25; progress past the maximum is held at 100.
    if (maximum == 0) return kProgressUnchanged;
    return static_cast<int>(std::min<uint64_t>(progress * 100 / maximum, 100));
}

std::string ProgressStatusText(uint64_t progress, uint64_t maximum) {
    // The division is done in double so that the fraction survives for the two decimals shown.
    const double percent = maximum == 0 ? 0.0 : static_cast<double>(progress) * 100.0 / static_cast<double>(maximum);
    return "Downloading ... " + FormatFixed(percent, 2) + "%";
}
