// Effect kind 3, the selective glow: a draw routine of its user renders the
// things that glow into a quarter-size target of the effect's own (with the
// scene depth copied in); the image is blurred with a directional 13-tap
// filter in two crossed directions on each of three halving levels, and
// blended over a copy of the source. With nothing drawn, or no intensity, the
// effect is a plain copy.
#pragma once

#include <cstdint>

#include "game/model/effect/target_effect.h"

struct PrimGroup;

struct PrimObjectKind3 {
  PrimTargetEffect base;
  rex::gptr<PrimGroup> attached_group;  // set by Attach
  SharedRef glow_colour;                // quarter-size colour target
  SharedRef glow_depth;                 // quarter-size depth target
  SharedRef glow_levels[3][2];          // level k: (screen / 4) >> k, first and second pass
  rex::be<uint32_t> draw_callback;      // guest routine returning non-zero when it drew; 0 = none
  rex::be<float> blur_angle;            // direction of each level's first pass, radians
  rex::be<float> blur_spread;           // scale of the tap distances
  rex::be<float> glow_intensity;        // factor of every tap weight; 0 or less: no glow
};
REX_CHECK_SIZE(PrimObjectKind3, 128);

uint32_t PrimKind3Construct(uint32_t effect);
uint32_t PrimKind3Delete(uint32_t effect, uint32_t flags);
// Makes the glow, pre-pass and level targets, each listed among the live resources.
void PrimKind3Attach(uint32_t effect, uint32_t owner);
// Forgets the draw routine and retires every target the effect made.
void PrimKind3Release(uint32_t effect);
void PrimKind3Draw(uint32_t effect, uint32_t source, uint32_t destination);
// One directional blur pass from `source` into `destination` (references) along `angle`.
void PrimKind3Blur(uint32_t effect, uint32_t source, uint32_t destination, float angle);
