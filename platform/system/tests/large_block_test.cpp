// Blocks of memory mapped on their own: zero at first, of the size asked for, moved whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "platform/system/large_block.h"

namespace {

TEST(LargeBlock, IsZeroAtFirstWritableAndMovesWhole) {
  const size_t bytes = (size_t{5} << 20) + 123;  // past two large pages, not a whole page
  platform::LargeBlock block(bytes);
  ASSERT_NE(block.data(), nullptr);
  EXPECT_EQ(block.size(), bytes);
  EXPECT_EQ(block.data()[0] | block.data()[bytes / 2] | block.data()[bytes - 1], 0);
  block.data()[bytes - 1] = 7;

  platform::LargeBlock moved(std::move(block));
  EXPECT_EQ(block.data(), nullptr);
  EXPECT_EQ(block.size(), 0u);
  EXPECT_EQ(moved.data()[bytes - 1], 7);
  moved = platform::LargeBlock(16);
  EXPECT_EQ(moved.size(), 16u);
  EXPECT_EQ(platform::LargeBlock(0).data(), nullptr);
  EXPECT_EQ(platform::LargeBlock(SIZE_MAX).data(), nullptr);  // no system has that much
}

}  // namespace
