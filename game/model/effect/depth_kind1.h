// Effect kind 1, the depth-dependent pass: reads the source image and the
// group's depth target with a pair of per-stage parameters.
#pragma once

#include <cstdint>

#include "game/render/effect/prim_object.h"

struct PrimObjectKind1 {
  PrimObject base;
  rex::be<float> depth_param_a;
  rex::be<float> depth_param_b;
};
REX_CHECK_SIZE(PrimObjectKind1, 20);

uint32_t PrimKind1Construct(uint32_t effect);
void PrimKind1Draw(uint32_t effect, uint32_t source, uint32_t destination);
