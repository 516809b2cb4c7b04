#pragma once
// Frames kept in memory between the two passes. Each is stored as the pieces in which it differs
// from the frame kept before it: a recording that barely changes takes little memory and little
// copying, and a frame that changes everywhere takes what a copy of it would.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace compressor {

class KeptFrames {
 public:
  struct Frame {
    std::array<uint8_t, 768> palette{};
    uint64_t dataSize = 0;
    int32_t number = 0;  // of the input's frames read since its last rewind, from 1
    size_t firstChange = 0, changes = 0;  // its pieces that differ from the frame before
  };

  // Forgets every frame kept, and keeps frames of frameBytes bytes while what they take stays
  // within budget bytes.
  void Start(size_t frameBytes, uint64_t budget);
  // Keeps a frame of frameBytes bytes: false, and nothing kept any more, when it would take the
  // memory kept past the budget.
  bool Add(const uint8_t* pixels, const std::array<uint8_t, 768>& palette, uint64_t dataSize, int32_t number);
  // Forgets every frame kept, and keeps no more.
  void Clear();

  // Gives the frames again from the first: each Next makes Pixels that frame and returns it, or
  // null past the last.
  void Replay();
  const Frame* Next();
  const uint8_t* Pixels() const { return picture_.data(); }

  size_t Count() const { return frames_.size(); }
  size_t FrameBytes() const { return frameBytes_; }
  uint64_t BytesHeld() const { return held_; }

 private:
  struct Change {
    const uint8_t* bytes;  // in one of the stores
    uint32_t offset, length;
  };
  uint8_t* Store(size_t length);

  size_t frameBytes_ = 0;
  uint64_t budget_ = 0;
  uint64_t held_ = 0;  // bytes of the frames' changes and of their records
  bool keeping_ = false;
  std::vector<Frame> frames_;
  std::vector<Change> changes_;
  std::vector<std::unique_ptr<uint8_t[]>> stores_;
  size_t storeLeft_ = 0;   // bytes unused at the end of the last store
  std::vector<uint8_t> picture_;  // the frame kept last, or the frame replayed last
  size_t nextReplayed_ = 0;
};

}  // namespace compressor
