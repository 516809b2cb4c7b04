#pragma once
// A coded frame as one value per block, and as the records of the temporary block file.
//
// Block values: unchanged 0x81008100; solid colour c: 0x8000 + c in both halves; full 0;
// two-colour: pattern | first << 16 | second << 24 (see TwoColorValue). A two-colour pattern
// never has bit 15 set, so the three special values cannot be taken for one.
//
// Block file, per frame, runs in block order until the frame's blocks are covered: one byte
// (run code x 4 + kind); kind 0 two-colour is followed by 4 bytes per block (its value, low
// byte first), kind 1 full by nothing (the pixels come from the frame), kind 2 unchanged by
// nothing, kind 3 solid by the colour byte. Run codes 0-58 are 1-59 blocks, 59-63 are 128,
// 256, 512, 1024 and 2048 blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compressor/block_analysis.h"
#include "playback/frame_coding.h"

namespace compressor {

constexpr uint32_t kUnchangedValue = 0x81008100;
constexpr uint32_t kFullValue = 0;
constexpr uint32_t SolidValue(uint8_t color) { return (0x8000u + color) * 0x10001u; }

// Inline: every pass asks it of every block.
constexpr playback::BlockType KindOfValue(uint32_t value) {
  if (value == kUnchangedValue) return playback::UnchangedBlock;
  if (value == kFullValue) return playback::FullBlock;
  if (value & 0x8000) return playback::SolidBlock;
  return playback::TwoColorBlock;
}

// Gives each block the first kind within the threshold: unchanged, solid, two-colour, full.
void ChooseBlockValues(const FrameAnalysis& analysis, uint32_t threshold,
                       std::vector<uint32_t>& values);
// The same for blocks first to end - 1 alone, into values that hold one a block.
void ChooseBlockValues(const FrameAnalysis& analysis, uint32_t threshold, size_t first, size_t end, uint32_t* values);

// The pixels of row r (0-3) of a two-colour block, four bytes left to right.
void ExpandTwoColorRow(uint32_t value, int row, uint8_t* pixels);

// Applies a coded frame to the decoded picture (both in block order): unchanged blocks keep
// their pixels, full blocks take the frame's own.
void RebuildDecodedBlocks(const std::vector<uint32_t>& values, const uint8_t* frameBlocks,
                          uint8_t* decodedBlocks);
// The same for blocks first to end - 1 alone.
void RebuildDecodedBlocks(const uint32_t* values, size_t first, size_t end, const uint8_t* frameBlocks,
                          uint8_t* decodedBlocks);

// The runs of a frame's values as the block records and the frame coding both take them: a run is
// of one kind and, but for two-colour runs, of one value (a solid run of one colour), cut into the
// pieces the run codes express. piece(kind, the run's first value, the piece's first block, its
// length) for each piece, in block order.
template <class Piece>
void ForEachRunPiece(const std::vector<uint32_t>& values, Piece&& piece) {
  const size_t count = values.size();
  size_t at = 0;
  while (at < count) {
    const uint32_t first = values[at];
    const playback::BlockType kind = KindOfValue(first);
    size_t end = at + 1;
    if (kind == playback::TwoColorBlock) {
      while (end < count && KindOfValue(values[end]) == playback::TwoColorBlock) ++end;
    } else {
      while (end < count && values[end] == first) ++end;
    }
    while (at < end) {
      const uint32_t length = playback::RunPieceLength(static_cast<uint32_t>(end - at));
      piece(kind, first, at, length);
      at += length;
    }
  }
}

// Appends a frame's records to bytes.
void AppendBlockRecords(const std::vector<uint32_t>& values, std::vector<uint8_t>& bytes);

// Where block records are read back from: fills exactly count bytes or fails.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual bool Read(uint8_t* destination, size_t count) = 0;
};

// Records read from bytes in memory, which outlive it.
class RecordBytes : public ByteSource {
 public:
  explicit RecordBytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Read(uint8_t* destination, size_t count) override;
  size_t Left() const { return bytes_.size() - at_; }  // bytes not read yet

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// Reads one frame's records of blockCount blocks. False when the data ends early or a run
// reaches past the frame's last block (the file is not what this encoder wrote).
bool ReadBlockRecords(ByteSource& source, size_t blockCount, std::vector<uint32_t>& values);

}  // namespace compressor
