// The render-target effect base: an effect that keeps a reduced image of its
// own. It owns a pre-pass target at a fraction of the screen size, listed in
// the platform's live resources, fills it from a source image, and hands it
// to the retired resources when the effect is released. Kinds 2 and 3 derive
// from it.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/render/effect/prim_object.h"
#include "rex/base/byte_order.h"

struct PrimTargetEffect {
  PrimObject base;
  SharedRef aux_target;          // no kind fills it
  SharedRef pre_target;          // the pre-pass target
  rex::be<float> pre_params[4];  // the pre-pass shader's constant
};
REX_CHECK_SIZE(PrimTargetEffect, 44);

// The base with its own table, no targets, the pre-pass parameters (default, 0, 0, 0).
uint32_t PrimTargetEffectConstruct(uint32_t effect);
// Releases the pre-pass target, then the auxiliary one, then the base's teardown.
void PrimTargetEffectDestroy(uint32_t effect);
uint32_t PrimTargetEffectDelete(uint32_t effect, uint32_t flags);
// The base's Draw: the pre-pass target copied onto `destination`.
void PrimTargetEffectDraw(uint32_t effect, uint32_t source, uint32_t destination);

// Makes the pre-pass target at `scale` of the screen size (truncated), lists it
// among the live resources and keeps it.
void PrimTargetCreate(uint32_t effect, float scale);
// Draws the source's image into the pre-pass target with the pre-pass shader;
// returns the address of the pre-pass target's reference.
uint32_t PrimTargetPrepass(uint32_t effect, uint32_t source);
// Moves the auxiliary and then the pre-pass target, where held, from the live
// to the retired resources; the effect keeps its own references.
void PrimTargetRelease(uint32_t effect);

namespace qvr1::effect {
// The render states every full-screen pass of the target effects switches off.
void SwitchOffForPass(uint32_t device);
}  // namespace qvr1::effect
