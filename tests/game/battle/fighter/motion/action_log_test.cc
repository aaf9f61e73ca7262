// The fighter's action log: pushes onto the ring (the action word, markers, the
// full ring dropping its oldest entry) and the repetition measure for example
// logs, also when the ring has wrapped.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/fighter/motion/action_log.h"
#include "tests/game/battle/fighter_motion_data.h"

namespace {

class ActionLogTest : public qvr1::testing::FighterMotionTest {
 protected:
  // Fills the log from `start` with the entries, oldest first.
  void Fill(int32_t start, const std::vector<int16_t>& entries) {
    FighterWork& f = Fighter(0);
    f.action_log_start = static_cast<uint8_t>(start);
    f.action_log_end = static_cast<uint8_t>(start);
    for (const int16_t e : entries) FighterActionLogPush(FighterAddress(0), e);
  }
  static int32_t Measure() { return FighterActionLogRepetition(FighterAddress(0)); }
};

TEST_F(ActionLogTest, PushesKeepAtMostSixtyThreeEntries) {
  FighterWork& f = Fighter(0);
  f.action_word = 0x12340056;
  FighterActionLogPush(FighterAddress(0), kActionLogCurrent);
  FighterActionLogPush(FighterAddress(0), -2);
  EXPECT_EQ(f.action_log[0], 0x56);
  EXPECT_EQ(f.action_log[1], -2);
  EXPECT_EQ(f.action_log_end, 2);
  for (int32_t i = 0; i < 61; ++i) FighterActionLogPush(FighterAddress(0), i);
  EXPECT_EQ(f.action_log_start, 0);
  EXPECT_EQ(f.action_log_end, 63);
  FighterActionLogPush(FighterAddress(0), 99);
  EXPECT_EQ(f.action_log_start, 1) << "the oldest entry is dropped";
  EXPECT_EQ(f.action_log_end, 0);
  EXPECT_EQ(f.action_log[63], 99);
}

TEST_F(ActionLogTest, TheMeasureOfExampleLogs) {
  constexpr int16_t A = 10;
  constexpr int16_t B = 11;
  struct Case {
    const char* what;
    std::vector<int16_t> log;
    int32_t measure;
  };
  std::vector<int16_t> long_run(40, A);
  std::vector<int16_t> pairs;
  for (int32_t i = 0; i < 30; ++i) {
    pairs.push_back(A);
    pairs.push_back(B);
  }
  std::vector<int16_t> singles;  // twenty As, each after an action of its own
  for (int16_t i = 0; i < 20; ++i) {
    singles.push_back(static_cast<int16_t>(100 + i));
    singles.push_back(A);
  }
  const std::vector<Case> cases = {
      {"empty", {}, 0},
      {"one entry", {A}, 0},
      {"markers only", {-2, -3, -2, -3}, 0},
      {"A A A A", {A, A, A, A}, 1},
      {"B A B A B A", {B, A, B, A, B, A}, 1},
      {"a newest marker opens but counts nothing", {A, -2, A, -2}, 0},
      {"forty of one action: runs of more than eight are not tallied", long_run, 4},
      {"sixty alternating", pairs, 2},
      {"nineteen earlier single matches tally eight", singles, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(0, c.log);
    EXPECT_EQ(Measure(), c.measure);
    Fill(50, c.log);  // the same log wrapped round the ring's end
    EXPECT_EQ(Measure(), c.measure);
  }
}

}  // namespace
