// The grow-and-fade flash, drawn by the recording renderer of the model
// drawing tests: its task's kind and copy of the parameters, the scale and
// alpha steps frame by frame, the end after its duration, the draw of the
// camera data's model only while the scale is above 0 with the draw state put
// back, the freeze, and the small-effect kill.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/command/small_effects.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/model/support/drawn_models.h"

namespace {

// The camera data's model draws as this batch.
constexpr uint32_t kFlashBatch = 5;

// Starts the flash through its real entry point, then steps its task by calling the task function
// directly, so one Frame is exactly one step. Start leaves the task's address in task_, which
// Task, Alive and Frame all use, so it has to come first. Frame keeps what the recording renderer
// saw, and the tests compare that with the parameters they started from.
class GrowFadeTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    gCameraFiles->motion_model = qvr1::testing::WriteDrawnSelection(file(), geometry(), {kFlashBatch});
  }
  // Clears the shared pointer so that it does not outlive the case whose model it names.
  void TearDown() override {
    gCameraFiles->motion_model = 0u;
    FighterCoreTest::TearDown();
  }
  uint32_t Start(const GrowFadeParams& p) {
    rex::GuestLocal<GrowFadeParams> params;
    *params = p;
    FighterStartMatrixDraw(params.address());
    // The walk has no early exit, so with several flashes alive the last match in list order wins.
    // The list ends at the address of the tail embedded in the task list, not at a null link.
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      if (rex::GuestPtr<TaskRecord>(task)->priority == kFxGrowFadeTask.priority) task_ = task;
    }
    return task_;
  }
  GrowFadeParams& Task() const { return *rex::GuestPtr<GrowFadeParams>(task_ + 48); }
  // A finished task is recognised by the marker in its update field. The record can still be read
  // here because these tests do not run the task manager after the end.
  bool Alive() const { return rex::GuestPtr<TaskRecord>(task_)->update != kTaskDead; }
  // Runs the task once and reads its draws: their count, and the scale and alpha of the last.
  void Frame() {
    FxGrowFadeTask(task_);
    const std::vector<qvr1::testing::DrawnPart> drawn = TakeDrawn();
    // With no draw this becomes 0, but drawn_scale_ and drawn_alpha_ keep their values from an
    // earlier frame, so check the count before trusting them.
    draws_ = static_cast<int32_t>(drawn.size());
    for (const qvr1::testing::DrawnPart& part : drawn) {
      EXPECT_EQ(part.id, kFlashBatch) << "the camera data's model";
      drawn_scale_ = part.world[0];
      drawn_alpha_ = part.global_colour[3];
    }
  }
  static GrowFadeParams Params(float scale, float duration) {
    // The velocities, accelerations and dampings start at zero, so scale and alpha hold still
    // unless a test sets them.
    GrowFadeParams p{};
    p.position = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    p.colour[0] = p.colour[1] = p.colour[2] = 1.0f;
    p.alpha = 0.5f;
    p.scale = scale;
    p.duration = duration;
    // A deliberately stale age: if the start copied it unchanged, a flash of duration 3 would
    // already be over.
    p.age = 99.0f;
    return p;
  }

  uint32_t task_ = 0;
  int32_t draws_ = 0;
  float drawn_scale_ = 0;
  float drawn_alpha_ = 0;
};

TEST_F(GrowFadeTest, ItGrowsFadesAndEndsAfterItsDuration) {
  GrowFadeParams p = Params(1.0f, 3.0f);
  p.scale_velocity = 2.0f;
  p.scale_acceleration = 1.0f;
  // Damping is added to 1 before it multiplies, so -0.5 halves the velocity each frame, while the
  // alpha damping of 1 doubles the alpha.
  p.scale_damping = -0.5f;
  p.alpha_velocity = 0.25f;
  p.alpha_damping = 1.0f;
  ASSERT_NE(Start(p), 0u);
  const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task_);
  EXPECT_EQ(record.group_bits, kFxGrowFadeTask.group_bits);
  EXPECT_EQ(record.class_bits, kFxGrowFadeTask.class_bits);
  EXPECT_EQ(float{Task().age}, 0.0f) << "the copy starts at age 0";
  // Velocity: 2 * (1 - 0.5) + 1 = 2, scale 3; then 2 * 0.5 + 1 = 2, scale 5.
  // Alpha: 0.5 * 2 + 0.25 = 1.25 -> 1.0; then 1 * 2 + 0.25 -> 1.0.
  const float scales[] = {3.0f, 5.0f, 7.0f};
  for (int32_t frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(draws_, 1) << "frame " << frame;
    EXPECT_EQ(drawn_scale_, scales[frame]) << "frame " << frame;
    EXPECT_EQ(drawn_alpha_, 1.0f) << "alpha stays at 1";
  }
  // A duration of 3 gives three drawn frames; the fourth step ends the task and draws nothing.
  Frame();
  EXPECT_FALSE(Alive()) << "the age passed the duration";
  EXPECT_EQ(draws_, 0);
}

TEST_F(GrowFadeTest, ADurationOfZeroEndsBeforeAnyDraw) {
  ASSERT_NE(Start(Params(1.0f, 0.0f)), 0u);
  Frame();
  EXPECT_FALSE(Alive());
  EXPECT_EQ(draws_, 0);
}

TEST_F(GrowFadeTest, ANegativeScaleDrawsNothingUntilItGrows) {
  GrowFadeParams p = Params(-2.5f, 10.0f);
  p.scale_velocity = 1.0f;
  ASSERT_NE(Start(p), 0u);
  // The scale steps before the draw is decided: -2.5 becomes -1.5, then -0.5, then 0.5, which is
  // the first value above 0.
  const int32_t draws[] = {0, 0, 1};
  for (int32_t frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(draws_, draws[frame]) << "frame " << frame;
  }
}

TEST_F(GrowFadeTest, AFrozenBattleKeepsItStillAndVisible) {
  GrowFadeParams p = Params(1.0f, 1.0f);
  p.scale_velocity = 1.0f;
  ASSERT_NE(Start(p), 0u);
  Work().pause_owner = 1;
  // Unfrozen, a duration of 1 would end the flash well within five frames and the first step would
  // take the scale to 2.
  for (int32_t frame = 0; frame < 5; ++frame) Frame();
  EXPECT_TRUE(Alive());
  EXPECT_EQ(draws_, 1);
  EXPECT_EQ(drawn_scale_, 1.0f);
  EXPECT_EQ(float{Task().age}, 0.0f);
}

TEST_F(GrowFadeTest, TheDrawPutsTheDrawStateBack) {
  // Two different nonzero values, so a draw that cleared or swapped the words would show.
  gDrawModeQwords->word[0] = 5u;
  gDrawModeQwords->word[1] = 6u;
  // The swap hands back the earlier flag, kept here so that the last check can restore it while
  // reading what the draw left.
  const uint32_t flag = DrawSwapStateFlag(1, 0);
  ASSERT_NE(Start(Params(1.0f, 10.0f)), 0u);
  Frame();
  // If nothing were drawn, the checks below would pass without proving anything.
  ASSERT_EQ(draws_, 1);
  EXPECT_EQ(uint64_t{gDrawModeQwords->word[0]}, 5u);
  EXPECT_EQ(uint64_t{gDrawModeQwords->word[1]}, 6u);
  EXPECT_EQ(DrawSwapStateFlag(1, flag), 0u);
}

TEST_F(GrowFadeTest, TheSmallEffectKillEndsEveryFlash) {
  ASSERT_NE(Start(Params(1.0f, 10.0f)), 0u);
  // The second Start overwrites task_, so the first address is saved to check both flashes after
  // the kill.
  const uint32_t first = task_;
  ASSERT_NE(Start(Params(1.0f, 10.0f)), 0u);
  BattleFxKillAll();
  EXPECT_FALSE(Alive());
  task_ = first;
  EXPECT_FALSE(Alive());
}

}  // namespace
