// The particle aura: one task a player (0x3020) that emits three boxes every
// 8 unfrozen frames at the level of the fighter's lowest reference points,
// between the outermost of them as the camera sees them, moves them toward
// the fighter's axis and up or down, and draws them facing the camera, their
// brightness following the gauge. At most 15 live; each lives 26 frames.
#pragma once

#include <cstdint>

// Starts the particle aura of `player` in colour variant `variant`, following
// the 20 reference points at `points` and facing `camera` (the old task ended first).
void ScenePlayerStartTask(int32_t player, uint32_t variant, uint32_t points, uint32_t camera);
// Ends the particle aura: at once (how 1), or through its end state, which
// lets the live particles play out.
void ScenePlayerKillTask(int32_t player, uint32_t how);

void ParticleAuraTask(uint32_t task);
void ParticleAuraEndTask(uint32_t task);
// Emits one particle with parameter p (below 0: a random fraction).
void ParticleAuraEmit(uint32_t task, float p);
void ParticleAuraUpdate(uint32_t task);
void ParticleAuraDraw(uint32_t task);
