// The status commands of the battle scripts on a thread of the test's own:
// the HUD's delayed show against hides, repeats and stopped frames, the
// backdrop's fill, drain, state and colour, the skill grant, and the two
// commands that need a battle refusing without one. Each command is reached
// by its number through the battle's group of extension set 1; an image table
// that holds another word in that group's place keeps it and gets no commands.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "game/battle/events/backdrop_tasks.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/script_commands/status_commands.h"
#include "game/battle/state/battle_work.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/banner_fixture.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_script_thread.h"
#include "tests/support/guest/guest_region.h"

namespace {

// Fixture that publishes a zeroed battle block and owns one script thread with its stack. A test
// lays out a command's arguments with With, calls the handler, steps time with RunFrames where a
// task is involved, and reads the outcome from the interface block. Each With call reuses and
// resets the same thread, so variables a command wrote must be read before the next call.
class StatusCommandsTest : public qvr1::testing::BannerTest {
 protected:
  void SetUp() override {
    BannerTest::SetUp();
    // Clears every field, so pause_owner starts at 0 and frames count until a test stops them.
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    // A factor of 1 leaves durations unscaled; the 0 left by the memset would make a fill finish
    // at once.
    gBattleWorkBlock->time_step = 1.0f;
    // Starts shown, so a hide has something to change and a later 0 proves it ran.
    BattleIf().hud_shown = 1;
  }
  void TearDown() override {
    *gBattleWork = 0u;
    BannerTest::TearDown();
  }
  // The thread with `words` on its stack, word 0 first.
  uint32_t With(std::initializer_list<uint32_t> words) {
    ScriptThread& t = ScriptThreadAt(thread_.address());
    // Drops the registers and variables of the previous call; variables a test wants preset must
    // be written after With returns.
    t = ScriptThread{};
    t.v[kRegStackBase] = stack_.address();
    // The stack pointer starts one past the last byte because pushes move it down towards the
    // base.
    t.v[kRegStack] = stack_.address() + kScriptStackBytes;
    // Pushed in reverse so word 0 ends on top: With({a, b, c}) pushes c, b, a.
    for (auto w = std::rbegin(words); w != std::rend(words); ++w) ScriptPushWord(t, *w);
    return thread_.address();
  }
  // Stack words are raw bits, so a float is reinterpreted, not converted: F(1.0f) is 0x3F800000,
  // not 1.
  static uint32_t F(float v) { return std::bit_cast<uint32_t>(v); }
  static ScriptThread& Thread(uint32_t t) { return ScriptThreadAt(t); }
  // Counts by priority alone; these tests take 0x4600 as the mark of the pending show.
  static int32_t ShowTasks() { return LiveTasksOfPriority(0x4600); }

  qvr1::testing::GuestRegion thread_{sizeof(ScriptThread)};
  qvr1::testing::GuestRegion stack_{kScriptStackBytes};
};

TEST_F(StatusCommandsTest, ShowWaitsThirtyUnstoppedFramesAndHideCancelsIt) {
  // Show then hide within 30 frames: hidden, no task left.
  EXPECT_EQ(StatusCmdHudShow(0, With({1})), kScriptContinue);
  RunFrames(10);
  StatusCmdHudShow(0, With({0}));
  EXPECT_EQ(BattleIf().hud_shown, 0);
  // Frame 50 since the show, well past the frame 30 at which an uncancelled one would have fired.
  RunFrames(40);
  EXPECT_EQ(BattleIf().hud_shown, 0);
  EXPECT_EQ(ShowTasks(), 0);
  EXPECT_EQ(gBattleInterfaceBlock->status_command_task, 0u);

  // Two shows 10 frames apart: shown 30 frames after the second, one task throughout.
  StatusCmdHudShow(0, With({1}));
  RunFrames(10);
  StatusCmdHudShow(0, With({1}));
  EXPECT_EQ(ShowTasks(), 1);
  // Now 39 frames after the first show but 29 after the second; a countdown the repeat had not
  // restarted would already have shown the HUD at frame 30.
  RunFrames(29);
  EXPECT_EQ(BattleIf().hud_shown, 0);
  RunFrames(1);
  EXPECT_EQ(BattleIf().hud_shown, 1);
  EXPECT_EQ(gBattleInterfaceBlock->status_command_task, 0u);

  // Stopped frames do not count.
  StatusCmdHudShow(0, With({0}));
  // The hide just before is needed because the HUD is visible from the previous step; this show
  // then starts a fresh wait.
  StatusCmdHudShow(0, With({1}));
  gBattleWorkBlock->pause_owner = 1;
  RunFrames(40);
  EXPECT_EQ(BattleIf().hud_shown, 0);
  gBattleWorkBlock->pause_owner = 0;
  // A full 30 frames are enough after the stop, so the wait resumes without another show command.
  RunFrames(30);
  EXPECT_EQ(BattleIf().hud_shown, 1);
}

TEST_F(StatusCommandsTest, BackdropStateReportsInTheThreadsVariables) {
  struct Case {
    int32_t mode;
    float time;
    float duration;
    uint32_t v0;
    uint32_t v1;
  };
  // The two 7s are seeds, so a 7 in the result means the command left that variable alone. While
  // time is below duration variable 0 gets 0, as with 2 of 5; once reached, variable 1 gets 1, as
  // with 5 of 5. With NaN both 0 < NaN and 0 >= NaN are false, so only a handler that asks "still
  // below?" gives the expected row.
  const Case cases[] = {
      {0, 0.0f, 0.0f, 1, 7},                                     // none running
      {1, 2.0f, 5.0f, 0, 7},                                     // filling
      {2, 5.0f, 5.0f, 7, 1},                                     // drained: variable 0 left as it was
      {1, 0.0f, std::numeric_limits<float>::quiet_NaN(), 7, 1},  // not a number counts as reached
      {3, 0.0f, 5.0f, 7, 7},                                     // no such mode: nothing written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BattleIf().banner_mode = c.mode;
    BattleIf().banner_values[0] = c.time;
    BattleIf().banner_values[1] = c.duration;
    const uint32_t t = With({});
    Thread(t).v[0] = 7;
    Thread(t).v[1] = 7;
    StatusCmdBackdropState(0, t);
    EXPECT_EQ(Thread(t).v[0], c.v0);
    EXPECT_EQ(Thread(t).v[1], c.v1);
  }
}

TEST_F(StatusCommandsTest, BackdropFillDrainAndColour) {
  gBattleWorkBlock->time_step = 2.0f;
  StatusCmdBackdropFill(0, With({F(8.0f)}));
  EXPECT_EQ(BattleIf().banner_mode, 1);
  EXPECT_EQ(BattleIf().banner_values[1], 4.0f) << "the duration over the speed factor";
  // The factor is still 2 here, yet 8 stays 8: a drain's duration is not divided, unlike the
  // fill's 8 / 2 = 4.
  StatusCmdBackdropDrain(0, With({F(8.0f)}));
  EXPECT_EQ(BattleIf().banner_mode, 2);
  EXPECT_EQ(BattleIf().banner_values[1], 8.0f);
  // A plain division would give infinity for 8 / 0, so the handler has to treat 0 separately.
  gBattleWorkBlock->time_step = 0.0f;
  StatusCmdBackdropFill(0, With({F(8.0f)}));
  EXPECT_EQ(BattleIf().banner_values[1], 0.0f) << "a speed factor of 0 fills at once";
  // Components come off the stack in reverse: word 0, on top, becomes z and word 2 becomes x. w is
  // 1 though no argument supplies it.
  StatusCmdSetBackdropColour(0, With({F(0.1f), F(0.2f), F(0.3f)}));
  EXPECT_EQ(BattleIf().banner_vector.x, 0.3f);
  EXPECT_EQ(BattleIf().banner_vector.y, 0.2f);
  EXPECT_EQ(BattleIf().banner_vector.z, 0.1f);
  EXPECT_EQ(BattleIf().banner_vector.w, 1.0f);
}

TEST_F(StatusCommandsTest, GiveSkillRaisesThePickForTheScriptsPlayer) {
  // Has to precede the command, or the event it raises would go unrecorded.
  qvr1::testing::HearEveryEvent();
  // The player is taken from the battle block, not the stack; the command's one argument is the
  // skill number.
  gBattleWorkBlock->sequence_player = 1;
  StatusCmdGiveSkill(0, With({42}));
  EXPECT_EQ(*gScriptLastSkill, 42);
  const auto& heard = qvr1::testing::HeardEvents();
  // Stops the test on a wrong count, since indexing an empty list below would be undefined.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].id, kEventEntryPick);
  EXPECT_EQ(heard[0].words[0], 1u);
  EXPECT_EQ(heard[0].words[1], 42u);
}

TEST_F(StatusCommandsTest, CommandsThatNeedABattleRefuseWithoutOne) {
  *gBattleWork = 0u;
  *gScriptLastSkill = -1;
  // Known starting values, here and in the last skill, make "unchanged" checkable. A refusal still
  // returns kScriptContinue, so the script carries on.
  BattleIf().banner_mode = 0;
  EXPECT_EQ(StatusCmdGiveSkill(0, With({42})), kScriptContinue);
  EXPECT_EQ(StatusCmdBackdropFill(0, With({F(8.0f)})), kScriptContinue);
  EXPECT_EQ(*gScriptLastSkill, -1);
  EXPECT_EQ(BattleIf().banner_mode, 0);
}

// Adds a thread that runs commands by number through the extension tables, and keeps the set's
// table word so a test may redirect it.
class StatusCommandNumbersTest : public StatusCommandsTest {
 protected:
  void SetUp() override {
    StatusCommandsTest::SetUp();
    kept_set_ = rex::Load<uint32_t>(kSetWord);
    script_.emplace();
  }
  void TearDown() override {
    // A test may have pointed this word at a region local to its body, which is gone by now;
    // leaving it would give later tests a dangling address.
    rex::Store<uint32_t>(kSetWord, kept_set_);
    StatusCommandsTest::TearDown();
  }
  uint32_t Run(uint32_t number, const std::vector<uint32_t>& words) const { return script_->Run(number, words); }

  // The table holds 4-byte guest addresses, one for each set, hence the factor of 4.
  static constexpr uint32_t kSetWord = kScriptExtTablesAddress + 4 * kBattleScriptCommandSet;
  uint32_t kept_set_ = 0;
  std::optional<qvr1::testing::BattleScriptThread> script_;
};

TEST_F(StatusCommandNumbersTest, EachCommandIsReachedByItsNumber) {
  BattleScriptCommandsFill();
  gBattleWorkBlock->time_step = 2.0f;
  *gScriptLastSkill = -1;
  struct Case {
    const char* name;
    uint32_t number;
    std::vector<uint32_t> words;
    std::function<bool()> done;
  };
  // Order matters, as the cases share one state: "state" needs the fill before it still running to
  // report 0, and "hide" needs the task that "show" left pending.
  const Case cases[] = {
      {"colour",
       kScriptCmdSetBackdropColour,
       {F(0.1f), F(0.2f), F(0.3f)},
       [] { return BattleIf().banner_vector.x == 0.3f && BattleIf().banner_vector.z == 0.1f; }},
      {"fill",
       kScriptCmdBackdropFill,
       {F(8.0f)},
       [] { return BattleIf().banner_mode == 1 && BattleIf().banner_values[1] == 4.0f; }},
      {"state", kScriptCmdBackdropState, {}, [this] { return Thread(script_->thread()).v[0] == 0u; }},
      {"drain",
       kScriptCmdBackdropDrain,
       {F(6.0f)},
       [] { return BattleIf().banner_mode == 2 && BattleIf().banner_values[1] == 6.0f; }},
      {"skill", kScriptCmdGiveSkill, {42}, [] { return *gScriptLastSkill == 42; }},
      {"show", kScriptCmdHudShow, {1}, [] { return ShowTasks() == 1; }},
      {"hide", kScriptCmdHudShow, {0}, [] { return ShowTasks() == 0 && BattleIf().hud_shown == 0; }},
  };
  // Seeded with a nonzero value so the 0 checked by "state" can only come from a write.
  Thread(script_->thread()).v[0] = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.number, c.words), kScriptContinue);
    EXPECT_TRUE(c.done());
  }
}

TEST_F(StatusCommandNumbersTest, AnImageTableHoldingAnotherGroupThereGetsNoCommands) {
  qvr1::testing::GuestRegion groups{4 * 0x100};
  qvr1::testing::GuestRegion other_group{sizeof(BattleScriptGroup)};
  std::memset(rex::GuestPtr<uint8_t>(groups.address()), 0, 4 * 0x100);
  // Zeroed, so this group has no handler for any command number.
  std::memset(rex::GuestPtr<uint8_t>(other_group.address()), 0, sizeof(BattleScriptGroup));
  const uint32_t group_word = groups.address() + 4 * kBattleScriptCommandGroup;
  rex::Store<uint32_t>(group_word, other_group.address());
  // Redirects the set to the local table before the fill, which looks up the group's place through
  // this word.
  rex::Store<uint32_t>(kSetWord, groups.address());
  *gScriptLastSkill = -1;
  BattleScriptCommandsFill();
  EXPECT_EQ(rex::Load<uint32_t>(group_word), other_group.address()) << "the image's word is kept";
  EXPECT_EQ(Run(kScriptCmdGiveSkill, {42}), kScriptEndThread) << "the command has no handler there";
  EXPECT_EQ(*gScriptLastSkill, -1);
  // An empty place takes the battle's group.
  rex::Store<uint32_t>(group_word, 0u);
  // A second fill is needed because the first left the place alone; the same table and thread now
  // reach the handler.
  BattleScriptCommandsFill();
  EXPECT_EQ(rex::Load<uint32_t>(group_word), gBattleScriptGroup.address());
  EXPECT_EQ(Run(kScriptCmdGiveSkill, {42}), kScriptContinue);
  EXPECT_EQ(*gScriptLastSkill, 42);
}

}  // namespace
