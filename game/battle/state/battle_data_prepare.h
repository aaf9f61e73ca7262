// The battle's own run-once registry for the chunks of its data files, run
// as RunOnce runs its registry: the type tag after a chunk's marker byte picks
// a handler that turns the chunk's offsets into guest addresses and records
// the chunk as prepared, and the marker becomes '!' so the chunk is never
// prepared twice; a chunk that arrives marked '!' though this run did not
// prepare it is refused. Form A is a list of entries, each a 64-byte head and
// the offsets it counts; form B an offset list of entries that each hold a list
// of (word, offset) pairs. A chunk is prepared only when every count and
// offset it carries stays inside the loaded file that holds it; otherwise, or
// when its tag is not registered, it is refused untouched and logged.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kBattleDataTagEntries = 3;
inline constexpr uint32_t kBattleDataTagLength = 12;

struct BattleDataTag {
  rex::be<uint32_t> handler;       // 0 ends the table
  char tag[kBattleDataTagLength];  // NUL-terminated
};
REX_CHECK_SIZE(BattleDataTag, 16);

struct BattleDataTags {
  BattleDataTag entries[kBattleDataTagEntries];
};

REX_DECLARE_GLOBAL(BattleDataTags, gBattleDataTags);

// 1 after the chunk's handler ran, 0 when it was prepared already or is refused.
// `bytes` is the count of bytes of its loaded file from the chunk on.
int32_t BattleDataPrepare(uint32_t chunk, uint32_t bytes);
// BattleDataPrepare on the whole loaded file that starts at `data` (FileExtentAround; data in no
// loaded file is refused).
int32_t BattleDataPrepareLoaded(uint32_t data);
// The handlers of the two forms, called with the chunk and its byte count; they
// relocate, and record as prepared, only a chunk that passes its check.
void BattleDataRelocateA(uint32_t chunk, uint32_t bytes);
void BattleDataRelocateB(uint32_t chunk, uint32_t bytes);
