// Effect kind 4, the colour filter: one pass over the source image with one
// float4 of parameters.
#pragma once

#include <cstdint>

#include "game/render/effect/prim_object.h"

struct PrimObjectKind4 {
  PrimObject base;
  rex::be<float> params[9];  // the draw reads 1, 2, 6 and 5
};
REX_CHECK_SIZE(PrimObjectKind4, 48);

uint32_t PrimKind4Construct(uint32_t effect);
void PrimKind4Draw(uint32_t effect, uint32_t source, uint32_t destination);
