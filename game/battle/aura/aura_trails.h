// The fighters' trails: per fighter a pool of 16 trail entries in a block of
// the game pool and a pool task (0x3090) that gives each newly active point
// slot of the fighter (FighterWork +896) an entry with its own trail task
// (0x30A0). That task records the slot's point every frame into a ring of 12
// nodes and draws a tapering ribbon of boxes through them; once the slot ends
// the ribbon shrinks from its old end and the entry frees itself. Nothing
// advances, ages or is claimed while the battle is paused or focused.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kTrailNodes = 12;
inline constexpr int32_t kTrailEntries = 16;

struct TrailNode {
  Vec4 point;
  rex::be<float> life;
  uint8_t unused_20[12];
};
REX_CHECK_SIZE(TrailNode, 32);

struct TrailEntry {
  TrailNode nodes[kTrailNodes];
  rex::be<uint32_t> first;  // the first node (the entry itself)
  rex::be<uint32_t> last;   // the last node
  rex::be<uint32_t> head;   // the ribbon's oldest node
  rex::be<uint32_t> tail;   // the node written this frame
  rex::be<uint32_t> task;   // 0: the entry is free
  rex::be<uint16_t> slot;   // the point slot it follows
  rex::be<uint16_t> state;  // kTrailFollowing or kTrailFading
  uint8_t unused_408[8];
};
REX_CHECK_SIZE(TrailEntry, 416);
REX_CHECK_OFFSET(TrailEntry, first, 384);
REX_CHECK_OFFSET(TrailEntry, task, 400);

inline constexpr uint16_t kTrailFading = 0;
inline constexpr uint16_t kTrailFollowing = 1;

struct TrailPool {
  TrailEntry entries[kTrailEntries];
  rex::be<uint32_t> task;
  uint8_t unused_6660[12];
};
REX_CHECK_SIZE(TrailPool, 6672);

struct FighterObjectPools {
  rex::be<uint32_t> pools[2];  // 0: none
};
REX_DECLARE_GLOBAL(FighterObjectPools, gFighterObjectPools);

// Makes each given fighter's pool (FighterWork addresses; 0 for none) and its pool task.
void FighterObjectPoolsCreate(uint32_t fighter0, uint32_t fighter1);
// Frees every entry of both pools at once, ending their trail tasks; the pool tasks go on.
void FighterObjectPoolsReset();
// Ends every trail task and both pool tasks and frees the pools.
void FighterObjectPoolsFree();
// Gives point slot `slot` of the fighter an entry of `pool` unless one follows it already.
void FighterObjectPoolClaim(uint32_t fighter, uint32_t pool, uint32_t slot);

void FighterObjectPoolTask(uint32_t task);
void TrailTask(uint32_t task);
void TrailFadeTask(uint32_t task);
