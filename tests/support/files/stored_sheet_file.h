// A stored (not yet relocated) sprite sheet as a file holds it, from a plan of
// its images: each image's length, its position, and its frame keys (frame,
// angle word) — a key at 0 and one at the length when none are given — each
// at the image's place or at a place of its own (position, scale, colour: for
// an image whose keys are read as a table of places, or a look that slides),
// and its look: corners, texture, texture rectangle, colour and batch state,
// by default the corners (-8, -4)..(8, 4) with texture i for image i, colour
// (1, 1, 1, 0.8) and batch state 7. Each frame key has a part key at its frame.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/core/math/math_types.h"

namespace qvr1::testing {

using SheetKeys = std::vector<std::pair<int32_t, float>>;  // (frame, angle word)

// One key's own position, scale (its frame key) and colour (its part key).
struct SheetKeyPlace {
  Vec4 position;
  float scale_x, scale_y;
  Vec4 colour;
};

struct SheetImagePlan {
  int32_t length;
  Vec4 position;
  SheetKeys keys;  // empty: keys at 0 and the length
  Vec4 corner0{-8.0f, -4.0f, 0.0f, 1.0f};
  Vec4 corner1{8.0f, 4.0f, 0.0f, 1.0f};
  int32_t texture = -1;                                    // -1: the image's own index
  std::array<float, 4> tex_rect{0.0f, 0.0f, 16.0f, 8.0f};  // in texels: u0, v0, u1, v1
  Vec4 colour{1.0f, 1.0f, 1.0f, 0.8f};
  std::vector<SheetKeyPlace> key_places{};  // empty: every key at `position`, unscaled, in `colour`; else one a key
  // Non-zero: the element draws unblended, its pixels of alpha one half or less cut away; 0: blended by its alpha.
  uint64_t batch_state = 7;
};

std::vector<uint8_t> PlannedSheetBytes(const std::vector<SheetImagePlan>& images);

}  // namespace qvr1::testing
