// The work area and the frame every timeline function shares. The work area
// names the fighter the timeline belongs to, with what its spawner was given.
// Nothing happens while the battle is frozen or the node's player is held;
// otherwise the node's whole age is its frame, and a timeline acts when its
// trigger fires: every N frames (on each call whose whole age is a multiple of
// N, so twice at a time step of 0.5 and never for a multiple the age steps
// over) or on each new frame (when the whole age differs from the one before
// the last advance).
#pragma once

#include <cstdint>
#include <optional>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// A timeline node's work area (node +32).
struct TimelineWork {
  rex::be<uint32_t> fighter;  // +0 the FighterWork the effect belongs to
  uint8_t unused_4[12];
  Vec4 spawn_vec;  // +16 L, M, N: the colour given to the spawner
  uint8_t unused_32[16];
  rex::be<int32_t> spawn_word;  // +48 L, M: the point given; I, P: 15
  rex::be<float> spawn_float;   // +52 N: the value given
};
REX_CHECK_OFFSET(TimelineWork, spawn_vec, 16);
REX_CHECK_OFFSET(TimelineWork, spawn_word, 48);
REX_CHECK_OFFSET(TimelineWork, spawn_float, 52);

// The fighter a timeline node's work area names.
uint32_t TimelineFighter(uint32_t node);

// The frame a timeline node acts on this call, or none while the battle is frozen or its player is held.
std::optional<int32_t> TimelineFrame(uint32_t node);
inline bool TimelineEvery(int32_t frame, int32_t n) { return frame % n == 0; }
bool TimelineNewFrame(uint32_t node, int32_t frame);
