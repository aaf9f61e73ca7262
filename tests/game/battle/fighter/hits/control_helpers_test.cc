// The fighter's control helpers: the angle window and its borders, the hit
// camera gate, the end of the focus mode, the kind-1 test, the ring of recent
// reaction sets, and the hit count with its events, energy and score moves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/battle/camera/camera_core.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/state/battle_events.h"
#include "game/sound/sound_commands.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/game/battle/fighter_sound_banks.h"

namespace {

using qvr1::testing::HeardEvents;

class ControlHelpersTest : public qvr1::testing::FighterMotionTest {};

// The window is centred on 64 in units of angle / 256 and reaches half the width to each side:
// 8192 / 256 = 32 lies on the border of width 64 and is outside, 8193 is just inside. Width 0
// therefore holds nothing, and a width that is not a number answers 0.
TEST_F(ControlHelpersTest, WindowExcludesItsBorders) {
  // With the test image the window of width 64 is 32 < a / 256 < 96.
  struct Case {
    uint32_t angle;
    float width;
    int32_t inside;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The low 16 bits count as signed: 0x14000 becomes 0x4000 / 256 = 64, and 0x8000 becomes -128,
  // which a window as wide as 1024 (-448 to 576) takes in.
  const Case cases[] = {
      {8192, 64.0f, 0},    {8193, 64.0f, 1},   {24575, 64.0f, 1},    {24576, 64.0f, 0},
      {0x14000, 64.0f, 1},  // only the low 16 bits count
      {0xC000, 64.0f, 0},   // -16384: behind
      {16384, 0.0f, 0},    {16384, 128.0f, 1}, {0x8000, 1024.0f, 1}, {16384, nan, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueWithinWindow(c.angle, c.width), c.inside) << c.angle << " width " << c.width;
  }
}

// The gate is open for a cooldown of 0 or more and closed at -0.5. An accepted request writes a
// new cooldown, kTestMotionStartFrame, whichever of the two calls made it.
TEST_F(ControlHelpersTest, HitCameraGateOpensOnce) {
  constexpr int32_t kCueSlot = 1;
  constexpr uint32_t kCueSound = 5;
  const qvr1::testing::SoundDriverRig sound({kCueSlot, qvr1::testing::kFighterCommonBank});
  qvr1::testing::FighterCallsNoted calls;  // the camera modes asked for, with their request words
  struct Case {
    bool mark;
    float cooldown;
    bool asks;
  };
  const Case cases[] = {
      {false, -0.5f, false}, {false, 0.0f, true}, {false, 3.0f, true}, {true, -0.5f, false}, {true, 0.0f, true}};
  for (const Case& c : cases) {
    const std::string where = std::string(c.mark ? "mark" : "check") + " at " + std::to_string(c.cooldown);
    FighterWork& f = Fighter(0);
    f.hit_camera_cooldown = c.cooldown;
    // The plain check starts with the mark set, because it has to clear it even with the gate
    // closed: at -0.5 the mark goes from 1 to 0 although no camera is asked for.
    f.hit_camera_mark = c.mark ? 0 : 1;
    f.motion_speed_once = 0.25f;
    f.camera_arg = -3;
    // The camera cue sounds until the plain close stops it.
    f.camera_cue.slot = kCueSlot;
    f.camera_cue.sound = kCueSound;
    sound.Clear();
    // The cue has to sound before the call under test, or its silence afterwards would prove
    // nothing.
    SoundCommandReplayCue(rex::GuestAddressOf(&f.camera_cue), 1.0f, 0.0f);
    sound.Tick();
    calls.camera_modes.clear();
    *gCameraModeCurrent = kCameraSwitchIdle;
    recorder_.heard.clear();
    if (c.mark) {
      FighterCameraCheckMark(FighterAddress(0));
    } else {
      FighterCameraCheck(FighterAddress(0));
    }
    EXPECT_EQ(f.hit_camera_cooldown, c.asks ? qvr1::testing::kTestMotionStartFrame : c.cooldown) << where;
    EXPECT_EQ(f.hit_camera_mark, c.mark && c.asks ? 1 : 0) << where;
    EXPECT_EQ(f.motion_speed_once, c.mark && c.asks ? 1.0f : 0.25f) << where;
    // Only the plain close stops the cue; a marked close leaves it sounding and instead sets
    // motion_speed_once to 1.0.
    const bool cue_stopped = c.asks && !c.mark;
    EXPECT_EQ(sound.Sounding(kCueSlot), cue_stopped ? std::vector<int32_t>{} : std::vector<int32_t>{kCueSound})
        << where;
    const std::vector<int32_t> common_sounds = sound.Sounds(qvr1::testing::kFighterCommonBank);
    if (!c.asks) {
      EXPECT_TRUE(calls.camera_modes.empty()) << where;
      EXPECT_TRUE(recorder_.heard.empty()) << where;
      EXPECT_TRUE(common_sounds.empty()) << where;
      continue;
    }
    // The fighter's camera task (mode 13) closes, plainly (2, the camera cue
    // stopped) or marked (3, with sound 53).
    EXPECT_EQ(int32_t{*gCameraModeCurrent}, 13) << where;
    ASSERT_EQ(calls.camera_modes.size(), 1u) << where;
    EXPECT_EQ(calls.camera_modes[0].mode, 13) << where;
    // The camera_arg of -3 arrives sign-extended, as the word 0xFFFFFFFD.
    EXPECT_EQ(calls.camera_modes[0].words,
              (std::array<uint32_t, 4>{0u, static_cast<uint32_t>(-3), c.mark ? 3u : 2u, 0u}))
        << where;
    EXPECT_TRUE(recorder_.heard.empty()) << where;
    EXPECT_EQ(common_sounds, c.mark ? std::vector<int32_t>{53} : std::vector<int32_t>{}) << where;
  }
}

// A null fighter address ends the focus for both and sets both speeds to 1.0. With a fighter
// given, the focus ends only if the focused player is its opponent, and just that opponent's speed
// is set: fighter 0 with player 1 focused changes speed1 alone.
TEST_F(ControlHelpersTest, FocusEndsForTheFocusedOpponentOrBoth) {
  struct Case {
    const char* what;
    uint8_t active;
    int32_t fighter;  // -1: none
    uint8_t focused;
    bool ends;
    float speed0, speed1;
  };
  const Case cases[] = {
      {"not active", 0, -1, 1, false, 0.0f, 0.0f},
      {"both", 1, -1, 1, true, 1.0f, 1.0f},
      {"the opponent is focused", 1, 0, 1, true, 0.0f, 1.0f},
      {"the fighter itself is focused", 1, 0, 0, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Work().focus_flag = c.active;
    // The clock is stopped in every case, also without a focus, so the test sees that a call which
    // ends nothing leaves it stopped.
    Work().clock_stopped = 1;
    Work().focus_player = c.focused;
    Fighter(0).motion_speed = 0.0f;
    Fighter(1).motion_speed = 0.0f;
    BattleEndFocus(c.fighter < 0 ? 0u : FighterAddress(c.fighter));
    EXPECT_EQ(Work().focus_flag, c.ends ? 0 : c.active) << c.what;
    EXPECT_EQ(Work().clock_stopped, c.ends ? 0 : 1) << c.what;
    EXPECT_EQ(Fighter(0).motion_speed, c.speed0) << c.what;
    EXPECT_EQ(Fighter(1).motion_speed, c.speed1) << c.what;
  }
}

TEST_F(ControlHelpersTest, Kind1OpenWantsAMarkAndNoOpenPoint) {
  struct Case {
    int8_t marked;
    uint8_t open;
    int32_t answer;
  };
  // The mark has to be above 0, so -1 does not count as one. An open count of 0xFF is treated like
  // 0, while 1 turns the answer to 0.
  const Case cases[] = {{1, 0, 1}, {1, 0xFF, 1}, {0, 0, 0}, {-1, 0, 0}, {1, 1, 0}};
  for (const Case& c : cases) {
    Fighter(0).kind1_marked = c.marked;
    Fighter(0).motion.kind1_count = c.open;
    EXPECT_EQ(FighterKind1Open(FighterAddress(0)), c.answer) << int{c.marked} << ", " << int{c.open};
  }
}

// The ring holds 31 sets, and a set found again is recorded again. After 1 to 31, noting 1 pushes
// out its own oldest entry and leaves 2 to 31 and 1, so 2 is still found. The 31 sets from 100 to
// 130 then push out everything older.
TEST_F(ControlHelpersTest, ReactionRingRemembersTheLast31Sets) {
  FighterWork& f = Fighter(0);
  const auto note = [&](uint32_t set) {
    f.hit_reactions = set;
    return FighterNoteReactionSet(FighterAddress(0));
  };
  for (uint32_t set = 1; set <= 31; ++set) EXPECT_EQ(note(set), 0) << set;
  EXPECT_EQ(note(1), 1) << "still among the last 31, and recorded again";
  EXPECT_EQ(note(2), 1);
  for (uint32_t set = 100; set < 131; ++set) EXPECT_EQ(note(set), 0) << set;
  EXPECT_EQ(note(1), 0) << "forgotten after 31 other sets";
  EXPECT_EQ(note(130), 1);
}

// The count is raised first and the new value n drives the rest. With 9 before and 3 in the other
// count, n = 10: the event carries 10 + 3 = 13, the hit fighter loses 200 points, and the opponent
// gains 300 points and 10 x 1.5 + 0.25 = 15.25 energy. The other count enters the event but not
// the score.
TEST_F(ControlHelpersTest, HitCountRaisesEvent18AndMovesScore) {
  qvr1::testing::HearEveryEvent();
  Work().round_phase = kRoundFight;
  struct Case {
    int32_t before, other;
    int32_t taken, given;
    float energy;  // the opponent's gain: min(n, 10) x 1.5 + 0.25
  };
  // n = before + 1: the hit fighter loses 20 n; the opponent gains 30 min(n, 10) while n <= 20.
  const Case cases[] = {{0, 0, 20, 30, 1.75f},
                        {9, 3, 200, 300, 15.25f},
                        {14, 0, 300, 300, 15.25f},
                        {19, 0, 400, 300, 15.25f},
                        {20, 2, 420, 0, 15.25f}};
  rex::Store<float>(0x8201CA40, 1.5f);
  rex::Store<float>(0x8201B19C, 0.25f);
  // The gauge has room above the start of 50: the largest gain ends at 65.25, so its limit is not
  // reached.
  Fighter(0).energy_max = 100.0f;
  for (const Case& c : cases) {
    FighterWork& f = Fighter(1);
    f.event_count_a = c.before;
    f.event_count_b = c.other;
    f.score = 10000;
    Fighter(0).score = 10000;
    Fighter(0).energy = 50.0f;
    HeardEvents().clear();
    FighterRaiseBaseCountEvent(FighterAddress(1));
    const int32_t n = c.before + 1;
    EXPECT_EQ(f.event_count_a, n);
    ASSERT_EQ(HeardEvents().size(), 1u);
    EXPECT_EQ(HeardEvents()[0].id, 18);
    EXPECT_EQ(HeardEvents()[0].words[0], 0u) << "the opponent's player index";
    EXPECT_EQ(HeardEvents()[0].words[1], static_cast<uint32_t>(n + c.other));
    EXPECT_EQ(f.score, 10000 - c.taken) << n;
    EXPECT_EQ(Fighter(0).score, 10000 + c.given) << n;
    // Above 20 hits the opponent's points stop but the energy does not: n = 21 still gives 15.25.
    EXPECT_EQ(float{Fighter(0).energy}, 50.0f + c.energy) << n;
  }
}

// There are three independent outcomes: a sum of both counts above 0 raises the event, a facing
// delta outside the window empties the ring, and the battle kind decides the refill. Kind 5 with
// counts 1 + 0 and delta 0 meets all three at once.
TEST_F(ControlHelpersTest, SettlingTheHitCount) {
  qvr1::testing::HearEveryEvent();
  struct Case {
    const char* what;
    int32_t a, b;
    uint32_t facing_delta;
    uint8_t battle_kind;
    int32_t player;
    bool event, ring_emptied, refilled;
  };
  // The facing window of the test image is 8192 < delta < 24576.
  const Case cases[] = {
      {"counted, facing", 2, 1, 16384, 0, 0, true, false, false},
      {"nothing counted, turned away", 0, 0, 0, 0, 0, false, true, false},
      {"a negative sum", -3, 1, 16384, 1, 0, false, false, false},
      {"kind 4 refills", 0, 0, 16384, 4, 0, false, false, true},
      {"kind 5 refills", 1, 0, 0, 5, 1, true, true, true},
      {"kind 6 refills player 1", 0, 0, 16384, 6, 1, false, false, true},
      {"kind 7 leaves player 0", 0, 0, 16384, 7, 0, false, false, false},
  };
  for (const Case& c : cases) {
    FighterWork& f = Fighter(c.player);
    f.event_count_a = c.a;
    f.event_count_b = c.b;
    f.react_aux = 9;
    f.after_timer = 0.0f;
    f.facing_delta = c.facing_delta;
    f.reaction_ring_read = 3;
    f.reaction_ring_write = 7;
    f.health = 10.0f;
    f.max_health = 50.0f;
    Work().params.battle_kind = c.battle_kind;
    HeardEvents().clear();
    FighterSettleHitCount(FighterAddress(c.player));
    ASSERT_EQ(HeardEvents().size(), c.event ? 1u : 0u) << c.what;
    if (c.event) {
      EXPECT_EQ(HeardEvents()[0].id, 19) << c.what;
      EXPECT_EQ(HeardEvents()[0].words[0], static_cast<uint32_t>(1 - c.player)) << c.what;
      EXPECT_EQ(f.event_count_a + f.event_count_b + f.react_aux, 0) << c.what;
      EXPECT_EQ(f.after_timer, qvr1::testing::kTestSettleTime) << c.what;
    } else {
      // Without an event the counts are kept, even with a negative sum: -3 + 1 = -2 leaves
      // event_count_a at -3 and the timer at 0.
      EXPECT_EQ(f.event_count_a, c.a) << c.what;
      EXPECT_EQ(f.after_timer, 0.0f) << c.what;
    }
    EXPECT_EQ(f.reaction_ring_read, c.ring_emptied ? 0 : 3) << c.what;
    EXPECT_EQ(f.reaction_ring_write, c.ring_emptied ? 0 : 7) << c.what;
    EXPECT_EQ(f.health, c.refilled ? 50.0f : 10.0f) << c.what;
  }
}

}  // namespace
