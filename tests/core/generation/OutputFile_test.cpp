#include <gtest/gtest.h>

#include <string>

#include "core/generation/OutputFile.h"
#include "tests/support/TemporaryDirectory.h"

TEST(WithCrLf, WritesEveryLineFeedAsCrLf) {
    using namespace std::string_literals;
    struct Case {
        std::string text, written;
    };
    const Case cases[] = {
        {"", ""},
        {"no line end", "no line end"},
        {"\n", "\r\n"},
        {"a\nb", "a\r\nb"},
        {"\n\nlast\n", "\r\n\r\nlast\r\n"},
        {"kept\r\n", "kept\r\r\n"},  // a carriage return already there stays
        {"zero\0byte\n"s, "zero\0byte\r\n"s},
    };
    for (const Case& c : cases) EXPECT_EQ(WithCrLf(c.text), c.written) << c.text;
}

// Long texts go sixteen bytes at a time: every place of a line feed within and
// across those blocks, runs of them, none, and bytes that only look alike.
TEST(WithCrLf, LongTextsAsShortOnes) {
    const auto oneByOne = [](const std::string& text) {
        std::string written;
        for (char c : text) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return written;
    };
    for (size_t size = 15; size <= 70; ++size) {
        std::string alternating;
        for (size_t i = 0; i < size; ++i) alternating += static_cast<char>(i % 3 == 0 ? '\n' : "a\x8a\r\0\xff"[i % 5]);
        for (size_t feed = 0; feed < size; ++feed) {
            std::string single(size, 'x');
            single[feed] = '\n';
            EXPECT_EQ(WithCrLf(single), oneByOne(single)) << size << " " << feed;
        }
        for (const std::string& text : {std::string(size, '\n'), std::string(size, 'x'), alternating})
            EXPECT_EQ(WithCrLf(text), oneByOne(text)) << size;
    }
}

// A page is converted and written a piece at a time; the file holds the whole
// text converted, and a file that cannot be made is reported.
TEST(WriteTextWithCrLf, WritesLargeTextsWholeAndReportsWhatCannotBeWritten) {
    TemporaryDirectory folder("crlf");
    std::string text;
    for (int line = 0; text.size() < 200000; ++line) text += std::string(line % 40, 'a' + line % 26) + "\n";
    const std::string path = (folder.Path() / "page.htm").string();
    for (const std::string& written : {text, std::string("short\n"), std::string()}) {
        ASSERT_TRUE(WriteTextWithCrLf(path, written));
        EXPECT_EQ(ReadWholeFile(path), WithCrLf(written)) << written.size();
    }
    EXPECT_FALSE(WriteTextWithCrLf((folder.Path() / "missing" / "page.htm").string(), text));
}
