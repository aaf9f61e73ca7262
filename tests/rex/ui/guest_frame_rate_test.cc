// The game's frame rate from the times of its presents: steady rates read
// exactly between presents, a stall lowers the rate while it lasts and ends
// it at 0 once no present is left in the last second, and a rate above what
// the meter keeps is still read from the presents it kept.
#include "rex/ui/guest_frame_rate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using rex::ui::FrameRateMeter;
using Clock = FrameRateMeter::Clock;
using std::chrono::milliseconds;

TEST(GuestFrameRateTest, TheRateIsTheLastSecondsPresentsAndFallsWhileTheGameStalls) {
  const Clock::time_point start{};
  struct Case {
    const char* what;
    int frames;  // presents, one every interval from the start
    milliseconds interval;
    milliseconds after;  // the time read, after the last present
    double rate;
  };
  const Case cases[] = {
      {"no present yet", 0, milliseconds(100), milliseconds(0), 0.0},
      {"one present in the last second", 1, milliseconds(100), milliseconds(300), 1.0},
      {"10 a second, between presents", 40, milliseconds(100), milliseconds(60), 10.0},
      {"20 a second, just before the next", 40, milliseconds(50), milliseconds(49), 20.0},
      {"7.5 a second", 40, milliseconds(133), milliseconds(10), 1000.0 / 133},
      // Presents at 10 a second up to 500 ms ago: the five of the last second over 900 ms.
      {"a stall of half a second", 40, milliseconds(100), milliseconds(500), 5.0 / 0.9},
      {"a stall longer than the window", 40, milliseconds(100), milliseconds(1000), 0.0},
      // Four times as many presents in the second as the meter keeps.
      {"500 a second", 1000, milliseconds(2), milliseconds(1), 500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRateMeter meter;
    for (int i = 0; i < c.frames; ++i) meter.Note(start + c.interval * i);
    const Clock::time_point last = start + c.interval * (c.frames > 0 ? c.frames - 1 : 0);
    EXPECT_NEAR(meter.Rate(last + c.after), c.rate, 1e-6 * c.rate + 1e-9);
  }
}

TEST(GuestFrameRateTest, TheIntervalsAreTheKeptPresentsOldestFirst) {
  FrameRateMeter meter;
  const Clock::time_point start{};
  EXPECT_EQ(meter.IntervalsMs(), std::vector<float>{});
  for (int i = 0; i < 3; ++i) meter.Note(start + milliseconds(10 * i * i));
  EXPECT_EQ(meter.IntervalsMs(), (std::vector<float>{10.0f, 30.0f}));
  for (size_t i = 0; i < FrameRateMeter::kKept * 2; ++i) meter.Note(start + milliseconds(1000 + 5 * i));
  const std::vector<float> intervals = meter.IntervalsMs();
  EXPECT_EQ(intervals.size(), FrameRateMeter::kKept - 1);
  EXPECT_EQ(intervals, std::vector<float>(FrameRateMeter::kKept - 1, 5.0f));
}

TEST(GuestFrameRateTest, TheCountersTextGivesTheFrameTimeOrSaysNoFramesCame) {
  EXPECT_EQ(rex::ui::FrameRateText(10.0, "ms"), "10.0 FPS (100.00 ms)");
  EXPECT_EQ(rex::ui::FrameRateText(7.5, "ms/frame"), "7.5 FPS (133.33 ms/frame)");
  EXPECT_EQ(rex::ui::FrameRateText(0.0, "ms"), "0.0 FPS (no game frames)");
}

}  // namespace
