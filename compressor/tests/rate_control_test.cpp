#include "compressor/rate_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "compressor/data_rate.h"
#include "playback/frame_coding.h"

namespace compressor {
namespace {

BlockScore Score(uint32_t unchanged, uint32_t solid, uint8_t color, uint32_t two) {
  BlockScore s;
  s.unchanged = unchanged;
  s.solid = solid;
  s.solidColor = color;
  s.twoColor = two;
  return s;
}

// The closed form counts the pieces the frame coding cuts a run into, for every run length up
// to many times the largest piece.
TEST(RunPieces, CountsThePiecesOfThePlaybackRunRule) {
  for (uint32_t n = 1; n <= 64 * 2048; ++n) {
    uint32_t pieces = 0;
    for (uint32_t left = n; left > 0; left -= playback::RunPieceLength(left)) ++pieces;
    ASSERT_EQ(RunPieces(n), pieces) << n;
  }
}

TEST(EstimateFrameSize, CountsUnitsPerRunOfEachKind) {
  std::vector<BlockScore> scores = {
      Score(0, 5, 1, 9),           // unchanged
      Score(3, 5, 1, 9),           // unchanged at 3
      Score(kNoError, 2, 7, 9),    // solid 7
      Score(kNoError, 2, 7, 0),    // solid 7 (preferred over two-colour)
      Score(kNoError, 2, 8, 9),    // solid 8: a new run
      Score(kNoError, 50, 1, 4),   // two-colour
      Score(kNoError, 50, 1, 40),  // full
  };
  // Threshold 4: unchanged run (1) + solid 7 run (2) + solid 8 run (2) + two-colour (4 + 1)
  // + full (16 + 1).
  EXPECT_EQ(EstimateFrameSize(scores, 4), 1u + 2 + 2 + 5 + 17);
  // Threshold 2: blocks 1 and 5 become full blocks; 5 and 6 make one full run (32 + 1).
  EXPECT_EQ(EstimateFrameSize(scores, 2), 1u + 17 + 2 + 2 + 33);
  // Threshold 50: the last two blocks join one solid run of colour 1.
  EXPECT_EQ(EstimateFrameSize(scores, 50), 1u + 2 + 2 + 2);
  // Long runs cost per piece: 4000 unchanged blocks are 6 pieces.
  std::vector<BlockScore> still(4000, Score(0, 0, 0, 0));
  EXPECT_EQ(EstimateFrameSize(still, 0), 6u);
}

// Random frames: errors spread over a wide range, unchanged blocks in clusters.
std::vector<BlockScore> RandomScores(uint32_t seed, size_t n) {
  std::vector<BlockScore> scores(n);
  for (BlockScore& s : scores) {
    seed = seed * 1664525 + 1013904223;
    uint32_t r = seed >> 8;
    s.unchanged = (r & 3) == 0 ? r % 50 : r % 200000;
    s.solid = r % 90000;
    s.solidColor = static_cast<uint8_t>(r % 3);
    s.twoColor = s.solid / 3;
  }
  return scores;
}

TEST(SearchThreshold, ChoosesASizeWithinTheBudgetOrTheSmallestWhenNoneFits) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::vector<BlockScore> scores = RandomScores(seed, 3000);
    uint64_t finest = EstimateFrameSize(scores, 0);
    uint64_t coarsest = EstimateFrameSize(scores, kMaxThreshold);
    // A budget everything fits: the finest threshold.
    ThresholdChoice roomy = SearchThreshold(scores, static_cast<int64_t>(finest));
    EXPECT_TRUE(roomy.fits);
    EXPECT_EQ(roomy.threshold, 0u);
    // Budgets in between: a threshold whose size is within the budget.
    for (uint64_t budget = coarsest; budget < finest; budget += (finest - coarsest) / 7 + 1) {
      ThresholdChoice choice = SearchThreshold(scores, static_cast<int64_t>(budget));
      ASSERT_TRUE(choice.fits) << budget;
      EXPECT_LE(choice.size, budget);
      EXPECT_EQ(choice.size, EstimateFrameSize(scores, choice.threshold));
    }
    // Below the smallest possible size: nothing fits, the smallest size is taken.
    ThresholdChoice tight = SearchThreshold(scores, static_cast<int64_t>(coarsest) - 1);
    EXPECT_FALSE(tight.fits);
    EXPECT_EQ(tight.size, coarsest);
    ThresholdChoice zero = SearchThreshold(scores, 0);
    EXPECT_EQ(zero.size, coarsest);
  }
}

// The search as a plain binary search over the frame's estimated sizes.
ThresholdChoice SearchByEstimates(const std::vector<BlockScore>& scores, int64_t budget) {
  ThresholdChoice fit, smallest;
  bool anyFit = false, anyOver = false;
  int64_t low = 0, high = kMaxThreshold;
  while (low <= high) {
    const auto t = static_cast<uint32_t>(low + (high - low) / 2);
    const uint64_t size = EstimateFrameSize(scores, t);
    if (size <= static_cast<uint64_t>(budget)) {
      if (!anyFit || size >= fit.size) fit = {t, size, true};
      anyFit = true;
      high = int64_t{t} - 1;
    } else {
      if (!anyOver || size < smallest.size) smallest = {t, size, false};
      anyOver = true;
      low = int64_t{t} + 1;
    }
  }
  return anyFit ? fit : smallest;
}

// Frames mostly still (where the search takes runs of blocks that code alike as one) and busy
// ones: the search probes and chooses exactly as a plain binary search over the estimates.
TEST(SearchThreshold, ChoosesAsAPlainBinarySearch) {
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1664525 + 1013904223, seed >> 8; };
  for (int frame = 0; frame < 60; ++frame) {
    const size_t length = 4000 + next() % 5000;
    const uint32_t stillShare = frame % 3 == 0 ? 0 : 90 + frame % 10;  // per cent of blocks kept
    std::vector<BlockScore> scores;
    while (scores.size() < length) {
      const uint32_t r = next();
      BlockScore s = next() % 100 < stillShare ? Score(0, next() % 3000, 4, next() % 900)
                                               : Score(r % 4 == 0 ? kNoError : r % 200000, next() % 90000,
                                                       static_cast<uint8_t>(r % 3), next() % 40000);
      if (r % 17 == 0) s.solid = 0;
      if (r % 29 == 0) s.twoColor = kMaxThreshold + 5;
      const size_t repeat = r % 5 == 0 ? next() % 200 : 1;
      scores.insert(scores.end(), std::min(repeat, length - scores.size()), s);
    }
    const uint64_t finest = EstimateFrameSize(scores, 0), coarsest = EstimateFrameSize(scores, kMaxThreshold);
    for (int64_t budget : {int64_t{0}, static_cast<int64_t>(coarsest), static_cast<int64_t>(finest),
                           static_cast<int64_t>(coarsest + next() % (finest - coarsest + 1)),
                           static_cast<int64_t>(coarsest + (finest - coarsest) / 3)}) {
      const ThresholdChoice expected = SearchByEstimates(scores, budget);
      // The entries narrowed side by side in one register where the processor can, and one by one.
      for (bool wide : {false, true}) {
        UseWideVectorsForTesting(wide);
        const ThresholdChoice found = SearchThreshold(scores, budget);
        ASSERT_EQ(found.threshold, expected.threshold) << "frame " << frame << " budget " << budget << " wide " << wide;
        ASSERT_EQ(found.size, expected.size);
        ASSERT_EQ(found.fits, expected.fits);
      }
      // The first pass made in 1 to 8 pieces, narrowed in either order (one piece left out on some
      // frames: the search then makes the pass itself).
      NarrowedBlocks narrowed;
      const size_t pieces = 1 + frame % 8;
      narrowed.Begin(scores.size(), pieces);
      for (size_t k = 0; k < pieces; ++k) {
        const size_t p = frame % 2 == 0 ? k : pieces - 1 - k;
        if (frame % 7 == 6 && p == pieces / 2) continue;
        narrowed.Narrow(scores, scores.size() * p / pieces, scores.size() * (p + 1) / pieces);
      }
      const ThresholdChoice joined = SearchThreshold(scores, budget, narrowed);
      ASSERT_EQ(joined.threshold, expected.threshold) << "frame " << frame << " in " << pieces << " pieces";
      ASSERT_EQ(joined.size, expected.size);
      ASSERT_EQ(joined.fits, expected.fits);
      // What the pieces tell of the blocks that change: all of them, or nothing on busy frames.
      const bool whole = frame % 7 != 6;
      if (!whole) {
        ASSERT_EQ(narrowed.ChangedAtMost(), SIZE_MAX);
      } else if (stillShare > 0) {
        ASSERT_EQ(narrowed.ChangedAtMost(), CountChangedBlocks(scores, 0)) << "frame " << frame;
      }
    }
  }
}

// The size by the coding's own rule: each block the first kind within the threshold, the runs
// cut into the pieces the frame coding writes.
uint64_t SizeByRuns(const std::vector<BlockScore>& scores, uint32_t t) {
  uint64_t size = 0;
  for (size_t i = 0; i < scores.size();) {
    auto kindOf = [t](const BlockScore& s) {
      return s.unchanged <= t ? playback::UnchangedBlock : s.solid <= t ? playback::SolidBlock : s.twoColor <= t ? playback::TwoColorBlock : playback::FullBlock;
    };
    const playback::BlockType kind = kindOf(scores[i]);
    size_t end = i + 1;
    while (end < scores.size() && kindOf(scores[end]) == kind &&
           (kind != playback::SolidBlock || scores[end].solidColor == scores[i].solidColor)) {
      ++end;
    }
    for (size_t left = end - i; left > 0; left -= playback::RunPieceLength(static_cast<uint32_t>(left))) {
      size += kind == playback::SolidBlock ? 2 : 1;
    }
    size += (end - i) * (kind == playback::TwoColorBlock ? 4 : kind == playback::FullBlock ? 16 : 0);
    i = end;
  }
  return size;
}

// Frames of every length (the estimate takes blocks four at a time), with runs of every kind
// from one block to thousands, at thresholds between, on and beyond the errors.
TEST(EstimateFrameSize, AgreesWithCountingRunByRun) {
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1664525 + 1013904223, seed >> 8; };
  for (int frame = 0; frame < 300; ++frame) {
    std::vector<BlockScore> scores;
    const size_t length = next() % (frame % 10 == 0 ? 9000 : 300);
    while (scores.size() < length) {
      const uint32_t r = next();
      BlockScore s = Score(r % 5 == 0 ? kNoError : r % 7 * 40, next() % 400, static_cast<uint8_t>(r % 3 * 80),
                           next() % 300);
      if (r % 11 == 0) s.solid = kNoError;
      const size_t repeat = r % 13 == 0 ? next() % 3000 : r % 3 == 0 ? next() % 70 : 1;
      scores.insert(scores.end(), std::min(repeat + 1, length - scores.size()), s);
    }
    for (uint32_t t : {0u, 39u, 40u, 120u, next() % 400, 300u, kMaxThreshold}) {
      const uint64_t expected = SizeByRuns(scores, t);
      // Eight blocks at a time where the processor can, and four.
      for (bool wide : {true, false}) {
        UseWideVectorsForTesting(wide);
        ASSERT_EQ(EstimateFrameSize(scores, t), expected) << "frame " << frame << " threshold " << t << " wide " << wide;
      }
      UseWideVectorsForTesting(true);
    }
  }
}

TEST(CountChangedBlocks, CountsBlocksThatCannotStayUnchanged) {
  std::vector<BlockScore> scores = {Score(0, 0, 0, 0), Score(10, 0, 0, 0),
                                    Score(11, 0, 0, 0), Score(kNoError, 0, 0, 0)};
  EXPECT_EQ(CountChangedBlocks(scores, 10), 2u);
  EXPECT_EQ(CountChangedBlocks(scores, kMaxThreshold), 1u);
  // Frames of every length, errors on both sides of thresholds low and high (and past the
  // largest signed value), against counting one by one.
  uint32_t seed = 5;
  for (size_t length : {size_t{0}, size_t{3}, size_t{4}, size_t{61}, size_t{19200}}) {
    std::vector<BlockScore> many;
    for (size_t i = 0; i < length; ++i) {
      seed = seed * 1664525 + 1013904223;
      many.push_back(Score(seed % 3 == 0 ? kNoError - seed % 2 : seed % 5 == 0 ? 0x80000000u + seed % 7 : seed % 300, 0, 0, 0));
    }
    for (uint32_t threshold : {0u, 10u, 150u, kMaxThreshold, 0x80000003u}) {
      uint32_t expected = 0;
      for (const BlockScore& s : many) expected += s.unchanged > threshold;
      EXPECT_EQ(CountChangedBlocks(many, threshold), expected) << length << " blocks, threshold " << threshold;
    }
  }
}

TEST(DataRate, ErrorTargetsMapToTheThresholdTable) {
  EXPECT_EQ(ErrorThresholdForPercent(0), 1u);
  EXPECT_EQ(ErrorThresholdForPercent(20), 170u);
  EXPECT_EQ(ErrorThresholdForPercent(100), 130089u);
  EXPECT_TRUE(IsErrorTarget(0));
  EXPECT_FALSE(IsErrorTarget(101));
}

TEST(DataRate, BudgetIsFormedIn64Bits) {
  // 15 frames a second (period 6667) at 240000 bytes/s: 240000 * 3 * 6667 / 203000.
  EXPECT_EQ(FrameBudget(240000, 6667, 0), 23646);
  EXPECT_EQ(FrameBudget(240000, 6667, 646), 23000);
  EXPECT_EQ(FrameBudget(240000, 6667, 30000), 0);  // the sound takes it all
  // 100 MB/s at one frame a second: the product passes 2^32 (and 2^44).
  EXPECT_EQ(FrameBudget(100000000, 100000, 0), 147783251);
  EXPECT_EQ(FrameBudget(-5, 6667, 0), 0);
  EXPECT_EQ(FrameBudget(240000, 0, 0), 0);
}

TEST(DataRate, SharesOfTheInputBecomeBytesPerSecond) {
  EXPECT_EQ(FramePeriod(100), 10000);
  EXPECT_EQ(FramePeriod(-6667), 6667);
  // 10% of a 3 GB input of 1000 frames at 10 frames a second: 3 MB a frame, 3 MB/s.
  InputRateFacts big{3000000000ull, 1000, 100};
  ASSERT_TRUE(FileShareToBytesPerSecond(-10, big));
  EXPECT_EQ(*FileShareToBytesPerSecond(-10, big), 3000000);
  EXPECT_FALSE(FileShareToBytesPerSecond(-10, {1000, 10, 0}));
  EXPECT_FALSE(FileShareToBytesPerSecond(-10, {1000, 0, 100}));
  // -450: half of this frame's 20000 bytes per frame time of 1/10 s: 100000 bytes/s.
  EXPECT_EQ(*FrameShareToBytesPerSecond(-450, 20000, 10000), 100000);
  EXPECT_FALSE(FrameShareToBytesPerSecond(-450, 20000, 0));
}

}  // namespace
}  // namespace compressor
