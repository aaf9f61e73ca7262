// The native format's predictor coefficients from a stream's cutoff and rate,
// by the formula and in the float steps of media/constants.h: the decoder sets
// its channels from them, and a writer of the format predicts as it will.
#pragma once

#include <cmath>
#include <cstdint>

#include "media/base/saturating.h"
#include "media/constants.h"

namespace media {

struct NativeCoefficientPair {
  int16_t first;
  int16_t second;
};

inline NativeCoefficientPair NativeCoefficients(uint32_t cutoff, uint32_t rate) {
  namespace k = media::constants;
  const float angle = static_cast<float>(cutoff) * k::kCoefficientAngle;
  const float ratio = angle / static_cast<float>(rate);
  const float z = static_cast<float>(std::cos(static_cast<double>(ratio)));
  const float r = static_cast<float>(std::sqrt(k::kCoefficientRadicand));
  const float a = r - z;
  const float b = r - 1.0f;
  const float root = static_cast<float>(std::sqrt(static_cast<double>((a + b) * (a - b))));
  const float c = (a - root) / b;
  return {static_cast<int16_t>(TruncateSaturating(c * k::kCoefficientScale1)),
          static_cast<int16_t>(TruncateSaturating(c * c * k::kCoefficientScale2))};
}

}  // namespace media
