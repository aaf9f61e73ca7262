// The 64 data slots a bank is loaded into, with the wave of every sound of
// the slot's bank, and the lookups of slots and sounds.
#pragma once

#include <cstdint>

#include "game/sound/library/banks/bank_records.h"
#include "game/sound/library/banks/wave_table.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kSoundSlotCount = 64;

// Slot status words.
inline constexpr uint32_t kSoundSlotEmpty = 0;
inline constexpr uint32_t kSoundSlotSetUp = 1;
inline constexpr uint32_t kSoundSlotReported = 3;  // set up, and reported ready once

struct SoundLibSlot {
  rex::gptr<SoundLibBankHeader> bank;  // 0: the slot is empty
  rex::be<uint32_t> sample_area;
  rex::be<int32_t> waves[kSoundBankMaxSounds];  // [wave handles] the wave of sound i, -1 none
};
REX_CHECK_OFFSET(SoundLibSlot, waves, 8);
REX_CHECK_SIZE(SoundLibSlot, 8200);

// [SoundSlotTable]
struct SoundLibSlotTable {
  rex::be<int32_t> count;  // slots set up
  uint8_t unused_4[4];
  rex::be<uint32_t> status[kSoundSlotCount];
  SoundLibSlot slots[kSoundSlotCount];
  rex::gptr<SoundLibWaveTable> wave_table;
  uint8_t unused_525068[4];  // +525068 [bank reader context]
};
// The table record at `table`.
inline SoundLibSlotTable& SoundLibSlotTableAt(uint32_t table) { return *rex::GuestPtr<SoundLibSlotTable>(table); }
REX_CHECK_OFFSET(SoundLibSlotTable, status, 8);
REX_CHECK_OFFSET(SoundLibSlotTable, slots, 264);
REX_CHECK_OFFSET(SoundLibSlotTable, wave_table, 525064);
REX_CHECK_SIZE(SoundLibSlotTable, 525072);

// [SoundSlotAllocInternal] Sets up the lowest empty slot from the bank of
// `size` bytes and writes its number to `out_slot` (-1 on failure; out_slot
// may be 0); kSoundLibNoFreeSlot when all 64 hold a bank.
uint32_t SoundLibSlotAllocCore(uint32_t table, uint32_t bank, uint32_t out_slot, uint32_t size);
// [SoundSlotRegister] Checks the bank of `size` bytes, takes a wave per sound
// and charges its sample total; a failure leaves the slot empty.
uint32_t SoundLibSlotSetup(uint32_t table, int32_t slot, uint32_t bank, uint32_t size);
// Frees the waves of the slot's sounds and empties it (status and count are
// the caller's); kSoundLibBadSlot, else 0.
uint32_t SoundLibSlotClear(uint32_t table, int32_t slot);
void SoundLibSlotClearAll(uint32_t table);
// [SoundSlotUnregister] Returns the bank's sample total, clears the slot and
// its status, lowers the count; kSoundLibBadSlot, kSoundLibSlotEmpty, else 0.
uint32_t SoundLibSlotFree(uint32_t table, int32_t slot);
// Frees every slot; 0.
uint32_t SoundLibSlotFreeAll(uint32_t table);
// [SoundSlotBank] Writes the slot's bank to `out`.
uint32_t SoundLibSlotGetBank(uint32_t table, int32_t slot, uint32_t out);
// [SoundSlotCheckEntry] The codes of SoundLibSlotGetBank, then kSoundLibBadSound.
uint32_t SoundLibSlotCheckSound(uint32_t table, int32_t slot, int32_t sound);
// [SoundSlotWaveHandle] The wave of the sound (>= 0), or a code of SoundLibSlotCheckSound.
int32_t SoundLibSlotGetWave(uint32_t table, int32_t slot, int32_t sound);
// [SoundSlotBankValue] Writes the bank's parameter word to `out` (-1 on failure).
uint32_t SoundLibSlotGetParam(uint32_t table, int32_t slot, uint32_t out);
// [SoundSlotTableInit] Every slot empty, no wave table; returns the table.
uint32_t SoundLibSlotTableInit(uint32_t table);
// [SoundSlotTableBind] Empties the table and binds it to the wave table;
// kSoundLibFailed (nothing stored) for a null wave table.
uint32_t SoundLibSlotTableReset(uint32_t table, uint32_t wave_table);
// [SoundSlotTableUnbind] Frees every slot and forgets the wave table.
void SoundLibSlotTableFinish(uint32_t table);
