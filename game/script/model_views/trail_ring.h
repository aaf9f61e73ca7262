// The trail views' position rings. Every script thread has a ring of its own
// (so two trail views never mix their positions): the last 48 world positions
// of node 3 of the model the thread's trail view draws, the newest at the
// ring's index and older ones at increasing indices (modulo 48).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/script/engine/script_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kTrailRingLength = 48;
// The index of a ring that the next recorded position fills whole.
inline constexpr int32_t kTrailRingRefill = -1;
// The node whose world position the trail follows; a model needs one more node than this.
inline constexpr int32_t kTrailNode = 3;

struct TrailRing {
  rex::be<int32_t> newest;  // +0 index of the newest position, kTrailRingRefill = fill on the next record
  uint8_t refusal_logged;   // +4 a model with too few nodes was reported since the last reset
  uint8_t unused_5[11];
  Vec4 positions[kTrailRingLength];  // +16
};
REX_CHECK_OFFSET(TrailRing, positions, 16);
REX_CHECK_SIZE(TrailRing, 784);

using TrailRingTable = TrailRing[kScriptContextCount * kScriptThreadsPerContext];
REX_DECLARE_GLOBAL(TrailRingTable, gTrailRings);

// The ring of a script thread (a ScriptThread address).
TrailRing& TrailRingOf(uint32_t thread);
// The next recorded position fills the ring.
void TrailRingReset(TrailRing& ring);
// (ring, n): the address of the ring's entry n modulo 48; n may be negative.
uint32_t TrailRingEntry(uint32_t ring, int32_t n);
// (ring, model slot): computes the world matrices of the slot's instance and
// pushes the position of node 3 as the newest (filling the whole ring after a
// reset). 1 when recorded; 0, logged once a reset, when the model has fewer
// than 4 nodes (nothing is computed or recorded).
uint32_t TrailRecordPosition(uint32_t ring, uint32_t slot);
