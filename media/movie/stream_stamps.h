// Services beside the video decoder: per stream slot a ring that ties time
// stamps to byte ranges of the stream's circular data area, the movie tick
// source, a statistics accumulator and a picture counter.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaStampRingOverflow = 0xFF000421;

struct MediaStampEntry {
  rex::be<int64_t> stamp;  // -1 in a found entry: none
  rex::be<uint32_t> start;
  rex::be<uint32_t> length;
};
REX_CHECK_SIZE(MediaStampEntry, 16);

struct MediaStatRecord {
  rex::be<int64_t> sum;
  rex::be<int64_t> minimum;
  rex::be<int64_t> maximum;
  rex::be<uint32_t> count;
};

struct MediaCounter {
  rex::be<uint32_t> reset;
  rex::be<uint32_t> next;
  rex::be<uint32_t> base;
};
REX_CHECK_SIZE(MediaCounter, 12);

// The frequency of the ticks MediaMovieTicksRead returned last.
REX_DECLARE_GLOBAL(rex::be<int64_t>, gMovieTicksFrequency);

// Result 0, or -1 with *full 1 when the ring was full; *full 1 once it becomes full.
int32_t MediaStampRingPush(uint32_t ring, uint32_t entry, uint32_t full);
void MediaStampRingPop(uint32_t ring, uint32_t entry);
// The position (0 = oldest) of the first entry whose bytes hold `address`, or -1.
int32_t MediaStampRingFind(uint32_t ring, uint32_t address, uint32_t base, uint32_t size);
// Drops the entries older than the one holding `address` and copies that one out.
void MediaStampRingSeek(uint32_t ring, uint32_t address, uint32_t entry, uint32_t base, uint32_t size);
uint32_t MediaStampRingIsFull(uint32_t handle, int32_t slot);
// Keeps an entry with a time stamp; an overflow is reported (0xFF000421).
uint32_t MediaStampRingPut(uint32_t handle, int32_t slot, uint32_t entry, uint32_t full);
// The entry of the data at `address` (0: the oldest, taken out); time stamp -1 when none.
uint32_t MediaStampRingGet(uint32_t handle, int32_t slot, uint32_t address, uint32_t entry);
// The movie's tick count: the timer's, else the handle's clock callback's, else the host clock's at the fallback rate.
int64_t MediaMovieTicksRead(uint32_t handle);
void MediaStatAdd(uint32_t record, int64_t sample);
uint32_t MediaCounterCreate(uint32_t address, uint32_t size);
void MediaCounterNext(uint32_t counter, uint32_t number, uint32_t relative);
void MediaCounterReset(uint32_t counter, uint32_t number, uint32_t relative);
void MediaWordCopy(uint32_t counter);
void MediaSetFlag(uint32_t word);
