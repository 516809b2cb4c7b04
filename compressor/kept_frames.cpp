#include "compressor/kept_frames.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace compressor {
namespace {

// Frames are compared in pieces of this many bytes: small enough that a pointer moving over a
// still picture changes little, large enough that comparing costs little next to copying.
constexpr size_t kPieceBytes = 64;

// Memory for the changes is taken in stores of this size; the system hands out only the pages
// written.
constexpr size_t kStoreBytes = size_t{16} << 20;

bool PieceDiffers(const uint8_t* a, const uint8_t* b, size_t bytes) {
  if (bytes != kPieceBytes) return std::memcmp(a, b, bytes) != 0;
  uint64_t differ = 0;
  for (size_t k = 0; k < kPieceBytes; k += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    differ |= x ^ y;
  }
  return differ != 0;
}

}  // namespace

void KeptFrames::Start(size_t frameBytes, uint64_t budget) {
  Clear();
  frameBytes_ = frameBytes;
  budget_ = budget;
  keeping_ = frameBytes > 0 && frameBytes <= UINT32_MAX;
  if (keeping_) picture_.assign(frameBytes, 0);
}

void KeptFrames::Clear() {
  keeping_ = false;
  frames_.clear();
  frames_.shrink_to_fit();
  changes_.clear();
  changes_.shrink_to_fit();
  stores_.clear();
  storeLeft_ = 0;
  held_ = 0;
  picture_.clear();
  picture_.shrink_to_fit();
  nextReplayed_ = 0;
}

uint8_t* KeptFrames::Store(size_t length) {
  if (storeLeft_ < length) {
    std::unique_ptr<uint8_t[]> store(new (std::nothrow) uint8_t[kStoreBytes]);
    if (!store) return nullptr;
    stores_.push_back(std::move(store));
    storeLeft_ = kStoreBytes;
  }
  uint8_t* at = stores_.back().get() + (kStoreBytes - storeLeft_);
  storeLeft_ -= length;
  return at;
}

bool KeptFrames::Add(const uint8_t* pixels, const std::array<uint8_t, 768>& palette, uint64_t dataSize,
                     int32_t number) {
  if (!keeping_) return false;
  Frame frame{palette, dataSize, number, changes_.size(), 0};
  held_ += sizeof frame;
  // Runs of pieces that differ from the frame before, each stored whole (a run longer than a
  // store is cut).
  size_t at = 0;
  while (at < frameBytes_) {
    if (!PieceDiffers(pixels + at, picture_.data() + at, std::min(kPieceBytes, frameBytes_ - at))) {
      at += kPieceBytes;
      continue;
    }
    size_t end = at + kPieceBytes;
    while (end < frameBytes_ && end - at < kStoreBytes &&
           PieceDiffers(pixels + end, picture_.data() + end, std::min(kPieceBytes, frameBytes_ - end))) {
      end += kPieceBytes;
    }
    end = std::min(end, frameBytes_);
    const size_t length = end - at;
    held_ += length + sizeof(Change);
    uint8_t* stored = held_ <= budget_ ? Store(length) : nullptr;
    if (stored == nullptr) {
      Clear();
      return false;
    }
    std::memcpy(stored, pixels + at, length);
    std::memcpy(picture_.data() + at, pixels + at, length);
    changes_.push_back({stored, static_cast<uint32_t>(at), static_cast<uint32_t>(length)});
    ++frame.changes;
    at = end;
  }
  frames_.push_back(frame);
  return true;
}

void KeptFrames::Replay() {
  keeping_ = false;
  nextReplayed_ = 0;
  std::fill(picture_.begin(), picture_.end(), 0);
}

const KeptFrames::Frame* KeptFrames::Next() {
  if (nextReplayed_ >= frames_.size()) return nullptr;
  const Frame& frame = frames_[nextReplayed_++];
  for (size_t c = frame.firstChange; c < frame.firstChange + frame.changes; ++c) {
    std::memcpy(picture_.data() + changes_[c].offset, changes_[c].bytes, changes_[c].length);
  }
  return &frame;
}

}  // namespace compressor
