// The library-wide table of 4,096 waves: one record per sound of a loaded
// bank (its data, format record, entry and element), and the sample budget
// that the loaded banks charge.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kSoundWaveCount = 4096;
inline constexpr int32_t kSoundSampleBudgetLimit = 0x20000000;
// SoundLibWaveAlloc when every record is in use.
inline constexpr int32_t kSoundWaveTableFull = -3;

struct SoundLibWave {
  rex::be<uint32_t> in_use;      // 1 while a sound holds it
  rex::be<uint32_t> owner;       // the SoundLibResources record
  rex::be<uint32_t> voice_word;  // 0: the voice layer creates a voice for it
  rex::be<uint32_t> data_length;
  rex::be<uint32_t> data;
  rex::be<uint32_t> format;   // the wave format record, 0 when none
  rex::be<uint32_t> entry;    // SoundLibSoundEntry
  rex::be<uint32_t> element;  // SoundElement (entry + 48)
};
REX_CHECK_OFFSET(SoundLibWave, voice_word, 8);
REX_CHECK_OFFSET(SoundLibWave, data_length, 12);
REX_CHECK_OFFSET(SoundLibWave, data, 16);
REX_CHECK_OFFSET(SoundLibWave, format, 20);
REX_CHECK_OFFSET(SoundLibWave, entry, 24);
REX_CHECK_OFFSET(SoundLibWave, element, 28);
REX_CHECK_SIZE(SoundLibWave, 32);

// [SoundWaveRegistry] The wave table.
struct SoundLibWaveTable {
  rex::be<uint32_t> owner;  // the SoundLibResources record, 0 until attached
  rex::be<int32_t> budget;  // sample totals of the banks set up, at most kSoundSampleBudgetLimit
  SoundLibWave waves[kSoundWaveCount];
};
// The table record at `table`.
inline SoundLibWaveTable& SoundLibWaveTableAt(uint32_t table) { return *rex::GuestPtr<SoundLibWaveTable>(table); }
REX_CHECK_OFFSET(SoundLibWaveTable, budget, 4);
REX_CHECK_OFFSET(SoundLibWaveTable, waves, 8);
REX_CHECK_SIZE(SoundLibWaveTable, 131080);

// The eight words a bank set-up describes a wave with; its bytes from
// kSoundWaveFilledFrom on fill a record's words from the voice word on.
struct SoundWaveDescriptor {
  rex::be<uint32_t> length;
  rex::be<uint32_t> zero;
  rex::be<uint32_t> voice_word;  // 0
  rex::be<uint32_t> data_length;
  rex::be<uint32_t> data;
  rex::be<uint32_t> format;
  rex::be<uint32_t> entry;
  rex::be<uint32_t> element;
};
REX_CHECK_SIZE(SoundWaveDescriptor, 32);
inline constexpr uint32_t kSoundWaveFilledFrom = 8;
static_assert(offsetof(SoundLibWave, voice_word) == kSoundWaveFilledFrom);
static_assert(offsetof(SoundWaveDescriptor, voice_word) == kSoundWaveFilledFrom);

// [SoundWaveRegister] The first free record filled from the descriptor: its
// index, kSoundWaveTableFull, or -1 when the fill refuses.
int32_t SoundLibWaveAlloc(uint32_t table, uint32_t descriptor);
// Fills a free record from descriptor bytes 8..31: 0, or -1 (in use, or no source).
int32_t SoundLibWaveFill(uint32_t record, uint32_t source);
// [SoundWaveUnregister] Marks the record free (its other words stay); 0.
int32_t SoundLibWaveFree(uint32_t table, int32_t index);
// The record's address; callers keep the index in 0..4095.
uint32_t SoundLibWaveGet(uint32_t table, int32_t index);
// [SoundWaveCommit] The new budget, or -1 for a negative count or one that
// would pass kSoundSampleBudgetLimit (budget unchanged).
int32_t SoundLibWaveBudgetAdd(uint32_t table, int32_t bytes);
// [SoundWaveRelease] The new budget, or -1 for a negative count or one that
// takes more than the budget (which then becomes 0).
int32_t SoundLibWaveBudgetSub(uint32_t table, int32_t bytes);
// [SoundWaveRegistryInit] Owner 0, budget 0, every record zero.
void SoundLibWaveTableInit(uint32_t table);
// The owner (the word at owner_word) in the table and every record; records free.
void SoundLibWaveTableAttach(uint32_t table, uint32_t owner_word);
// [SoundWaveRegistryFinal] Visits the records, last to first, and leaves them as they are.
void SoundLibWaveTableFinish(uint32_t table);
