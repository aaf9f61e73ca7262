// Single-precision arithmetic of the game layer, exact to the bit.
//
// Every single-precision operation is rounded to single before the next one
// (plain float arithmetic does that: the tree is built without contraction and
// without fast-math). A fused multiply-add is formed in double precision,
// rounded once to double and then to single. Subnormals are never flushed.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qvr1::gf {

// Rounds a double-precision value to single precision (to nearest, ties to even).
inline float Single(double value) { return static_cast<float>(value); }

// p * q + r formed in double precision and rounded once, then rounded to single.
// The product of two singles has at most 48 significant bits and lies far
// inside the double range, so it is exact in double; the one rounding is the
// addition's, which makes this the double-precision fused multiply-add.
inline float Fma(float p, float q, float r) {
  return Single(static_cast<double>(p) * static_cast<double>(q) + static_cast<double>(r));
}

// The negated fused forms the game's sums use: -(p * q - r) and p * q - r.
inline float Fms(float p, float q, float r) { return Fma(p, q, -r); }
inline float NegFma(float p, float q, float r) { return -Fma(p, q, r); }

// Single-precision square root of a single; a negative or NaN argument gives NaN.
inline float Sqrt(float value) { return std::sqrt(value); }

// Float to 32-bit integer, truncating towards zero and saturating: values
// above the range give 0x7FFFFFFF, values below it and NaN give 0x80000000.
inline int32_t ToInt32Saturating(double value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The same to a 64-bit integer: above the range 0x7FFFFFFFFFFFFFFF, below it
// and NaN 0x8000000000000000.
inline int64_t ToInt64Saturating(double value) {
  if (std::isnan(value) || value < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(value);
}

// An angle wrapped into [0, period): the remainder is exact, and a negative
// remainder is moved up by one period with one rounding (a result that rounds
// up to the period itself becomes 0).
inline float WrapAngle(float angle, float period) {
  float rest = std::fmod(angle, period);
  if (rest < 0.0f) rest = rest + period;
  return rest == period ? 0.0f : rest;
}

}  // namespace qvr1::gf
