// Setting a slot up from a bank: the bank is checked, every sound takes a
// wave record, and the bank's sample total is charged to the budget; a
// failure undoes all of it and leaves the slot empty.
#include <cstddef>

#include "game/sound/library/banks/bank_check.h"
#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// Hands back the code it was given, so a caller can log and return in one statement.
uint32_t Refuse(int32_t slot, uint32_t bank, uint32_t size, uint32_t code, std::string_view why) {
  rex::log::Get("sound").error("the sound bank at 0x{:08X} ({} bytes) is refused for slot {}: {}", bank, size, slot,
                               why);
  return code;
}

// Takes a wave record for every sound of the bank; the first failure's code.
uint32_t TakeWaves(SoundLibSlotTable& table, SoundLibSlot& slot, uint32_t bank) {
  // The bank must have passed SoundBankFault: the count then fits slot.waves, and each entry
  // lookup below finds an entry, which is why the codes of the readers aren't tested.
  const uint32_t area = bank + SoundLibBankSampleOffset(bank);
  // The readers and SoundLibWaveAlloc take guest addresses, so these scratch values can't be plain
  // locals.
  rex::GuestLocal<SoundWaveDescriptor> descriptor;
  rex::GuestLocal<rex::be<uint32_t>> word;
  const int32_t count = SoundLibBankSoundCount(bank);
  for (int32_t sound = 0; sound < count; ++sound) {
    SoundLibBankEntryLength(bank, sound, word.address());
    const uint32_t length = *word;
    SoundLibBankEntryOffset(bank, sound, word.address());
    const uint32_t offset = *word;
    const uint32_t entry = SoundLibBankEntry(bank, sound);
    *descriptor = {length,
                   0,
                   0,
                   length,
                   area + offset,
                   SoundLibBankEntryFormat(bank, sound),
                   entry,
                   SoundLibBankEntryParams(bank, sound)};
    // The fill skips the first two descriptor words, so the length that reaches the record is the
    // fourth word, not the first.
    const int32_t wave = SoundLibWaveAlloc(table.wave_table, descriptor.address());
    // Stored before the test, so a failed sound leaves a negative number here. If the second of
    // three sounds fails, the slot may hold 5, -3, -1, and the caller frees only wave 5.
    slot.waves[sound] = wave;
    if (wave < 0) return kSoundLibWaveTableFull;
  }
  // Charged last, so a failure on the way has no budget to give back. A total of 0x80000000 or
  // more turns negative in the cast and is refused as well.
  if (SoundLibWaveBudgetAdd(table.wave_table, static_cast<int32_t>(SoundLibBankSampleTotal(bank))) < 0) {
    return kSoundLibBudgetExceeded;
  }
  return kSoundLibOk;
}

}  // namespace

uint32_t SoundLibSlotSetup(uint32_t table, int32_t slot, uint32_t bank, uint32_t size) {
  if (slot < 0 || slot >= kSoundSlotCount) return kSoundLibBadSlot;
  SoundLibSlotTable& slots = SoundLibSlotTableAt(table);
  SoundLibSlot& record = slots.slots[slot];
  // A held slot is left as it is; it has to be freed before it can take another bank.
  if (record.bank != 0) return kSoundLibSlotInUse;
  if (bank == 0) return kSoundLibNullBank;
  // The head must fit before the version and marker bytes are read from it.
  if (size < sizeof(SoundLibBankHeader)) {
    return Refuse(slot, bank, size, kSoundLibBankRefused, "it is shorter than its head");
  }
  if (SoundLibBankVersionMajor(bank) != kSoundBankVersionMajor ||
      SoundLibBankVersionMinor(bank) != kSoundBankVersionMinor) {
    return Refuse(slot, bank, size, kSoundLibBankVersion, "its version is not 2.1");
  }
  if (SoundLibBankMarker(bank) != kSoundBankMarker) {
    return Refuse(slot, bank, size, kSoundLibBankRefused, "its format marker is not 0");
  }
  if (const auto fault = SoundBankFault(bank, size)) return Refuse(slot, bank, size, kSoundLibBankRefused, *fault);
  if (slots.wave_table == 0) return Refuse(slot, bank, size, kSoundLibFailed, "the slots have no wave table");

  if (const uint32_t code = TakeWaves(slots, record, bank); code != kSoundLibOk) {
    // The count comes from the bank argument because record.bank is still 0 at this point. The -1
    // entries matter: a number left behind could later free a wave that belongs to another slot.
    for (int32_t sound = 0; sound < SoundLibBankSoundCount(bank); ++sound) {
      if (record.waves[sound] >= 0) SoundLibWaveFree(slots.wave_table, record.waves[sound]);
      record.waves[sound] = -1;
    }
    record.bank = 0;
    record.sample_area = 0;
    return Refuse(slot, bank, size, code,
                  code == kSoundLibWaveTableFull ? "the wave table is full" : "the sample budget would be exceeded");
  }
  // The bank address is what marks the slot as held, so it is stored only once the waves and the
  // budget are secured.
  record.bank = bank;
  record.sample_area = bank + SoundLibBankSampleOffset(bank);
  slots.status[slot] = kSoundSlotSetUp;
  slots.count = slots.count + 1;
  return kSoundLibOk;
}

uint32_t SoundLibSlotAllocCore(uint32_t table, uint32_t bank, uint32_t out_slot, uint32_t size) {
  // Takes the lowest gap: with slots 0, 1 and 3 held, the bank goes to slot 2. If all are held,
  // the loop ends at 64, which is no valid index.
  int32_t slot = 0;
  while (slot < kSoundSlotCount && SoundLibSlotTableAt(table).slots[slot].bank != 0) ++slot;
  uint32_t code = kSoundLibNoFreeSlot;
  if (slot < kSoundSlotCount) {
    code = SoundLibSlotSetup(table, slot, bank, size);
  } else {
    rex::log::Get("sound").error("the sound bank at 0x{:08X} finds no empty slot: all {} hold a bank", bank,
                                 kSoundSlotCount);
  }
  // A failure writes no slot number another bank could own.
  if (out_slot != 0) rex::Store<int32_t>(out_slot, code == kSoundLibOk ? slot : -1);
  return code;
}

REX_FUNC(SoundLibSlotSetup);
REX_FUNC(SoundLibSlotAllocCore);
