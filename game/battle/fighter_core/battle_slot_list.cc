/*
 * Keeps the touch records of a frame as a linked list over a fixed pool: adding copies a record
 * into the next slot of the table, and the reset frees them all together.
 */
#include "game/battle/fighter_core/battle_slot_list.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(BattleSlotList, gBattleSlotList, 0x8235F088);

void BattleSlotListAdd(uint32_t slot) {
  BattleSlotList& list = *gBattleSlotList;
  const uint32_t count = list.count;
  if (count >= static_cast<uint32_t>(kBattleSlots)) return;
  // A table left empty (no reset yet) hands out the slots in their order.
  uint32_t record = list.table[count];
  if (record == 0u) record = rex::GuestAddressOf(&list.slots[count]);
  list.count = count + 1;
  BattleSlot& added = *rex::GuestPtr<BattleSlot>(record);
  added = *rex::GuestPtr<BattleSlot>(slot);
  // The copy above brought the caller's flags and next along, so both are set only after it.
  added.flags = 0u;
  added.next = uint32_t{list.head};
  list.head = record;
}

void BattleSlotListReset() {
  BattleSlotList& list = *gBattleSlotList;
  list.head = 0u;
  list.count = 0u;
  for (int32_t k = 0; k < kBattleSlots; ++k) list.table[k] = rex::GuestAddressOf(&list.slots[k]);
}

REX_FUNC(BattleSlotListAdd);
REX_FUNC(BattleSlotListReset);
