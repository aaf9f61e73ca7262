/*
 * The width picks a tier, whose Gaussian taps are computed and scaled in a local array, then
 * folded in pairs into the two output arrays.
 */
#include "game/model/effect/blur_weights.h"

#include <array>
#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/model/effect/constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

struct BlurTier {
  int32_t taps;
  int32_t entries;
  float sigma;
};

BlurTier TierOf(float width) {
  using namespace qvr1::effect;
  // Each tier is the centre tap plus pairs, so taps = 2 * entries - 1. Width 1.0 gives 5 taps, 1.5
  // gives 9 and 4.0 gives 15.
  if (width <= 1.0f) return {5, 3, 1.0f};
  if (width <= kBlurTierWidth) return {9, 5, kBlurTierWidth};
  return {15, 8, kBlurWideSigma};
}

}  // namespace

void PrimBlurWeights(uint32_t scratch, uint32_t merged, float width) {
  using namespace qvr1::effect;
  namespace gf = qvr1::gf;
  auto* out_scratch = rex::GuestPtr<rex::be<float>>(scratch);
  auto* out_merged = rex::GuestPtr<rex::be<float>>(merged);
  const BlurTier tier = TierOf(width);
  std::array<float, 15> w{};
  const float sigma_squared = tier.sigma * tier.sigma;
  for (int32_t i = 0; i < tier.taps; ++i) {
    const float exponent = static_cast<float>(i * i) * kBlurExponent / sigma_squared;
    w[i] = gf::Single(std::exp(static_cast<double>(exponent)));
  }
  // After scaling, half the centre tap plus twice the sum of the others is 1.
  float sum = w[0] * kGlowScale;
  for (int32_t i = 1; i < tier.taps; ++i) sum = gf::Fma(w[i], kBlurTierWidth, sum);
  const float scale = 1.0f / sum;
  for (int32_t i = 0; i < tier.taps; ++i) {
    w[i] = w[i] * scale;
    out_scratch[i] = w[i];
  }
  out_merged[0] = w[0];
  for (int32_t k = 1; k < tier.entries; ++k) {
    const int32_t i = 2 * k - 1;
    const float pair = w[i] + w[i + 1];
    out_merged[k] = pair * kGlowScale;
    // The fetch point leans towards the heavier tap: weights 0.3 and 0.1 at taps 1 and 2 give 1 +
    // 0.1 / 0.4 = 1.25. Reading from the local array lets the offsets overwrite the weights in
    // scratch.
    out_scratch[k - 1] = static_cast<float>(i) + w[i + 1] / pair;
  }
}

REX_FUNC(PrimBlurWeights);
