#include "core/services/ReadAheadFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/services/TextFile.h"
#include "tests/core/document/ScratchDirectory.h"

namespace {

// Collects the text the way a parser does: asking for more until no more comes.
std::string Arrived(CReadAheadFile& file) {
    std::string_view text = file.After(0);
    while (true) {
        const std::string_view more = file.After(text.size());
        if (more.size() == text.size()) return std::string(more);
        text = more;
    }
}

std::string Pattern(size_t size) {
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(ReadAheadFileTest, GivesTheFileUpToItsFirstZeroByte) {
    const std::string large = Pattern((size_t{5} << 20) + 123);  // several pieces, the last one short
    std::string zeroLate = large;
    zeroLate[(size_t{3} << 20) + 7] = '\0';
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"empty", "", ""},
        {"small", "{\"object\":{}}", "{\"object\":{}}"},
        {"large", large, large},
        {"zero first", std::string("\0{}", 3), ""},
        {"zero in a later piece", zeroLate, zeroLate.substr(0, (size_t{3} << 20) + 7)},
    };
    CScratchDirectory scratch;
    for (const auto& c : cases) {
        const std::string path = scratch.Join(c.name);
        ASSERT_TRUE(WriteTextFile(path, c.bytes));
        CReadAheadFile file;
        ASSERT_TRUE(file.Open(path)) << c.name;
        EXPECT_EQ(Arrived(file), c.text) << c.name;
        EXPECT_TRUE(file.Complete()) << c.name;
        EXPECT_EQ(file.Error(), 0) << c.name;
        file.Release();
        EXPECT_TRUE(file.After(0).empty()) << c.name;
    }
}

// The view of a second reader starting at `begin`, asking for more until no more comes.
std::string_view ArrivedFrom(CReadAheadFile& file, size_t begin) {
    std::string_view text = file.AfterFrom(begin, begin);
    while (true) {
        const std::string_view more = file.AfterFrom(begin, text.size());
        if (more.size() == text.size()) return more;
        text = more;
    }
}

// A second part read alongside the first changes nothing of the text: it ends at
// its first zero byte whichever part that lies in, and the second reader sees
// the same bytes from where its part begins.
TEST(ReadAheadFileTest, ASecondPartReadAlongsideGivesTheSameText) {
    const size_t mb = size_t{1} << 20;
    const std::string large = Pattern(5 * mb + 123);
    std::string zeroLate = large;
    zeroLate[3 * mb + 7] = '\0';
    const struct {
        const char* name;
        std::string bytes;
        size_t second;  // where the second part is asked for
        std::string text;
    } cases[] = {
        {"second part near the start", large, 10, large},
        {"second part in the middle", large, 2 * mb + 5, large},
        {"second part in the last piece", large, 5 * mb + 100, large},
        {"second part past the end", large, 6 * mb, large},
        {"zero in the second part", zeroLate, mb + 1, zeroLate.substr(0, 3 * mb + 7)},
        {"zero in the first part", zeroLate, 4 * mb, zeroLate.substr(0, 3 * mb + 7)},
        {"small", "{\"object\":{}}", 5, "{\"object\":{}}"},
    };
    CScratchDirectory scratch;
    for (const auto& c : cases) {
        const std::string path = scratch.Join("site");
        ASSERT_TRUE(WriteTextFile(path, c.bytes));
        CReadAheadFile file;
        ASSERT_TRUE(file.Open(path)) << c.name;
        const size_t begin = file.AlsoFrom(c.second);
        EXPECT_GE(begin, c.second) << c.name;
        const std::string_view second = ArrivedFrom(file, begin);
        if (begin < c.text.size()) {
            // A zero byte before the second part ends the text before it: the
            // second reader may see more, never anything else.
            const size_t seen = std::min(second.size(), c.bytes.find('\0', begin));
            EXPECT_EQ(second.substr(begin, seen - begin), std::string_view(c.bytes).substr(begin, seen - begin))
                << c.name;
        }
        EXPECT_EQ(Arrived(file), c.text) << c.name;
        EXPECT_TRUE(file.Complete()) << c.name;
    }
}

TEST(ReadAheadFileTest, RefusesWhatCannotBeOpenedWithItsReason) {
    CScratchDirectory scratch;
    CReadAheadFile missing;
    EXPECT_FALSE(missing.Open(scratch.Join("missing")));
    EXPECT_EQ(errno, ENOENT);
    CReadAheadFile folder;
    EXPECT_FALSE(folder.Open(scratch.Path()));
    EXPECT_EQ(errno, EISDIR);
}

// What its reader is done with is given back; the rest still reads as the file,
// also at the page that holds the first byte still in use.
TEST(ReadAheadFileTest, TheTextAfterWhatWasConsumedStaysWhole) {
    CScratchDirectory scratch;
    const std::string path = scratch.Join("site");
    const std::string bytes = Pattern((size_t{20} << 20) + 5);
    ASSERT_TRUE(WriteTextFile(path, bytes));
    CReadAheadFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Complete());
    const std::string_view text = file.After(bytes.size());
    for (const size_t consumed : {size_t{1} << 20, (size_t{9} << 20) + 4097, (size_t{17} << 20) + 1}) {
        file.Consumed(consumed);
        file.Consumed(consumed / 2);  // going back changes nothing
        EXPECT_EQ(text.substr(consumed), std::string_view(bytes).substr(consumed)) << consumed;
    }
    file.Release();
}

// A file left before it was read through is still read to its end and closed.
TEST(ReadAheadFileTest, CanBeLeftWhileStillReading) {
    CScratchDirectory scratch;
    const std::string path = scratch.Join("site");
    ASSERT_TRUE(WriteTextFile(path, Pattern(size_t{8} << 20)));
    for (int i = 0; i < 3; ++i) {
        CReadAheadFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_EQ(file.After(0).substr(0, 3), "abc");
    }
}

}  // namespace

// Another program cutting the file short while it is read: the text ends where
// the file was cut, or the bytes it lost read as zero bytes; the process goes on.
TEST(ReadAheadFileTest, AFileCutShortWhileReadLosesOnlyWhatWasCut) {
    CScratchDirectory scratch;
    const std::string path = scratch.Join("site");
    const std::string bytes = Pattern(size_t{24} << 20);
    const size_t kept = (size_t{3} << 20) + 11;
    enum class CutWhen { RightAfterOpening, AfterTheFirstPiece, AfterReadingThrough };
    for (const CutWhen when : {CutWhen::RightAfterOpening, CutWhen::AfterTheFirstPiece, CutWhen::AfterReadingThrough}) {
        ASSERT_TRUE(WriteTextFile(path, bytes));
        CReadAheadFile file;
        ASSERT_TRUE(file.Open(path));
        if (when == CutWhen::AfterTheFirstPiece) file.After(0);
        if (when == CutWhen::AfterReadingThrough) file.Complete();
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kept)), 0);
        const std::string text = Arrived(file);
        const size_t same = std::min(text.size(), kept);
        EXPECT_EQ(text.substr(0, same), bytes.substr(0, same));
        EXPECT_EQ(text.find_first_not_of('\0', same), std::string::npos);
        file.Release();
    }
}
