/*
 * Keeps queues of stamped byte ranges, a tick clock, running statistics and a picture counter, all
 * as records in guest memory reached through 32-bit addresses. The handle-level put and get choose
 * a slot's ring and hand its address to the plain ring functions, which know nothing of handles.
 * Entries go in at the write index and leave from the read index, either one by one or in bulk
 * when a lookup by data address drops the older ones, so lookups must follow stream order. The
 * tick reader leaves the matching frequency in a shared global.
 */
#include "media/movie/stream_stamps.h"

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_timer.h"
#include "media/movie/movie_timing.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/clock.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<int64_t>, gMovieTicksFrequency);

namespace {

MediaStampRing& RingAt(uint32_t ring) { return *rex::GuestPtr<MediaStampRing>(ring); }
MediaStampEntry& EntryAt(const MediaStampRing& ring, int32_t index) {
  return rex::GuestPtr<MediaStampEntry>(ring.entries)[index];
}
// Subtracts the capacity at most once, so the index must be below twice the capacity. With
// capacity 8, index 7 + 1 becomes 0.
int32_t StampsWrap(int32_t index, int32_t capacity) { return index >= capacity ? index - capacity : index; }
MovieStreamSlot& StampsSlot(uint32_t handle, int32_t slot) {
  return rex::GuestPtr<MovieHandle>(handle)->stream_slots[slot];
}
uint32_t StampsRing(uint32_t handle, int32_t slot) { return rex::GuestAddressOf(&StampsSlot(handle, slot).stamps); }

// A range may run past the end of the circular area and go on at its base. With base 1000 and size
// 100, an entry at 1090 of length 20 ends at 1110 and so holds 1090 to 1099 and 1000 to 1009. The
// sums are 64-bit so that areas near the top of the address space do not wrap, and a zero length
// holds nothing.
bool StampsHolds(const MediaStampEntry& entry, uint32_t address, uint32_t base, uint32_t size) {
  const uint64_t start = entry.start;
  const uint64_t end = start + static_cast<uint32_t>(entry.length);
  const uint64_t area_end = static_cast<uint64_t>(base) + size;
  if (end <= area_end) return start <= address && address < end;
  return (start <= address && address < area_end) || (base <= address && address < end - size);
}

}  // namespace

int32_t MediaStampRingPush(uint32_t ring_address, uint32_t entry, uint32_t full) {
  MediaStampRing& ring = RingAt(ring_address);
  // The count tells full from empty, since the two indices are equal in both cases.
  if (ring.count >= ring.capacity) {
    rex::Store<uint32_t>(full, 1);
    return -1;
  }
  EntryAt(ring, ring.write_index) = *rex::GuestPtr<MediaStampEntry>(entry);
  ring.write_index = StampsWrap(ring.write_index + 1, ring.capacity);
  ring.count = ring.count + 1;
  // With capacity 4, the fourth push returns 0 but already stores 1; a fifth returns -1 and leaves
  // the ring as it was.
  rex::Store<uint32_t>(full, ring.count >= ring.capacity ? 1 : 0);
  return 0;
}

void MediaStampRingPop(uint32_t ring_address, uint32_t entry) {
  MediaStampRing& ring = RingAt(ring_address);
  // An empty ring leaves the caller's entry unwritten, so the -1 stamp that MediaStampRingGet puts
  // there survives.
  if (ring.count == 0) return;
  *rex::GuestPtr<MediaStampEntry>(entry) = EntryAt(ring, ring.read_index);
  ring.read_index = StampsWrap(ring.read_index + 1, ring.capacity);
  ring.count = ring.count - 1;
}

int32_t MediaStampRingFind(uint32_t ring_address, uint32_t address, uint32_t base, uint32_t size) {
  const MediaStampRing& ring = RingAt(ring_address);
  int32_t index = ring.read_index;
  for (int32_t position = 0; position < ring.count; ++position) {
    if (StampsHolds(EntryAt(ring, index), address, base, size)) return position;
    index = StampsWrap(index + 1, ring.capacity);
  }
  return -1;
}

void MediaStampRingSeek(uint32_t ring_address, uint32_t address, uint32_t entry, uint32_t base, uint32_t size) {
  MediaStampRing& ring = RingAt(ring_address);
  if (ring.count == 0) return;
  const int32_t position = MediaStampRingFind(ring_address, address, base, size);
  if (position < 0) return;
  // Read index 6, position 3 and capacity 8 give 9 % 8 = 1; a count of 5 falls to 2. Unlike a pop,
  // the found entry stays queued, so further lookups within its range find it again.
  ring.read_index = (ring.read_index + position) % ring.capacity;
  ring.count = ring.count - position;
  *rex::GuestPtr<MediaStampEntry>(entry) = EntryAt(ring, ring.read_index);
}

uint32_t MediaStampRingIsFull(uint32_t handle, int32_t slot) {
  const MediaStampRing& ring = StampsSlot(handle, slot).stamps;
  // A slot without entry storage counts as not full, even when its count and capacity are both
  // zero.
  return ring.entries != 0 && ring.count >= ring.capacity ? 1 : 0;
}

uint32_t MediaStampRingPut(uint32_t handle, int32_t slot, uint32_t entry, uint32_t full) {
  rex::Store<uint32_t>(full, 0);
  // An entry without a time stamp, or a slot without storage, is dropped as a success, and the
  // full flag stays 0.
  if (rex::GuestPtr<MediaStampEntry>(entry)->stamp < 0 || StampsSlot(handle, slot).stamps.entries == 0) return 0;
  if (MediaStampRingPush(StampsRing(handle, slot), entry, full) != 0) {
    return MediaMovieError(handle, kMediaStampRingOverflow);
  }
  return 0;
}

uint32_t MediaStampRingGet(uint32_t handle, int32_t slot, uint32_t address, uint32_t entry) {
  // Set first, so that every path that copies no entry out reports no stamp.
  rex::GuestPtr<MediaStampEntry>(entry)->stamp = -1;
  const MovieStreamSlot& record = StampsSlot(handle, slot);
  if (record.stamps.entries == 0) return 0;
  if (address == 0) {
    MediaStampRingPop(StampsRing(handle, slot), entry);
    return 0;
  }
  const uint32_t base = record.area_base;
  const uint32_t size = record.area_size;
  // An address at or past the area's end is folded back once: 1105 becomes 1005 for base 1000 and
  // size 100.
  if (static_cast<uint64_t>(address) >= static_cast<uint64_t>(base) + size) address -= size;
  MediaStampRingSeek(StampsRing(handle, slot), address, entry, base, size);
  return 0;
}

// Each source sets the frequency together with its count, so a caller must pair the ticks with the
// frequency read after this call, not before.
int64_t MediaMovieTicksRead(uint32_t handle) {
  if (MediaTimerFrequencyInvalid() == 0) {
    *gMovieTicksFrequency = static_cast<int64_t>(MediaTimerFrequency());
    return static_cast<int64_t>(MediaTimerRead());
  }
  if (handle != 0) {
    const MovieHandle& movie = *rex::GuestPtr<MovieHandle>(handle);
    if (movie.state != 0 && movie.clock_callback != 0) {
      rex::GuestLocal<rex::be<int32_t>[2]> outputs;
      rex::GuestCall(movie.clock_callback, static_cast<uint32_t>(movie.clock_user), outputs.address(),
                     outputs.address() + 4);
      *gMovieTicksFrequency = static_cast<int32_t>((*outputs)[1]);
      return static_cast<int32_t>((*outputs)[0]);
    }
  }
  // No timer and no clock: the host's counter at the fallback rate, so that time still moves.
  const int64_t fallback = *gMovieFallbackRate;
  const int64_t frequency = fallback > 0 ? fallback : static_cast<int64_t>(rex::kernel::kPerformanceFrequency);
  *gMovieTicksFrequency = frequency;
  // The product is 128-bit because counter times frequency can outgrow 64 bits; multiplying before
  // dividing keeps the part below one second.
  return static_cast<int64_t>(static_cast<unsigned __int128>(rex::kernel::PerformanceCounter()) *
                              static_cast<uint64_t>(frequency) / rex::kernel::kPerformanceFrequency);
}

// The sum is added unsigned so that overflow wraps instead of being undefined. The record must
// start with a minimum no lower and a maximum no higher than the first sample, or those starting
// values remain.
void MediaStatAdd(uint32_t record_address, int64_t sample) {
  MediaStatRecord& record = *rex::GuestPtr<MediaStatRecord>(record_address);
  record.sum =
      static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(record.sum)) + static_cast<uint64_t>(sample));
  if (sample < record.minimum) record.minimum = sample;
  if (sample > record.maximum) record.maximum = sample;
  record.count = record.count + 1;
}

uint32_t MediaCounterCreate(uint32_t address, uint32_t size) {
  if (size < sizeof(MediaCounter)) return 0;
  *rex::GuestPtr<MediaCounter>(address) = MediaCounter{};
  return address;
}

// With next 12 and base 10 this gives number 12 and relative 2, and leaves next at 13.
void MediaCounterNext(uint32_t counter_address, uint32_t number, uint32_t relative) {
  MediaCounter& counter = *rex::GuestPtr<MediaCounter>(counter_address);
  const uint32_t next = counter.next;
  rex::Store<uint32_t>(number, next);
  counter.next = next + 1;
  rex::Store<uint32_t>(relative, next - counter.base);
}

void MediaCounterReset(uint32_t counter, uint32_t number, uint32_t relative) {
  rex::GuestPtr<MediaCounter>(counter)->reset = 0;
  MediaCounterNext(counter, number, relative);
}

// Moves the base up to the next number, so relative numbers restart at 0 while absolute ones run
// on.
void MediaWordCopy(uint32_t counter_address) {
  MediaCounter& counter = *rex::GuestPtr<MediaCounter>(counter_address);
  counter.base = static_cast<uint32_t>(counter.next);
}

void MediaSetFlag(uint32_t word) { rex::Store<uint32_t>(word, 1); }

REX_FUNC(MediaStampRingPush);
REX_FUNC(MediaStampRingPop);
REX_FUNC(MediaStampRingFind);
REX_FUNC(MediaStampRingSeek);
REX_FUNC(MediaStampRingIsFull);
REX_FUNC(MediaStampRingPut);
REX_FUNC(MediaStampRingGet);
REX_FUNC(MediaMovieTicksRead);
REX_FUNC(MediaStatAdd);
REX_FUNC(MediaCounterCreate);
REX_FUNC(MediaCounterNext);
REX_FUNC(MediaCounterReset);
REX_FUNC(MediaWordCopy);
REX_FUNC(MediaSetFlag);
