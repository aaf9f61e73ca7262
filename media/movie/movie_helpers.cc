/*
 * Small arithmetic and memory primitives that work on guest addresses and are registered below.
 * The fill and the copy hand back their destination, and the two scaling functions answer a zero
 * divisor with an extreme value instead of dividing.
 */
#include "media/movie/movie_helpers.h"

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
  if (count != 0) std::memcpy(rex::GuestPtr<uint8_t>(destination), rex::GuestPtr<uint8_t>(source), count);
  return destination;
}

// The product is formed in 64 bits and the quotient truncates toward zero: 7 × 3 / 2 gives 10. A
// quotient too wide for 32 bits keeps its low 32 bits.
int32_t MediaMulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) {
    return (a ^ b) < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  const int64_t product = static_cast<int64_t>(a) * b;
  // INT64_MIN / -1 cannot arise: |a × b| is at most 2^62.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(product / c)));
}

// Works on magnitudes and puts the sign back last, so halves round away from zero: 7 × 3 / 2 is
// (21 + 1) / 2 = 11, and -7 gives -11.
int64_t MediaMulDivRound64(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return (a ^ b) < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  const auto magnitude = [](int64_t value) {
    // Negating after the cast keeps INT64_MIN defined; its magnitude is 2^63.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  };
  const uint64_t divisor = magnitude(c);
  const uint64_t quotient = (magnitude(a) * magnitude(b) + divisor / 2) / divisor;
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  return static_cast<int64_t>(negative ? 0 - quotient : quotient);
}

uint32_t MediaLoadBE32(uint32_t bytes) { return rex::LoadBigEndian<uint32_t>(rex::GuestPtr<uint8_t>(bytes)); }

REX_FUNC(MediaFillWords);
REX_FUNC(MediaMemCopy);
REX_FUNC(MediaMulDiv);
REX_FUNC(MediaMulDivRound64);
REX_FUNC(MediaLoadBE32);
