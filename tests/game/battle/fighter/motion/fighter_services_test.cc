// The fighters' action services and the battle scripts' round-clock commands:
// the repeating action sound and the camera moment (their sounds read from the
// sound rig), the time stop, the clash pick and reaction against the runtime's
// generator, the clock's waits frame by frame, and the commands reached through
// the interpreter's extension set 1.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "game/battle/fighter/motion/fighter_action_services.h"
#include "game/battle/fighter/round/round_clock_commands.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/battle_script_thread.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

namespace fc = qvr1::fighter;
using qvr1::testing::StepArguments;

// At a speed of 1.0 a frame adds 1 to the sound's time, so a period of 2 gives one sound every
// second frame.
constexpr float kServicePeriod = 2.0f;
// The half is added before the clock is rounded down, which makes the read clock round to the
// nearest whole frame.
constexpr float kClockHalf = 0.5f;

// The runtime's generator after srand(seed), apart from the runtime.
struct Lcg {
  uint32_t seed;
  // The multiplication wraps at 32 bits and the result is bits 16 to 30 of the new seed. Seed 1
  // becomes 2745024 and gives 41; the next draw gives 18467.
  int32_t operator()() {
    seed = seed * 214013u + 2531011u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
  }
};

// The fixture puts known values into the guest constants, loads the sound rig and records the
// watched calls, so that the services run without the rest of the battle.
class FighterServicesTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    rex::Store<float>(fc::kActionSoundPeriod, kServicePeriod);
    rex::Store<float>(fc::kRoundClockHalf, kClockHalf);
    // Watched calls for which a test has set no answer are skipped instead of run.
    recorder_.otherwise = qvr1::testing::kSkip;
    sound_.emplace();
  }
  void TearDown() override {
    // The rig was built on top of the base fixture's set-up, so it is taken down before the base
    // is.
    sound_.reset();
    FighterCoreTest::TearDown();
  }

  // Held as an optional so that it can be built after the base set-up and destroyed before the
  // base tear-down, which a plain member could not do.
  std::optional<qvr1::testing::FighterSoundRig> sound_;
  // Declared ahead of the two members below because both hold on to it; members are destroyed in
  // reverse order, so the recorder outlives them.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(FighterServicesTest, TheActionSoundRepeatsWithTheFightersTime) {
  struct SoundCase {
    const char* what;
    float speed;
    int32_t freeze;
    std::vector<int32_t> frames;  // the frames (1..6) on which the sound plays
  };
  const SoundCase cases[] = {
      {"half the period a frame: every second frame", 1.0f, 0, {2, 4, 6}},
      {"no time of its own: never", 0.0f, 0, {}},
      {"frozen: never", 1.0f, 1, {}},
  };
  FighterWork& f = Fighter(0);
  for (const SoundCase& sc : cases) {
    SCOPED_TRACE(sc.what);
    // Tasks left by the previous case are killed and the handle is cleared, since a start leaves a
    // task that is already in place alone.
    TaskKillGroup(0xFFFFFFFFu, 0xFFFFFFFFu, 0);
    f.action_task = 0u;
    f.motion_speed = sc.speed;
    Work().pause_owner = sc.freeze;
    FighterStartActionSoundTask(FighterAt(0));
    const uint32_t task = f.action_task;
    ASSERT_NE(task, 0u);
    FighterStartActionSoundTask(FighterAt(0));
    EXPECT_EQ(uint32_t{f.action_task}, task) << "one task per action";
    std::vector<int32_t> frames;
    for (int32_t frame = 1; frame <= 6; ++frame) {
      // The noted sounds are cleared before each step so that a sound is counted for the frame
      // that played it.
      sound_->Clear();
      // The task's function is called directly, once a frame, so the test decides exactly how many
      // frames pass.
      FighterActionSoundTask(task);
      const std::vector<int32_t> sounds = sound_->Sounds(qvr1::testing::kFighterCommonBank);
      if (!sounds.empty()) {
        EXPECT_EQ(sounds, std::vector<int32_t>{18});
        frames.push_back(frame);
      }
    }
    EXPECT_EQ(frames, sc.frames);
  }
  // The frozen case comes last and leaves the battle paused, so the pause is lifted here.
  Work().pause_owner = 0;
}

// The moment fires only once the cooldown has dropped below 0. It then reloads the cooldown from
// the state time, here 4, and records the camera request and its sound in the fighter's cue.
TEST_F(FighterServicesTest, TheCameraMomentWaitsForItsCooldown) {
  FighterWork& f = Fighter(1);
  const qvr1::testing::FighterCallsNoted noted;
  f.camera_arg = -3;
  f.state_time = 4.0f;
  f.hit_camera_cooldown = 0.0f;
  FighterCameraMoment(FighterAt(1));
  EXPECT_TRUE(noted.camera_modes.empty()) << "a cooldown of exactly 0 holds";
  f.hit_camera_cooldown = -1.0f;
  FighterCameraMoment(FighterAt(1));
  ASSERT_EQ(noted.CameraModesAsked(), std::vector<int32_t>{13});
  // The camera argument -3 is passed on as a sign-extended 32-bit word, 0xFFFFFFFD.
  EXPECT_EQ(noted.camera_modes[0].words, (std::array<uint32_t, 4>{1, 0xFFFFFFFDu, 1, 0}));
  EXPECT_EQ(sound_->Sounds(qvr1::testing::kFighterCommonBank), std::vector<int32_t>{52}) << "the moment's cue";
  EXPECT_EQ(float{f.hit_camera_cooldown}, 4.0f);
  EXPECT_EQ(int32_t{f.camera_cue.slot}, 2);
  EXPECT_EQ(uint32_t{f.camera_cue.request}, 0x12001u);
  EXPECT_EQ(uint32_t{f.camera_cue.sound}, 52u);
}

TEST_F(FighterServicesTest, OneTimeStopAtATime) {
  FighterStopOpponentTime(FighterAt(0));
  EXPECT_EQ(Work().focus_flag, 1);
  EXPECT_EQ(Work().focus_player, 1);
  EXPECT_EQ(float{Fighter(1).motion_speed}, 0.0f);
  // Fighter 1 now tries to stop fighter 0. The stop already running makes the call do nothing, so
  // fighter 0 keeps its speed of 1.0.
  FighterStopOpponentTime(FighterAt(1));
  EXPECT_EQ(Work().focus_player, 1) << "the running stop stays";
  EXPECT_EQ(float{Fighter(0).motion_speed}, 1.0f);
}

// A fighter whose deficit is 0 draws the choice and stores it in that same field. A fighter with
// -1 or -2 draws nothing of its own but follows the choice stored by the opponent, so fighter 0
// must pick first.
TEST_F(FighterServicesTest, TheClashPickDrawsTwiceAndTheOneBehindMirrorsIt) {
  FighterWork& f = Fighter(0);
  FighterWork& o = Fighter(1);
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Lcg lcg{seed};
    const int32_t r1 = lcg();
    const int32_t r2 = lcg();
    // The choice is one of 0, 1, 2, 6, 7 and 8. With seed 1 the draws 41 and 18467 give 1 x 6 + 2
    // = 8, hence action 218.
    const int32_t c = (r1 % 2) * 6 + r2 % 3;
    // The runtime starts from the same seed as the model above, so the pick must make exactly
    // these two draws in this order to agree.
    sdk::crt::srand(seed);
    f.press_deficit = 0;
    f.clash_alternate = 0;
    FighterPickClashAction(FighterAt(0));
    EXPECT_EQ(f.press_deficit, c);
    EXPECT_EQ(f.action_word, static_cast<uint32_t>(210 + c));
    EXPECT_EQ(f.clash_alternate, -1);
    for (const int16_t behind : {-1, -2}) {
      o.press_deficit = behind;
      o.clash_alternate = 0;
      FighterPickClashAction(FighterAt(1));
      // The upper three choices fold onto the lower three. Choice 8 becomes 2, which gives action
      // 224 for a deficit of -1 and 230 for -2.
      const int32_t mirrored = c >= 6 ? c - 6 : c;
      EXPECT_EQ(o.press_deficit, mirrored);
      EXPECT_EQ(o.action_word, static_cast<uint32_t>(mirrored + (behind == -1 ? 222 : 228)));
    }
  }
  // Two picks in a row of choice 1: the second from the alternate set.
  uint32_t seed = 1;
  // Looks for a seed whose first draw is even and whose second leaves 1 when divided by 3, which
  // is choice 1.
  while (true) {
    Lcg lcg{seed};
    const int32_t r1 = lcg();
    if (r1 % 2 == 0 && lcg() % 3 == 1) break;
    ++seed;
  }
  // Cleared once, outside the loop: the first pick turns it to -1, and the second pick has to see
  // that value.
  f.clash_alternate = 0;
  std::vector<uint32_t> actions;
  std::vector<int16_t> reactions;
  for (int32_t pick = 0; pick < 2; ++pick) {
    // Seeding again gives both picks the same draws, so the step from action 211 to 214 comes from
    // the alternate flag alone.
    sdk::crt::srand(seed);
    // The pick before has stored its choice here, so the field goes back to 0 for the fighter to
    // draw again.
    f.press_deficit = 0;
    FighterPickClashAction(FighterAt(0));
    FighterClashReaction(FighterAt(0));
    actions.push_back(f.action_word);
    reactions.push_back(f.camera_value);
  }
  EXPECT_EQ(actions, (std::vector<uint32_t>{211, 214}));
  EXPECT_EQ(reactions, (std::vector<int16_t>{14, 15}));
}

TEST_F(FighterServicesTest, TheClashReactionNamesItsClassAndOutcome) {
  struct ReactionCase {
    uint32_t action;
    int16_t opponent_deficit;
    int16_t reaction, outcome;
  };
  // Actions 210 and 221 are the ends of the accepted range, and 209 and 222 lie just outside it
  // and give -1 for both results. Within the range an opponent's deficit of -2 gives outcome 8,
  // while 0 and -1 give 9.
  const ReactionCase cases[] = {
      {210, 0, 14, 9}, {216, -2, 12, 8}, {221, -1, 13, 9}, {209, -2, -1, -1}, {222, 0, -1, -1}};
  for (const ReactionCase& rc : cases) {
    SCOPED_TRACE(rc.action);
    Fighter(0).action_word = rc.action;
    Fighter(1).press_deficit = rc.opponent_deficit;
    FighterClashReaction(FighterAt(0));
    EXPECT_EQ(Fighter(0).camera_value, rc.reaction);
    EXPECT_EQ(Fighter(0).clash_outcome, rc.outcome);
  }
}

// Adds a script thread to the services fixture, so that commands run through the interpreter's
// dispatch and waits act on a real thread and its work record.
class RoundClockCommandTest : public FighterServicesTest {
 protected:
  void SetUp() override {
    FighterServicesTest::SetUp();
    script_.emplace();
    // The command table has to be filled before the first Run, which finds its command there by
    // number.
    BattleScriptCommandsFill();
    Work().sequence_fighter = FighterAt(0);
    Work().sequence_opponent = FighterAt(1);
  }
  uint32_t Run(uint32_t number, const std::vector<uint32_t>& words) const { return script_->Run(number, words); }
  // Reads the thread's first value register, where the clock command leaves its result.
  uint32_t V0() const { return ScriptThreadAt(script_->thread()).v[0]; }
  ScriptTaskWork& Wait() const { return ScriptWorkAt(script_->work()); }
  // The frames the thread is held by its installed wait: the interpreter asks
  // the wait once a frame before the thread runs; the battle clock advances by
  // 1 a frame unless the frame of `paused` is one of the battle's pause.
  int32_t FramesHeld(const std::vector<bool>& paused) const {
    int32_t held = 0;
    // The bound of 64 turns a wait that never ends into a wrong count instead of an endless loop.
    for (size_t frame = 0; frame < 64; ++frame) {
      // The wait is asked before the clock moves, so a wait that is already over holds its thread
      // for 0 frames.
      if (rex::GuestCall<uint32_t>(Wait().pre_hook_b, script_->work(), script_->thread()) == kScriptContinue) {
        return held;
      }
      ++held;
      // Frames beyond the end of the list count as not paused.
      Work().pause_owner = frame < paused.size() && paused[frame] ? 1 : 0;
      if (!BattlePaused(Work())) Work().battle_clock = float{Work().battle_clock} + 1.0f;
    }
    Work().pause_owner = 0;
    return held;
  }

  std::optional<qvr1::testing::BattleScriptThread> script_;
};

TEST_F(RoundClockCommandTest, ClockWaitsHoldTheirThreadForTheirFramesAlsoAcrossAPause) {
  const std::vector<bool> pause = {false, true, true, true, false};
  struct WaitCase {
    const char* what;
    bool elapsed;
    float clock;
    // For the elapsed wait this is a number of frames from the start; for the other it is the
    // clock value to reach. From 3.25 up to 10 takes 7 frames: after 6 the clock is at 9.25, after
    // 7 at 10.25.
    int32_t n;
    std::vector<bool> paused;
    int32_t held;
  };
  const WaitCase cases[] = {
      {"5 frames from now", true, 100.0f, 5, {}, 5}, {"5 frames with 3 paused", true, 100.0f, 5, pause, 8},
      {"0 frames", true, 30.0f, 0, {}, 0},           {"up to 10 from 3.25", false, 3.25f, 10, {}, 7},
      {"up to 0 at once", false, 0.0f, 0, {}, 0},    {"up to 10 with 3 paused", false, 0.0f, 10, pause, 13},
  };
  for (const WaitCase& wc : cases) {
    SCOPED_TRACE(wc.what);
    // Installed as the fighter script commands that start the waits install them.
    Work().battle_clock = wc.clock;
    Wait().counter = wc.n;
    // The elapsed wait measures from this stored start, so it has to match the battle clock at the
    // moment of installing.
    Wait().time = wc.clock;
    Wait().pre_hook_b = wc.elapsed ? rex::GuestAddressOfFunction<&BattleScriptWaitElapsed>()
                                   : rex::GuestAddressOfFunction<&BattleScriptWaitClock>();
    EXPECT_EQ(FramesHeld(wc.paused), wc.held);
    EXPECT_EQ(uint32_t{Wait().pre_hook_b}, 0u) << "the hook is cleared when the wait ends";
  }
  // A clock set back below the start holds the wait until start + n - C.
  Work().battle_clock = 50.0f;
  Wait().counter = 5;
  Wait().time = 100.0f;
  // The clock at 50 lies before the start at 100, so the elapsed time is negative and the thread
  // stays held.
  EXPECT_EQ(BattleScriptWaitElapsed(script_->work(), script_->thread()), kScriptWaitResume);
  // The wait ends half a frame early: 100 + 5 - 0.5 = 104.5 is the first clock value that lets the
  // thread go on.
  Work().battle_clock = 104.5f;
  EXPECT_EQ(BattleScriptWaitElapsed(script_->work(), script_->thread()), kScriptContinue);
}

TEST_F(RoundClockCommandTest, TheClockCommandsResetAndReadTheBattleClock) {
  Work().battle_clock = 41.6f;
  // The control result is in the low byte of the returned word, so the rest is masked off.
  EXPECT_EQ(Run(kScriptCmdReadClock, {}) & 0xFF, kScriptContinue);
  EXPECT_EQ(V0(), 42u) << "41.6 + 0.5, rounded down";
  Run(kScriptCmdResetClock, {});
  EXPECT_EQ(float{Work().battle_clock}, 0.0f);
  Run(kScriptCmdReadClock, {});
  EXPECT_EQ(V0(), 0u) << "C alone, rounded down";
  // 3e9 is above the largest signed 32-bit value, 2147483647, so the result is clamped there.
  Work().battle_clock = 3e9f;
  Run(kScriptCmdReadClock, {});
  EXPECT_EQ(V0(), 0x7FFFFFFFu) << "saturated";
}

TEST_F(RoundClockCommandTest, TheScriptedReactionThrowsItsPlayersFighter) {
  // A marker put into both fighters beforehand, so that any change of state can be told from none.
  constexpr uint8_t kNoState = 0xFF;
  for (int32_t p = 0; p < 2; ++p) Fighter(p).action_state = kNoState;
  FighterWork& f = Fighter(1);
  f.state_action_played = 3;
  // Script arguments are 32-bit words, so the two floats travel as their bit patterns. The third
  // is cut to its low 16 bits, 0x12345 to 0x2345, and the last is the player.
  Run(kScriptCmdFighterReact, {std::bit_cast<uint32_t>(6.5f), std::bit_cast<uint32_t>(-2.0f), 0x12345u, 1u});
  EXPECT_EQ(float{f.react_a}, 6.5f);
  EXPECT_EQ(float{f.react_b}, -2.0f);
  EXPECT_EQ(f.react_c, 0x2345);
  EXPECT_EQ(f.state_action_played, 0);
  EXPECT_EQ(f.action_state, 14) << "player 1's fighter is thrown into the knock-back flight";
  EXPECT_EQ(Fighter(0).action_state, kNoState);
  f.action_state = kNoState;
  // These are the first index above the two players and -1 as a word. The command refuses both but
  // still lets the script continue.
  for (const uint32_t player : {2u, 0xFFFFFFFFu}) {
    EXPECT_EQ(Run(kScriptCmdFighterReact, {0u, 0u, 0u, player}) & 0xFF, kScriptContinue);
  }
  for (int32_t p = 0; p < 2; ++p) EXPECT_EQ(Fighter(p).action_state, kNoState) << "players outside the two are refused";
}

}  // namespace
