/*
 * Checks that a block buffer reports the size asked for, gives writable memory across that size,
 * and hands the same memory on when moved. On Linux it also checks the alignment of a large
 * buffer.
 */
#include "platform/core/BlockBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

using platform::BlockBuffer;

TEST(BlockBuffer, EverySizeIsWholeAndWritable)
{
    for (size_t bytes : {size_t(0), size_t(1), size_t(4096), size_t(1048575), size_t(1048576), size_t(2 * 1048576),
                         size_t(5 * 1048576 + 3)}) {
        BlockBuffer b(bytes);
        EXPECT_EQ(b.size(), bytes);
        // An empty buffer has no last byte, and bytes - 1 would wrap round to the largest size_t.
        if (bytes == 0)
            continue;
        ASSERT_NE(b.data(), nullptr);
        std::memset(b.data(), 0x5A, bytes);
        EXPECT_EQ(b.data()[0], 0x5A);
        EXPECT_EQ(b.data()[bytes - 1], 0x5A);
    }
}

#if defined(__linux__)
TEST(BlockBuffer, LargeBuffersStartOnA2MiBBoundary)
{
    BlockBuffer b(3 * 1048576);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data()) % (2 * 1048576), 0u);
}
#endif

TEST(BlockBuffer, MovesTakeTheMemoryAlong)
{
    BlockBuffer a(2 * 1048576);
    a.data()[7] = 42;
    uint8_t *const memory = a.data();
    BlockBuffer b(std::move(a));
    EXPECT_EQ(b.data(), memory);
    EXPECT_EQ(b.size(), 2u * 1048576);
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.size(), 0u);
    // The target already holds 16 bytes, so this covers assignment over a buffer in use, not just
    // an empty one.
    BlockBuffer c(16);
    c = std::move(b);
    EXPECT_EQ(c.data(), memory);
    EXPECT_EQ(c.data()[7], 42);
    c = BlockBuffer();
    EXPECT_EQ(c.data(), nullptr);
}

} // namespace
