// The computer opponent's per-frame bookkeeping: the level raised in game
// mode 5 and decayed step by step, the gauge after it was consulted, the
// attack ring, the habit counters' bounds, and what clears a plan.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/com/com_ai_update.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/com/com_ai_fixture.h"

namespace {

using qvr1::testing::ComAiFlatLevel;

// Steps fighter 0's bookkeeping one frame at a time. The update is run for that fighter alone, so
// what slot 1 would report, such as a rise or a new attack, is written into its record by hand.
class ComAiUpdateTest : public qvr1::testing::ComAiTest {
 protected:
  // Four levels whose gauge bases are 30, 31, 32 and 33.
  void InstallLevels() {
    std::vector<ComAiLevelEntry> levels;
    for (int32_t i = 0; i < 4; ++i) {
      levels.push_back(ComAiFlatLevel(0));
      // The different bases let gauge_base tell which level is in force.
      levels.back().gauge_base = static_cast<uint8_t>(30 + i);
      levels.back().gauge_step = 1;
    }
    Install(DataOf(levels));
  }
  void Frame(int32_t state) {
    Fighter(0).action_state = static_cast<uint8_t>(state);
    ComAiFrameUpdate(FighterAddress(0));
  }
  void Raise() {
    // The rise that lifts slot 0 is read from the other slot's record and used up by the update.
    Record(1).level_rise = 1;
    Fighter(1).motion_frames_left = 0.0f;
    Frame(0);
  }
};

TEST_F(ComAiUpdateTest, ARaisedLevelFallsBackOneStepAtATime) {
  InstallLevels();
  gGameState->game_mode = 5;
  Work().time_step = 300.0f;
  Raise();
  EXPECT_EQ(Record(0).level, 1);
  EXPECT_EQ(float{Record(0).level_timer}, 600.0f) << "the decay comes before the rise";
  EXPECT_EQ(Record(1).level_rise, 0) << "used up";
  Raise();
  EXPECT_EQ(Record(0).level, 2);
  EXPECT_EQ(ComAiLevelOf(Record(0))->gauge_base, 32);
  EXPECT_EQ(Record(0).gauge, 32) << "the gauge rises to the level's base";
  // The timer holds 900 after the second rise.
  const int8_t expected[] = {2, 2, 1, 1, 0, 0};
  // At 300 a frame the timer runs 600, 300, 0, so the level drops in the third frame; a fresh 600
  // then fits the two frames until the next drop. The second rise left 900 because the first 600
  // had decayed to 300 before another 600 was added.
  for (int32_t frame = 0; frame < 6; ++frame) {
    Frame(0);
    EXPECT_EQ(Record(0).level, expected[frame]) << "frame " << frame;
  }
  EXPECT_EQ(float{Record(0).level_timer}, 0.0f) << "the timer stays at 0 at the base level";
  EXPECT_EQ(ComAiLevelOf(Record(0))->gauge_base, 30);
  gGameState->game_mode = 4;
  Raise();
  EXPECT_EQ(Record(0).level, 0) << "only game mode 5 raises the level";
}

TEST_F(ComAiUpdateTest, TheGaugeMovesOnlyAfterItWasConsulted) {
  struct Case {
    int16_t gauge;
    int16_t press;
    int8_t step;
    uint8_t base;
    int32_t state;
    bool asked;
    int16_t expected;
  };
  // The rows fit t = step * (24 - q): step 10 gives 240 with q = 0 and 40 with q limited to 20.
  // The move down is at least 2 and the move up at least 4, so t = 24 still moves the gauge
  // although 24 / 40 is less than 1.
  const Case cases[] = {
      {50, 0, 1, 30, 0, true, 48},      // t = 24: down 2
      {31, 0, 1, 30, 0, true, 30},      // never below 30
      {50, 0, 1, 60, 0, true, 60},      // nor below the level's base
      {50, 0, 10, 30, 0, true, 44},     // t = 240: down t / 40
      {50, 0, 1, 30, 32, true, 54},     // in state 32 up 4
      {50, 0, 10, 30, 32, true, 62},    // or up t / 20
      {50, 1000, 10, 30, 0, true, 48},  // q = 1000 / 40, at most 20: t = 40
      {50, 0, 10, 30, 24, true, 50},    // not in state 24
      {50, 0, 10, 30, 0, false, 50},    // not unless consulted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gauge " + std::to_string(c.gauge) + " state " + std::to_string(c.state));
    ComAiLevelEntry level = ComAiFlatLevel(0);
    level.gauge_step = c.step;
    level.gauge_base = c.base;
    Install(DataOf({level}));
    Record(0).gauge = c.gauge;
    Record(0).gauge_asked = c.asked ? 1 : 0;
    Fighter(0).press_bias = c.press;
    Frame(c.state);
    EXPECT_EQ(Record(0).gauge, c.expected);
    // State 24 puts the move off: the request stays set for a later frame, while states 0 and 32
    // use it up.
    EXPECT_EQ(Record(0).gauge_asked, c.asked && c.state == 24 ? 1 : 0);
  }
}

TEST_F(ComAiUpdateTest, TheRingRecordsEachNewAttackOnce) {
  InstallLevels();
  Record(1).plan = kComAiPlanDeclined;
  const uint32_t words[] = {5, 5, 6};
  const uint8_t recorded[] = {1, 0, 1};
  for (int32_t i = 0; i < 3; ++i) {
    Fighter(0).action_word = words[i];
    Frame(13);
    EXPECT_EQ(Record(0).new_attack, recorded[i]) << "frame " << i;
  }
  EXPECT_EQ(Record(0).ring_tail, 2);
  EXPECT_EQ(Record(0).ring[0], 5);
  EXPECT_EQ(Record(0).ring[1], 6);
  EXPECT_EQ(Record(1).plan, kComAiPlanNone) << "a new attack ends the other's declined plan";
  Frame(0);
  EXPECT_EQ(Record(0).last_attack, -1);
  Fighter(0).action_word = 0x8001u;
  Frame(13);
  Frame(13);
  EXPECT_EQ(Record(0).ring_tail, 4) << "a word of 0x8000 or more is recorded every frame";
  EXPECT_EQ(Record(0).ring[3], static_cast<int16_t>(0x8001));
  // Four recordings are in the ring; 28 more bring the tail to 32, which wraps to 0. The head
  // moves to 1, because an equal head and tail would not tell a full ring from an empty one.
  for (int32_t i = 0; i < 28; ++i) {
    Fighter(0).action_word = 100u + static_cast<uint32_t>(i);
    Frame(13);
  }
  EXPECT_EQ(Record(0).ring_tail, 0);
  EXPECT_EQ(Record(0).ring_head, 1) << "the 32nd recording drops the oldest";
}

TEST_F(ComAiUpdateTest, TheHabitCountersStayWithinTheirBounds) {
  InstallLevels();
  for (int32_t i = 0; i < 10; ++i) {
    Frame(9);
    Frame(10);
    Frame(0);
  }
  EXPECT_EQ(Record(0).jump_count, 7);
  // An action_time of 30 turns the same jump into a step down, and ten of them take 7 to 0 and no
  // further.
  Fighter(0).action_time = 30.0f;
  for (int32_t i = 0; i < 10; ++i) {
    Frame(9);
    Frame(10);
    Frame(10);
    Frame(0);
  }
  EXPECT_EQ(Record(0).jump_count, 0);
  const auto episode = [&](int32_t end_state) {
    Fighter(0).hit_camera_cooldown = 1.0f;
    Fighter(0).state_time = 20.0f;
    Frame(0);
    Fighter(0).hit_camera_cooldown = -1.0f;
    Fighter(0).state_time = 0.0f;
    Frame(end_state);
  };
  // Eight episodes ending in state 13 count up to the bound of 5; twelve ending in state 0 would
  // then reach -7 but stop at -5.
  for (int32_t i = 0; i < 8; ++i) episode(13);
  EXPECT_EQ(Record(0).episode_count, 5);
  for (int32_t i = 0; i < 12; ++i) episode(0);
  EXPECT_EQ(Record(0).episode_count, -5);
}

TEST_F(ComAiUpdateTest, PlansEndWithAStateChangeOrTheOpponentsAttack) {
  InstallLevels();
  // The last seen state is set to 0 so that state 12 counts as a change.
  Record(0).seen_state = 0;
  Record(0).plan = 4;
  Record(0).hold = 8.0f;
  Frame(12);
  EXPECT_EQ(Record(0).plan, kComAiPlanNone) << "entering state 12";
  EXPECT_EQ(float{Record(0).hold}, 0.0f);
  Record(0).plan = 2;
  Record(0).hold = 8.0f;
  // The state stays 12 here, so it is the opponent's attack that ends the plan.
  Record(1).new_attack = 1;
  Frame(12);
  EXPECT_EQ(Record(0).plan, kComAiPlanNone) << "the opponent's new attack";
  Record(0).plan = kComAiPlanColumn7;
  Frame(12);
  EXPECT_EQ(Record(0).plan, kComAiPlanColumn7) << "plans above 2 stay";
  Record(0).hold = 8.0f;
  Fighter(1).action_state = 7;
  Frame(9);
  EXPECT_LT(float{Record(0).hold}, 5.0f) << "an opening cuts a held jump-in";
}

}  // namespace
