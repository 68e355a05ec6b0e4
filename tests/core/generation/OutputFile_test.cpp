#include <gtest/gtest.h>

#include <string>

#include "core/generation/OutputFile.h"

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
