// The sequence starters: each takes a free sequence slot, fills it, starts its
// slot task and makes the node that shows the sequence. The general starter's
// node is the sequence node (head and trail); the spin sequence's node draws a
// part of the fighter's own model spinning along the flight; the wave
// sequence's node only grows the slot's hit radius; the trail sequence's node
// emits two sprite particles at the slot every frame. A starter returns the
// node's work area, whose first word is the slot, or 0.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// Slot states the starters give their sequences.
inline constexpr int16_t kFxSequenceTrailState = 5;
inline constexpr int16_t kFxSequenceSpinState = 6;
inline constexpr int16_t kFxSequenceWaveState = 7;

// The spin node's work area (node +32).
struct FxSequenceSpinWork {
  rex::be<uint32_t> slot;  // +0
  rex::be<float> angle;    // +4 radians about the flight
};
// The wave node's work area (node +32).
struct FxSequenceWaveWork {
  rex::be<uint32_t> slot;  // +0
  rex::be<float> growth;   // +4 of the slot's hit radius per unit of time; the caller sets it
};
// The trail node's work area (node +32): the particles' description, copied into each burst.
struct FxSequenceTrailWork {
  rex::be<uint32_t> slot;       // +0
  rex::be<float> lifetime;      // +4
  rex::be<float> speed;         // +8
  rex::be<float> acceleration;  // +12
  rex::be<float> gravity;       // +16
  rex::be<float> size;          // +20
  rex::be<float> size_speed;    // +24
  rex::be<float> size_accel;    // +28
  Vec4 colour_a;                // +32 alpha not used
  Vec4 colour_b;                // +48 alpha not used
  rex::be<float> life;          // +64
  rex::be<float> life_rate;     // +68
};
REX_CHECK_OFFSET(FxSequenceTrailWork, colour_b, 48);
REX_CHECK_OFFSET(FxSequenceTrailWork, life_rate, 68);

uint32_t FxSequenceStart(uint32_t fighter, uint32_t position, uint32_t velocity, int32_t mode, int32_t state,
                         float lifetime);
// The slot starts at position + velocity.
uint32_t FxSequenceStartSpin(uint32_t fighter, uint32_t position, int32_t mode, uint32_t velocity);
uint32_t FxSequenceStartWave(uint32_t fighter, uint32_t position, uint32_t velocity);
uint32_t FxSequenceStartTrail(uint32_t fighter, uint32_t position, uint32_t velocity, int32_t mode, float lifetime);

void FxSequenceSpinNodeTask(uint32_t node);
void FxSequenceWaveNodeTask(uint32_t node);
void FxSequenceTrailNodeTask(uint32_t node);
