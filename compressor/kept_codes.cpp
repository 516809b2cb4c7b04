#include "compressor/kept_codes.h"

#include <cstring>

#include "compressor/block_records.h"

namespace compressor {

bool KeptCodes::Add(const std::vector<uint8_t>& records, const std::vector<uint32_t>& values, const uint8_t* blocks) {
  if (!keeping_) return false;
  Frame frame;
  frame.records = records;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] != kFullValue) continue;
    frame.fullBlocks.insert(frame.fullBlocks.end(), blocks + i * kBlockPixels, blocks + (i + 1) * kBlockPixels);
  }
  held_ += sizeof frame + frame.records.size() + frame.fullBlocks.size();
  if (held_ > budget_) {
    Drop();
    return false;
  }
  frames_.push_back(std::move(frame));
  return true;
}

void KeptCodes::Drop() {
  keeping_ = false;
  frames_.clear();
  frames_.shrink_to_fit();
  held_ = 0;
}

bool KeptCodes::Take(size_t i, size_t blockCount, std::vector<uint32_t>& values, uint8_t* blocks) const {
  if (i >= frames_.size()) return false;
  const Frame& frame = frames_[i];
  RecordBytes records(frame.records);
  if (!ReadBlockRecords(records, blockCount, values) || records.Left() != 0) return false;
  size_t fullCount = 0;
  for (uint32_t value : values) fullCount += value == kFullValue;
  if (fullCount * kBlockPixels != frame.fullBlocks.size()) return false;
  const uint8_t* full = frame.fullBlocks.data();
  for (size_t b = 0; b < blockCount; ++b) {
    if (values[b] != kFullValue) continue;
    std::memcpy(blocks + b * kBlockPixels, full, kBlockPixels);
    full += kBlockPixels;
  }
  return true;
}

}  // namespace compressor
