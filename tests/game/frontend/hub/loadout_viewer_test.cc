// Sub-screen B's model viewer on the model drawing tests' recording renderer:
// the display mode sets the view's centre; each frame's draw fits the view
// pass around the model from the light's direction and draws the model's
// parts black in it, then draws them again in the viewer; the sticks turn the
// model and the light and the shoulders zoom; the motion wraps at its length
// and poses the model at its frame.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_viewer.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/view/view_pass.h"
#include "sdk/crt/allocation.h"
#include "tests/game/frontend/resource_set/resource_set_draw_models.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

using qvr1::testing::DrawnPart;

// Two nodes give two drawn parts per pass, so a full draw of shadow and viewer yields four.
constexpr int kNodes = 2;
// Eleven frames make ten steps, so the clip's total rise of 0.2 comes to 0.02 per frame.
constexpr int32_t kMotionFrames = 11;

class LoadoutViewerTest : public qvr1::testing::ModelDrawTest {
 protected:
  void SetUp() override {
    ModelDrawTest::SetUp();
    // The task system has to stand before the two tasks are created, and the matrix stack before
    // anything is drawn.
    TaskSystemInit(16, 64);
    MatrixStackInit();
    HierDrawDataInit();
    ASSERT_TRUE(qvr1::testing::MakeFrontSetModel(file(), model_, geometry(), 0, kNodes, kMotionFrames, 0));
    ModelSetMotion(model_.model, kPlayerA, loadout::kModelMotion);  // as the viewer's build starts it
    model_task_ = ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBModelDraw>(), loadout::kModelDrawPriority, "m");
    holder_ =
        ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBModelControl>(), loadout::kModelHolderPriority, "h");
    // The control function receives the holder and reaches the model through this link, so both
    // works must be filled in before Control is called.
    ScreenBHolderWorkOf(holder_).model_task = model_task_;
    ScreenBModelWorkOf(model_task_).instance = model_.model;
    ScreenBModelWorkOf(model_task_).frame_count = static_cast<float>(kMotionFrames);
    // Starting from the identity lets the turn tests read the cosine of the angle straight from
    // the first matrix element.
    MatrixIdentity(ScreenBModelMatrix.address());
    *ScreenBLightDirection = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
    ScreenBView().projection_scale = loadout::kZoomDefault;
    // The control ignores the pad while a dialog is open, so the dialog must be closed for the
    // input tests to have an effect.
    gDialog->kind = kDialogNone;
  }
  // The task list's two arrays are freed here, before the base class tears down what the list
  // itself lives in.
  void TearDown() override {
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    ModelDrawTest::TearDown();
  }
  // Plays one frame of input: it fills the pad record of player 0's port, calls the control
  // function directly and clears the record again, so no button or stick carries over to the next
  // call.
  void Control(uint16_t pressed, uint16_t held, uint16_t released, int8_t lx, int8_t rx) {
    PadRecord& pad = gPadBlock->records[PadGetPort(0)];
    pad.pressed = pressed;
    pad.held = held;
    pad.released = released;
    pad.raw_left_x = lx;
    pad.raw_right_x = rx;
    ScreenBModelControl(holder_);
    pad = PadRecord{};
  }
  static const RegionRecord& Target() { return SystemWorkAt(SystemWorkBlock()).region; }

  FrontSetModelSlot model_{};
  uint32_t model_task_ = 0, holder_ = 0;
  // The recorder is declared before calls_heard_, which takes a reference to it: members are built
  // in this order and destroyed in reverse.
  qvr1::testing::StepRecorder recorder_;
  qvr1::testing::CallsHeard calls_heard_{recorder_};
};

TEST_F(LoadoutViewerTest, TheDisplayModeSetsTheViewsCentre) {
  struct Case {
    int32_t mode;
    float centre;
  };
  // The centre carries over from one row to the next. The second 480 returns it to the tall value,
  // so 1080 keeping that value can be told from 1080 being handled like 720.
  const Case cases[] = {{480, loadout::kCentreXTall},
                        {360, loadout::kCentreXShort},
                        {720, loadout::kCentreXShort},
                        {480, loadout::kCentreXTall},
                        {1080, loadout::kCentreXTall}};
  for (const Case& c : cases) {
    render().display_height = static_cast<uint32_t>(c.mode);
    ScreenBModelDraw(model_task_);
    EXPECT_EQ(ScreenBView().inputs_b[0], c.centre) << c.mode << ": other values keep the last one";
  }
}

TEST_F(LoadoutViewerTest, EachDrawFitsTheViewPassFromTheLightAndDrawsTheModelBlackThenInTheViewer) {
  render().display_height = 480;
  *ScreenBLightDirection = Vec4{0.6f, 0.0f, 0.8f, 0.0f};
  // Throws away anything drawn during set-up, so the first frame's count is exact.
  TakeDrawn();
  // Two frames are needed to see the per-frame reset: a target that was claimed but not reset
  // would count 2 slots on the second.
  for (int frame = 0; frame < 2; ++frame) {
    ScreenBModelDraw(model_task_);
    const std::vector<DrawnPart> drawn = TakeDrawn();
    // This has to stop the test on failure, because the loop below indexes up to 2 * kNodes - 1.
    ASSERT_EQ(drawn.size(), size_t{2 * kNodes}) << "frame " << frame;
    // The first kNodes entries belong to the view pass and the next kNodes to the viewer, so entry
    // k and entry kNodes + k are the same part.
    for (int k = 0; k < kNodes; ++k) {
      EXPECT_EQ(drawn[k].id, drawn[kNodes + k].id) << "the pass's part " << k << " is the viewer's";
      EXPECT_NE(drawn[k].flag_mask, drawn[kNodes + k].flag_mask) << "the pass draws under its own draw flags";
    }
    EXPECT_EQ(uint32_t{*gViewTargetLight}, ScreenBViewAddress()) << "the pass gives the viewer's light set back";
    EXPECT_EQ(Target().slot_count, 1) << "the target is reset and claimed once a frame";
    EXPECT_EQ(Target().direction.x, 0.6f) << "the pass's block is fitted from the light's direction";
    EXPECT_EQ(Target().direction.z, 0.8f);
  }
  // An unbalanced push would leave a depth above 0 after the two frames.
  EXPECT_EQ(*gMatrixStackDepth, 0) << "both passes pop what they push";
  EXPECT_EQ(SystemWorkAt(SystemWorkBlock()).switches.view_pass_active, 0);
}

TEST_F(LoadoutViewerTest, TheSticksTurnTheModelAndTheLightAndTheShouldersZoom) {
  const float r = loadout::kTurnFactor;
  // The turn is measured from the edge of the dead zone: 33 gives 33 - 32 = 1 factor, and -42
  // gives 42 - 32 = 10 factors in the other direction.
  Control(0, 0, 0, 32, 0);
  EXPECT_EQ(ScreenBModelMatrix->m[0], 1.0f) << "32 lies in the dead zone";
  Control(0, 0, 0, 33, 0);
  EXPECT_FLOAT_EQ(ScreenBModelMatrix->m[0], std::cos(r));
  // The absolute value leaves the direction of the turn open; just its size is fixed here.
  EXPECT_FLOAT_EQ(std::abs(ScreenBModelMatrix->m[2]), std::sin(r));
  Control(PadBtnLeftStick, 0, 0, 0, 0);
  EXPECT_EQ(ScreenBModelMatrix->m[0], 1.0f) << "L3 resets the turn";
  Control(0, 0, 0, 0, -42);
  EXPECT_FLOAT_EQ(std::abs(ScreenBLightDirection->x), std::sin(10 * r));
  EXPECT_FLOAT_EQ(ScreenBLightDirection->z, std::cos(10 * r));
  Control(PadBtnRightStick, 0, 0, 0, 0);
  EXPECT_EQ(ScreenBLightDirection->y, loadout::kLightResetDirection[1]);

  struct Zoom {
    float from;
    uint16_t held, released;
    float to;
  };
  // A held button moves the zoom by 8 within 256 to 1024, and holding both cancels out. With no
  // button a fraction is dropped, as 600.5 becomes 600. Releasing both in the same frame restores
  // the default, while releasing one keeps the value.
  const Zoom zooms[] = {
      {1016.0f, PadBtnLeftShoulder, 0, 1024.0f},
      {1024.0f, PadBtnLeftShoulder, 0, 1024.0f},
      {264.0f, PadBtnLeftTrigger, 0, 256.0f},
      {256.0f, PadBtnLeftTrigger, 0, 256.0f},
      {600.0f, PadBtnLeftTrigger | PadBtnLeftShoulder, 0, 600.0f},
      {600.5f, 0, 0, 600.0f},
      {300.0f, 0, PadBtnLeftTrigger | PadBtnLeftShoulder, loadout::kZoomDefault},
      {300.0f, 0, PadBtnLeftTrigger, 300.0f},
  };
  for (const Zoom& z : zooms) {
    ScreenBView().projection_scale = z.from;
    Control(0, z.held, z.released, 0, 0);
    EXPECT_EQ(ScreenBView().projection_scale, z.to) << z.from << " " << z.held << " " << z.released;
  }

  gDialog->kind = 5;
  // The last zoom row left the scale at 300. With the dialog open the held shoulder must not raise
  // it to 308.
  Control(PadBtnLeftStick, PadBtnLeftShoulder, 0, 100, 100);
  EXPECT_EQ(ScreenBView().projection_scale, 300.0f) << "an open dialog takes the pad";
  gDialog->kind = kDialogNone;
}

TEST_F(LoadoutViewerTest, TheMotionWrapsAtItsLengthAndPosesTheModelAtItsFrame) {
  struct Case {
    float frame, count, next;
  };
  // The rows fit one rule: advance when frame + 1 is below the count, otherwise go to 0. So 58 of
  // 60 gives 59 and 59 gives 0. A count of 0, a negative one or NaN fails the comparison and also
  // gives 0, as does a frame far beyond the end.
  const Case cases[] = {{0.0f, 60.0f, 1.0f}, {58.0f, 60.0f, 59.0f}, {59.0f, 60.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                        {3.0f, 0.0f, 0.0f},  {3.0f, -5.0f, 0.0f},   {1e30f, 60.0f, 0.0f}, {0.0f, NAN, 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(ScreenBNextFrame(c.frame, c.count), c.next) << c.frame << " of " << c.count;
  // The clip's nodes rise by 0.2 over its last frame: the pose stands at the viewer's frame.
  const auto root_height = [this] { return float{InstanceAt(model_.model).pose.get()[0].translation.y}; };
  // From frame 3 the control steps to 4, where the root stands at 0.2 * 4 / 10 = 0.08. From frame
  // 10, the last, it wraps to 0 and the root is back at height 0.
  for (const float frame : {3.0f, kMotionFrames - 1.0f}) {
    ScreenBModelWorkOf(model_task_).frame = frame;
    // A neutral pad still advances the motion by one frame, so the expected time and pose belong
    // to the next frame, not to the one just set.
    Control(0, 0, 0, 0, 0);
    const float next = ScreenBNextFrame(frame, kMotionFrames);
    EXPECT_EQ(InstanceAt(model_.model).players[kPlayerA].time, next) << frame;
    EXPECT_NEAR(root_height(), 0.2f * next / (kMotionFrames - 1), 1e-5f) << frame;
  }
}

}  // namespace
