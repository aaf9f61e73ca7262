// The action motion: the start of an action's motion from the fighter's own or
// the opponent's motion table, refusals that leave the running motion alone,
// the frame advance with its end, restart and hold, the two overlays, and the
// action's task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::TestAction;
using qvr1::testing::TestMotionModel;
using qvr1::testing::TestMotionTable;

// Fighter 0's model: slot 0 clips of 30 and 12 frames, slot 1 clips of 40 and
// 10, slot 2 (overlays) of 5 and 4, slot 4 (the opponent's actions) of 20 and 8.
const std::map<int32_t, std::vector<int32_t>> kModelSlots = {{0, {30, 12}}, {1, {40, 10}}, {2, {5, 4}}, {4, {20, 8}}};

// Fighter 0 is the one under test throughout; fighter 1 serves as the source of the opponent's
// motion table. A test calls Use first, then Play to start an action, then Update to advance it,
// and reads the results straight from the fighter's work record.
class ActionMotionTest : public qvr1::testing::FighterMotionTest {
 protected:
  // The fighters keep guest addresses of the tables, so both tables must outlive the Play and
  // Update calls. The model goes to fighter 0 alone, which means that the opponent's actions are
  // also looked up in fighter 0's own model.
  void Use(const TestMotionTable& own, const TestMotionTable& opponents) {
    Fighter(0).motion_table = own.address();
    Fighter(1).motion_table = opponents.address();
    Fighter(0).model_instance = model_.address();
  }
  // The action word has to be stored before the call, because the call takes nothing but the
  // fighter's address and reads the action from the record.
  void Play(uint32_t action) {
    Fighter(0).action_word = action;
    FighterPlayActionMotion(FighterAddress(0));
  }
  void Update(int32_t hold = 0) { FighterUpdateMotion(FighterAddress(0), hold); }

  TestMotionModel model_{kModelSlots};
};

TEST_F(ActionMotionTest, StartsTheNamedActionFromEitherTable) {
  // The limits of entries 1 to 4 bracket the 40 frames of slot 1's clip 0: one well below, one
  // negative, one equal and one a single frame short.
  const TestMotionTable own({{.clip = 1, .slot = 0},
                             {.clip = 0, .slot = 1, .frame_limit = 25, .overlay_a = 1, .overlay_b = 0},
                             {.clip = 0, .slot = 1, .frame_limit = -3},
                             {.clip = 0, .slot = 1, .frame_limit = 40},
                             {.clip = 0, .slot = 1, .frame_limit = 39}});
  // Entry 1 names slot 3, which the model does not have. It can start only because a nonzero slot
  // from the opponent's table is replaced by slot 4, whose clip 0 has 20 frames.
  const TestMotionTable theirs({{.clip = 1, .slot = 0}, {.clip = 0, .slot = 3}});
  Use(own, theirs);
  struct Case {
    // Bit 16 selects the opponent's table and the low half is the index, so 0x10001 is entry 1 of
    // the opponent's table.
    uint32_t action;
    uint32_t entry;
    // The expected word holds the slot plus one in the upper half and the clip in the lower half:
    // slot 0 clip 1 gives 0x10001, slot 1 clip 0 gives 0x20000, and slot 4 clip 0 gives 0x50000.
    uint32_t motion;
    float frames_left;
    int16_t overlay_a, overlay_b;
  };
  const Case cases[] = {
      {0, own.entry(0), 0x10001, 12.0f, -1, -1},
      {1, own.entry(1), 0x20000, 25.0f, 1, 0},    // a limit below the clip's length ends it early
      {2, own.entry(2), 0x20000, 40.0f, -1, -1},  // negative limit: the whole clip
      {3, own.entry(3), 0x20000, 40.0f, -1, -1},  // a limit of the clip's length: the whole clip
      {4, own.entry(4), 0x20000, 39.0f, -1, -1},
      {0x10000, theirs.entry(0), 0x10001, 12.0f, -1, -1},  // the opponent's slot 0 stays slot 0
      {0x10001, theirs.entry(1), 0x50000, 20.0f, -1, -1},  // any other slot plays from slot 4
  };
  for (const Case& c : cases) {
    FighterWork& f = Fighter(0);
    // Each field gets a value that a fresh start must replace, so a reset that is left out shows
    // up in every case and not just after the first one.
    f.action_time = 7.0f;
    f.motion_speed_bonus = 2.0f;
    f.overlay_frame_a = 3.0f;
    f.overlay_frame_b = 3.0f;
    f.motion.rate = 0.25f;
    f.motion.time = 5.0f;
    Play(c.action);
    const std::string where = "action 0x" + std::to_string(c.action);
    EXPECT_EQ(f.action_data, c.entry) << where;
    EXPECT_EQ(f.action_motion, c.motion) << where;
    EXPECT_EQ(f.motion_frames_left, c.frames_left) << where;
    EXPECT_EQ(f.action_time, 0.0f) << where;
    EXPECT_EQ(f.motion_speed_bonus, 0.0f) << where;
    EXPECT_EQ(f.overlay_clip_a, c.overlay_a) << where;
    EXPECT_EQ(f.overlay_clip_b, c.overlay_b) << where;
    EXPECT_EQ(f.overlay_frame_a, 0.0f) << where;
    EXPECT_EQ(f.overlay_frame_b, 0.0f) << where;
    EXPECT_EQ(f.motion.rate, 1.0f) << where;
    EXPECT_EQ(f.motion.time, qvr1::testing::kTestMotionStartFrame) << where;
  }
}

TEST_F(ActionMotionTest, RefusedActionsKeepTheRunningMotion) {
  // Entry 0 is the good action that has to survive. Entry 1 asks for clip 5 of a slot with two
  // clips, and entry 2 for slot 3, which the model lacks.
  const TestMotionTable own({{.clip = 1, .slot = 0}, {.clip = 5, .slot = 0}, {.clip = 0, .slot = 3}, {.clip = 0}});
  const TestMotionTable theirs({{.clip = 1, .slot = 0}});
  Use(own, theirs);
  // Action 3's track list points behind the file.
  auto& broken = *rex::GuestPtr<ActionEntry>(own.entry(3));
  broken.track_count = 1;
  // The list begins at the first byte past the table's data, so even its single track lies
  // outside.
  broken.tracks = own.address() + own.size();
  const qvr1::testing::GuestRegion stray(64);
  struct Case {
    const char* what;
    uint32_t action;
    uint32_t table;
  };
  // Both index cases use the first index out of range: 4 for the own table of four entries, and 1
  // for the opponent's table of one.
  const Case cases[] = {
      {"past the table", 4, own.address()},
      {"negative", 0xFFFFFFFF, own.address()},
      {"past the opponent's table", 0x10001, own.address()},
      {"a clip the slot lacks", 1, own.address()},
      {"a slot without motion", 2, own.address()},
      {"tracks outside the file", 3, own.address()},
      {"a table in no loaded file", 0, stray.address()},
  };
  for (const Case& c : cases) {
    // The previous case may have left another table in place, so the own table is restored before
    // the good action is started again.
    Fighter(0).motion_table = own.address();
    Play(0);
    // Time 4 and rate 0.5 differ from the 0 and 1.0 of a fresh start, so a refusal that had
    // already reset part of the motion would be caught.
    Fighter(0).action_time = 4.0f;
    Fighter(0).motion.rate = 0.5f;
    Fighter(0).motion_table = c.table;
    // The capture begins after the good start, so the message found below must come from the
    // refused call.
    qvr1::testing::LogCapture log;
    Play(c.action);
    EXPECT_EQ(Fighter(0).action_data, own.entry(0)) << c.what;
    EXPECT_EQ(Fighter(0).action_motion, 0x10001u) << c.what;
    EXPECT_EQ(Fighter(0).action_time, 4.0f) << c.what;
    EXPECT_EQ(Fighter(0).motion.rate, 0.5f) << c.what;
    EXPECT_TRUE(log.ContainsPrefix("FighterPlayActionMotion: ")) << c.what;
  }
}

TEST_F(ActionMotionTest, AdvancesEndsRestartsAndHolds) {
  // The two entries differ in the speed bonus flag alone, so the same inputs can be run with and
  // without it.
  const TestMotionTable own({{.clip = 0, .slot = 0, .frame_limit = 10, .flags = kActionSpeedBonus},
                             {.clip = 0, .slot = 0, .frame_limit = 10}});
  Use(own, own);
  struct Case {
    const char* what;
    uint32_t action;
    // The frame moves by rate x speed x time step x once, and a flagged entry adds the bonus. For
    // example 2 + 0.5 x 2 x 1.5 x 1 = 3.5, which leaves 6.5 of the 10 frames.
    float frame, rate, speed, time_step, once, bonus;
    int32_t hold;
    int8_t hold_mode;
    float after;
    int16_t ended;
    float left;
    float rate_after;  // 1.0 after a restart
  };
  // At the end 9.5 + 0.5 x 2 x 2 = 11.5 passes the limit of 10, and the motion restarts at 0
  // rather than at 1.5. A hold with mode 2 stops at 9 instead, the limit less one, reports no end
  // and keeps the rate.
  const Case cases[] = {
      {"plain step", 1, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, 3.0f, 0, 7.0f, 1.0f},
      {"rate, speed and time step", 1, 2.0f, 0.5f, 2.0f, 1.5f, 1.0f, 0.0f, 0, 0, 3.5f, 0, 6.5f, 0.5f},
      {"one-frame rate", 1, 2.0f, 1.0f, 1.0f, 1.0f, 3.0f, 0.0f, 0, 0, 5.0f, 0, 5.0f, 1.0f},
      {"bonus of a flagged entry", 0, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0, 0, 3.5f, 0, 6.5f, 1.0f},
      {"bonus ignored without the flag", 1, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0, 0, 3.0f, 0, 7.0f, 1.0f},
      {"time step 0", 1, 2.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 2.0f, 0, 8.0f, 0.5f},
      {"speed 0", 1, 2.0f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0, 0, 2.0f, 0, 8.0f, 0.5f},
      {"end drops the overshoot", 1, 9.5f, 0.5f, 2.0f, 2.0f, 1.0f, 0.0f, 0, 0, 0.0f, 1, 10.0f, 1.0f},
      {"end exactly at the limit", 1, 9.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, 0.0f, 1, 10.0f, 1.0f},
      {"hold keeps the last frame", 1, 9.5f, 0.5f, 1.0f, 2.0f, 1.0f, 0.0f, 1, 2, 9.0f, 0, 0.0f, 0.5f},
      {"hold needs hold mode 2", 1, 9.5f, 0.5f, 1.0f, 2.0f, 1.0f, 0.0f, 1, 1, 0.0f, 1, 10.0f, 1.0f},
      {"hold mode 2 needs a hold", 1, 9.5f, 0.5f, 1.0f, 2.0f, 1.0f, 0.0f, 0, 2, 0.0f, 1, 10.0f, 1.0f},
  };
  for (const Case& c : cases) {
    Play(c.action);
    FighterWork& f = Fighter(0);
    // These values are set after Play because starting an action resets the time, the rate and the
    // bonus.
    f.action_time = c.frame;
    f.motion.rate = c.rate;
    f.motion_speed = c.speed;
    Work().time_step = c.time_step;
    f.motion_speed_once = c.once;
    f.motion_speed_bonus = c.bonus;
    f.motion_hold_mode = c.hold_mode;
    Update(c.hold);
    EXPECT_EQ(f.action_time, c.after) << c.what;
    EXPECT_EQ(f.motion_ended, c.ended) << c.what;
    EXPECT_EQ(f.motion_frames_left, c.left) << c.what;
    EXPECT_EQ(f.motion.rate, c.rate_after) << c.what;
    // The one-frame factor returns to 1.0 in every case, so it must be set again before each
    // update it should affect.
    EXPECT_EQ(f.motion_speed_once, 1.0f) << c.what;
    if (c.ended == 1) {
      // With a time step of 0 the second update cannot reach the end again, so the flag's return
      // to 0 is seen on its own.
      Work().time_step = 0.0f;
      Update();
      EXPECT_EQ(f.motion_ended, 0) << c.what << ": the end is told for one update only";
    }
  }
}

TEST_F(ActionMotionTest, OverlayAStopsAndOverlayBLoops) {
  // Overlay A is clip 0 of slot 2 (5 frames), overlay B clip 1 (4 frames).
  const TestMotionTable own({{.clip = 0, .slot = 1, .overlay_a = 0, .overlay_b = 1}});
  Use(own, own);
  Play(0);
  FighterWork& f = Fighter(0);
  // Play puts the rate back to 1.0, so it is set afterwards. Rate 0.5 and speed 2 cancel out for
  // overlay A, while overlay B ignores the rate and moves 2 frames an update.
  f.motion.rate = 0.5f;
  f.motion_speed = 2.0f;
  Work().time_step = 1.0f;
  struct Frame {
    float once;
    float a, b;
  };
  // A advances by rate x step x once and stops on frame 4; B by the step alone and wraps at 4.
  const Frame frames[] = {{1.0f, 1.0f, 2.0f}, {3.0f, 4.0f, 0.0f}, {1.0f, 4.0f, 2.0f}, {1.0f, 4.0f, 0.0f}};
  for (const Frame& step : frames) {
    f.motion_speed_once = step.once;
    Update();
    EXPECT_EQ(f.overlay_frame_a, step.a);
    EXPECT_EQ(f.overlay_frame_b, step.b);
  }
}

// Starting an action kills the task of the action before it and clears the fighter's handle,
// unless the fighter is in state 4. States 0 and 5 stand for the others, with 5 also checking the
// neighbouring value.
TEST_F(ActionMotionTest, NewActionsEndTheActionTaskExceptInState4) {
  TaskSystemInit(16, 64);
  const TestMotionTable own({TestAction{.clip = 0}});
  Use(own, own);
  // A task stores its update function as a guest address, so the host stub is passed in that form.
  const uint32_t stub = rex::GuestAddressOfFunction<&StubNoOp>();
  for (const uint8_t state : {uint8_t{4}, uint8_t{0}, uint8_t{5}}) {
    const uint32_t task = TaskCreateNamed(stub, 0, 0x3700, 4, 0, "action");
    ASSERT_NE(task, 0u);
    Fighter(0).action_task = task;
    Fighter(0).action_state = state;
    Play(0);
    const bool kept = state == kKeepActionTaskState;
    EXPECT_EQ(Fighter(0).action_task, kept ? task : 0u) << int{state};
    // A killed task is recognised by the dead mark in its update field, which can still be read
    // through the old address after the kill.
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update == kTaskDead, !kept) << int{state};
    // The task that was kept is killed by hand so that it does not live on into the next state's
    // pass.
    if (kept) TaskKill(task);
  }
}

}  // namespace
