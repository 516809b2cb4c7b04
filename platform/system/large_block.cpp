#include "platform/system/large_block.h"

#include <sys/mman.h>

#include <utility>

namespace platform {

LargeBlock::LargeBlock(size_t bytes) {
  if (bytes == 0) return;
  constexpr size_t kPage = size_t{4} << 10;
  if (bytes > SIZE_MAX - kPage) return;
  const size_t mapped = (bytes + kPage - 1) / kPage * kPage;
  void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
#ifdef MADV_HUGEPAGE
  madvise(at, mapped, MADV_HUGEPAGE);  // a hint: without large pages the block works the same
#endif
  data_ = static_cast<uint8_t*>(at);
  size_ = bytes;
  mapped_ = mapped;
}

LargeBlock::~LargeBlock() { Release(); }

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void LargeBlock::Release() {
  if (data_ != nullptr) munmap(data_, mapped_);
  data_ = nullptr;
  size_ = mapped_ = 0;
}

}  // namespace platform
