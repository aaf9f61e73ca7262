// The battle slot list: the objects of a frame that can touch things (the
// fighters' points, the effect sequences) each add a 64-byte record with a
// position, a radius, the player it is aimed at, a strength and a callback;
// at most eight a frame, the newest at the head; emptied once a frame.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kBattleSlots = 8;
inline constexpr uint32_t kBattleSlotDone = 0x1;

// [FxHitRecord]
struct BattleSlot {
  Vec4 position;                // +0 now
  Vec4 previous;                // +16 one frame before
  rex::be<float> radius;        // +32
  rex::be<uint32_t> callback;   // +36 callback(owner, code); 0 = none
  rex::be<uint32_t> owner;      // +40 [callbackArg]
  rex::be<int16_t> hit_level;   // +44
  rex::be<int16_t> unused_46;   // +46
  rex::be<int16_t> target;      // +48 player the slot can touch; -1 none
  rex::be<int16_t> strength;    // +50 [hit value]
  rex::be<uint32_t> flags;      // +52 kBattleSlotDone; cleared when added
  rex::be<uint32_t> next;       // +56 the next slot of the list; 0 ends it
  rex::be<uint32_t> unused_60;  // +60
};
REX_CHECK_OFFSET(BattleSlot, radius, 32);
REX_CHECK_OFFSET(BattleSlot, callback, 36);
REX_CHECK_OFFSET(BattleSlot, hit_level, 44);
REX_CHECK_OFFSET(BattleSlot, target, 48);
REX_CHECK_OFFSET(BattleSlot, strength, 50);
REX_CHECK_OFFSET(BattleSlot, flags, 52);
REX_CHECK_OFFSET(BattleSlot, next, 56);
REX_CHECK_SIZE(BattleSlot, 64);

struct BattleSlotList {
  rex::be<uint32_t> head;                 // +0 the newest slot, 0 = none
  rex::be<uint32_t> count;                // +4
  BattleSlot slots[kBattleSlots];         // +8
  rex::be<uint32_t> table[kBattleSlots];  // +520 the slots in the order they are handed out
};
REX_CHECK_OFFSET(BattleSlotList, slots, 8);
REX_CHECK_OFFSET(BattleSlotList, table, 520);

REX_DECLARE_GLOBAL(BattleSlotList, gBattleSlotList);

// Copies the 64-byte record at `slot` into a free slot and makes it the head; dropped when all eight are taken.
void BattleSlotListAdd(uint32_t slot);
// Empties the battle slot list for the frame.
void BattleSlotListReset();
