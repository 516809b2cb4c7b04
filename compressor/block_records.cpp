#include "compressor/block_records.h"

#include <cstring>

namespace compressor {

void ChooseBlockValues(const FrameAnalysis& analysis, uint32_t t, std::vector<uint32_t>& values) {
  values.resize(analysis.scores.size());
  ChooseBlockValues(analysis, t, 0, values.size(), values.data());
}

void ChooseBlockValues(const FrameAnalysis& analysis, uint32_t t, size_t first, size_t end, uint32_t* values) {
  for (size_t i = first; i < end; ++i) {
    const BlockScore& s = analysis.scores[i];
    uint32_t value;
    if (s.unchanged <= t) {
      value = kUnchangedValue;
    } else if (s.solid <= t) {
      value = SolidValue(s.solidColor);
    } else if (s.twoColor <= t) {
      value = analysis.twoColorValues[i];
      // A pattern of one colour is a solid block; as a value it could read as a full block.
      if ((value & 0xFFFF) == 0) value = SolidValue(static_cast<uint8_t>(value >> 16));
    } else {
      value = kFullValue;
    }
    values[i] = value;
  }
}

void ExpandTwoColorRow(uint32_t value, int row, uint8_t* pixels) {
  uint8_t colors[2] = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  unsigned bits = (value >> (4 * row)) & 15;
  for (int c = 0; c < 4; ++c) pixels[c] = colors[(bits >> c) & 1];
}

void RebuildDecodedBlocks(const std::vector<uint32_t>& values, const uint8_t* frameBlocks,
                          uint8_t* decodedBlocks) {
  RebuildDecodedBlocks(values.data(), 0, values.size(), frameBlocks, decodedBlocks);
}

void RebuildDecodedBlocks(const uint32_t* values, size_t first, size_t end, const uint8_t* frameBlocks,
                          uint8_t* decodedBlocks) {
  for (size_t i = first; i < end; ++i) {
    uint8_t* out = decodedBlocks + i * kBlockPixels;
    uint32_t value = values[i];
    switch (KindOfValue(value)) {
      case playback::UnchangedBlock: break;
      case playback::SolidBlock: std::memset(out, value & 0xFF, kBlockPixels); break;
      case playback::FullBlock: std::memcpy(out, frameBlocks + i * kBlockPixels, kBlockPixels); break;
      case playback::TwoColorBlock:
        for (int r = 0; r < 4; ++r) ExpandTwoColorRow(value, r, out + 4 * r);
        break;
    }
  }
}

void AppendBlockRecords(const std::vector<uint32_t>& values, std::vector<uint8_t>& bytes) {
  ForEachRunPiece(values, [&](playback::BlockType kind, uint32_t first, size_t at, uint32_t length) {
    bytes.push_back(static_cast<uint8_t>(playback::RunCode(length) * 4 + kind));
    if (kind == playback::SolidBlock) {
      bytes.push_back(static_cast<uint8_t>(first));
    } else if (kind == playback::TwoColorBlock) {
      for (size_t i = at; i < at + length; ++i) {
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(values[i] >> (8 * b)));
      }
    }
  });
}

bool RecordBytes::Read(uint8_t* destination, size_t count) {
  if (count > Left()) return false;
  std::memcpy(destination, bytes_.data() + at_, count);
  at_ += count;
  return true;
}

bool ReadBlockRecords(ByteSource& source, size_t blockCount, std::vector<uint32_t>& values) {
  values.resize(blockCount);
  size_t i = 0;
  while (i < blockCount) {
    uint8_t head;
    if (!source.Read(&head, 1)) return false;
    uint32_t length = playback::RunLengthTable[head >> 2];
    if (length > blockCount - i) return false;
    switch (static_cast<playback::BlockType>(head & 3)) {
      case playback::UnchangedBlock:
        for (uint32_t k = 0; k < length; ++k) values[i + k] = kUnchangedValue;
        break;
      case playback::FullBlock:
        for (uint32_t k = 0; k < length; ++k) values[i + k] = kFullValue;
        break;
      case playback::SolidBlock: {
        uint8_t color;
        if (!source.Read(&color, 1)) return false;
        for (uint32_t k = 0; k < length; ++k) values[i + k] = SolidValue(color);
        break;
      }
      case playback::TwoColorBlock:
        for (uint32_t k = 0; k < length; ++k) {
          uint8_t b[4];
          if (!source.Read(b, 4)) return false;
          uint32_t v = b[0] | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
          // Such a value would read as another kind.
          if ((v & 0x8000) || v == kFullValue) return false;
          values[i + k] = v;
        }
        break;
    }
    i += length;
  }
  return true;
}

}  // namespace compressor
