// A most-significant-bit-first reader over the readable bytes of a header: a
// read past them gives 0 and marks the header as cut, so that a reader can
// leave a header the data does not yet hold whole.
#pragma once

#include <cstdint>

#include "rex/memory/guest_access.h"

namespace media {

class BoundedBits {
 public:
  BoundedBits(uint32_t data, uint32_t size) : bytes_(rex::GuestPtr<uint8_t>(data)), bits_(uint64_t{size} * 8) {}

  uint32_t Peek(uint32_t count) const {
    if (position_ + count > bits_) return 0;
    uint32_t value = 0;
    for (uint64_t bit = position_; bit < position_ + count; ++bit) {
      value = (value << 1) | ((bytes_[bit / 8] >> (7 - bit % 8)) & 1);
    }
    return value;
  }
  uint32_t Read(uint32_t count) {
    if (position_ + count > bits_) cut_ = true;
    const uint32_t value = Peek(count);
    position_ += count;
    return value;
  }
  void Skip(uint32_t count) { Read(count); }
  // Whether `count` more bits are readable.
  bool Holds(uint32_t count) const { return position_ + count <= bits_; }
  bool cut() const { return cut_; }
  // The bytes read so far, a partly read byte counting whole.
  uint32_t EndByte() const { return static_cast<uint32_t>((position_ + 7) / 8); }

 private:
  const uint8_t* bytes_;
  uint64_t bits_;
  uint64_t position_ = 0;
  bool cut_ = false;
};

}  // namespace media
