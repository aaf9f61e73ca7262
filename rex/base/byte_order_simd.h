// Four big-endian floats at a time: the loads and stores that vector and
// matrix code uses on guest records. One 16-byte access instead of four
// separate ones also keeps store-to-load forwarding intact when the values are
// read back in pairs.
#pragma once

#include <cstring>

#include "rex/base/byte_order.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rex {

#if defined(__SSE2__)
namespace detail {
// Reverses the bytes of each 32-bit lane (SSE2 only: swap bytes in 16-bit
// halves, then swap the halves).
inline __m128i ByteSwapLanes(__m128i value) {
  value = _mm_or_si128(_mm_slli_epi16(value, 8), _mm_srli_epi16(value, 8));
  value = _mm_shufflelo_epi16(value, 0xB1);
  return _mm_shufflehi_epi16(value, 0xB1);
}
}  // namespace detail
#endif

// Reads four consecutive big-endian floats into four host floats at out.
inline void LoadBigEndianFloat4(const void* source, void* out) {
#if defined(__SSE2__)
  const __m128i bits = detail::ByteSwapLanes(_mm_loadu_si128(static_cast<const __m128i*>(source)));
  _mm_storeu_si128(static_cast<__m128i*>(out), bits);
#else
  for (int i = 0; i < 4; ++i) {
    const float value = LoadBigEndian<float>(static_cast<const uint8_t*>(source) + 4 * i);
    std::memcpy(static_cast<uint8_t*>(out) + 4 * i, &value, 4);
  }
#endif
}

// Writes four host floats at in as four consecutive big-endian floats.
inline void StoreBigEndianFloat4(void* target, const void* in) {
#if defined(__SSE2__)
  const __m128i bits = detail::ByteSwapLanes(_mm_loadu_si128(static_cast<const __m128i*>(in)));
  _mm_storeu_si128(static_cast<__m128i*>(target), bits);
#else
  for (int i = 0; i < 4; ++i) {
    float value;
    std::memcpy(&value, static_cast<const uint8_t*>(in) + 4 * i, 4);
    StoreBigEndian<float>(static_cast<uint8_t*>(target) + 4 * i, value);
  }
#endif
}

}  // namespace rex
