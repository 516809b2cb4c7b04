#include "compressor/block_codes.h"

#include <algorithm>
#include <cstring>

namespace compressor {

void ToBlockCodes(const std::vector<uint32_t>& values, const uint8_t* frameBlocks,
                  std::vector<playback::BlockCode>& codes) {
  codes.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    uint32_t value = values[i];
    playback::BlockCode& code = codes[i];
    code.type = KindOfValue(value);
    switch (code.type) {
      case playback::UnchangedBlock: break;
      case playback::SolidBlock: code.solidColor = static_cast<uint8_t>(value); break;
      case playback::TwoColorBlock:
        code.mask = static_cast<uint16_t>(value);
        code.colorPair = static_cast<uint16_t>(value >> 16);
        break;
      case playback::FullBlock: std::memcpy(code.pixels, frameBlocks + i * kBlockPixels, kBlockPixels); break;
    }
  }
}

void GatherFullBlocks(const std::vector<uint32_t>& values, const uint8_t* frame, size_t pitch, uint32_t width,
                      uint32_t height, bool everyOtherRow, uint8_t* frameBlocks) {
  const size_t full = static_cast<size_t>(std::count(values.begin(), values.end(), kFullValue));
  if (full > values.size() / 4) {
    GatherBlocks(frame, pitch, width, height, everyOtherRow, frameBlocks);
    return;
  }
  const size_t rowStep = everyOtherRow ? 2 * pitch : pitch, blocksPerRow = width / 4;
  const size_t count = std::min(values.size(), blocksPerRow * (height / 4));
  for (size_t i = 0; i < count; ++i) {
    if (values[i] != kFullValue) continue;
    const uint8_t* top = frame + (i / blocksPerRow) * 4 * rowStep + (i % blocksPerRow) * 4;
    for (size_t r = 0; r < 4; ++r) std::memcpy(frameBlocks + i * kBlockPixels + 4 * r, top + r * rowStep, 4);
  }
}

void TreeSymbolCounter::CountFrame(const std::vector<uint32_t>& values, const uint8_t* frameBlocks) {
  toolsupport::CountWalkedSymbols(trees_, [&](auto&& emit) { WalkValueSymbols(values, frameBlocks, emit); });
}

}  // namespace compressor
