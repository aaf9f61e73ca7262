// The table of started sounds [pending-start list]: 64 records that the play
// operation fills and copies in whole, each with a link to the instance
// playing it and a delay counter. These are its records and the operations
// the library's start-up, shutdown and slot release use.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr int32_t kSoundPlayRecords = 64;

// [SoundPendingStart]
struct SoundLibPlayRecord {
  rex::be<uint32_t> id;         // 0: free
  rex::be<int32_t> slot;        // -1 when free
  rex::be<uint32_t> param;      // the bank's parameter word, -1 when free
  rex::be<int32_t> entryIndex;  // -1 when free
  rex::be<uint32_t> bank;
  rex::be<uint32_t> sound;    // the sound's parameter record
  rex::be<uint32_t> entry;    // the sound's bank entry
  rex::be<int32_t> priority;  // -1 when free
  rex::be<uint32_t> positional;
  rex::be<uint32_t> excluded;    // 1: out of the delay countdown
  uint8_t positionalBlocks[80];  // kept by the reset
  rex::be<float> volume;         // 1.0 when free
  rex::be<float> offset;         // [pan] 0.0 when free
  rex::be<int32_t> mode;         // [pitch offset] 0 when free
  rex::be<float> sendOffset;     // 0.0 when free
  rex::be<float> boundB;         // 1.0 when free
  rex::be<float> boundA;         // 1.0 when free
};
REX_CHECK_OFFSET(SoundLibPlayRecord, excluded, 36);
REX_CHECK_OFFSET(SoundLibPlayRecord, positionalBlocks, 40);
REX_CHECK_OFFSET(SoundLibPlayRecord, volume, 120);
REX_CHECK_OFFSET(SoundLibPlayRecord, boundA, 140);
REX_CHECK_SIZE(SoundLibPlayRecord, 144);

struct SoundLibPlayLink {
  rex::be<int32_t> instance;   // -1 when none
  rex::be<int32_t> delay;      // [remaining delay]
  rex::be<uint32_t> finished;  // [predecessor-releasing flag]
};
REX_CHECK_SIZE(SoundLibPlayLink, 12);

// [SoundPendingList]
struct SoundLibPlayTable {
  SoundLibPlayRecord records[kSoundPlayRecords];
  SoundLibPlayLink links[kSoundPlayRecords];
};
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
