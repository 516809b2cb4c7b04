#include "compressor/kept_codes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compressor/block_records.h"

namespace compressor {
namespace {

struct CodedFrame {
  std::vector<uint32_t> values;
  std::vector<uint8_t> blocks;  // 16 bytes a block, every block's
};

// Frame f: runs of every kind, full blocks where f puts them, and blocks whose bytes tell frame,
// block and pixel apart.
CodedFrame MakeFrame(uint32_t f, size_t blockCount) {
  CodedFrame frame;
  for (size_t i = 0; i < blockCount; ++i) {
    const size_t k = (i + f) % 7;
    frame.values.push_back(k < 2 ? kUnchangedValue
                           : k == 2 ? SolidValue(static_cast<uint8_t>(f + i))
                           : k == 3 ? TwoColorValue(static_cast<uint16_t>(0x1234 + i), 3, 9)
                                    : kFullValue);
    for (size_t p = 0; p < kBlockPixels; ++p) frame.blocks.push_back(static_cast<uint8_t>(f * 31 + i * 7 + p));
  }
  return frame;
}

bool Keep(KeptCodes& kept, const CodedFrame& frame) {
  std::vector<uint8_t> records;
  AppendBlockRecords(frame.values, records);
  return kept.Add(records, frame.values, frame.blocks.data());
}

// Each frame comes back with its values and its full blocks' pixels; other blocks keep what the
// caller's blocks held.
TEST(KeptCodes, EveryFrameComesBackWithItsFullBlocks) {
  constexpr size_t kBlocks = 300;
  KeptCodes kept(uint64_t{1} << 20);
  std::vector<CodedFrame> frames;
  for (uint32_t f = 0; f < 5; ++f) {
    frames.push_back(MakeFrame(f, kBlocks));
    ASSERT_TRUE(Keep(kept, frames.back()));
  }
  ASSERT_EQ(kept.Count(), 5u);
  for (uint32_t f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    std::vector<uint32_t> values;
    std::vector<uint8_t> blocks(kBlocks * kBlockPixels, 0xEE);
    ASSERT_TRUE(kept.Take(f, kBlocks, values, blocks.data()));
    EXPECT_EQ(values, frames[f].values);
    for (size_t i = 0; i < kBlocks; ++i) {
      const uint8_t* expected = values[i] == kFullValue ? &frames[f].blocks[i * kBlockPixels] : nullptr;
      for (size_t p = 0; p < kBlockPixels; ++p) {
        ASSERT_EQ(blocks[i * kBlockPixels + p], expected ? expected[p] : 0xEE) << "block " << i;
      }
    }
  }
  std::vector<uint32_t> values;
  std::vector<uint8_t> blocks(kBlocks * kBlockPixels);
  EXPECT_FALSE(kept.Take(5, kBlocks, values, blocks.data()));
  EXPECT_FALSE(kept.Take(0, kBlocks - 1, values, blocks.data()));  // records past the frame's end
}

// A frame past the budget drops every frame kept: the second pass then reads the block file.
TEST(KeptCodes, AFramePastTheBudgetDropsThemAll) {
  constexpr size_t kBlocks = 300;
  const CodedFrame frame = MakeFrame(0, kBlocks);
  KeptCodes probe(UINT64_MAX);
  ASSERT_TRUE(Keep(probe, frame));
  const uint64_t each = probe.BytesHeld();

  KeptCodes kept(2 * each + each / 2);
  EXPECT_TRUE(Keep(kept, frame));
  EXPECT_TRUE(Keep(kept, frame));
  EXPECT_FALSE(Keep(kept, frame));
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_EQ(kept.BytesHeld(), 0u);
  EXPECT_FALSE(kept.Keeping());
  EXPECT_FALSE(Keep(kept, MakeFrame(1, 1)));  // nothing more, however small
  std::vector<uint32_t> values;
  std::vector<uint8_t> blocks(kBlocks * kBlockPixels);
  EXPECT_FALSE(kept.Take(0, kBlocks, values, blocks.data()));
}

}  // namespace
}  // namespace compressor
