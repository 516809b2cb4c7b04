#pragma once
// Block values as the shared frame coding sees them, and the first pass's symbol counting
// into the four video trees through the shared walk.
#include <cstdint>
#include <vector>

#include "compressor/block_records.h"
#include "compressor/encode_pass.h"
#include "playback/frame_coding.h"
#include "toolsupport/coding/video_symbol_writer.h"

namespace compressor {

// One BlockCode per block value; full blocks take their pixels from frameBlocks (block order).
// Pixels of other blocks are left as they were (the coding never reads them).
void ToBlockCodes(const std::vector<uint32_t>& values, const uint8_t* frameBlocks,
                  std::vector<playback::BlockCode>& codes);

// The symbols of a coded frame straight from its block values (full blocks' pixels from
// frameBlocks, in block order), exactly as playback::WalkFrameSymbols gives them for the
// frame's ToBlockCodes, in the runs of the block records. The frame's 24-byte codes are never
// made.
template <class Emit>
void WalkValueSymbols(const std::vector<uint32_t>& values, const uint8_t* frameBlocks, Emit&& emit) {
  ForEachRunPiece(values, [&](playback::BlockType kind, uint32_t first, size_t at, uint32_t length) {
    emit(playback::TypeRunTree, playback::TypeRunSymbol(kind, playback::RunCode(length), static_cast<uint8_t>(first)));
    if (kind == playback::TwoColorBlock) {
      for (size_t i = at; i < at + length; ++i) {
        emit(playback::ColorPairTree, static_cast<uint16_t>(values[i] >> 16));
        emit(playback::MaskTree, static_cast<uint16_t>(values[i]));
      }
    } else if (kind == playback::FullBlock) {
      for (size_t i = at; i < at + length; ++i) {
        const uint8_t* pixels = frameBlocks + i * kBlockPixels;
        for (int row = 0; row < 4; ++row) {
          for (uint16_t symbol : playback::FullRowSymbols(pixels + 4 * row)) emit(playback::PixelPairTree, symbol);
        }
      }
    }
  });
}

// GatherBlocks (see block_analysis.h) for what ToBlockCodes reads: the blocks whose values are
// full. The other blocks' bytes are left as they were; on a frame that is mostly full blocks
// every block is gathered, which is quicker then.
void GatherFullBlocks(const std::vector<uint32_t>& values, const uint8_t* frame, size_t pitch, uint32_t width,
                      uint32_t height, bool everyOtherRow, uint8_t* frameBlocks);

// Counts every coded frame's symbols into the trees, forgetting the recent values after each
// frame as the writer does.
class TreeSymbolCounter : public FrameSymbolCounter {
 public:
  explicit TreeSymbolCounter(const toolsupport::VideoHuffTrees& trees) : trees_(trees) {}
  void CountFrame(const std::vector<uint32_t>& values, const uint8_t* frameBlocks) override;

 private:
  toolsupport::VideoHuffTrees trees_;
};

}  // namespace compressor
