/*
 * Fills and copies guest memory, scales integers through products, and assembles numbers byte by
 * byte so that unaligned addresses work. The functions keep no state between calls.
 */
#include "media/base/movie_helpers.h"

#include <cstring>
#include <limits>

#include "rex/base/byte_order.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

uint32_t MediaFillWords(uint32_t destination, uint32_t value, uint32_t count) {
  auto* words = rex::GuestPtr<rex::be<uint32_t>>(destination);
  for (uint32_t index = 0; index < count; ++index) words[index] = value;
  return destination;
}

uint32_t MediaMemCopy(uint32_t destination, uint32_t source, uint32_t count) {
  // A count of 0 never looks at the addresses, so they may be null then.
  if (count != 0) std::memcpy(rex::GuestPtr<uint8_t>(destination), rex::GuestPtr<uint8_t>(source), count);
  return destination;
}

int32_t MediaMulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) {
    // The sign bit of a ^ b is set when the signs differ; 0 counts as positive, so 0 and -5 give
    // the minimum.
    return (a ^ b) < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  // The wide product keeps 100000 × 100000 / 10000 exact at 1000000, although 10^10 exceeds 32
  // bits. The division truncates toward zero.
  const int64_t product = static_cast<int64_t>(a) * b;
  // INT64_MIN / -1 cannot arise: |a × b| is at most 2^62.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(product / c)));
}

int64_t MediaMulDivRound64(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return (a ^ b) < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  const auto magnitude = [](int64_t value) {
    // Negating as unsigned gives INT64_MIN its magnitude of 2^63 without signed overflow.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  };
  const uint64_t divisor = magnitude(c);
  // Half the divisor is added to the magnitude and the sign put back afterwards: 7 × 1 / 2 becomes
  // (7 + 1) / 2 = 4, and -7 gives -4.
  const uint64_t quotient = (magnitude(a) * magnitude(b) + divisor / 2) / divisor;
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  return static_cast<int64_t>(negative ? 0 - quotient : quotient);
}

uint32_t MediaLoadBE32(uint32_t bytes) { return rex::LoadBigEndian<uint32_t>(rex::GuestPtr<uint8_t>(bytes)); }

uint32_t MediaReadBE(uint32_t address, int32_t n) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  uint32_t value = 0;
  for (int32_t index = 0; index < n; ++index) value = (value << 8) | bytes[index];
  return value;
}

uint32_t MediaReadLE(uint32_t address, int32_t n) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  uint32_t value = 0;
  // Starts at the last byte, so bytes 0x12 0x34 give 0x3412, where MediaReadBE gives 0x1234.
  for (int32_t index = n - 1; index >= 0; --index) value = (value << 8) | bytes[index];
  return value;
}

// The unsigned subtraction wraps, so start 0x2000 and end 0x1000 give -4096.
int32_t MediaPtrDiff(uint32_t start, uint32_t end) { return static_cast<int32_t>(end - start); }

REX_FUNC(MediaFillWords);
REX_FUNC(MediaMemCopy);
REX_FUNC(MediaMulDiv);
REX_FUNC(MediaMulDivRound64);
REX_FUNC(MediaLoadBE32);
REX_FUNC(MediaReadBE);
REX_FUNC(MediaReadLE);
REX_FUNC(MediaPtrDiff);
