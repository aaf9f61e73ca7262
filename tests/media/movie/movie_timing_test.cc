// Picture presentation timing: the due verdicts of every mode, the counters,
// the skip window, the rate limiter, the interval tracker and the queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_timing.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// One call of a counter callback, with the two counts as they stood at that moment.
struct TimingCountCall {
  uint32_t user, argument, decoded, skipped;
};
// The callbacks are free functions without access to the fixture, so they record into globals that
// SetUp clears for each test.
std::vector<TimingCountCall> g_timing_counts;
std::vector<uint32_t> g_timing_trace_kinds;

// The third argument is the guest address of two words, decoded then skipped. They are copied
// during the call, so later changes to that memory do not alter the record.
void RecordTimingCount(uint32_t user, uint32_t argument, uint32_t pair) {
  g_timing_counts.push_back({user, argument, rex::Load<uint32_t>(pair), rex::Load<uint32_t>(pair + 4)});
}
void RecordTimingTrace(uint32_t, uint32_t event) {
  g_timing_trace_kinds.push_back(rex::GuestPtr<MediaTraceEvent>(event)->kind);
}

}  // namespace

// The unnamed namespace is closed and reopened around these lines so that the registrations stand
// at file scope.
REX_FUNC(RecordTimingCount);
REX_FUNC(RecordTimingTrace);

namespace {

class MovieTimingTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // The locks are created for each test and destroyed in TearDown, so a new test does not
    // inherit them.
    MediaMovieLocksCreate();
    g_timing_counts.clear();
    g_timing_trace_kinds.clear();
    *gMovieRefreshRate = kMovieRefreshNtsc;
    *gMovieFallbackRate = 60;
  }
  void TearDown() override {
    MediaMovieLocksDestroy();
    *gMovieErrors = MovieErrorState{};
    *gMovieRefreshRate = 0;
    *gMovieFallbackRate = 0;
    MediaTest::TearDown();
  }
  // The handle lives in guest memory; this returns a pointer into it, so writes through it are
  // what the timing functions see.
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  MovieSyncRecord& sync() { return movie()->sync; }
  int32_t Decide(int32_t ticks, int32_t rate, int32_t lead = 0) {
    // 7 is no verdict any test expects, so a decision that stores nothing fails the comparison
    // instead of repeating the previous answer.
    rex::Store<int32_t>(verdict_, 7);
    MediaMoviePictureDecision(handle_, ticks, rate, verdict_, lead);
    return rex::Load<int32_t>(verdict_);
  }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer verdict_{8};
  GuestBuffer listener_{4};
  GuestBuffer table_{64};
};

// Each row fixes the clock, the picture time and the mode, and checks both the verdict and what
// became of the fallback count.
TEST_F(MovieTimingTest, DueVerdictsOfEachMode) {
  constexpr int32_t kBigRate = 27000000;  // a clock scale whose 32-bit products overflow
  struct Case {
    const char* name;
    int32_t mode, tolerance;
    int32_t clock, clock_rate;
    int32_t fallback;
    int32_t ticks, rate, lead;
    int32_t verdict;
    int32_t fallback_after;
  };
  // A lead of 1000 is one refresh period, 16.68 ms: from clock 100 at 1000 per second it reaches
  // 116.68, so picture 116 is due. At the large scale 1/60 s (16.67 ms) is within the lead and
  // 1/59 s (16.95 ms) is not. A tolerance of 1000 is 0.1 s, whose inner half is 50 ms: 1/25 s (40
  // ms) is due, while 1/11 s (91 ms) and 1/9 s (111 ms) are not. Without a timer a negative count
  // makes the picture due and becomes 0, except in mode 0, which leaves it alone.
  const Case cases[] = {
      {"mode 0 without a timer", 0, 0, 0, 1, -3, 99, 1, 0, 1, -3},
      {"no timer, negative count", 1, 0, 0, 1, -3, 99, 1, 0, 1, 0},
      {"no timer, count not reached", 1, 0, 0, 1, 30, 31, 60, 0, 0, 30},
      {"no timer, count reached", 1, 0, 0, 1, 30, 30, 60, 0, 1, 30},
      {"plain: after the clock", 1, 0, 100, 1000, 0, 101, 1000, 0, 0, 0},
      {"plain: at the clock", 1, 0, 100, 1000, 0, 100, 1000, 0, 1, 0},
      {"plain: the lead reaches it", 1, 0, 100, 1000, 0, 116, 1000, 1000, 1, 0},
      {"plain: a large scale's lead", 1, 0, 0, kBigRate, 0, 1, 60, 1000, 1, 0},
      {"plain: a large scale's lead falls short", 1, 0, 0, kBigRate, 0, 1, 59, 1000, 0, 0},
      {"tolerant: a large scale's inner half window", 2, 1000, 0, kBigRate, 0, 1, 25, 0, 1, 0},
      {"tolerant: a large scale's outer half window", 2, 1000, 0, kBigRate, 0, 1, 11, 0, 0, 0},
      {"tolerant: early", 2, 1000, 0, kBigRate, 0, 1, 9, 0, 0, 0},
  };
  // The handle is rebuilt for every row, so late counts and earlier verdicts cannot carry over.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    *movie() = MovieHandle{};
    movie()->params[kMovieParamPresentMode] = test.mode;
    movie()->params[kMovieParamTolerance] = test.tolerance;
    sync().clock_ticks = test.clock;
    sync().clock_rate = test.clock_rate;
    sync().fallback_count = test.fallback;
    EXPECT_EQ(Decide(test.ticks, test.rate, test.lead), test.verdict);
    EXPECT_EQ(sync().fallback_count, test.fallback_after);
  }
  // The hold makes every picture due; the check takes the lead from the handle.
  *movie() = MovieHandle{};
  movie()->params[kMovieParamPresentMode] = 1;
  sync().clock_rate = 1000;
  // The clock stands at 0 and there is no lead, so a picture at 5 ms is still ahead.
  EXPECT_EQ(MediaMoviePresentCheck(handle_, 5, 1000), 0u);
  movie()->params[kMovieParamPresentLead] = 60000;  // 60 periods: 1001 ticks
  // The bound is inclusive: the lead ends exactly at 1001 ticks and the picture there is due.
  EXPECT_EQ(MediaMoviePresentCheck(handle_, 1001, 1000), 1u);
  movie()->params[kMovieParamPresentLead] = 0;
  movie()->params[kMovieParamPresentHold] = 1;
  // The same picture that was refused above passes now, with the clock and the lead unchanged.
  EXPECT_EQ(MediaMoviePresentCheck(handle_, 5, 1000), 1u);
  // A record address of 0 gives 0 even while the hold is set.
  EXPECT_EQ(MediaMoviePresentCheckRecord(handle_, 0), 0u);
}

// The clock stays at 500 until the last step, so each verdict depends only on the picture time and
// the remembered state.
TEST_F(MovieTimingTest, TheToleranceRuleRemembersLatePictures) {
  movie()->params[kMovieParamPresentMode] = 2;
  sync().clock_rate = 1000;
  sync().clock_ticks = 500;
  // Tolerance 0: early after the clock, late (counted once per picture time) at or before it.
  EXPECT_EQ(Decide(501, 1000), 0);
  EXPECT_EQ(sync().late_count, 0);
  EXPECT_EQ(Decide(400, 1000), 1);
  EXPECT_EQ(Decide(400, 1000), 1);
  // Time 400 was decided twice but counted once; only the new time 450 raises the count to 2.
  EXPECT_EQ(sync().late_count, 1);
  EXPECT_EQ(Decide(450, 1000), 1);
  EXPECT_EQ(sync().late_count, 2);

  // Window 100 ticks wide on each side; outside the run state the inner half decides.
  movie()->params[kMovieParamTolerance] = 1000;  // 0.1 s = 100 ticks
  // The count starts afresh, so the next check shows that a picture inside the inner half counts
  // as late although its time, 540, is after the clock.
  sync().late_count = 0;
  EXPECT_EQ(Decide(540, 1000), 1);  // within 50
  EXPECT_EQ(sync().late_count, 1);
  // The inner half ends at 550, so 560 is early although it is still inside the full window, which
  // ends at 600.
  EXPECT_EQ(Decide(560, 1000), 0);

  // Run state: the cadence of 24-frame movies on 59.94 Hz repeats the last verdict once.
  struct Case {
    const char* name;
    int32_t late_count, rate_code, control_b;
    int32_t last_verdict;
    int32_t ticks;
    int32_t verdict;
  };
  // All rows lie inside the window from 400 to 600, where the history decides. The plain rule
  // compares with the clock: 480 is due, 520 is not. Rows that repeat the last verdict are chosen
  // to contradict it: 480 yields 0 and 520 yields 1.
  const Case cases[] = {
      {"cadence, one late: the last verdict", 1, 2, 0, 0, 480, 0},
      {"cadence, two late: the plain rule", 2, 2, 0, 0, 480, 1},
      {"no cadence (rate code 3), one late: the plain rule", 1, 3, 0, 0, 480, 1},
      {"no cadence (control words differ)", 1, 2, 1, 1, 520, 0},
      {"no late picture: the last verdict", 0, 3, 0, 1, 520, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // State 4 is the run state; without it the inner half of the window would decide, as in the
    // checks above.
    movie()->state = 4;
    movie()->rate_code = test.rate_code;
    sync().control_a = 0;
    sync().control_b = test.control_b;
    sync().late_count = test.late_count;
    sync().last_verdict = test.last_verdict;
    EXPECT_EQ(Decide(test.ticks, 1000), test.verdict);
    // Every decision in the window clears the late count, whichever rule gave the verdict, and
    // stores the verdict and the time for the next picture.
    EXPECT_EQ(sync().late_count, 0);
    EXPECT_EQ(sync().last_verdict, test.verdict);
    EXPECT_EQ(sync().last_decided, test.ticks);
  }
  // A late picture whose time was the last decided is not counted again.
  sync().clock_ticks = 800;
  // 520 is now 280 ticks behind the clock, outside the window, so it is due. The last row decided
  // this same time, so the count stays 0.
  EXPECT_EQ(Decide(520, 1000), 1);
  EXPECT_EQ(sync().late_count, 0);
}

TEST_F(MovieTimingTest, NextPictureAfterTwoRefreshPeriods) {
  struct Case {
    uint32_t decoded;
    int32_t last, last_rate;
    int32_t clock, clock_rate;
    uint32_t due;
  };
  // Two periods are 2 * 1001 / 60000 s, or 900900 ticks at 27 MHz; one tick less is not due. In
  // the last rows the picture at 1000 / 60000 s makes the next one due at 50.03 ms: a clock of 2 /
  // 30 s is past that, 1 / 30 s is not. With nothing decoded the answer is 1; a negative last time
  // after decoding gives 0.
  const Case cases[] = {
      {0, -5, 1, 0, 1, 1},
      {3, -5, 1, 1000000, 1, 0},
      {3, 0, 27000000, 900900, 27000000, 1},  // 2000 × 27 M overflows 32 bits
      {3, 0, 27000000, 900899, 27000000, 0},
      {3, 1000, 60000, 2, 30, 1},
      {3, 1000, 60000, 1, 30, 0},
  };
  for (const auto& test : cases) {
    movie()->decoded_pictures = test.decoded;
    movie()->last_presented_ticks = test.last;
    movie()->last_presented_rate = test.last_rate;
    sync().clock_ticks = test.clock;
    sync().clock_rate = test.clock_rate;
    EXPECT_EQ(MediaMovieNextPictureDue(handle_), test.due) << test.clock;
  }
}

TEST_F(MovieTimingTest, CountersSkipWindowAndRateLimiter) {
  // Both callbacks use the same recorder, so the user words 0x11 and 0x22 tell decoded calls from
  // skipped ones.
  movie()->decoded_callback = rex::GuestAddressOfFunction<&RecordTimingCount>();
  movie()->decoded_user = 0x11;
  movie()->skipped_callback = rex::GuestAddressOfFunction<&RecordTimingCount>();
  movie()->skipped_user = 0x22;
  movie()->skip_window_enabled = 1;
  movie()->skip_count = 3;
  movie()->decode_limit = 10;
  gMovieErrors->trace_listener = listener_;
  rex::Store<uint32_t>(listener_, table_.address());
  // The listener's first word is the address of a function table with four bytes per slot; the
  // recorder is placed in the notify slot.
  rex::Store<uint32_t>(table_ + 4 * kMediaTraceNotifySlot, rex::GuestAddressOfFunction<&RecordTimingTrace>());
  // The upper layer's loop: skip or decode each picture.
  std::vector<int> skipped_at;
  // Three skips, then ten decoded pictures, then the window opens again: pictures 1 to 3 are
  // skipped, 4 to 13 decoded, 14 to 16 skipped.
  for (int picture = 1; picture <= 16; ++picture) {
    if (MediaMovieSkipWindow(handle_, verdict_) != 0) {
      skipped_at.push_back(picture);
      MediaMovieCountSkipped(handle_, 1, picture);
    } else {
      MediaMovieCountDecoded(handle_, 1, picture);
    }
  }
  EXPECT_EQ(skipped_at, (std::vector<int>{1, 2, 3, 14, 15, 16}));
  EXPECT_EQ(movie()->decoded_pictures, 10u);
  // Six events match the six skipped pictures; the ten decoded ones add none.
  EXPECT_EQ(g_timing_trace_kinds.size(), 6u);
  ASSERT_EQ(g_timing_counts.size(), 16u);
  EXPECT_EQ(g_timing_counts[0].user, 0x22u);  // the first skip
  EXPECT_EQ(g_timing_counts[0].skipped, 1u);
  // Index 3 belongs to picture 4, the first one decoded. Its callback gets both running totals, 1
  // decoded and 3 skipped, not just its own.
  EXPECT_EQ(g_timing_counts[3].user, 0x11u);
  EXPECT_EQ(g_timing_counts[3].argument, 4u);
  EXPECT_EQ(g_timing_counts[3].decoded, 1u);
  EXPECT_EQ(g_timing_counts[3].skipped, 3u);
  movie()->skip_window_enabled = 0;
  // With the window disabled the function returns 0 and also stores 0 as its verdict.
  EXPECT_EQ(MediaMovieSkipWindow(handle_, verdict_), 0u);
  EXPECT_EQ(rex::Load<int32_t>(verdict_), 0);

  // Numerator 1, denominator 2: half the pictures pass; -1 restarts the counts.
  movie()->limiter_numerator = 1;
  movie()->limiter_denominator = 2;
  movie()->limiter_seen = -1;
  // This stale count must vanish with the restart; if it were kept, the first picture would not
  // pass at a ratio of one half.
  movie()->limiter_passed = 9;
  std::vector<int> passed;
  for (int picture = 0; picture < 8; ++picture) {
    passed.push_back(static_cast<int>(MediaMoviePaceAllow(handle_)));
    // The limiter does not advance the seen count itself; its caller adds one per picture, passed
    // or not.
    movie()->limiter_seen = movie()->limiter_seen + 1;
  }
  EXPECT_EQ(passed, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
  movie()->limiter_denominator = 0;
  // A zero denominator lets the picture pass instead of being divided by.
  EXPECT_EQ(MediaMoviePaceAllow(handle_), 1u);
}

TEST_F(MovieTimingTest, IntervalTrackerAndQueue) {
  // These starting values let the first real interval replace both extremes, while the first value
  // of all has no predecessor and gives no interval.
  sync().interval_last = kMovieIntervalNone;
  sync().interval_peak = kMovieIntervalNoPeak;
  sync().interval_largest = 0;
  sync().interval_smallest = 0x7FFFFFFF;
  // The tracker functions take the address of the sync record inside the handle, not of the
  // handle.
  const uint32_t record = handle_ + offsetof(MovieHandle, sync);
  for (const int32_t value : {0, 100, 200, 200, 250}) MediaMovieIntervalUpdate(record, value);
  EXPECT_EQ(sync().interval_last, 250);
  EXPECT_EQ(sync().interval_largest, 100);
  // The repeated 200 is not taken as an interval of 0, or the smallest would be 0 instead of 250 -
  // 200 = 50.
  EXPECT_EQ(sync().interval_smallest, 50);
  EXPECT_EQ(sync().interval_peak, 94);
  // The prediction is the first candidate strictly after the given time: 250 + 94 = 344 from the
  // peak, then 250 + 100 = 350 from the largest interval. At 350 neither is left.
  EXPECT_EQ(MediaMovieIntervalPredict(record, 300), 344);
  EXPECT_EQ(MediaMovieIntervalPredict(record, 344), 350);
  EXPECT_EQ(MediaMovieIntervalPredict(record, 350), kMovieIntervalNoPeak);

  // Every slot can be used: the queue takes kMovieQueueSize entries, and the next push is refused
  // with 0 and leaves the contents alone.
  for (int32_t value = 0; value < kMovieQueueSize; ++value) EXPECT_EQ(MediaMovieQueuePush(handle_, value, 5), 1u);
  EXPECT_EQ(MediaMovieQueuePush(handle_, 99, 6), 0u);
  EXPECT_EQ(MediaMovieQueuePop(handle_, verdict_, verdict_ + 4), 1u);
  EXPECT_EQ(rex::Load<int32_t>(verdict_), 0);
  EXPECT_EQ(rex::Load<int32_t>(verdict_ + 4), 5);
  // One pop frees one slot, so this push succeeds and its entry comes out after all the older
  // ones.
  EXPECT_EQ(MediaMovieQueuePush(handle_, 99, 6), 1u);
  for (int32_t value = 1; value < kMovieQueueSize; ++value) MediaMovieQueuePop(handle_, verdict_, verdict_ + 4);
  EXPECT_EQ(MediaMovieQueuePop(handle_, verdict_, verdict_ + 4), 1u);
  EXPECT_EQ(rex::Load<int32_t>(verdict_), 99);  // after the wrap of the slots
  EXPECT_EQ(rex::Load<int32_t>(verdict_ + 4), 6);
  EXPECT_EQ(MediaMovieQueuePop(handle_, verdict_, verdict_ + 4), 0u);
  // A pop from the empty queue returns 0 and stores -1 as the value, so the old 99 is not left
  // behind.
  EXPECT_EQ(rex::Load<int32_t>(verdict_), -1);
  MediaMovieAddTotal(handle_, 7);
  MediaMovieAddTotal(handle_, -2);
  EXPECT_EQ(sync().running_total, 5);

  struct Case {
    int32_t a, b, c, d;
    uint32_t expected;
  };
  // The result is 1 when a / b is at most c / d, equality included. The third row's cross products
  // are 2^32, past 32 bits, and the last row needs signed comparison.
  const Case fractions[] = {{1, 3, 1, 2, 1}, {2, 3, 1, 2, 0}, {0x40000000, 4, 0x40000000, 4, 1}, {-1, 2, 0, 5, 1}};
  for (const auto& test : fractions)
    EXPECT_EQ(MediaMovieFractionNotAbove(test.a, test.b, test.c, test.d), test.expected);
}

}  // namespace
