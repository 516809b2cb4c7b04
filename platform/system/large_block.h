#pragma once
// A block of memory for many megabytes (the frames a program keeps for a second pass): mapped on
// its own and, where the system offers them, backed by large pages, so that filling it takes a
// page fault for every 2 MB instead of one for every 4 KB, and it goes back to the system whole
// when it is freed.
#include <cstddef>
#include <cstdint>

namespace platform {

class LargeBlock {
 public:
  LargeBlock() = default;
  // A block of `bytes` zero bytes; an empty block (data() null) when the system has none.
  explicit LargeBlock(size_t bytes);
  ~LargeBlock();
  LargeBlock(LargeBlock&& other) noexcept;
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void Release();

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;
};

}  // namespace platform
