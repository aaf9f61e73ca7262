// The movie clock: waiting, basing, tracking with drift corrections and jump
// re-bases, an output that never goes back, no timer, speed, and the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "media/movie/movie_clock.h"
#include "media/movie/movie_handle.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

constexpr int64_t kClockTestRate = 1000000;  // source and timer both count microseconds
constexpr int64_t kClockTestDrift = 16683;   // the default drift threshold in those ticks

class MovieClockTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    *gMovieClockLog = MovieClockLog{};
    MediaMovieClockInit(clock_);
  }
  void TearDown() override {
    *gMovieClockLog = MovieClockLog{};
    MediaTest::TearDown();
  }
  MovieClock& clock() { return *rex::GuestPtr<MovieClock>(clock_); }
  // One step at timer count 1000 + elapsed; returns the output value (its scale is checked to be the source's).
  int64_t Step(int64_t elapsed, int64_t source, int64_t frequency = kClockTestRate, int64_t scale = kClockTestRate) {
    rex::Store<int64_t>(source_, source);
    rex::Store<int64_t>(source_ + 8, scale);
    rex::Store<int64_t>(timer_, 1000 + elapsed);
    rex::Store<int64_t>(timer_ + 8, frequency);
    MediaMovieClockStep(clock_, source_, timer_, out_);
    EXPECT_EQ(rex::Load<int64_t>(out_ + 8), scale);
    return rex::Load<int64_t>(out_);
  }

  GuestBuffer clock_{sizeof(MovieClock)};
  GuestBuffer source_{16};
  GuestBuffer timer_{16};
  GuestBuffer out_{16};
};

TEST_F(MovieClockTest, WaitsBasesTracksCorrectsAndRebases) {
  MediaMovieClockSetWindow(clock_, 1);  // the mean is the last difference
  struct Case {
    const char* name;
    int64_t elapsed, source;
    int64_t output;
    int32_t phase;
  };
  const int64_t lag = 3 * kClockTestDrift;
  const int64_t correction = kClockTestDrift * 5 / 2;  // q = 6, step 5
  const Case cases[] = {
      {"a source of 0 waits", 0, 0, 0, 0},
      {"the source moves: based", 100000, 100000, 100000, 1},
      {"three drift thresholds ahead: corrected by 2.5", 200000, 200000 + lag, 200000 + correction, 1},
      {"a jump: re-based on the source", 300000, 600000, 600000, 1},
      {"behind within the threshold: no correction", 390000, 674000, 690000, 1},
      {"1.56 thresholds behind: one threshold back, the output holds", 400000, 674000, 690000, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Step(test.elapsed, test.source), test.output);
    EXPECT_EQ(clock().phase, test.phase);
  }
  EXPECT_EQ(clock().forward_corrections, 5);
  EXPECT_EQ(clock().backward_corrections, 2);  // q = -3, step -2
  EXPECT_EQ(clock().jump_rebases, 1);
  EXPECT_EQ(clock().mean_at_push, -26000);
  EXPECT_EQ(clock().mean, -26000 + kClockTestDrift);  // the samples shifted by the correction
  EXPECT_EQ(clock().samples[0], -26000 + kClockTestDrift);
  EXPECT_EQ(clock().base_value, 700000 - kClockTestDrift);
  EXPECT_EQ(clock().last_output.value, 690000);
  EXPECT_EQ(clock().tracking_max, lag - correction);
  EXPECT_EQ(clock().timer_origin, 1000);
}

TEST_F(MovieClockTest, NoTimerDisabledHoldAndSpeed) {
  // Without a timer the source goes through and nothing of the clock changes.
  std::vector<uint8_t> before(sizeof(MovieClock));
  std::memcpy(before.data(), &clock(), before.size());
  EXPECT_EQ(Step(5000, 777, 1), 777);
  EXPECT_EQ(std::memcmp(before.data(), &clock(), before.size()), 0);
  MediaMovieClockSetEnabled(clock_, 0);
  EXPECT_EQ(Step(5000, 778), 778);
  EXPECT_EQ(clock().timer_origin, -1);
  MediaMovieClockSetEnabled(clock_, 1);

  // Hold: based at once, not tracking; two events move it to recovering, which re-bases on each update.
  MediaMovieClockSetHold(clock_, 1);
  EXPECT_EQ(Step(0, 5000), 5000);
  EXPECT_EQ(clock().phase, 0);
  MovieTime step{0, 1};
  GuestBuffer duration(16);
  std::memcpy(rex::GuestPtr<uint8_t>(duration), &step, sizeof(step));
  MediaMovieClockAdvance(clock_, duration);
  MediaMovieClockAdvance(clock_, duration);
  EXPECT_EQ(Step(1000, 5500), 5500);
  EXPECT_EQ(clock().phase, 2);
  EXPECT_EQ(clock().recovery_rebases, 1);
  EXPECT_EQ(clock().event_count, 0);
  MediaMovieClockSetHold(clock_, 0);
  EXPECT_EQ(Step(2000, 7000), 7000);  // past the high mark: tracking again
  EXPECT_EQ(clock().phase, 1);

  // Speed 1/2: the update sees the source at half its scale; the output keeps the caller's scale.
  MediaMovieClockInit(clock_);
  MediaMovieClockSetSpeed(clock_, 1, 2);
  EXPECT_EQ(Step(0, 0), 0);
  EXPECT_EQ(clock().last_source.scale, kClockTestRate / 2);
  EXPECT_EQ(Step(100000, 50000), 50000);
  EXPECT_EQ(Step(200000, 100000), 100000);  // 0.1 s of timer is 50000 ticks of the halved scale
}

TEST_F(MovieClockTest, WindowMeanAndTheLog) {
  struct Case {
    int32_t window_set, window;
  };
  for (const Case& test : {Case{0, 10}, Case{-3, 10}, Case{4, 4}, Case{61, 60}}) {
    MediaMovieClockInit(clock_);
    MediaMovieClockSetWindow(clock_, test.window_set);
    EXPECT_EQ(clock().window, test.window) << test.window_set;
  }
  MediaMovieClockSetWindow(clock_, 4);
  for (const int32_t sample : {4, 8, -3, 7, 100}) MediaMovieClockPush(clock_, sample);
  EXPECT_EQ(MediaMovieClockMean(clock_), (100 + 8 - 3 + 7) / 4);
  MediaMovieClockShift(clock_, 2);
  EXPECT_EQ(clock().samples[1], 6);
  EXPECT_EQ(clock().mean, (98 + 6 - 5 + 5) / 4);

  // The log: a header, then one line per update; near the end lines start again after the header.
  constexpr uint32_t kLogSize = 2048;
  GuestBuffer text(kLogSize);
  gMovieClockLog->buffer = text.address();
  gMovieClockLog->size = kLogSize;
  gMovieClockLog->player_word = 0xC0DE;
  MediaMovieClockInit(clock_);
  const uint32_t start = gMovieClockLog->line_start;
  EXPECT_GT(start, text.address());
  Step(0, 0);
  const std::string first = rex::ReadGuestString(start);
  EXPECT_EQ(first.back(), '\n');
  EXPECT_NE(first.find("49374"), std::string::npos) << first;  // the player's word, last on the line
  const uint32_t after_one = gMovieClockLog->write;
  EXPECT_EQ(after_one, start + first.size());
  for (int update = 1; update < 40; ++update) {
    Step(update * 1000, update * 1000);
    EXPECT_LT(gMovieClockLog->write, text.address() + kLogSize - 1024);
  }
  EXPECT_EQ(rex::ReadGuestString(text.address()).substr(0, 15), "movie clock log");
}

}  // namespace
