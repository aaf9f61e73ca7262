// Sequences: the moving hit volumes of special attacks. A sequence slot keeps
// a position and a velocity; its slot task moves it every frame and posts its
// hit record to the battle slot list; its sequence node follows it with a
// trail of up to eight points taken from the vector pool and draws it. A slot
// becomes free only when its slot task has ended, so no starter can take a
// slot that an old task still moves.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxSequenceSlots = 16;
inline constexpr int32_t kFxVecPoolSize = 128;
inline constexpr int32_t kFxTrailPoints = 8;

// Slot modes and states.
inline constexpr int16_t kFxSequenceHold = 1;
inline constexpr int16_t kFxSequenceHome = 2;
inline constexpr int16_t kFxSequenceFall = 3;
inline constexpr int16_t kFxSequenceFree = 0;
inline constexpr int16_t kFxSequenceFading = 1;
inline constexpr int16_t kFxSequenceEnded = -1;

struct FxSequenceSlot {
  Vec4 position;           // +0
  Vec4 velocity;           // +16 units per unit of battle time
  rex::be<int16_t> mode;   // +32 1 hold, 2 home, 3 fall, else straight
  rex::be<int16_t> state;  // +34 0 free, 1 fading, 2..7 flying (its kind), -1 ended
  rex::be<int16_t> owner;  // +36 player index
  uint8_t unused_38[2];
  rex::be<float> home_speed;   // +40 kept while homing
  rex::be<float> home_blend;   // +44 shrinking every frame
  rex::be<float> hit_value;    // +48 posted as an integer
  rex::be<float> hit_radius;   // +52 above 0: posted every frame
  rex::be<float> elapsed;      // +56 [timer]
  rex::be<float> lifetime;     // +60
  rex::be<uint32_t> hit_kind;  // +64 the hit burst's kind
  rex::be<float> hit_scale;    // +68
  uint8_t unused_72[8];
};
REX_CHECK_OFFSET(FxSequenceSlot, mode, 32);
REX_CHECK_OFFSET(FxSequenceSlot, state, 34);
REX_CHECK_OFFSET(FxSequenceSlot, owner, 36);
REX_CHECK_OFFSET(FxSequenceSlot, home_speed, 40);
REX_CHECK_OFFSET(FxSequenceSlot, hit_radius, 52);
REX_CHECK_OFFSET(FxSequenceSlot, lifetime, 60);
REX_CHECK_OFFSET(FxSequenceSlot, hit_kind, 64);
REX_CHECK_OFFSET(FxSequenceSlot, hit_scale, 68);
REX_CHECK_SIZE(FxSequenceSlot, 80);

struct FxSequenceSlots {
  FxSequenceSlot slot[kFxSequenceSlots];
};

// The pool of trail points: a stack of free entries, then the vectors.
struct FxVecPool {
  rex::be<uint32_t> stack[kFxVecPoolSize];  // entry i from the take index on is free
  Vec4 items[kFxVecPoolSize];
};
REX_CHECK_OFFSET(FxVecPool, items, 512);

// The sequence node's work area (the node's +32).
struct FxSequenceWork {
  rex::be<uint32_t> slot;       // +0
  rex::be<int16_t> head_frame;  // +4 the first head pass shows frame value + 1
  uint8_t unused_6[2];
  rex::be<float> head_size;     // +8
  rex::be<float> ribbon_width;  // +12
  rex::be<float> width_factor;  // +16 per trail point
  rex::be<float> alpha_factor;  // +20 per trail point
  rex::be<float> interval;      // +24 battle time between trail points
  rex::be<float> time_left;     // +28 until the next trail point
  rex::be<float> rate_a;        // +32
  rex::be<float> rate_b;        // +36
  rex::be<float> phase_a;       // +40 kept in [0, 1]
  rex::be<float> phase_b;       // +44
  rex::be<uint32_t> blend;      // +48 index into the blend table
  uint8_t unused_52[12];
  Vec4 colour_a;                           // +64 head and outer ribbon
  Vec4 colour_b;                           // +80 inner ribbon
  rex::be<uint32_t> ring[kFxTrailPoints];  // +96 pool vectors, 0 = not yet used
  rex::be<int32_t> head;                   // +128 ring index of the head
  rex::be<int32_t> count;                  // +132 trail points, 1..8
};
REX_CHECK_OFFSET(FxSequenceWork, head_size, 8);
REX_CHECK_OFFSET(FxSequenceWork, blend, 48);
REX_CHECK_OFFSET(FxSequenceWork, colour_a, 64);
REX_CHECK_OFFSET(FxSequenceWork, ring, 96);
REX_CHECK_OFFSET(FxSequenceWork, count, 132);

REX_DECLARE_GLOBAL(FxSequenceSlots, gFxSequenceSlots);
REX_DECLARE_GLOBAL(FxVecPool, gFxVecPool);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gFxVecPoolTake);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gFxActiveSequences);

inline FxSequenceSlot& FxSequenceSlotAt(uint32_t slot) { return *rex::GuestPtr<FxSequenceSlot>(slot); }
inline FxSequenceWork& FxSequenceWorkOf(uint32_t node) { return *rex::GuestPtr<FxSequenceWork>(node + 32u); }

// The first free slot (0..15), or -1 when all are live.
int32_t FxSequenceSlotFind();
// A pool vector holding a copy of `v`, or 0 when all 128 are taken.
uint32_t FxVecPoolTake(uint32_t v);
// The slot task's update (priority 0x3003; work word +48 the slot).
void FxSequenceSlotTask(uint32_t task);
// The slot task's exit: one sequence fewer, and its slot free.
void FxSequenceTaskExit(uint32_t task);
// The sequence node's update and its exit callback.
void FxSequenceNodeTask(uint32_t node);
void FxSequenceNodeExit(uint32_t node);
// Advances the node's trail and texture phases.
void FxSequenceTrailUpdate(uint32_t node);
// Clears the slots and the sequence count and refills the vector pool.
void FxSequenceListsReset();
