// Effect kind 0, the overlay layer: draw callbacks registered by the stage
// and effect code run into a half-size colour and depth target of the
// effect's own (with the scene depth copied in), and the layer is combined
// with the source image into the destination.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/platform/system/guest_vector.h"
#include "game/render/effect/prim_object.h"

struct PrimObjectKind0 {
  PrimObject base;
  GuestVector callbacks;   // guest routines without arguments, in order of registration
  SharedRef layer_colour;  // half-size colour target
  SharedRef layer_depth;   // half-size depth target
  rex::be<float> layer_param_a;
  rex::be<float> layer_param_b;
};
REX_CHECK_SIZE(PrimObjectKind0, 52);

uint32_t PrimKind0Construct(uint32_t effect);
uint32_t PrimKind0Delete(uint32_t effect, uint32_t flags);
void PrimKind0Attach(uint32_t effect, uint32_t owner);
// Forgets the callbacks (their storage stays) and empties both layer targets.
void PrimKind0Release(uint32_t effect);
void PrimKind0Draw(uint32_t effect, uint32_t source, uint32_t destination);
// Registers a draw callback with a kind-0 effect.
void IdListPush(uint32_t effect, uint32_t callback);
