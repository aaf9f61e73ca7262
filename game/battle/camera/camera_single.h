// The single-node camera effects: the flash disc, the halo of four sprites,
// the puff the burst modes start with, and the on-remove callback that plays
// a sprite node cut short back to its starting state.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The puff record: where, its starting colour, how long and how big.
struct CameraPuffParams {
  Vec4 position;            // +0
  Vec4 colour;              // +16 red, green, blue, opacity at the start
  rex::be<float> lifetime;  // +32
  rex::be<float> size;      // +36
};
REX_CHECK_OFFSET(CameraPuffParams, lifetime, 32);
REX_CHECK_SIZE(CameraPuffParams, 40);

// Mode entries; `params` is a CameraPointParams block whose position they read.
void CameraModeFlash(uint32_t params);
void CameraModeHalo(uint32_t params);
// One fading sprite from a CameraPuffParams record.
void CameraPuffSpawn(uint32_t params);
// Puffs from values: fills a puff record and spawns it.
void CameraPuffAt(const Vec4& position, const Vec4& colour, float lifetime, float size);
// On-remove callback: a node removed before its time continues back to its start.
void CameraNodeFadeOnRemove(uint32_t node);
