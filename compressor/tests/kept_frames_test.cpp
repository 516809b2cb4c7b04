#include "compressor/kept_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace compressor {
namespace {

using Picture = std::vector<uint8_t>;

// Each frame the one before changed by `change` (the first changed from all zero).
std::vector<Picture> Frames(size_t bytes, int count, const std::function<void(Picture&, int)>& change) {
  std::vector<Picture> frames;
  Picture picture(bytes, 0);
  for (int f = 0; f < count; ++f) {
    change(picture, f);
    frames.push_back(picture);
  }
  return frames;
}

// Every frame comes back as it was given, with its palette, size and number, however it differs
// from the one before: not at all, in one byte of a short last piece, back to zero, everywhere,
// or in a frame larger than a store.
TEST(KeptFrames, EveryFrameComesBackAsItWasKept) {
  struct Case {
    std::string name;
    size_t bytes;
    std::function<void(Picture&, int)> change;
    uint64_t mostHeld;  // of the frames' changes alone
  };
  const std::vector<Case> cases = {
      {"still", 4000, [](Picture& p, int f) { if (f == 0) p.assign(p.size(), 9); }, 4000},
      {"last byte of a short piece", 1000, [](Picture& p, int f) { p.back() = static_cast<uint8_t>(f); }, 5 * 40},
      {"back to zero", 640, [](Picture& p, int f) { p[100] = f % 2 ? 0 : 7; }, 5 * 64},
      {"everywhere", 3000, [](Picture& p, int f) { for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + f); }, 5 * 3000},
      {"pointer moving", 64 * 64, [](Picture& p, int f) { p.assign(p.size(), 1); p[(f * 64 + 3) % p.size()] = 2; }, 64 * 64 + 4 * 128},
      {"larger than a store", (size_t{17} << 20) + 5, [](Picture& p, int f) { p.assign(p.size(), static_cast<uint8_t>(f + 1)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = c.bytes > (1 << 20) ? 2 : 5;
    const std::vector<Picture> frames = Frames(c.bytes, count, c.change);
    KeptFrames kept;
    kept.Start(c.bytes, uint64_t{1} << 40);
    for (int f = 0; f < count; ++f) {
      std::array<uint8_t, 768> palette{};
      palette[f] = 1;
      ASSERT_TRUE(kept.Add(frames[f].data(), palette, 100 + f, f + 1));
    }
    const uint64_t records = count * (sizeof(KeptFrames::Frame) + 64);
    if (c.mostHeld > 0) {
      EXPECT_LE(kept.BytesHeld(), c.mostHeld + records) << "more kept than changed";
    }
    kept.Replay();
    for (int f = 0; f < count; ++f) {
      const KeptFrames::Frame* frame = kept.Next();
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->number, f + 1);
      EXPECT_EQ(frame->dataSize, uint64_t(100 + f));
      EXPECT_EQ(frame->palette[f], 1);
      ASSERT_TRUE(std::equal(frames[f].begin(), frames[f].end(), kept.Pixels())) << "frame " << f;
    }
    EXPECT_EQ(kept.Next(), nullptr);
    kept.Replay();  // and again from the first
    ASSERT_NE(kept.Next(), nullptr);
    EXPECT_TRUE(std::equal(frames[0].begin(), frames[0].end(), kept.Pixels()));
  }
}

// Past the budget nothing stays kept, and nothing more is; a still recording stays within a
// budget that whole copies of its frames would pass.
TEST(KeptFrames, PastTheBudgetNothingIsKept) {
  const size_t bytes = 65536;
  const std::vector<Picture> busy = Frames(bytes, 4, [](Picture& p, int f) { p.assign(p.size(), static_cast<uint8_t>(f + 1)); });
  KeptFrames kept;
  kept.Start(bytes, 3 * bytes);
  const std::array<uint8_t, 768> palette{};
  EXPECT_TRUE(kept.Add(busy[0].data(), palette, 0, 1));
  EXPECT_TRUE(kept.Add(busy[1].data(), palette, 0, 2));
  EXPECT_FALSE(kept.Add(busy[2].data(), palette, 0, 3));
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_EQ(kept.BytesHeld(), 0u);
  EXPECT_FALSE(kept.Add(busy[3].data(), palette, 0, 4));

  const std::vector<Picture> still = Frames(bytes, 40, [](Picture& p, int f) { p[f] = 1; });
  kept.Start(bytes, 3 * bytes);
  for (const Picture& frame : still) ASSERT_TRUE(kept.Add(frame.data(), palette, 0, 1));
  EXPECT_EQ(kept.Count(), 40u);
}

}  // namespace
}  // namespace compressor
