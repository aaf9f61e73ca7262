// The battle's frame tasks, from their creation by the main task to the
// teardown: the view task sets up the view, the lights and the fog (dimmed
// toward a dark colour while one fighter holds the focus) before anything of
// the battle is drawn; the flush task draws the queued model parts and runs
// the post effects; the round task steps the round and computes the frame's
// time step; the flash task lays the white flash over the finished picture
// while the flash level lies in (0, 1] and lets it decay by the time step.
#pragma once

#include <cstdint>

#include "game/battle/control/battle_work.h"
#include "rex/base/byte_order.h"

// The stage's fog preset as the view task reads and copies it.
struct FogPreset {
  uint8_t colour[4];             // +0 byte 0 kept, bytes 1 to 3 dimmed
  rex::be<float> near_distance;  // +4
  rex::be<float> far_distance;   // +8
  rex::be<uint32_t> word12;      // +12
  rex::be<uint32_t> word16;      // +16
};
REX_CHECK_OFFSET(FogPreset, near_distance, 4);
REX_CHECK_OFFSET(FogPreset, word12, 12);
REX_CHECK_SIZE(FogPreset, 20);

// The dim level after this frame: it stands still while paused, falls without
// the focus and rises with it (one fused step each), clamped to 0..1.
float BattleDimStepped(const BattleWork& work);
// The stage's fog moved toward the dim colour by t, its distances at least t x t x k.
FogPreset BattleFogDimmed(const FogPreset& fog, float t);
// The flash level after this frame's decay (one fused step, clamped to
// 0..1); a level outside (0, 1] is kept and not drawn.
bool BattleFlashShown(float level);
float BattleFlashDecayed(const BattleWork& work);

// Task updates.
void BattleRoundTask(uint32_t task);
void BattleViewTask(uint32_t task);
void BattleDrawFlushTask(uint32_t task);
void BattleFlashTask(uint32_t task);
