// The transition models' drawings at a table of progress values: the motion
// time every model is posed at, the depth the battle callbacks move them to
// on a wide screen, the package each slot wears, the overlay the battle's
// entry ends and its exit starts, and the sound the exit fades; before the
// set is ready a callback only resets the fade.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

// Guest address of a float the tests set to 1280 for a wide screen and to 640 for a narrow one;
// the battle callbacks move the depth only on the wide one.
constexpr uint32_t kScreenExtentX = 0x8232079C;

// Each slot has its own instance over one shared model and motion. A callback's time and depth are
// read back from the instances and the work block, its other effects from the recorded steps or
// the overlay switches.
class TransitionDrawTest : public qvr1::testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    file_.emplace(0x4000);
    using qvr1::testing::NodePlan;
    const std::vector<NodePlan> nodes = {{.name = "n0", .parent = -1}, {.name = "n1", .parent = 0}};
    const uint32_t model = qvr1::testing::WriteModelFile(*file_, nodes, {}, 1);
    const uint32_t motion = qvr1::testing::WriteMotionSet(*file_, qvr1::testing::NodeSweepMotion(2, 120));
    SceneScreenCWork& w = *gSceneScreenCWork;
    w = SceneScreenCWork{};
    for (int32_t s = 0; s < kTransitionModels; ++s) {
      TransitionModelSlot& slot = w.slots[s];
      slot.model_handle = SwitchSelectionCreate(model, 0);
      slot.instance = ModelInstanceFromFile(slot.model_handle, 0, 0);
      ASSERT_NE(slot.instance, 0u);
      MotionBind(slot.instance, 0, motion);
      ModelSetMotion(slot.instance, 0, 0x10000);
      // Packages are plain markers, 0x100 to 0x102 for the slots and 0x200 and 0x201 for the
      // sides, so a list shows at once whose package was worn.
      slot.package_data = 0x100u + static_cast<uint32_t>(s);
    }
    w.side_data[0] = 0x200u;
    w.side_data[1] = 0x201u;
    w.ready = 1u;
    steps_.otherwise = qvr1::testing::kSkip;
    rex::Store<float>(kScreenExtentX, 1280.0f);
  }
  // The work block is cleared while the file still exists, so no slot is left naming memory the
  // file gave up.
  void TearDown() override {
    *gSceneScreenCWork = SceneScreenCWork{};
    file_.reset();
    ModelTest::TearDown();
  }
  // The recorder is emptied before the call and listens only while it runs, so the helpers below
  // read the latest callback's steps alone.
  void Call(void (*callback)(float), float p) {
    steps_.heard.clear();
    StepWatchScope watch(steps_);
    callback(p);
  }
  // The data parameter of each TaskSetCurrentData heard, and its package.
  std::vector<std::pair<uint32_t, uint32_t>> Packages() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    // Steps stay in the order heard, so comparing the list also checks that slot 0 is dressed
    // before slots 1 and 2.
    for (const auto& step : steps_.heard)
      if (step.name == "TaskSetCurrentData")
        out.emplace_back(std::get<uint32_t>(step.arguments[0]), std::get<uint32_t>(step.arguments[1]));
    return out;
  }
  int32_t Count(const char* name) const {
    int32_t n = 0;
    for (const auto& step : steps_.heard) n += step.name == name;
    return n;
  }
  static float TimeOf(int32_t s) { return InstanceAt(gSceneScreenCWork->slots[s].instance).players[0].time; }
  static DrawSwitches& Overlay() { return SystemWorkAt(SystemWorkBlock()).switches; }

  std::optional<qvr1::testing::GuestFile> file_;
  qvr1::testing::StepRecorder steps_;
};

TEST_F(TransitionDrawTest, EachCallbackPosesTheModelsAtTheTimeAndDepthOfItsProgress) {
  using Worn = std::vector<std::pair<uint32_t, uint32_t>>;
  // The second number is 0xE000 + 4 x slot, plus 2 when the slot wears its own package: slot 1
  // gives 0xE006 with its own and 0xE004 with a side's. There are two sides, so slot 2 keeps its
  // own in both lists.
  const Worn own = {{0x100, 0xE002}, {0x101, 0xE006}, {0x102, 0xE00A}};
  const Worn sided = {{0x200, 0xE000}, {0x201, 0xE004}, {0x102, 0xE00A}};
  struct Case {
    void (*callback)(float);
    float p;
    float time;
    float depth;  // of the models after the call
    const Worn* packages;
    int32_t fades;
  };
  // A sweep's time is 60 x (1 - p), so the entry at 0.25 gives 45, and its depth 200 x (1 - p)
  // gives 150. The exit's depth has the opposite sign: -100 at 0.5, back to 0 at 1.
  const Case cases[] = {
      {&ModelTransitionBattleIn, 0.0f, 60.0f, 200.0f, &sided, 1},
      {&ModelTransitionBattleIn, 0.25f, 45.0f, 150.0f, &sided, 1},
      {&ModelTransitionBattleOut, 0.5f, 30.0f, -100.0f, &own, 1},
      {&ModelTransitionBattleOut, 1.0f, 0.0f, 0.0f, &own, 1},
      {&ModelTransitionMenu, 0.75f, 15.0f, 0.0f, &own, 1},
      {&ModelTransitionStill, 0.6f, 0.0f, 0.0f, &own, 1},
      {&ModelTransitionStillSided, 0.6f, 0.0f, 0.0f, &sided, 1},
      {&ModelTransitionScaled, 0.5f, 30.0f, 0.0f, &own, 1},
      {&ModelTransitionSidedFade, 0.8f, 0.0f, 0.0f, &sided, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p << " " << reinterpret_cast<const void*>(c.callback));
    gSceneScreenCWork->depth_offset = 0.0f;
    // No row expects -1, so a model the callback did not pose cannot pass, not even in the rows
    // that expect time 0.
    for (int32_t s = 0; s < kTransitionModels; ++s)
      InstanceAt(gSceneScreenCWork->slots[s].instance).players[0].time = -1.0f;
    Call(c.callback, c.p);
    for (int32_t s = 0; s < kTransitionModels; ++s) EXPECT_FLOAT_EQ(TimeOf(s), c.time) << s;
    EXPECT_FLOAT_EQ(gSceneScreenCWork->depth_offset, c.depth);
    EXPECT_EQ(Packages(), *c.packages);
    EXPECT_EQ(Count("HierDrawC"), 3);
    EXPECT_EQ(Count("ScreenFadeSet"), c.fades);
    EXPECT_EQ(steps_.ArgumentsOf("LightSetApply"), (std::vector<StepValue>{gTransitionLightSet.address(), 0.0f, 0.0f}))
        << "the set's own light set";
  }

  // A narrow screen keeps the depth; the exit fades the sound to 1 - p.
  rex::Store<float>(kScreenExtentX, 640.0f);
  // 5 is a value that neither a reset to 0 nor the wide-screen rule would leave at this progress.
  gSceneScreenCWork->depth_offset = 5.0f;
  Call(&ModelTransitionBattleOut, 0.25f);
  EXPECT_FLOAT_EQ(gSceneScreenCWork->depth_offset, 5.0f);
  ASSERT_EQ(Count("SoundCommandSetVolume"), 1);
  EXPECT_FLOAT_EQ(std::get<float>(steps_.ArgumentsOf("SoundCommandSetVolume")[1]), 0.75f);
}

TEST_F(TransitionDrawTest, TheBattleEntryEndsTheOverlayAndTheExitStartsItOnlyWhenOff) {
  DrawSwitches& overlay = Overlay();
  Call(&ModelTransitionBattleOut, 0.75f);
  EXPECT_EQ(overlay.side_bar_request, 1);
  EXPECT_EQ(overlay.side_bar_textured, 1);
  EXPECT_EQ(overlay.side_bar_texture, 1);
  EXPECT_FLOAT_EQ(overlay.side_bar_width, 0.5f) << "2 x (p - 0.5)";
  // 4 differs from the 1 the exit sets when it starts the overlay, so a second start would show.
  // At p = 0.25 the width rule alone would give -0.5, and the width stops at 0.
  overlay.side_bar_texture = 4;
  Call(&ModelTransitionBattleOut, 0.25f);
  EXPECT_EQ(overlay.side_bar_texture, 4) << "already on: left as it is";
  EXPECT_FLOAT_EQ(overlay.side_bar_width, 0.0f);
  Call(&ModelTransitionBattleIn, 0.5f);
  EXPECT_EQ(overlay.side_bar_request, 1) << "on until the uncover ends";
  // Progress 0 is where the uncover ends: the request drops, and the texture is 1 again after the
  // 4 set above.
  Call(&ModelTransitionBattleIn, 0.0f);
  EXPECT_EQ(overlay.side_bar_request, 0);
  EXPECT_EQ(overlay.side_bar_texture, 1);

  // Not ready: the fade only.
  gSceneScreenCWork->ready = 0u;
  Call(&ModelTransitionMenu, 0.5f);
  EXPECT_EQ(steps_.heard.size(), 1u);
  EXPECT_EQ(steps_.heard[0].name, "ScreenFadeSet");
}

}  // namespace
