// The movie layer's small helpers, its timer and its set-up block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "media/base/movie_helpers.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_setup.h"
#include "media/movie/movie_timer.h"
#include "rex/cvar/registry.h"
#include "rex/kernel/clock.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// The helpers keep their state in globals, so each test starts from a zeroed timer, a cleared
// set-up block and an empty error hook.
class MovieHelpersTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    *gMediaTimerUsers = 0;
    *gMediaTimerId = 0;
    *gMediaTimerFrequency = 0;
    MediaMovieSetupClear();
    gMovieErrors->hook = MovieErrorHook{};
  }
  void TearDown() override {
    // One test changes this setting by name, and it would otherwise carry over into the tests that
    // follow.
    ASSERT_TRUE(rex::cvar::SetFlagByName("movie_timer", ""));
    MediaTest::TearDown();
  }
};

// With a zero divisor the result saturates by sign: unlike signs give INT32_MIN, like signs
// INT32_MAX, and a zero factor counts as positive. The product 100000 * 100000 does not fit in 32
// bits, so that row fails without a wider intermediate. Division truncates toward zero, as the row
// divided by 7 shows.
TEST_F(MovieHelpersTest, MulDivWidensTheProductAndSaturatesOnZero) {
  struct Case {
    int32_t a, b, c, expected;
  };
  const Case cases[] = {
      {7, -3, 0, INT32_MIN},
      {7, 3, 0, INT32_MAX},
      {-7, -3, 0, INT32_MAX},
      {0, -3, 0, INT32_MIN},
      {100000, 100000, 1000, 10000000},
      {-100000, 100000, 7, -1428571428},
      {INT32_MIN, -1, 1, INT32_MIN},  // 2^31 truncated to 32 bits
  };
  for (const auto& test : cases) {
    EXPECT_EQ(MediaMulDiv(test.a, test.b, test.c), test.expected) << test.a << " " << test.b << " " << test.c;
  }
}

TEST_F(MovieHelpersTest, FillCopyAndLoadTouchOnlyTheirBytes) {
  GuestBuffer words(20 * 4);
  // A count of zero must leave even the first word alone.
  MediaFillWords(words, 0xAABBCCDD, 0);
  EXPECT_EQ(rex::Load<uint32_t>(words), 0u);
  // Filling 17 of the 20 words leaves room to see that word 17 stays zero; the return value is the
  // start address.
  EXPECT_EQ(MediaFillWords(words, 0x01020304, 17), words.address());
  for (uint32_t index = 0; index < 17; ++index) EXPECT_EQ(rex::Load<uint32_t>(words + 4 * index), 0x01020304u);
  EXPECT_EQ(rex::Load<uint32_t>(words + 4 * 17), 0u);

  GuestBuffer copy(16);
  // An odd destination and a length of 5 exercise unaligned, partial-word copying. Bytes 1 to 5
  // receive 01 02 03 04 01, while bytes 0 and 6 on either side must remain zero.
  EXPECT_EQ(MediaMemCopy(copy + 1, words, 5), copy.address() + 1);
  EXPECT_EQ(MediaLoadBE32(copy + 1), 0x01020304u);  // unaligned
  EXPECT_EQ(rex::Load<uint8_t>(copy + 5), 0x01);
  EXPECT_EQ(rex::Load<uint8_t>(copy + 6), 0);
  EXPECT_EQ(rex::Load<uint8_t>(copy), 0);
}

TEST_F(MovieHelpersTest, TimerTakesTheFrequencyOncePerSelection) {
  EXPECT_EQ(MediaTimerRead(), 0u);  // no user yet
  // The frequency is taken here although SetUp already left the timer id at 0, so a matching id
  // alone does not suppress the first query.
  MediaTimerAcquire(0);
  EXPECT_EQ(MediaTimerFrequency(), rex::kernel::kPerformanceFrequency);
  EXPECT_EQ(MediaTimerFrequencyInvalid(), 0u);
  const uint64_t first = MediaTimerRead();
  EXPECT_GT(first, 0u);
  EXPECT_GE(MediaTimerRead(), first);

  // 1234 acts as a marker: had the next acquire queried the clock again, it would be overwritten.
  MediaTimerSetFrequency(1234);
  MediaTimerAcquire(0);  // same timer: not queried again
  EXPECT_EQ(MediaTimerFrequency(), 1234u);
  // Selecting no timer yields frequency 1, which keeps it usable as a divisor, while the invalid
  // flag is raised and reads return 0.
  MediaTimerAcquire(kMediaTimerNone);  // another timer: selected anew
  EXPECT_EQ(MediaTimerFrequency(), 1u);
  EXPECT_EQ(MediaTimerFrequencyInvalid(), 1u);
  EXPECT_EQ(MediaTimerRead(), 0u);
  EXPECT_EQ(*gMediaTimerUsers, 3);

  // Four releases against three acquires show that the user count stops at zero instead of going
  // negative.
  for (int release = 0; release < 4; ++release) MediaTimerRelease();
  EXPECT_EQ(*gMediaTimerUsers, 0);
  EXPECT_EQ(MediaTimerFrequency(), 1u);  // kept after the last user
}

TEST_F(MovieHelpersTest, TimerSettingOverridesTheAskedTimer) {
  // The setting wins over the argument: timer 0 is asked for, but no timer is selected.
  ASSERT_TRUE(rex::cvar::SetFlagByName("movie_timer", "-1"));
  MediaTimerAcquire(0);
  EXPECT_EQ(*gMediaTimerId, kMediaTimerNone);
  EXPECT_EQ(MediaTimerRead(), 0u);
  // Drops the only user before the setting changes, so the next acquire starts with none.
  MediaTimerRelease();

  // A value that is not a number falls back to the asked timer, 3, and leaves exactly one report
  // naming the setting. The valid "-1" above added none.
  ASSERT_TRUE(rex::cvar::SetFlagByName("movie_timer", "fast"));
  MediaTimerAcquire(3);
  EXPECT_EQ(*gMediaTimerId, 3);
  const auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("movie_timer"), std::string::npos);
}

// The count must lie in 1 to 16 even when relaxed. Past that, relaxed mode or words 4 and 8 are
// each enough; otherwise both pair words and the first count entries must be set.
TEST_F(MovieHelpersTest, SetupCheckFollowsCountPairAndEntries) {
  struct Case {
    const char* what;
    int32_t count;
    bool words_4_and_8;
    bool pair;
    int32_t entries_set;
    int32_t relaxed;
    int32_t expected;
  };
  const Case cases[] = {
      {"count 0, relaxed", 0, true, true, 16, 1, -1},
      {"count 17, relaxed", 17, true, true, 16, 1, -1},
      {"relaxed, nothing else", 5, false, false, 0, 1, 0},
      {"words 4 and 8", 5, true, false, 0, 0, 0},
      {"no pair", 5, false, false, 5, 0, -1},
      {"an entry missing", 5, false, true, 4, 0, -1},
      {"complete", 5, false, true, 5, 0, 0},
      {"sixteen entries", 16, false, true, 16, 0, 0},
  };
  for (const auto& test : cases) {
    // Clearing per row keeps words set by one case from satisfying the next.
    MediaMovieSetupClear();
    MovieSetupBlock& block = *gMovieSetupBlock;
    block.header[7] = test.count;
    if (test.words_4_and_8) block.header[4] = block.header[8] = 1;
    if (test.pair) block.pair[0] = block.pair[1] = 2;
    // Values start at 3 so that a filled entry differs from a cleared one. With count 5 and four
    // filled, entries[4] stays zero and the check fails.
    for (int32_t index = 0; index < test.entries_set; ++index) block.entries[index] = 3 + index;
    EXPECT_EQ(MediaMovieSetupCheck(test.relaxed), test.expected) << test.what;
  }
}

TEST_F(MovieHelpersTest, SetupLoadAndStoreRoundTripThroughTheHandle) {
  GuestBuffer handle(sizeof(MovieHandle));
  MovieSetupBlock& block = *gMovieSetupBlock;
  // A recognisable pattern shows that a rejected load leaves the handle's header untouched.
  rex::Store<uint32_t>(handle + kMovieHandleSetupHeader, 0x5A5A5A5A);
  EXPECT_EQ(MediaMovieSetupLoad(handle, 0), kMovieSetupInvalid);  // entry count 0
  EXPECT_EQ(rex::Load<uint32_t>(handle + kMovieHandleSetupHeader), 0x5A5A5A5Au);
  EXPECT_EQ(gMovieErrors->hook.first_code, kMovieSetupInvalid);  // the layer-wide hook: no handle is named

  // The smallest block that passes the strict check: count 2, both pair words and two entries.
  // Entry 15 lies beyond the count, so finding it in the handle later proves that all sixteen
  // entries are copied, not just the used ones.
  block.header[0] = 11;
  block.header[7] = 2;
  block.pair[1] = 22;
  block.pair[0] = 21;
  block.entries[0] = 30;
  block.entries[1] = 31;
  block.entries[15] = 45;
  ASSERT_EQ(MediaMovieSetupLoad(handle, 0), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(handle + kMovieHandleSetupHeader), 11u);
  // Byte 28 is header word 7, the entry count.
  EXPECT_EQ(rex::Load<uint32_t>(handle + kMovieHandleSetupHeader + 28), 2u);
  EXPECT_EQ(rex::Load<uint32_t>(handle + kMovieHandleSetupPair + 4), 22u);
  EXPECT_EQ(rex::Load<uint32_t>(handle + kMovieHandleSetupEntries + 60), 45u);

  // Emptying the block first means the values checked after the store can only have come from the
  // handle.
  MediaMovieSetupClear();
  rex::Store<uint32_t>(handle + kMovieHandleBufferArea, 0x10000000);  // base
  rex::Store<uint32_t>(handle + kMovieHandleBufferArea + 4, 6);       // count
  rex::Store<uint32_t>(handle + kMovieHandleBufferArea + 8, 0x4000);  // size
  // Store goes the other way, from handle to globals, and also fills the buffer area, which the
  // load checks above do not cover.
  MediaMovieSetupStore(handle);
  EXPECT_EQ(block.header[7], 2);
  EXPECT_EQ(block.pair[0], 21);
  EXPECT_EQ(block.entries[15], 45);
  EXPECT_EQ(gMovieBufferArea->base, 0x10000000u);
  EXPECT_EQ(gMovieBufferArea->size, 0x4000u);
  EXPECT_EQ(gMovieBufferArea->count, 6u);

  MediaMovieClearBufferArea(handle + kMovieHandleBufferArea);
  for (uint32_t offset = 0; offset < sizeof(MovieBufferArea); offset += 4) {
    EXPECT_EQ(rex::Load<uint32_t>(handle + kMovieHandleBufferArea + offset), 0u);
  }
  EXPECT_EQ(MediaMovieTestFlagWord(handle), 0u);
  rex::Store<uint32_t>(handle + kMovieHandleFlagWord, 0x100);
  // The result is 1, not the raw 0x100, so callers get a plain yes or no.
  EXPECT_EQ(MediaMovieTestFlagWord(handle), 1u);
}

}  // namespace
