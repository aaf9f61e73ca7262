// The battle's frame tasks, from their creation by the main task to the
// teardown: the view task sets up the view, the lights and the fog (dimmed
// toward a dark colour while one fighter holds the focus) before anything of
// the battle is drawn; the flush task draws the queued model parts and runs
// the post effects; the round task steps the round and computes the frame's
// time step; the flash task lays the white flash over the finished picture
// while the flash level lies in (0, 1] and lets it decay by the time step.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"
#include "game/battle/state/fog_preset.h"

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
