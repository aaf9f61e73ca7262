// Synthetic scene-light clip banks for the light clip tests and fuzzer,
// written into a GuestFile with every address filled in.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/game/model/support/model_builder.h"

namespace qvr1::testing {

// A key: time, then x, y, z (colour r, g, b; falloff start and end in a and b).
struct LightKeyPlan {
  int32_t time;
  float a, b, c;
};

struct LightClipPlan {
  uint32_t kind = 9;
  int32_t frames = 1;
  std::vector<LightKeyPlan> main{};  // position or direction keys
  std::vector<LightKeyPlan> colour{};
  std::vector<LightKeyPlan> falloff{};  // written when the kind has the falloff bit
};

// A bank of the clips in order; returns the bank's address.
uint32_t WriteLightClipBank(GuestFile& file, const std::vector<LightClipPlan>& clips);

}  // namespace qvr1::testing
