/*
 * Range-checks slot numbers for the driver's operations and applies a handler to one slot or to
 * all 16.
 */
#include "game/sound/driver/driver_slots.h"

#include "rex/logging/log.h"

SequenceRecord* SoundDriverSlot(SoundDriver& driver, int32_t slot, const char* operation) {
  if (slot < 0 || slot >= kDriverSlotCount) {
    rex::log::Get("sound").error("{} refuses slot {}: slots are 0..{}", operation, slot, kDriverSlotCount - 1);
    return nullptr;
  }
  return &driver.slots[slot];
}

void SoundSequenceForEach(SoundDriver& driver, int32_t slot, int32_t arg, SoundSlotHandler handler, float value) {
  // The -1 case must come before SoundDriverSlot, which would refuse it as out of range.
  if (slot == -1) {
    for (int32_t s = 0; s < kDriverSlotCount; ++s) handler(driver, driver.slots[s], s, arg, value);
    return;
  }
  if (SequenceRecord* record = SoundDriverSlot(driver, slot, "a slot operation")) {
    handler(driver, *record, slot, arg, value);
  }
}
