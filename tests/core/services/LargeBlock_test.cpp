#include "core/services/LargeBlock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Giving back the front keeps every byte from `end` on, whatever page it lies in,
// and gives back the whole pages before it.
TEST(LargeBlockTest, GivesBackOnlyTheWholePagesBeforeTheEnd) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t size = 300 * page + 100;
    for (const size_t end : {size_t{0}, size_t{1}, page - 1, page, page + 1, 100 * page + 7, size - 1, size,
                             size + page}) {
        CLargeBlock block;
        ASSERT_TRUE(block.Allocate(size));
        std::memset(block.Data(), 'x', size);
        block.ReleaseBelow(end);
        const std::string_view bytes(block.Data(), size);
        const size_t kept = std::min(end, size);
        const size_t givenBack = kept / page * page;
        EXPECT_EQ(bytes.find_first_not_of('x', givenBack), std::string_view::npos) << end;
        EXPECT_EQ(bytes.substr(0, givenBack).find_first_not_of('\0'), std::string_view::npos) << end;
    }
}

}  // namespace
