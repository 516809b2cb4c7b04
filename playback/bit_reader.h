#pragma once
// Reader of the coded bit streams of a video file (tree descriptions, video chunks, audio
// chunks): bits are taken least significant first from the bytes in file order.
//
// The reader never touches a byte past the end it was given. Bits past the end read as zeros,
// and Overrun() tells afterwards whether any of them was consumed, so that a caller can treat
// a stream that runs out as damaged (tree descriptions) or simply go on (frame data).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace playback {

static_assert(std::endian::native == std::endian::little, "the bit reader loads little-endian words");

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : next_(data), end_(data + size) {}

  // The next n bits (n <= 32) as a value, first bit in bit 0, without consuming them.
  uint32_t PeekBits(int n) {
    if (count_ < n) Refill();
    return static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1));
  }

  // Consumes n bits; n must not exceed what the last PeekBits asked for.
  void SkipBits(int n) {
    bits_ >>= n;
    count_ -= n;
  }

  uint32_t ReadBits(int n) {
    uint32_t value = PeekBits(n);
    SkipBits(n);
    return value;
  }

  uint32_t ReadBit() {
    if (count_ == 0) Refill();
    uint32_t bit = static_cast<uint32_t>(bits_ & 1);
    bits_ >>= 1;
    --count_;
    return bit;
  }

  // True once a bit beyond the end of the data has been consumed.
  bool Overrun() const { return static_cast<uint64_t>(count_) < paddingBits_; }

  // True when every bit not yet consumed, to the end of the data, is 0: the padding of a stream
  // that ended where its writer ended it.
  bool RestIsZero() const {
    if (bits_ != 0) return false;  // the bits held come from the bytes at next_ on, or are padding
    for (const uint8_t* p = next_; p < end_; ++p) {
      if (*p != 0) return false;
    }
    return true;
  }

  // Tops the buffer up to at least kHeldAfterRefill bits; callable with any number held.
  [[gnu::always_inline]] void Refill() {
    if (end_ - next_ >= 8) [[likely]] {
      uint64_t word;
      std::memcpy(&word, next_, 8);
      bits_ |= word << count_;
      next_ += (63 - count_) >> 3;  // whole bytes taken; the rest is read again next time
      count_ |= 56;
      return;
    }
    // Through a copy: a call on this reader itself would keep it in memory in every loop that
    // reads with it.
    *this = RefilledNearEnd(*this);
  }
  static constexpr int kHeldAfterRefill = 56;

  // Bits held: at least kHeldAfterRefill after a refill, less what was consumed since.
  int Held() const { return count_; }

  // The next n bits without a refill: the caller has made sure that at least n are held.
  uint32_t PeekHeld(int n) const { return static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1)); }

 private:
  // The reader refilled from the last bytes one at a time, and zeros past them.
  [[gnu::noinline]] static BitReader RefilledNearEnd(BitReader reader) {
    while (reader.count_ <= 56) {
      if (reader.next_ < reader.end_) {
        reader.bits_ |= uint64_t{*reader.next_++} << reader.count_;
      } else {
        reader.paddingBits_ += 8;  // a zero byte past the end
      }
      reader.count_ += 8;
    }
    return reader;
  }

  const uint8_t* next_;
  const uint8_t* end_;
  uint64_t bits_ = 0;          // buffered bits, the next one in bit 0
  int count_ = 0;              // number of buffered bits
  uint64_t paddingBits_ = 0;   // zero bits appended past the end (the top of the buffer)
};

}  // namespace playback
