// The first pass's counts are enough to code its frames, and the frames it codes decode to the
// pictures it rebuilt for itself (the pictures its next frames are measured against).
#include "compressor/block_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "playback/frame_decoder.h"
#include "compressor/tests/test_frames.h"

namespace compressor {
namespace {

// Counts as the pass does, and keeps what each frame was made of.
struct KeepingCounter : FrameSymbolCounter {
  explicit KeepingCounter(const toolsupport::VideoHuffTrees& trees) : counter(trees) {}
  void CountFrame(const std::vector<uint32_t>& values, const uint8_t* blocks) override {
    counter.CountFrame(values, blocks);
    std::vector<playback::BlockCode> codes;
    ToBlockCodes(values, blocks, codes);
    frames.push_back(codes);
  }
  TreeSymbolCounter counter;
  std::vector<std::vector<playback::BlockCode>> frames;
};

TEST(TreeSymbolCounter, CountedFramesCodeAndDecodeToThePicturesThePassRebuilt) {
  const uint32_t width = 64, height = 48, frames = 8;
  testing::MemoryInput input(width, height);
  uint32_t seed = 99;
  for (uint32_t f = 0; f < frames; ++f) {
    std::vector<uint8_t> pixels(width * height);
    for (uint32_t i = 0; i < pixels.size(); ++i) {
      seed = seed * 1664525 + 1013904223;
      uint32_t x = i % width, y = i / width;
      bool moving = x / 8 == (f * 3) % 8 || y / 12 == f % 4;
      pixels[i] = static_cast<uint8_t>(moving ? seed >> 24 : (x / 2 + y / 4) * 9);
      if (x >= 40 && y >= 40) pixels[i] = static_cast<uint8_t>(200 + f);  // a solid corner
    }
    input.Add(pixels, testing::GreyPalette());
  }

  toolsupport::MemoryBitOutput treeOut;
  toolsupport::VideoTreeSet trees;
  KeepingCounter counter(trees.Trees());

  EncoderSettings settings;
  settings.width = width;
  settings.height = height;
  settings.frames = frames;
  settings.input = {width * height * uint64_t{frames}, frames, -6667};
  settings.regularTarget = 20000;
  settings.keyInterval = 5;
  FrameHints hints;
  hints.Reset(frames);
  EncoderPorts ports;
  ports.input = &input;
  ports.counter = &counter;
  FrameEncoder encoder(settings, hints, ports);
  ASSERT_TRUE(encoder.Start());
  std::vector<std::vector<uint8_t>> rebuilt;
  for (uint32_t f = 0; f < frames; ++f) {
    ASSERT_TRUE(encoder.EncodeFrame(f));
    std::vector<uint8_t> picture(width * height);
    ScatterBlocks(encoder.DecodedBlocks().data(), width, height, picture.data(), width);
    rebuilt.push_back(picture);
  }

  const auto sizes = trees.Build(treeOut);
  ASSERT_TRUE(sizes.has_value());
  treeOut.AlignBits();
  std::vector<uint8_t> treeData = treeOut.Bytes();
  auto decoderTrees = playback::BuildVideoTrees(treeData.data(), treeData.size(), sizes->data());
  ASSERT_TRUE(decoderTrees);

  std::vector<uint8_t> shown(width * height, 0);
  playback::MemoryDestination where;
  where.buffer = shown.data();
  where.pitch = width;
  where.rows = height;
  where.width = width;
  where.codedHeight = height;
  DestinationDescriptor destination;
  ASSERT_TRUE(DescribeMemoryDestination(where, destination));
  size_t kinds[4] = {};
  for (uint32_t f = 0; f < frames; ++f) {
    toolsupport::MemoryBitOutput frameOut;
    ASSERT_TRUE(trees.WriteFrame(counter.frames[f], frameOut)) << "frame " << f;
    frameOut.AlignBits();
    std::vector<uint8_t> chunk = frameOut.Bytes();
    chunk.resize((chunk.size() + 3) / 4 * 4 + 4, 0);
    playback::DecodeVideoFrame(chunk.data(), chunk.size(), *decoderTrees, destination);
    ASSERT_EQ(shown, rebuilt[f]) << "frame " << f;
    for (const playback::BlockCode& code : counter.frames[f]) ++kinds[code.type];
  }
  // The clip exercises every kind of block.
  for (size_t n : kinds) EXPECT_GT(n, 0u);
}

// The second pass gathers the full blocks alone: they come out as GatherBlocks gives them,
// with few of them or many, with rows taken in turn or every other one; the rest stay as they were.
TEST(GatherFullBlocks, FullBlocksComeOutAsGatherBlocksGivesThem) {
  const uint32_t width = 36, height = 12;
  const size_t pitch = 40, count = size_t{width / 4} * (height / 4);
  std::vector<uint8_t> picture(pitch * 2 * height);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 13 + i / 7);
  for (const size_t everyNth : {size_t{1}, size_t{2}, size_t{7}}) {
    for (const bool everyOther : {false, true}) {
      SCOPED_TRACE("every " + std::to_string(everyNth) + (everyOther ? ", every other row" : ""));
      std::vector<uint32_t> values(count, kUnchangedValue);
      for (size_t i = 0; i < count; i += everyNth) values[i] = kFullValue;
      std::vector<uint8_t> all(count * kBlockPixels), full(count * kBlockPixels, 0xEE);
      GatherBlocks(picture.data(), pitch, width, height, everyOther, all.data());
      GatherFullBlocks(values, picture.data(), pitch, width, height, everyOther, full.data());
      for (size_t i = 0; i < count; ++i) {
        const auto block = [i](const std::vector<uint8_t>& blocks) {
          return std::vector<uint8_t>(blocks.begin() + i * kBlockPixels, blocks.begin() + (i + 1) * kBlockPixels);
        };
        if (values[i] == kFullValue) {
          EXPECT_EQ(block(full), block(all)) << "block " << i;
        } else if (everyNth > 4) {  // few full blocks: the others are not touched
          EXPECT_EQ(block(full), std::vector<uint8_t>(kBlockPixels, 0xEE)) << "block " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace compressor

namespace compressor {
namespace {

// The symbols taken straight from the values are the shared walk's over the frame's codes: runs
// of each kind around every piece length (59, 128 to 2048 and past), solid runs that change
// colour, two-colour runs of any values, full blocks with their pixels.
TEST(WalkValueSymbols, GivesTheSharedWalksSymbols) {
  using Symbol = std::pair<playback::VideoTreeIndex, uint16_t>;
  const uint32_t lengths[] = {1, 2, 58, 59, 60, 127, 128, 129, 300, 2047, 2048, 2049, 4200};
  uint32_t seed = 5;
  auto next = [&seed] { return seed = seed * 1664525 + 1013904223; };
  std::vector<uint32_t> values;
  for (uint32_t length : lengths) {
    for (int kind = 0; kind < 5; ++kind) {
      for (uint32_t k = 0; k < length; ++k) {
        switch (kind) {
          case 0: values.push_back(kUnchangedValue); break;
          case 1: values.push_back(SolidValue(static_cast<uint8_t>(length))); break;
          case 2: values.push_back(TwoColorValue(static_cast<uint16_t>(next() >> 17 | 1), next() >> 24, next() >> 24)); break;
          case 3: values.push_back(kFullValue); break;
          case 4: values.push_back(SolidValue(static_cast<uint8_t>(k / 7))); break;  // a new colour every 7
        }
      }
    }
  }
  std::vector<uint8_t> blocks(values.size() * kBlockPixels);
  for (uint8_t& pixel : blocks) pixel = static_cast<uint8_t>(next() >> 24);

  std::vector<Symbol> fromValues, fromCodes;
  WalkValueSymbols(values, blocks.data(), [&](playback::VideoTreeIndex tree, uint16_t symbol) { fromValues.emplace_back(tree, symbol); });
  std::vector<playback::BlockCode> codes;
  ToBlockCodes(values, blocks.data(), codes);
  playback::WalkFrameSymbols(codes, [&](playback::VideoTreeIndex tree, uint16_t symbol) { fromCodes.emplace_back(tree, symbol); });
  ASSERT_GT(fromCodes.size(), values.size());
  EXPECT_TRUE(fromValues == fromCodes);
}

}  // namespace
}  // namespace compressor
