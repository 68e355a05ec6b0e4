/*
 * Checks the helpers behind the update check. They decide whether a published version is newer
 * than the running one, read the version and the package check from the published file, give
 * release notes Windows line ends, build request addresses and turn download progress into a bar
 * position and a status text. Each test runs a table of inputs through one helper and compares the
 * results, with no network or files involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/services/UpdateVersion.h"

namespace {

struct VERSIONCASE {
    const char* published;
    bool offered;
};

TEST(UpdateVersion, OffersOnlyVersionsThatSortAfterTheCurrentOne) {
    // Newer means sorting after the current version as text, not as numbers. "10.0" is offered
    // because its second character '0' (0x30) sorts after '.' (0x2E), "09" is not because '0'
    // sorts before '1', and "1" is not because a prefix sorts before the longer string.
    const VERSIONCASE cases[] = {
        {"1.0", false}, {"0.9", false}, {"", false},     {"1", false},     {"1.1", true},
        {"2", true},    {"10.0", true}, {"1.0b", true},  {"1.0.1", true},  {"09", false},
    };
    for (const VERSIONCASE& entry : cases)
        EXPECT_EQ(OffersNewVersion(entry.published, "1.0"), entry.offered) << '"' << entry.published << '"';
}

TEST(UpdateVersion, ComparesInUtf16CodeUnitOrder) {
    // U+1F600 is written with a surrogate pair (0xD83D...), which sorts before U+E000
    // although its UTF-8 bytes sort after.
    EXPECT_FALSE(OffersNewVersion("\xF0\x9F\x98\x80", "\xEE\x80\x80"));
    EXPECT_TRUE(OffersNewVersion("\xEE\x80\x80", "\xF0\x9F\x98\x80"));
    // U+00E9 is a single code unit above 'z' (0x7A), so the accented version sorts after "1.0z".
    EXPECT_TRUE(OffersNewVersion("1.0\xC3\xA9", "1.0z"));
    // A stray byte is compared as itself and does not stop the comparison.
    EXPECT_TRUE(OffersNewVersion("1.\xFF", "1.9"));
}

TEST(UpdateVersion, PublishedVersionIsTheTrimmedFirstLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.2\nFixes\n", "1.2"},
        {"  1.2 \r\nFixes", "1.2"},
        {"1.2", "1.2"},
        {"\n1.2", ""},
        {"", ""},
    };
    for (const auto& [file, version] : cases) EXPECT_EQ(PublishedVersion(file), version) << file;
}

TEST(UpdateVersion, NotesGetCarriageReturnsOnlyWhenTheyHaveNone) {
    // Every bare "\n" becomes "\r\n", including both breaks around the empty line.
    EXPECT_EQ(NotesWithLineEnds("1.2\nFaster export\n\nNew widgets"), "1.2\r\nFaster export\r\n\r\nNew widgets");
    EXPECT_EQ(NotesWithLineEnds("1.2\r\nFaster export\r\n"), "1.2\r\nFaster export\r\n");
    // One "\r" anywhere keeps the text as it stands.
    EXPECT_EQ(NotesWithLineEnds("1.2\nA\rB\n"), "1.2\nA\rB\n");
    EXPECT_EQ(NotesWithLineEnds("no line end"), "no line end");
}

TEST(UpdateVersion, RequestAddressesCarryVersionAndRandomNumber) {
    EXPECT_EQ(VersionRequestAddress("https://quillora.app/ver", "1.0", 42), "https://quillora.app/ver?ver=1.0&rand=42");
    EXPECT_EQ(PackageRequestAddress("http://127.0.0.1:8/q.deb", 7), "http://127.0.0.1:8/q.deb?rand=7");
}

TEST(UpdateVersion, ProgressPositionAndStatus) {
    struct PROGRESSCASE {
        uint64_t progress, maximum;
        int position;
        const char* status;
    };
    // The position is the whole percent rounded down (2 of 3 gives 66), while the status rounds to
    // two places (66.67). A zero maximum leaves the bar position unchanged and shows 0.00%.
    const PROGRESSCASE cases[] = {
        {0, 0, kProgressUnchanged, "Downloading ... 0.00%"},
        {500, 0, kProgressUnchanged, "Downloading ... 0.00%"},
        {0, 1000, 0, "Downloading ... 0.00%"},
        {1, 3, 33, "Downloading ... 33.33%"},
        {2, 3, 66, "Downloading ... 66.67%"},
        {1000, 1000, 100, "Downloading ... 100.00%"},
        // Sizes beyond 32 bits do not wrap around.
        {3000000000ull, 6000000000ull, 50, "Downloading ... 50.00%"},
    };
    for (const PROGRESSCASE& entry : cases) {
        EXPECT_EQ(ProgressPosition(entry.progress, entry.maximum), entry.position) << entry.progress << "/" << entry.maximum;
        EXPECT_EQ(ProgressStatusText(entry.progress, entry.maximum), entry.status);
    }
}

}  // namespace

TEST(UpdateVersion, ThePackageCheckIsTheSecondLine) {
    const std::string hash(64, 'a');
    struct CASE {
        std::string file;
        bool read;
        uint64_t size;
    };
    // The second line must hold 64 hex digits, which may be capitals and come back lowercased,
    // then a decimal size above zero and at most kLargestPackage, with surrounding blanks and "\r"
    // ignored. A missing line, a hash on a later line, 63 digits, a non-hex digit, or a size that
    // is zero, signed, non-numeric, overflowing or too large are all refused.
    const CASE cases[] = {
        {"2.0\n" + hash + " 1234\nnotes", true, 1234},
        {"2.0\r\n  " + std::string(64, 'A') + "\t99 \r\nnotes", true, 99},
        {"2.0\n" + hash + " 1234", true, 1234},
        {"2.0", false, 0},
        {"2.0\nnotes\n" + hash + " 1234", false, 0},
        {"2.0\n" + hash.substr(1) + " 1234", false, 0},
        {"2.0\n" + hash.substr(1) + "g 1234", false, 0},
        {"2.0\n" + hash + " 0", false, 0},
        {"2.0\n" + hash + " -5", false, 0},
        {"2.0\n" + hash + " 12ab", false, 0},
        {"2.0\n" + hash + " 99999999999999999999", false, 0},
        {"2.0\n" + hash + " " + std::to_string(kLargestPackage + 1), false, 0},
    };
    for (const CASE& c : cases) {
        PACKAGECHECK check;
        EXPECT_EQ(ReadPackageCheck(c.file, check), c.read) << c.file;
        if (!c.read) continue;
        EXPECT_EQ(check.size, c.size);
        EXPECT_EQ(check.sha256, hash);
    }
}
