/*
 * Empties slots, looks up their banks and waves, and binds the table to a wave table. A non-zero
 * bank address marks a slot as held, and the sound count and sample total are read back from that
 * bank, so its memory must stay readable until the slot is cleared. Freeing a slot returns its
 * budget, frees its waves, then updates status and count; SoundLibSlotClear does only the middle
 * step.
 */
#include "game/sound/library/banks/slot_table.h"

#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"

namespace {

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSoundSlotCount; }

// Frees the waves of the slot's first `count` sounds (those it holds).
void FreeWaves(SoundLibSlotTable& table, SoundLibSlot& slot, int32_t count) {
  for (int32_t sound = 0; sound < count; ++sound) {
    if (slot.waves[sound] < 0) continue;
    SoundLibWaveFree(table.wave_table, slot.waves[sound]);
    // Without the -1, a second clear could free a record that another sound has taken since.
    slot.waves[sound] = -1;
  }
}

// Follows no address and frees no wave, so it also suits memory that was never set up.
void ResetSlot(SoundLibSlot& slot) {
  slot.bank = 0;
  slot.sample_area = 0;
  for (auto& wave : slot.waves) wave = -1;
}

}  // namespace

uint32_t SoundLibSlotClear(uint32_t table, int32_t slot) {
  if (!ValidSlot(slot)) return kSoundLibBadSlot;
  SoundLibSlotTable& slots = SoundLibSlotTableAt(table);
  SoundLibSlot& record = slots.slots[slot];
  if (record.bank != 0) {
    // The bank gives the number of waves to free, so this comes before its address is dropped.
    FreeWaves(slots, record, SoundLibBankSoundCount(record.bank));
    record.bank = 0;
    record.sample_area = 0;
  }
  return kSoundLibOk;
}

void SoundLibSlotClearAll(uint32_t table) {
  for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) SoundLibSlotClear(table, slot);
}

uint32_t SoundLibSlotFree(uint32_t table, int32_t slot) {
  if (!ValidSlot(slot)) return kSoundLibBadSlot;
  SoundLibSlotTable& slots = SoundLibSlotTableAt(table);
  if (slots.slots[slot].bank == 0) return kSoundLibSlotEmpty;
  // The total has to be read while the slot still has its bank; SoundLibSlotClear zeroes that
  // address.
  SoundLibWaveBudgetSub(slots.wave_table, static_cast<int32_t>(SoundLibBankSampleTotal(slots.slots[slot].bank)));
  SoundLibSlotClear(table, slot);
  slots.status[slot] = kSoundSlotEmpty;
  slots.count = slots.count - 1;
  return kSoundLibOk;
}

uint32_t SoundLibSlotFreeAll(uint32_t table) {
  SoundLibSlotTable& slots = SoundLibSlotTableAt(table);
  slots.count = 0;
  // The totals go back in a pass of their own, before the clear below forgets the banks.
  for (const SoundLibSlot& slot : slots.slots) {
    if (slot.bank != 0)
      SoundLibWaveBudgetSub(slots.wave_table, static_cast<int32_t>(SoundLibBankSampleTotal(slot.bank)));
  }
  SoundLibSlotClearAll(table);
  for (auto& status : slots.status) status = kSoundSlotEmpty;
  return kSoundLibOk;
}

// On failure nothing is written to out, unlike SoundLibSlotGetParam, which stores 0xFFFFFFFF.
uint32_t SoundLibSlotGetBank(uint32_t table, int32_t slot, uint32_t out) {
  if (out == 0) return kSoundLibNullBank;
  if (!ValidSlot(slot)) return kSoundLibBadSlot;
  const uint32_t bank = SoundLibSlotTableAt(table).slots[slot].bank;
  if (bank == 0) return kSoundLibSlotEmpty;
  rex::Store<uint32_t>(out, bank);
  return kSoundLibOk;
}

uint32_t SoundLibSlotCheckSound(uint32_t table, int32_t slot, int32_t sound) {
  if (!ValidSlot(slot)) return kSoundLibBadSlot;
  const uint32_t bank = SoundLibSlotTableAt(table).slots[slot].bank;
  if (bank == 0) return kSoundLibSlotEmpty;
  if (sound < 0 || sound >= SoundLibBankSoundCount(bank)) return kSoundLibBadSound;
  return kSoundLibOk;
}

int32_t SoundLibSlotGetWave(uint32_t table, int32_t slot, int32_t sound) {
  if (const uint32_t code = SoundLibSlotCheckSound(table, slot, sound); code != kSoundLibOk) {
    return static_cast<int32_t>(code);
  }
  // Set-up fails if a sound gets no wave, so a sound that passes the check has a number of 0 or
  // more here.
  return SoundLibSlotTableAt(table).slots[slot].waves[sound];
}

uint32_t SoundLibSlotGetParam(uint32_t table, int32_t slot, uint32_t out) {
  if (out == 0) return kSoundLibNullParam;
  if (!ValidSlot(slot) || SoundLibSlotTableAt(table).slots[slot].bank == 0) {
    rex::Store<uint32_t>(out, 0xFFFFFFFFu);
    return ValidSlot(slot) ? kSoundLibSlotEmpty : kSoundLibBadSlot;
  }
  rex::Store<uint32_t>(out, SoundLibBankParam(SoundLibSlotTableAt(table).slots[slot].bank));
  return kSoundLibOk;
}

uint32_t SoundLibSlotTableInit(uint32_t table) {
  SoundLibSlotTable& slots = SoundLibSlotTableAt(table);
  // The reset must come before SoundLibSlotClearAll, which would take leftover bytes in the bank
  // field for a bank address and follow it.
  for (SoundLibSlot& slot : slots.slots) ResetSlot(slot);
  slots.count = 0;
  SoundLibSlotClearAll(table);
  for (auto& status : slots.status) status = kSoundSlotEmpty;
  slots.wave_table = 0;
  return table;
}

uint32_t SoundLibSlotTableReset(uint32_t table, uint32_t wave_table) {
  if (wave_table == 0) return kSoundLibFailed;
  SoundLibSlotTable& slots = SoundLibSlotTableAt(table);
  slots.count = 0;
  // Runs while the former wave table is still bound, so the waves are freed in the table they came
  // from.
  SoundLibSlotClearAll(table);
  for (auto& status : slots.status) status = kSoundSlotEmpty;
  slots.wave_table = wave_table;
  return kSoundLibOk;
}

void SoundLibSlotTableFinish(uint32_t table) {
  // Freeing needs the wave table for waves and budget, so the binding is dropped only afterwards.
  SoundLibSlotFreeAll(table);
  SoundLibSlotTableAt(table).wave_table = 0;
}

REX_FUNC(SoundLibSlotClear);
REX_FUNC(SoundLibSlotClearAll);
REX_FUNC(SoundLibSlotFree);
REX_FUNC(SoundLibSlotFreeAll);
REX_FUNC(SoundLibSlotGetBank);
REX_FUNC(SoundLibSlotCheckSound);
REX_FUNC(SoundLibSlotGetWave);
REX_FUNC(SoundLibSlotGetParam);
REX_FUNC(SoundLibSlotTableInit);
REX_FUNC(SoundLibSlotTableReset);
REX_FUNC(SoundLibSlotTableFinish);
