#pragma once
// Choosing the error threshold that fits a frame into its size budget.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compressor/block_analysis.h"

namespace compressor {

// Type/run symbols a run of n blocks takes: pieces of 2048 while they fit, then at most one
// each of 1024, 512, 256 and 128, then pieces of at most 59.
uint32_t RunPieces(uint32_t n);

// The estimated size of a frame coded with threshold t: each block takes the first kind whose
// error is within t (unchanged, solid, two-colour, else full); runs of one kind (solid runs of
// one colour) cost 1 unit per piece unchanged, 2 per piece solid, 4 per block + 1 per piece
// two-colour and 16 per block + 1 per piece full.
uint64_t EstimateFrameSize(const std::vector<BlockScore>& scores, uint32_t threshold);

// The highest threshold the search probes; above any block error.
constexpr uint32_t kMaxThreshold = 0x400000;

struct ThresholdChoice {
  uint32_t threshold = 0;
  uint64_t size = 0;   // its estimated size
  bool fits = false;   // size <= budget
};

// Binary search over 0 to kMaxThreshold: the probed threshold of largest size within the
// budget, or, when none fits, the probed one of smallest size.
ThresholdChoice SearchThreshold(const std::vector<BlockScore>& scores, int64_t budget);

// The search's first pass over a frame's blocks, made in pieces on the threads that score them,
// so that the thread that searches only joins what the pieces found. Pieces that do not overlap
// may be narrowed at the same time; on a busy frame they stop early, as the search's own pass
// does.
class NarrowedBlocks {
 public:
  NarrowedBlocks();
  ~NarrowedBlocks();
  NarrowedBlocks(const NarrowedBlocks&) = delete;
  NarrowedBlocks& operator=(const NarrowedBlocks&) = delete;

  // Before the pieces of a frame of blockCount blocks, cut into at most `pieces` pieces.
  void Begin(size_t blockCount, size_t pieces);
  // Blocks first to end of the frame's scores (on any thread).
  void Narrow(const std::vector<BlockScore>& scores, size_t first, size_t end);
  // Once the search joined the pieces: the blocks that cannot stay unchanged at threshold 0,
  // which no threshold leaves fewer of (SIZE_MAX when the pieces did not tell).
  size_t ChangedAtMost() const;

 private:
  friend ThresholdChoice SearchThreshold(const std::vector<BlockScore>&, int64_t, NarrowedBlocks&);
  struct State;
  std::unique_ptr<State> state_;
};

// The same search, taking the first pass from pieces narrowed since Begin from these same
// scores; pieces that do not make up the whole frame are not used.
ThresholdChoice SearchThreshold(const std::vector<BlockScore>& scores, int64_t budget, NarrowedBlocks& narrowed);

// Blocks that could not stay unchanged within the threshold.
uint32_t CountChangedBlocks(const std::vector<BlockScore>& scores, uint32_t threshold);

}  // namespace compressor
