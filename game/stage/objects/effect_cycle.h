// The intensity cycle: one task whose intensity climbs to full, holds for a
// random while, sinks to a floor, holds again and climbs again, while two
// texture offsets scroll and wrap within 0..1. The cycle hook's effect draws
// one of the variant's models twice on the camera's view axis with the
// intensity as alpha and plays sounds 43 to 45 at intervals that shorten as
// the intensity rises. The two states are the task's two update functions.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

struct CycleWork {
  rex::be<float> u;                // +0 texture offset, wraps within 0..1
  rex::be<float> v;                // +4
  rex::be<float> rate_u;           // +8 per unit of time step
  rex::be<float> rate_v;           // +12
  rex::be<float> hold;             // +16 time at full or at the floor
  rex::be<float> intensity;        // +20
  rex::be<float> sound_timer;      // +24
  rex::be<float> sound_threshold;  // +28
};
REX_CHECK_SIZE(CycleWork, 32);

inline constexpr uint32_t kCyclePriority = 0x80000000;

// `offset` moved by `rate` x `step` (one rounding); past 1.0 it becomes 0.0, below 0.0 it becomes 1.0.
float ScrollWrapped(float offset, float rate, float step);
// Moves both offsets by their rates over `step`; one past 1.0 becomes 0.0, one below 0.0 becomes 1.0.
void CycleScroll(CycleWork& work, float step);
// One step of a state: the intensity rises (or falls) by `step` x the rate and
// holds at 1.0 (or `floor`); true when the hold has outlasted a fresh random
// length of 251 to 349 (the hold then starts again at 0.0).
bool CycleIntensityStep(CycleWork& work, float step, bool rising, float floor);

void StageSpawnHookCycle();
// The common step of both states: scroll and sound; the effect time step as result.
float EffectCycleStep(uint32_t work);
void EffectCycleRise(uint32_t task);
void EffectCycleFall(uint32_t task);
void EffectCycleDraw(uint32_t task);
