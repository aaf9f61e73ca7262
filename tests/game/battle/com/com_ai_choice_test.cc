// The computer opponent's single decisions and its command choice: the
// column decisions' thresholds, plans 7 and 9, the gauge, the variant, the
// attack phase, and the choice among a command node's children (nothing to
// weigh, the appended slot for no command, a deferred pick, a window not yet
// open, a delay span of 0).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/battle/com/com_ai_decisions.h"
#include "game/battle/com/com_ai_pick.h"
#include "game/battle/com/com_ai_view.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/com/com_ai_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

using qvr1::testing::ComAiFlatLevel;

// Some expected sets hold only because an unlikely answer turns up at least once, so lowering this
// count can break a test even when the code under test is unchanged.
constexpr int32_t kSeeds = 40;

class ComAiChoiceTest : public qvr1::testing::ComAiTest {
 protected:
  // Refers to the level entry that slot 0's record uses, so it needs a preceding Install. Writing
  // through it changes the chances in place, without a second install that could disturb a plan
  // already running.
  ComAiLevelEntry& Level() { return *rex::GuestPtr<ComAiLevelEntry>(Record(0).level_entry); }
  // The answers of `ask` for kSeeds seeds.
  template <typename Ask>
  std::set<int32_t> Answers(Ask ask) {
    // A set drops repeats. Expecting {0, 1} means both answers came up at least once, and
    // expecting {1} means no seed gave another answer. `ask` has to restore any record state its
    // call changes, or later seeds would start from the earlier ones' results.
    std::set<int32_t> answers;
    // Starts at 1 because 0 would multiply to a seed of 0. The multiplier is odd, so the products
    // stay distinct in 32 bits, and every run repeats the same seeds.
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
      *gRandomSeed = seed * 0x9E3779B9u;
      answers.insert(ask());
    }
    return answers;
  }
};

TEST_F(ComAiChoiceTest, ColumnDecisionsAnswerByTheirThresholds) {
  struct Case {
    const char* what;
    int32_t (*roll)(uint32_t);
    uint8_t percent;
    uint16_t factor;
    // Runs after the defaults are restored and before the level is installed, so it may change the
    // fighters as well as the level data. Null leaves the defaults in place.
    void (*situation)(ComAiLevelEntry&);
    std::set<int32_t> answers;
  };
  const Case cases[] = {
      {"column 8 at 0 percent", &ComAiRollColumn8, 0, 256, nullptr, {0}},
      {"column 8 at 100 percent", &ComAiRollColumn8, 100, 256, nullptr, {1}},
      {"column 8 halved against state 9",
       &ComAiRollColumn8,
       100,
       512,
       [](ComAiLevelEntry&) { Fighter(1).action_state = 9; },
       {1}},
      {"column 8 with the form's factor",
       &ComAiRollColumn8,
       100,
       256,
       [](ComAiLevelEntry&) { Fighter(0).form = 1; },
       {0}},
      {"column 8 at half", &ComAiRollColumn8, 50, 256, nullptr, {0, 1}},
      {"column 6 against a hit opponent",
       &ComAiRollColumn6,
       100,
       256,
       [](ComAiLevelEntry&) { Fighter(1).hit_camera_cooldown = 3.0f; },
       {0}},
      {"column 6", &ComAiRollColumn6, 100, 256, nullptr, {1}},
      {"column 7 against a fighter facing away",
       &ComAiRollColumn7,
       100,
       256,
       [](ComAiLevelEntry&) { Fighter(1).facing_delta = 64u * 256u; },
       {0}},
      {"column 7 by the opponent's state",
       &ComAiRollColumn7,
       100,
       256,
       [](ComAiLevelEntry& l) {
         // Only the entry for state 1 is set to 0. The other chances stay at 100 percent, so a
         // steady 0 shows that the opponent's state chose the entry.
         Fighter(1).action_state = 1;
         l.column7_by_state[1] = 0;
       },
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComAiLevelEntry level = ComAiFlatLevel(c.percent);
    // Fills every cell, so the case's factor applies whichever row and column the roll looks up.
    for (auto& row : level.factor) {
      for (auto& f : row) f = c.factor;
    }
    // Undoes the preceding case's situation. Without this, the action state 9 of the third case
    // would still hold in the fourth.
    Fighter(0).form = 0;
    Fighter(1).action_state = 0;
    Fighter(1).hit_camera_cooldown = -1.0f;
    Fighter(1).facing_delta = 0u;
    if (c.situation != nullptr) c.situation(level);
    Install(DataOf({level}));
    EXPECT_EQ(Answers([&] {
                // A yes from column 7 starts a plan, and while that plan runs the next question
                // can be answered without a roll. Clearing it makes each seed a fresh decision.
                Record(0).plan = kComAiPlanNone;
                return c.roll(FighterAddress(0));
              }),
              c.answers);
  }
}

// The steps depend on their order: the first yes starts the plan, and the later calls ask about
// that same running plan.
TEST_F(ComAiChoiceTest, PlanSevenRunsUntilTheOpponentAttacks) {
  ComAiLevelEntry level = ComAiFlatLevel(100);
  level.plan7_leave = 100;
  Install(DataOf({level}));
  EXPECT_EQ(ComAiRollColumn7(FighterAddress(0)), 1);
  EXPECT_EQ(Record(0).plan, kComAiPlanColumn7) << "a yes starts the plan";
  const uint32_t seed = *gRandomSeed;
  EXPECT_EQ(ComAiRollColumn7(FighterAddress(0)), 1) << "within the margin";
  EXPECT_EQ(*gRandomSeed, seed) << "without a roll";
  // Moves the fighter past the margin, so from here the answer depends on whether the opponent
  // attacks.
  Fighter(0).state_time = 50.0f;
  EXPECT_EQ(ComAiRollColumn7(FighterAddress(0)), 1) << "the opponent does not attack";
  Fighter(1).action_state = 13;
  // With a leave chance of 0 no roll can fall below it, so the plan holds although the opponent
  // attacks. With 100, set next, the roll falls below it and the plan ends.
  Level().plan7_leave = 0;
  EXPECT_EQ(ComAiRollColumn7(FighterAddress(0)), 1) << "a roll not below the leave chance";
  Level().plan7_leave = 100;
  EXPECT_EQ(ComAiRollColumn7(FighterAddress(0)), 0);
  EXPECT_EQ(Record(0).plan, kComAiPlanCommands) << "replaced by plan 5";
}

TEST_F(ComAiChoiceTest, PlanNineGaugeAndLowChance) {
  ComAiLevelEntry level = ComAiFlatLevel(0);
  // The near and far chances are opposites, so the answer alone tells which one was read: 1 for
  // near, 0 for far.
  level.plan9_near = 100;
  level.plan9_far = 0;
  level.low_chance[0] = 0;
  level.low_chance[1] = 100;
  Install(DataOf({level}));
  SetDistance(20.0f);
  Fighter(0).state_time = 50.0f;
  EXPECT_EQ(ComAiRollPlan9(FighterAddress(0)), 0) << "the opponent's state flag is clear";
  Fighter(1).kind1_marked = 1;
  Record(1).guard_time = 100.0f;
  EXPECT_EQ(ComAiRollPlan9(FighterAddress(0)), 0) << "the far chance";
  Record(1).guard_time = 0.0f;
  EXPECT_EQ(ComAiRollPlan9(FighterAddress(0)), 1);
  EXPECT_EQ(Record(0).plan, kComAiPlanGuard);
  // The near chance of 100 still applies here, so the 0 comes from the distance.
  SetDistance(40.0f);
  EXPECT_EQ(ComAiRollPlan9(FighterAddress(0)), 0) << "too far";

  Record(0).gauge = 0;
  EXPECT_EQ(Answers([&] { return ComAiRollGauge(FighterAddress(0)); }), std::set<int32_t>{0});
  EXPECT_EQ(Record(0).gauge_asked, 1);
  Record(0).gauge = 100;
  EXPECT_EQ(Answers([&] { return ComAiRollGauge(FighterAddress(0)); }), std::set<int32_t>{1});

  EXPECT_EQ(Answers([&] { return ComAiRollLow(FighterAddress(0)); }), std::set<int32_t>{0});
  // Low health switches the roll from low_chance[0], which is 0, to low_chance[1], which is 100.
  Fighter(0).health = 10.0f;
  EXPECT_EQ(Answers([&] { return ComAiRollLow(FighterAddress(0)); }), std::set<int32_t>{1});
}

TEST_F(ComAiChoiceTest, TheVariantIsOneOfThree) {
  ComAiLevelEntry level = ComAiFlatLevel(0);
  // These weights count only in their own situation: the low one removes variant 0 and the far one
  // removes variant 2. At full health and close range all three remain possible.
  level.variant_low = 0;
  level.variant_far = 0;
  Install(DataOf({level}));
  const auto variant = [&] { return ComAiPickVariant(FighterAddress(0)); };
  EXPECT_EQ(Answers(variant), (std::set<int32_t>{0, 1, 2}));
  Fighter(0).health = 10.0f;
  EXPECT_EQ(Answers(variant), (std::set<int32_t>{1, 2})) << "a low fighter's weight 0";
  // Health is still 10 here, so both exclusions apply together and only variant 1 is left.
  SetDistance(250.0f);
  EXPECT_EQ(Answers(variant), (std::set<int32_t>{1})) << "and a far one's";
}

TEST_F(ComAiChoiceTest, TheAttackPhaseReadsTheActionTimeline) {
  // One region holds all the pieces at fixed offsets: the timeline, its entry list at 64, the
  // frame records at 128, the node at 256 and the output flag at 512.
  qvr1::testing::GuestRegion block(4096);
  const uint32_t timeline = block.address();
  const uint32_t entries = timeline + 64;
  const uint32_t frames = timeline + 128;
  const uint32_t node = timeline + 256;
  const uint32_t flag = timeline + 512;
  rex::Store<int32_t>(timeline + 40, 1);
  rex::Store<uint32_t>(timeline + 44, entries);
  rex::Store<uint16_t>(entries, 1);
  rex::Store<int16_t>(entries + 2, 2);
  rex::Store<uint32_t>(entries + 4, frames);
  rex::Store<uint16_t>(frames, 10);
  rex::Store<uint8_t>(frames + 3, 1);
  rex::Store<uint8_t>(frames + 8, 0x2);
  // The second record starts 16 bytes after the first. Its time of 20 counts as frame 19, so an
  // action time of 19 answers phase 1 and 18 still answers phase 0.
  rex::Store<uint16_t>(frames + 16, 20);  // byte +3 of 0: frame 19
  // Lies between the tested distances of 50 and 70. Being out of reach clears the flag but leaves
  // the phase at 1.
  rex::GuestPtr<ComAiNode>(node)->reach = 60;
  Install(DataOf());
  FighterWork& o = Fighter(1);
  o.action_state = 13;
  o.queued_action = node;
  struct Case {
    uint32_t timeline;
    float time;
    float distance;
    int32_t phase;
    uint32_t flag;
  };
  const Case cases[] = {
      {timeline, 19.0f, 50.0f, 1, 1},
      {timeline, 18.0f, 50.0f, 0, 1},
      {timeline, 19.0f, 70.0f, 1, 0},  // out of reach
      {0u, 19.0f, 50.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time) + " distance " + std::to_string(c.distance));
    o.action_data = c.timeline;
    o.action_time = c.time;
    SetDistance(c.distance);
    // Starts from a value that is neither 0 nor 1, so the check proves the call wrote the flag,
    // even with no timeline.
    rex::Store<uint32_t>(flag, 7u);
    EXPECT_EQ(ComAiAttackPhase(FighterAddress(1), flag), c.phase);
    EXPECT_EQ(rex::Load<uint32_t>(flag), c.flag);
  }
  o.action_state = 0;
  // The last case left the timeline at 0. Restoring it, with the time still 19, means the 0 comes
  // from the action state alone.
  o.action_data = timeline;
  EXPECT_EQ(ComAiAttackPhase(FighterAddress(1), flag), 0) << "only in state 13";
}

// A command list of up to four children in guest memory, all accepted.
class ComAiCommandList {
 public:
  // A `follow_up` of 0 makes a root list, which answers only while commands are planned; 1 makes
  // the list of a command already under way.
  explicit ComAiCommandList(int32_t count, int32_t follow_up) : region_(4096) {
    list().candidate_count = static_cast<int16_t>(count);
    list().accepted_count = static_cast<int16_t>(count);
    list().follow_up = static_cast<uint8_t>(follow_up);
    list().children = base() + 64;
    list().accepted = base() + 96;
    list().positions = base() + 128;
    for (int32_t i = 0; i < count; ++i) {
      rex::Store<uint32_t>(list().children + 4u * i, NodeAddress(i));
      rex::Store<uint32_t>(list().accepted + 4u * i, NodeAddress(i));
      // Maps a child's position to its index among the accepted candidates. It starts as the
      // identity, and a test may overwrite it to tell the two apart.
      rex::Store<int16_t>(list().positions + 2u * i, static_cast<int16_t>(i));
      // Limits of 0 and 1000 put each child in range at the distances used here, until a test
      // narrows them.
      node(i).near_limit = 0;
      node(i).reach = 1000;
      node(i).base_weight = 256;
      node(i).flags = kComAiNodeKeepRow7;
    }
  }
  ComAiCandidateList& list() { return *rex::GuestPtr<ComAiCandidateList>(base()); }
  ComAiNode& node(int32_t i) { return *rex::GuestPtr<ComAiNode>(NodeAddress(i)); }
  uint32_t address() { return base(); }

 private:
  uint32_t base() const { return region_.address(); }
  uint32_t NodeAddress(int32_t i) const { return base() + 256 + 64u * static_cast<uint32_t>(i); }
  // Owns the memory behind the addresses handed out, so the list must outlive each call that is
  // given one.
  qvr1::testing::GuestRegion region_;
};

class ComAiPickTest : public ComAiChoiceTest {
 protected:
  void SetUp() override {
    ComAiChoiceTest::SetUp();
    ComAiLevelEntry level = ComAiFlatLevel(0);
    level.blend = 256;
    level.window_chance[0] = 100;
    Install(DataOf({level}));
    // A root list yields nothing under another plan, so the tests start with commands planned.
    Record(0).plan = kComAiPlanCommands;
  }
};

TEST_F(ComAiPickTest, NothingToWeighAnswersNothingAndClearsTheDelay) {
  ComAiCommandList c(2, 0);
  c.node(0).near_limit = c.node(1).near_limit = 500;  // out of range
  // A nonzero start makes the 0 below evidence that the call cleared the delay.
  Record(0).delay = -1.0f;
  EXPECT_EQ(ComAiPickCommandStep(c.address()), kComAiPickNothing);
  EXPECT_EQ(float{Record(0).delay}, 0.0f);
  c.node(1).near_limit = 0;
  EXPECT_EQ(ComAiPickCommandStep(c.address()), 1) << "the one candidate in range";
  EXPECT_EQ(Record(0).pick, 1);
  // Child 1 is still in range, so the refusal comes from the plan.
  Record(0).plan = 3;
  EXPECT_EQ(ComAiPickCommandStep(c.address()), kComAiPickNothing) << "no commands planned at the root";
}

TEST_F(ComAiPickTest, WeakCandidatesMayGiveWayToNoCommand) {
  ComAiCommandList c(1, 0);
  // Child 0 has 1 chance in 11, about 3.6 expected picks in 40 seeds, so both answers appear.
  c.node(0).base_weight = 3;  // w = 3: weight 1 against the appended 10
  EXPECT_EQ(Answers([&] {
              // Each seed starts from the plan a root list needs, whatever the preceding pick left
              // behind.
              Record(0).plan = kComAiPlanCommands;
              return ComAiPickCommandStep(c.address());
            }),
            (std::set<int32_t>{0, kComAiPickNothing}));
  c.node(0).base_weight = 256;  // w = 256: no slot is appended
  EXPECT_EQ(Answers([&] {
              Record(0).plan = kComAiPlanCommands;
              return ComAiPickCommandStep(c.address());
            }),
            std::set<int32_t>{0});
}

TEST_F(ComAiPickTest, ADeferredPickWaitsForItsDelay) {
  ComAiCommandList c(3, 1);
  rex::Store<int16_t>(c.list().positions + 2, 2);  // child 1 is accepted candidate 2
  // The record remembers the child's position, not its candidate index: position 1 maps to
  // candidate 2, which is the answer expected below.
  Record(0).pick = 1;
  // Each call takes 1 off before testing: 3 becomes 2, then 1, and the third call reaches 0 and
  // answers.
  Record(0).delay = 3.0f;
  const uint32_t seed = *gRandomSeed;
  EXPECT_EQ(ComAiPickCommandStep(c.address()), kComAiPickNotNow);
  EXPECT_EQ(ComAiPickCommandStep(c.address()), kComAiPickNotNow);
  EXPECT_EQ(ComAiPickCommandStep(c.address()), 2) << "the remembered candidate once the delay ran out";
  EXPECT_EQ(*gRandomSeed, seed) << "no draw while waiting";
  Record(0).pick = 9;
  // Runs out on the very next call, so the lookup of position 9 in a list of three happens at
  // once.
  Record(0).delay = 1.0f;
  EXPECT_EQ(ComAiPickCommandStep(c.address()), kComAiPickNothing) << "a position the list lacks";
}

TEST_F(ComAiPickTest, AFollowUpWaitsForItsWindowAndSpansOfZeroDrawNoDelay) {
  ComAiCommandList c(1, 1);
  c.node(0).window_start = 30;
  Fighter(0).action_time = 20.0f;
  const uint32_t seed = *gRandomSeed;
  EXPECT_EQ(ComAiPickCommandStep(c.address()), kComAiPickNotNow);
  EXPECT_EQ(*gRandomSeed, seed) << "without a roll";
  // Equal to window_start, which shows that the window includes its first frame.
  Fighter(0).action_time = 30.0f;
  c.node(0).window_end = 0;  // the span less the fighter's delay offset of 0
  EXPECT_EQ(ComAiPickCommandStep(c.address()), 0);
  EXPECT_EQ(float{Record(0).delay}, 0.0f);
  c.node(0).window_end = 1000;
  // State 14 makes the node's down_hold apply: the delay is exactly 6, although the window now
  // spans far more, and the pick is stored for a later call.
  Fighter(1).action_state = 14;
  c.node(0).down_hold = 6;
  c.node(0).facing_factor = 256;
  EXPECT_EQ(ComAiPickCommandStep(c.address()), kComAiPickNotNow) << "against a fighter on the floor";
  EXPECT_EQ(float{Record(0).delay}, 6.0f);
  EXPECT_EQ(Record(0).pick, 0) << "its position";
}

}  // namespace
