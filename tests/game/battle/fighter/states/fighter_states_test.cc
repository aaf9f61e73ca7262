// The control states: entering a state through the entry table (state 0
// clears the played flag, 18 goes through the launch, others are refused),
// the player's decision in its order of tests, and the short input patterns.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "game/battle/command/command_patterns.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"

struct StatesEntryHeard {
  uint32_t fighter;
  int32_t state;
};
std::vector<StatesEntryHeard> gStatesEntriesHeard;

// A state entry that records its call.
void StatesTestEntry(uint32_t fighter, int32_t state) { gStatesEntriesHeard.push_back({fighter, state}); }
REX_FUNC(StatesTestEntry);

namespace {

// The image's launch velocity length, and the length the tests give it.
constexpr uint32_t kLaunchVelocityLengthAddress = 0x820009E4;
constexpr float kLaunchSpeedLength = 5.0f;

class FighterStatesTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    FighterStateTablesFill();
    gStatesEntriesHeard.clear();
  }
};

TEST_F(FighterStatesTest, EnteringAStateCallsItsEntry) {
  const uint32_t plain = gStateEntryTable->slots[25];
  gStateEntryTable->slots[7] = rex::GuestAddressOfFunction<&StatesTestEntry>();
  struct EnterCase {
    const char* what;
    int32_t state;
    uint8_t state_after;
    uint8_t played_after;
    bool through_launch;
  };
  // The launch flies free (no stage parts to meet) at the launch velocity's length; the opponent's facing delta
  // of a quarter turn turns a launch by the fighter's state from the depth axis to +x.
  rex::Store<float>(kLaunchVelocityLengthAddress, kLaunchSpeedLength);
  rex::Store<float>(qvr1::fighter::kAngleToRadians, std::numbers::pi_v<float> / 32768.0f);
  Fighter(0).react_d = 10.0f;
  Fighter(1).facing_delta = 0x4000;
  const EnterCase cases[] = {
      {"state 0 clears the played flag", 0, 0, 0, false},
      {"another state keeps it", 25, 25, 1, false},
      {"state 18 goes through the launch, not mirrored", 18, 18, 0, true},
      {"a state past 33 is refused", 34, 9, 1, false},
      {"a negative state is refused", -1, 9, 1, false},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.action_state = 9;
    f.state_action_played = 1;
    f.launch_velocity = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    FighterEnterState(FighterAt(0), c.state);
    EXPECT_EQ(f.action_state, c.state_after);
    EXPECT_EQ(f.action_state_b, c.state_after == 9 ? f.action_state_b : c.state_after);
    EXPECT_EQ(f.state_action_played, c.played_after);
    const bool launched = float{f.launch_velocity.x} != 0.0f || float{f.launch_velocity.z} != 0.0f;
    EXPECT_EQ(launched, c.through_launch);
    if (launched) {
      // Launched by its state: turned by the opponent's facing and facing delta, a quarter turn to +x.
      EXPECT_NEAR(float{f.launch_velocity.x}, kLaunchSpeedLength, 1e-4f) << "the launch by the fighter's state";
      EXPECT_NEAR(float{f.launch_velocity.z}, 0.0f, 1e-4f);
    }
  }
  FighterEnterState(FighterAt(1), 7);
  ASSERT_EQ(gStatesEntriesHeard.size(), 1u);
  EXPECT_EQ(gStatesEntriesHeard[0].fighter, FighterAt(1));
  EXPECT_EQ(gStatesEntriesHeard[0].state, 7) << "the entry hears its state number";
  gStateEntryTable->slots[7] = plain;
}

// The input history of a short pattern, written into the command state with
// its newest forward entry at 5 (and side entry at 30).
enum class Pattern { kNone, kHeldBackTapTap, kSideBack, kSideForward, kTapTapHold, kForwardTapTap, kBackTapTap };

void WritePattern(CommandState& c, Pattern pattern, int16_t direction) {
  for (auto& entry : c.forward_history) entry = CommandHistoryEntry{};
  for (auto& entry : c.side_history) entry = CommandHistoryEntry{};
  c.forward_history_index = 5;
  c.side_history_index = 30;
  c.frame_counter_a = 100;
  c.frame_counter_b = 0;
  // Oldest first, ending at the newest.
  const auto forward = [&c](std::initializer_list<CommandHistoryEntry> entries) {
    int32_t at = 5 - static_cast<int32_t>(entries.size());
    for (const CommandHistoryEntry& e : entries) c.forward_history[++at] = e;
  };
  switch (pattern) {
    case Pattern::kNone:
      c.forward_history[5].direction = direction;
      break;
    case Pattern::kHeldBackTapTap:  // back, released, back again: each 2 frames or less, under the hold
      forward({{-1, -2}, {0, -2}, {-1, -1}});
      break;
    case Pattern::kSideBack:
      c.side_history[30] = CommandHistoryEntry{-1, 3};
      break;
    case Pattern::kSideForward:
      c.side_history[30] = CommandHistoryEntry{1, 3};
      break;
    case Pattern::kTapTapHold:  // a tap forward, then forward held 14 frames
      forward({{1, 4}, {0, 3}, {1, 14}});
      break;
    case Pattern::kForwardTapTap:
      forward({{1, 4}, {0, 3}, {1, 1}});
      break;
    case Pattern::kBackTapTap:
      forward({{-1, 4}, {0, 3}, {-1, 1}});
      break;
  }
}

TEST_F(FighterStatesTest, ThePlayersDecisionTakesTheFirstAnswer) {
  constexpr uint32_t kNoWindow = 0;
  struct ThinkCase {
    const char* what;
    int8_t control;
    bool energy_low;
    Pattern pattern;   // the input's short pattern
    uint32_t windows;  // image address of each window that holds the angle, or kNoWindow
    uint32_t windows2;
    int32_t buttons;    // the hold of command button 4
    int16_t direction;  // the newest direction, without a pattern
    int8_t rule_off;
    float apart;  // distance between the fighters
    int32_t answer;
  };
  using namespace qvr1::fighter;
  const ThinkCase cases[] = {
      {"no control: nothing, whatever the input", 0, true, Pattern::kHeldBackTapTap, 0, 0, 5, 0, 0, 500, 0},
      {"the energy pattern with room in the gauge", 2, true, Pattern::kHeldBackTapTap, 0, 0, 5, 0, 0, 500, 4},
      {"a full gauge never asks for energy: a button", 2, false, Pattern::kHeldBackTapTap, 0, 0, 5, 0, 0, 500, 1},
      {"energy needs control 2", 1, true, Pattern::kHeldBackTapTap, 0, 0, 5, 0, 0, 500, 1},
      {"a minus press outside the side window", 1, false, Pattern::kSideBack, 0, 0, 2, 0, 0, 500, 7},
      {"a minus press inside it", 1, false, Pattern::kSideBack, kSideWindow, 0, 2, 0, 0, 500, 8},
      {"a plus press outside the side window", 1, false, Pattern::kSideForward, 0, 0, 2, 0, 0, 500, 8},
      {"a plus press inside it", 1, false, Pattern::kSideForward, kSideWindow, 0, 2, 0, 0, 500, 7},
      {"facing window with a direction", 1, false, Pattern::kNone, kFacingWindow, 0, 0, -1, 0, 500, 11},
      {"facing window without input falls through", 1, false, Pattern::kNone, kFacingWindow, 0, 0, 0, 0, 500, 0},
      {"a button", 1, false, Pattern::kNone, kNoWindow, 0, 1, 1, 0, 500, 1},
      {"a button inside the button window", 1, false, Pattern::kNone, kButtonWindow, 0, 1, 1, 0, 500, 3},
      {"no button rule: the direction decides", 1, false, Pattern::kNone, kNoWindow, 0, 1, 1, 1, 500, 2},
      {"the near pattern far enough apart", 1, false, Pattern::kTapTapHold, 0, 0, 0, 0, 0, 500, 9},
      {"the near pattern too close is not asked: forward", 1, false, Pattern::kTapTapHold, 0, 0, 0, 0, 0, 10, 2},
      {"a double tap forward", 1, false, Pattern::kForwardTapTap, 0, 0, 0, 0, 0, 500, 5},
      {"a double tap back", 1, false, Pattern::kBackTapTap, 0, 0, 0, 0, 0, 500, 6},
      {"forward", 1, false, Pattern::kNone, 0, 0, 0, 1, 0, 500, 2},
      {"back", 1, false, Pattern::kNone, 0, 0, 0, -1, 0, 500, 3},
  };
  // A unit angle scale about a centre of 0 and a facing delta of 1: a window of half width 2 holds the angle, one
  // of half width 0.5 does not.
  rex::Store<float>(kWindowAngleScaleAddress, 1.0f);
  rex::Store<float>(kWindowWidthScaleAddress, 1.0f);
  rex::Store<float>(kWindowCentreAddress, 0.0f);
  Fighter(0).facing_delta = 1;
  rex::Store<float>(kNearPatternDistanceSq, 100.0f * 100.0f);
  for (const ThinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    FighterWork& f = Fighter(0);
    f.round_state = static_cast<uint8_t>(c.control);
    f.energy = c.energy_low ? 10.0f : 300.0f;
    f.energy_max = 300.0f;
    f.command.button_timers[2] = c.buttons;
    WritePattern(f.command, c.pattern, c.direction);
    f.skill_kind_count[kSkillKindButtonRuleOff] = c.rule_off;
    f.ref_points[3] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    Fighter(1).ref_points[0] = Vec4{c.apart, 0.0f, 0.0f, 1.0f};
    for (const uint32_t window : {kSideWindow, kFacingWindow, kButtonWindow})
      rex::Store<float>(window, window == c.windows || window == c.windows2 ? 2.0f : 0.5f);
    EXPECT_EQ(FighterInputThink(FighterAt(0)), c.answer);
  }
}

TEST_F(FighterStatesTest, TheShortPatterns) {
  struct Entry {
    int16_t direction, frames;
  };
  struct PatternCase {
    const char* what;
    int32_t buttons;
    std::vector<Entry> history;  // oldest first; the newest is last
    Entry side;
    std::map<std::string, int32_t> answers;
  };
  const PatternCase cases[] = {
      {"a double tap forward",
       0,
       {{1, 5}, {0, 8}, {1, 1}},
       {0, 1},
       {{"plus", 1}, {"minus", 0}, {"press-", 0}, {"press+", 0}}},
      {"a double tap back", 0, {{-1, 8}, {0, 3}, {-1, 1}}, {0, 1}, {{"plus", 0}, {"minus", 1}}},
      {"a long gap is no double tap", 0, {{1, 5}, {0, 9}, {1, 1}}, {0, 1}, {{"plus", 0}}},
      {"a held second tap is none", 0, {{1, 5}, {0, 2}, {1, 2}}, {0, 1}, {{"plus", 0}}},
      {"a button spoils the double tap", 1, {{1, 5}, {0, 2}, {1, 1}}, {0, 1}, {{"plus", 0}}},
      {"a short press to the minus side", 3, {}, {-1, 6}, {{"press-", 1}, {"press+", 0}}},
      {"a short press to the plus side", 6, {}, {1, 2}, {{"press-", 0}, {"press+", 1}}},
      {"a side held too long", 3, {}, {1, 7}, {{"press+", 0}}},
      {"a button held too long", 7, {}, {1, 2}, {{"press+", 0}}},
      {"no button", 0, {}, {-1, 1}, {{"press-", 0}}},
  };
  CommandState& c = Fighter(0).command;
  const uint32_t command = rex::GuestAddressOf(&c);
  for (const PatternCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    for (auto& entry : c.forward_history) entry = CommandHistoryEntry{};
    c.button_timers[2] = pc.buttons;
    // The ring wraps: the newest entry is entry 1, the older ones before it from entry 31 back.
    c.forward_history_index = 1;
    for (size_t k = 0; k < pc.history.size(); ++k) {
      const int32_t at = (1 - static_cast<int32_t>(pc.history.size() - 1 - k)) & 31;
      c.forward_history[at] = CommandHistoryEntry{pc.history[k].direction, pc.history[k].frames};
    }
    c.side_history_index = 30;
    c.side_history[30] = CommandHistoryEntry{pc.side.direction, pc.side.frames};
    const std::map<std::string, int32_t> got{{"plus", CommandTestForwardTapTap(command)},
                                             {"minus", CommandTestBackTapTap(command)},
                                             {"press-", CommandTestSideBack(command)},
                                             {"press+", CommandTestSideForward(command)}};
    for (const auto& [name, answer] : pc.answers) EXPECT_EQ(got.at(name), answer) << name;
  }
}

}  // namespace
