// Time-stamp rings over a stream's circular area, the movie tick source, the
// statistics record and the picture counter.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_timer.h"
#include "media/movie/movie_timing.h"
#include "media/movie/stream_stamps.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

std::vector<uint32_t> g_stamps_errors;
void RecordStampsError(uint32_t, uint32_t code) { g_stamps_errors.push_back(code); }
// The negated user word comes back as the ticks, so a result of -45 proves that the user word 45
// arrived and that negative ticks survive.
void StampsClock(uint32_t user, uint32_t ticks, uint32_t frequency) {
  rex::Store<int32_t>(ticks, -static_cast<int32_t>(user));
  rex::Store<int32_t>(frequency, 90000);
}

}  // namespace

// These registrations also stand at file scope, between the two parts of the unnamed namespace.
REX_FUNC(RecordStampsError);
REX_FUNC(StampsClock);

namespace {

class StreamStampsTest : public qvr1::testing::MediaTest {
 protected:
  // Stream 2 gets a circular area covering addresses 1000 up to but not including 2000, and a ring
  // of four entries whose storage belongs to the fixture.
  void SetUp() override {
    MediaTest::SetUp();
    g_stamps_errors.clear();
    *gMovieErrors = MovieErrorState{};
    movie()->error_hook.function = rex::GuestAddressOfFunction<&RecordStampsError>();
    MovieStreamSlot& slot = movie()->stream_slots[2];
    slot.area_base = 1000;
    slot.area_size = 1000;
    slot.stamps.entries = entries_.address();
    slot.stamps.capacity = 4;
  }
  void TearDown() override {
    *gMovieErrors = MovieErrorState{};
    *gMediaTimerFrequency = 0;
    *gMovieFallbackRate = 0;
    MediaTest::TearDown();
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  MediaStampRing& ring() { return movie()->stream_slots[2].stamps; }
  // Builds the entry in a scratch buffer and returns the ring's error code; the full flag goes to
  // full_, where Full() reads it.
  uint32_t Put(int64_t stamp, uint32_t start, uint32_t length) {
    auto* entry = rex::GuestPtr<MediaStampEntry>(entry_);
    entry->stamp = stamp;
    entry->start = start;
    entry->length = length;
    return MediaStampRingPut(handle_, 2, entry_, full_);
  }
  int64_t Get(uint32_t address) {
    // 77 is a marker: a lookup that leaves the entry untouched would return it, whereas a failed
    // lookup must store -1.
    rex::GuestPtr<MediaStampEntry>(entry_)->stamp = 77;
    MediaStampRingGet(handle_, 2, address, entry_);
    return rex::GuestPtr<MediaStampEntry>(entry_)->stamp;
  }
  uint32_t Full() const { return rex::Load<uint32_t>(full_); }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer entries_{4 * sizeof(MediaStampEntry)};
  GuestBuffer entry_{sizeof(MediaStampEntry)};
  GuestBuffer full_{4};
};

TEST_F(StreamStampsTest, RingsFillOverflowAndFindTheirBytes) {
  // Two entries are enough to reach the full and overflow cases quickly.
  ring().capacity = 2;
  EXPECT_EQ(Put(10, 1000, 100), 0u);
  EXPECT_EQ(Full(), 0u);
  EXPECT_EQ(Put(20, 1100, 100), 0u);
  // The flag describes the ring after the put, so the second of two entries already sets it,
  // without an error.
  EXPECT_EQ(Full(), 1u);
  EXPECT_EQ(MediaStampRingIsFull(handle_, 2), 1u);
  EXPECT_EQ(Put(30, 1200, 100), kMediaStampRingOverflow);
  EXPECT_EQ(Full(), 1u);
  EXPECT_EQ(ring().count, 2);
  EXPECT_EQ(g_stamps_errors, std::vector<uint32_t>{kMediaStampRingOverflow});
  EXPECT_EQ(Put(-1, 1200, 100), 0u);  // no time stamp: nothing kept, nothing reported
  EXPECT_EQ(g_stamps_errors.size(), 1u);
  // Address 0 asks for the oldest entry without a search, and the entry leaves the ring.
  EXPECT_EQ(Get(0), 10);
  EXPECT_EQ(Get(0), 20);
  EXPECT_EQ(Get(0), -1);  // empty

  // Area [1000, 2000): an entry at 1900 of 300 bytes wraps to 1200.
  ring() = MediaStampRing{entries_.address(), 4, 0, 0, 0};
  Put(100, 1500, 100);
  Put(200, 1600, 300);
  Put(300, 1900, 300);
  struct Case {
    uint32_t address;
    int32_t position;
  };
  // An address below an entry's start is also tried one area length further on: 1100 counts as
  // 2100, inside 1900 to 2200, but 1300 counts as 2300 and misses. Ends are exclusive, so 1899 is
  // the last byte of the second entry. 999 lies below the area and is not wrapped, though 1999
  // would match.
  const Case cases[] = {{1950, 2}, {1100, 2}, {1300, -1}, {1550, 0}, {1899, 1}, {999, -1}};
  for (const auto& test : cases) {
    // The search takes the ring's own address, here that of stream 2, 56 bytes into its slot.
    EXPECT_EQ(MediaStampRingFind(handle_ + offsetof(MovieHandle, stream_slots) + 2 * sizeof(MovieStreamSlot) + 56,
                                 test.address, 1000, 1000),
              test.position)
        << test.address;
  }
  // An address past the area's end is brought into it: 2100 is 1100. Seeking drops the older entries.
  EXPECT_EQ(Get(2100), 300);
  // The two older entries are gone, but the one found stays, unlike a read with address 0.
  EXPECT_EQ(ring().count, 1);
  EXPECT_EQ(Get(1300), -1);  // not found: the ring stays as it is
  EXPECT_EQ(ring().count, 1);
}

TEST_F(StreamStampsTest, TicksCountersAndStatistics) {
  // No timer, no clock: the host's counter at the fallback rate moves on.
  *gMediaTimerFrequency = 1;
  *gMovieFallbackRate = 1000;
  const int64_t first = MediaMovieTicksRead(0);
  EXPECT_EQ(*gMovieTicksFrequency, 1000);
  // The deadline turns a counter that stands still into a failed check instead of an endless loop;
  // at 1000 ticks per second a change is due within about a millisecond.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int64_t later = first;
  while (later == first && std::chrono::steady_clock::now() < deadline) later = MediaMovieTicksRead(0);
  EXPECT_GT(later, first);
  // A running handle's clock callback gives the ticks.
  movie()->state = 3;
  movie()->clock_callback = rex::GuestAddressOfFunction<&StampsClock>();
  movie()->clock_user = 45;
  EXPECT_EQ(MediaMovieTicksRead(handle_), -45);
  EXPECT_EQ(*gMovieTicksFrequency, 90000);
  // A usable timer comes first.
  *gMediaTimerFrequency = 50000000;
  MediaMovieTicksRead(handle_);
  // The callback is still installed and would have left 90000 here. Only the frequency is
  // compared, because the tick value depends on the host.
  EXPECT_EQ(*gMovieTicksFrequency, 50000000);

  GuestBuffer counter(16);
  GuestBuffer numbers(8);
  // The second argument decides: 11 is refused with 0, 12 is accepted and the counter's own
  // address comes back.
  EXPECT_EQ(MediaCounterCreate(counter, 11), 0u);
  EXPECT_EQ(MediaCounterCreate(counter, 12), counter.address());
  MediaCounterNext(counter, numbers, numbers + 4);
  MediaCounterNext(counter, numbers, numbers + 4);
  // The second call gives 1: numbers start at 0 and are handed out before the count moves on.
  EXPECT_EQ(rex::Load<uint32_t>(numbers), 1u);
  MediaWordCopy(counter);
  MediaSetFlag(counter);
  EXPECT_EQ(rex::Load<uint32_t>(counter), 1u);
  MediaCounterReset(counter, numbers, numbers + 4);
  EXPECT_EQ(rex::Load<uint32_t>(counter), 0u);
  // The reset still reports the count reached, 2, although the counter's first word is already
  // back to 0.
  EXPECT_EQ(rex::Load<uint32_t>(numbers), 2u);
  EXPECT_EQ(rex::Load<uint32_t>(numbers + 4), 0u);

  GuestBuffer stats(sizeof(MediaStatRecord));
  auto* record = rex::GuestPtr<MediaStatRecord>(stats);
  // The extremes start at the opposite ends of the range, so the first sample replaces both.
  record->minimum = INT64_MAX;
  record->maximum = INT64_MIN;
  for (const int64_t sample : {5, -3, 40}) MediaStatAdd(stats, sample);
  EXPECT_EQ(record->sum, 42);
  EXPECT_EQ(record->minimum, -3);
  EXPECT_EQ(record->maximum, 40);
  EXPECT_EQ(record->count, 3u);
}

}  // namespace
