// The float to integer conversion of the media library's arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace media {

// Truncates toward zero and saturates: values above the 32-bit range give
// 0x7FFFFFFF, values below it and NaN give 0x80000000.
inline int32_t TruncateSaturating(double value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace media
