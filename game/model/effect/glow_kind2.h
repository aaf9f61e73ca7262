// Effect kind 2, the three-level glow: a reduced copy of the source is
// blurred with a separable Gaussian of its own width on each of three levels,
// and a composite pass draws the source and the three levels onto the
// destination.
#pragma once

#include <cstdint>

#include "game/model/effect/target_effect.h"

struct PrimObjectKind2 {
  PrimTargetEffect base;
  SharedRef mid_target;        // the horizontal pass's target
  SharedRef level_targets[3];  // the three blurred levels
  rex::be<float> mid_width;    // the pre-pass and mid-target size in pixels
  rex::be<float> mid_height;
  rex::be<float> offsets_h[16];  // eight (x, 0) sample offsets
  rex::be<float> offsets_v[16];  // eight (0, y) sample offsets
  rex::be<float> weights[16];    // the merged blur weights
  rex::be<float> composite[16];  // the composite pass's constants
};
REX_CHECK_SIZE(PrimObjectKind2, 340);

uint32_t PrimKind2Construct(uint32_t effect);
uint32_t PrimKind2Delete(uint32_t effect, uint32_t flags);
// Makes the pre-pass, mid and level targets from the screen size.
void PrimKind2Attach(uint32_t effect, uint32_t owner);
// Empties the level and mid targets, then retires the pre-pass target.
void PrimKind2Release(uint32_t effect);
void PrimKind2Draw(uint32_t effect, uint32_t source, uint32_t destination);
