// The wave entries and the small timeline entries of the characters' special
// moves. A wave entry throws an expanding wave at its launch (a wave sequence
// whose hit radius grows, and a growing, fading ring model where it was
// thrown), plays its other steps through the launch effects, and at phase 16
// adds a bonus at an effect level of 2 or more. The timeline entries start a
// sustained timeline at one phase and end it at the next.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The ring's work area (node +32).
struct FxWaveRingWork {
  uint8_t unused0[16];
  Vec4 position;  // +16
  uint8_t unused32[16];
  Vec4 scale;   // +48
  Vec4 growth;  // +64 per unit of time
  uint8_t unused80[32];
  rex::be<float> alpha;           // +112 the ring ends below 0
  rex::be<float> alpha_rate;      // +116
  rex::be<float> scroll_speed_u;  // +120
  rex::be<float> scroll_speed_v;  // +124
  rex::be<float> scroll_u;        // +128
  rex::be<float> scroll_v;        // +132
  uint8_t unused136[16];
  rex::be<uint32_t> model;       // +152 0: nothing to draw
  rex::be<uint32_t> data_block;  // +156
  rex::be<uint32_t> data_param;  // +160
};
REX_CHECK_OFFSET(FxWaveRingWork, scale, 48);
REX_CHECK_OFFSET(FxWaveRingWork, alpha, 112);
REX_CHECK_OFFSET(FxWaveRingWork, model, 152);

FxWaveRingWork& FxWaveRingWorkOf(uint32_t node);

// The handler slots the wave and timeline entries take in the event tables of
// the two characters with a ring model (chosen, must match data).
inline constexpr int32_t kFxWaveEntryHandlerSlot = 2;
inline constexpr int32_t kFxTimelineEntryHandlerSlot = 3;
// Gives characters 17 and 18 their wave entries (A, B) and timeline entries (X, Y).
void FxWaveEntriesInstall();

void FxSequenceWaveEntryA(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceWaveEntryB(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryX(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryY(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryNoOpA(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryNoOpB(uint32_t fighter, int32_t code, int32_t phase);

// The ring where the fighter's reference point 1 stands now; characters 17
// and 18 have a ring model, the others' ring draws nothing.
void FxSpawnWaveRing(uint32_t fighter);
void FxWaveRingTask(uint32_t node);
