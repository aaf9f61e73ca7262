// A stored (not yet relocated) sprite sheet as a file holds it, from a plan of
// its images: each image's length, its position, and its frame keys (frame,
// angle word) — a key at 0 and one at the length when none are given. Every
// image has the corners (-8, -4)..(8, 4) and one part key per frame key
// (texture i for image i, colour (1, 1, 1, 0.8)).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/core/math/math_types.h"

namespace qvr1::testing {

using SheetKeys = std::vector<std::pair<int32_t, float>>;  // (frame, angle word)

struct SheetImagePlan {
  int32_t length;
  Vec4 position;
  SheetKeys keys;  // empty: keys at 0 and the length
};

std::vector<uint8_t> PlannedSheetBytes(const std::vector<SheetImagePlan>& images);

}  // namespace qvr1::testing
