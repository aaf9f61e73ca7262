// The table of started sounds [pending-start list]: 64 records of starts the
// play operation queues, each with a link that names the entry whose instance
// it waits for [predecessor entry index], its delay counter and a finished
// word [predecessor-releasing flag]. A record is due once its delay has run
// out and it waits for nothing, or what it waits for is finished.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kSoundPlayRecords = 64;

// [SoundPendingStart]
struct SoundLibPlayRecord {
  rex::be<uint32_t> id;          // 0: free
  rex::be<int32_t> slot;         // -1 when free
  rex::be<uint32_t> param;       // the bank's parameter word, -1 when free
  rex::be<int32_t> entry_index;  // -1 when free
  rex::be<uint32_t> bank;
  rex::be<uint32_t> sound;    // the sound's parameter record
  rex::be<uint32_t> entry;    // the sound's bank entry
  rex::be<int32_t> priority;  // -1 when free
  rex::be<uint32_t> positional;
  rex::be<uint32_t> excluded;     // 1: out of the delay countdown
  uint8_t positional_blocks[80];  // kept by the reset
  rex::be<float> volume;          // 1.0 when free
  rex::be<float> offset;          // [pan] 0.0 when free
  rex::be<int32_t> mode;          // [pitch offset] 0 when free
  rex::be<float> send_offset;     // 0.0 when free
  rex::be<float> bound_b;         // 1.0 when free
  rex::be<float> bound_a;         // 1.0 when free
};
REX_CHECK_OFFSET(SoundLibPlayRecord, excluded, 36);
REX_CHECK_OFFSET(SoundLibPlayRecord, positional_blocks, 40);
REX_CHECK_OFFSET(SoundLibPlayRecord, volume, 120);
REX_CHECK_OFFSET(SoundLibPlayRecord, bound_a, 140);
REX_CHECK_SIZE(SoundLibPlayRecord, 144);

struct SoundLibPlayLink {
  rex::be<int32_t> instance;   // [predecessor entry index] -1 when none
  rex::be<int32_t> delay;      // [remaining delay]
  rex::be<uint32_t> finished;  // [predecessor-releasing flag]
};
REX_CHECK_SIZE(SoundLibPlayLink, 12);

// [SoundPendingList]
struct SoundLibPlayTable {
  SoundLibPlayRecord records[kSoundPlayRecords];
  SoundLibPlayLink links[kSoundPlayRecords];
};
// The table record at `table`.
inline SoundLibPlayTable& SoundLibPlayTableAt(uint32_t table) { return *rex::GuestPtr<SoundLibPlayTable>(table); }
REX_CHECK_OFFSET(SoundLibPlayTable, links, 9216);
REX_CHECK_SIZE(SoundLibPlayTable, 9984);

// [SoundPendingInit] Every record and link idle; returns the table.
uint32_t SoundLibPlayTableInit(uint32_t table);
// Record and link `index` idle; 0, or -1 outside 0..63.
int32_t SoundLibPlayReset(uint32_t table, int32_t index);
// [SoundPendingClear] 0.
int32_t SoundLibPlayResetAll(uint32_t table);
// [SoundPendingDropSlot] Frees every record of the slot; 0.
int32_t SoundLibPlayReleaseSlot(uint32_t table, int32_t slot);
// [SoundPendingAdd] Copies the 144-byte record into the lowest free record
// with link {instance, delay, 0}; 0, or -1 when all 64 are in use.
int32_t SoundLibPlayAdd(uint32_t table, uint32_t record, int32_t delay, int32_t instance);
// [SoundPendingInfo] Writes {id, slot, link instance} to `out`; 0, or
// kSoundLibFailed outside 0..63.
uint32_t SoundLibPlayGetInfo(uint32_t table, int32_t index, uint32_t out);
// [SoundPendingSetVolume, SoundPendingSetPan, SoundPendingSetPitch] Set the
// value of every record with the id; 0 when one matched, else -1.
int32_t SoundLibPlaySetVolume(uint32_t table, uint32_t id, float volume);
int32_t SoundLibPlaySetOffset(uint32_t table, uint32_t id, float offset);
int32_t SoundLibPlaySetMode(uint32_t table, uint32_t id, int32_t mode);
// [SoundPendingCountId] The records with the id.
int32_t SoundLibPlayCount(uint32_t table, uint32_t id);
// [SoundPendingDropId] Frees the records with the id that wait for nothing
// and marks the others finished; 0.
int32_t SoundLibPlayStop(uint32_t table, uint32_t id);
// [SoundPendingDropAllId] Frees every record with the id; 0.
int32_t SoundLibPlayReleaseId(uint32_t table, uint32_t id);
// [SoundPendingChainDone] SoundLibPlayReleaseId when `flag` is 1; 0.
int32_t SoundLibPlayReleaseIdIf(uint32_t table, uint32_t id, uint32_t flag);
// [SoundPendingPopDue] Copies the lowest due record to `out` and frees it; 0,
// or kSoundLibFailed when none is due.
uint32_t SoundLibPlayTakeFinished(uint32_t table, uint32_t out);
// [SoundPendingAdvance] Counts the delays down by `elapsed`: `finished` holds
// 64 words, 1 for each record whose awaited instance is releasing. While mode
// word A is 1 the records of pausable sounds hold, and all records when mode
// word B is 1 too; excluded records hold.
void SoundLibPlayTick(uint32_t table, int32_t elapsed, uint32_t mode_a, uint32_t mode_b, uint32_t finished);
