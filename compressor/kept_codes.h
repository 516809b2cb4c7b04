#pragma once
// The first pass's coded frames kept in memory for the second: each frame's block records (as
// the block file holds them) and the pixels of its full blocks. With every frame kept, the second
// pass reads neither the block file nor the frames' blocks: its frames are coded side by side
// straight from here.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace compressor {

class KeptCodes {
 public:
  // Keeps frames while what they take stays within budget bytes.
  explicit KeptCodes(uint64_t budget) : budget_(budget) {}

  // The next frame in order: its records (AppendBlockRecords of values), its block values and its
  // blocks (in block order, 16 bytes a block; only the full blocks' are kept). False, and nothing
  // kept any more, past the budget.
  bool Add(const std::vector<uint8_t>& records, const std::vector<uint32_t>& values, const uint8_t* blocks);
  // Frames kept so far; none once one did not fit.
  size_t Count() const { return frames_.size(); }
  bool Keeping() const { return keeping_; }
  uint64_t BytesHeld() const { return held_; }

  // Frame i's values, and its full blocks written into blocks (in block order, as given);
  // false when frame i is not kept whole (or its records do not cover blockCount blocks).
  bool Take(size_t i, size_t blockCount, std::vector<uint32_t>& values, uint8_t* blocks) const;

 private:
  struct Frame {
    std::vector<uint8_t> records;
    std::vector<uint8_t> fullBlocks;
  };
  void Drop();

  uint64_t budget_;
  uint64_t held_ = 0;
  bool keeping_ = true;
  std::vector<Frame> frames_;
};

}  // namespace compressor
