// The battle's frame tasks: the flash level drawn only inside (0, 1] and
// decayed by one fused step; the dim level and the dimmed stage fog, bit for
// bit against float32 references computed with one rounding per fused step
// (Python, struct's float32 over exact double products); the round task's
// time step and kind-4 COM level; the view task's camera view, lens and view
// matrix as the renderer record receives them; the flush task's order and bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/control/battle_frame_tasks.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/test_image.h"
#include "tests/support/image_tables/battle_image_tables.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::kSkip;

float Bits(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t BitsOf(float value) { return std::bit_cast<uint32_t>(value); }
std::vector<float> FrameTasksMatrix(const Matrix44& m) { return std::vector<float>(std::begin(m.m), std::end(m.m)); }

class BattleFrameTasksTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    // Guards for the frame's paths the tests take.
    recorder_.stand_ins.IfAsked({"ModelQueueFlush", "PrimGroupRun", "ComAiStart", "RoundStepCurrentPhase"}, kSkip);
    // The renderer record answers the view and projection operations with its own table.
    Render().table = RendererTable();
  }
  void TearDown() override {
    *gBattleWork = 0u;
    SceneTest::TearDown();
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
  static Renderer& Render() { return *rex::GuestPtr<Renderer>(PlatformRenderer()); }
  std::vector<std::string> Heard(const std::vector<std::string>& names) const {
    std::vector<std::string> heard;
    for (const std::string& name : recorder_.Names()) {
      if (std::find(names.begin(), names.end(), name) != names.end()) heard.push_back(name);
    }
    return heard;
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(BattleFrameTasksTest, FlashDecaysInsideTheShownRangeOnly) {
  struct Case {
    uint32_t level, time_step, decay;
    bool shown;
    uint32_t after;  // float32(level - step * decay) with the product exact
  };
  const Case cases[] = {
      {0x3F800000, 0x3F800000, 0x3DCCCCCD, true, 0x3F666666},   // 1.0 is drawn
      {0x3FC00000, 0x3F800000, 0x3DCCCCCD, false, 0x3FC00000},  // 1.5 is kept as it is
      {0x00000000, 0x3F800000, 0x3DCCCCCD, false, 0x00000000},  // 0.0 is not drawn
      {0x3E99999A, 0x3F800000, 0x3F333333, true, 0x00000000},   // 0.3 - 0.7 clamps to 0
      {0x3F800000, 0x3F800000, 0xBF000000, true, 0x3F800000},   // a negative decay clamps to 1
      {0x3EB246DB, 0x3FA00000, 0x3DAD2371, true, 0x3E78578F},   // fused: rounding twice gives 0x3E785790
  };
  BattleWork& work = Work();
  for (const Case& c : cases) {
    work.flash_level = Bits(c.level);
    work.time_step = Bits(c.time_step);
    work.flash_decay = Bits(c.decay);
    EXPECT_EQ(BattleFlashShown(work.flash_level), c.shown) << std::hex << c.level;
    EXPECT_EQ(BitsOf(BattleFlashDecayed(work)), c.after) << std::hex << c.level;
  }
}

TEST_F(BattleFrameTasksTest, DimFallsAndRisesByFusedStepsAndStandsStillWhilePaused) {
  struct Case {
    uint32_t dim, step;
    uint8_t focus;
    int32_t pause;
    uint32_t after;
  };
  const Case cases[] = {
      {0x3E99999A, 0x3FC00000, 0, 0, 0x3E666667},   // 0.3 - 1.5 x 0.05
      {0x3E4CCCCD, 0x3F333333, 1, 0, 0x3E8A3D71},   // 0.2 + 0.7 x 0.1
      {0x3F733333, 0x3F800000, 1, 0, 0x3F800000},   // 0.95 + 0.1 holds at 1
      {0x3D4CCCCD, 0x3F800000, 0, 0, 0x00000000},   // 0.05 - 0.05 x 1 reaches 0
      {0x3D000000, 0x40000000, 0, 0, 0x00000000},   // 0.03125 - 0.1 holds at 0
      {0x3E99999A, 0x3F800000, 1, -1, 0x3E99999A},  // paused: kept
      {0x3E99999A, 0x3F800000, 0, 2, 0x3E99999A},
  };
  BattleWork& work = Work();
  for (const Case& c : cases) {
    work.dim_level = Bits(c.dim);
    work.time_step = Bits(c.step);
    work.focus_flag = c.focus;
    work.pause_owner = c.pause;
    EXPECT_EQ(BitsOf(BattleDimStepped(work)), c.after) << std::hex << c.dim << " focus " << int{c.focus};
  }
}

TEST_F(BattleFrameTasksTest, FogMovesTowardTheDimColourBitForBit) {
  struct Case {
    uint32_t t;
    uint8_t colour[4];
    float near_distance, far_distance;
    uint8_t dimmed[4];
    uint32_t near_after, far_after;
  };
  const Case cases[] = {
      // t = 1: bytes 1 and 2 are the dim colour, byte 3 is 0, the distances at least 600.
      {0x3F800000, {9, 200, 100, 50}, 100.0f, 2000.0f, {9, 16, 24, 0}, 0x44160000, 0x44FA0000},
      {0x3F000000, {7, 10, 250, 255}, 100.0f, 2000.0f, {7, 13, 137, 127}, 0x43160000, 0x44FA0000},
      {0x3E99999A, {0, 255, 0, 128}, 100.0f, 20.0f, {0, 183, 7, 89}, 0x42C80000, 0x42580001},
      // fused: 234 x (1 - t) + t x 16 is 144.0 in one rounding, 143.99998 in two.
      {0x3ED3604B, {1, 234, 40, 90}, 0.0f, 500.0f, {1, 144, 33, 52}, 0x42CC873A, 0x43FA0000},
  };
  for (const Case& c : cases) {
    FogPreset fog{};
    std::memcpy(fog.colour, c.colour, 4);
    fog.near_distance = c.near_distance;
    fog.far_distance = c.far_distance;
    fog.unused_12 = 0x12345678u;
    fog.unused_16 = 0x9ABCDEF0u;
    const FogPreset dimmed = BattleFogDimmed(fog, Bits(c.t));
    for (int b = 0; b < 4; ++b) EXPECT_EQ(dimmed.colour[b], c.dimmed[b]) << std::hex << c.t << " byte " << b;
    EXPECT_EQ(BitsOf(dimmed.near_distance), c.near_after) << std::hex << c.t;
    EXPECT_EQ(BitsOf(dimmed.far_distance), c.far_after) << std::hex << c.t;
    EXPECT_EQ(dimmed.unused_12, 0x12345678u);
    EXPECT_EQ(dimmed.unused_16, 0x9ABCDEF0u);
  }
}

TEST_F(BattleFrameTasksTest, ViewTaskShowsTheCameraThroughTheLensThenAppliesTheStageFogAndItsDimmedCopy) {
  BattleWork& work = Work();
  ScreenState& screen = *gScreenState;
  const ScreenState saved_screen = screen;
  screen.width_int = 640;
  screen.height_int = 480;
  MatrixStackInit();
  {
    qvr1::testing::TestImage image;
    for (const qvr1::testing::ImageWord& word : qvr1::testing::BattleImageWords()) image.Word(word.address, word.value);
  }
  *gBattleWork = gBattleWorkBlock.address();  // the image range holds the battle work's word too
  BattleFxCameraInit();                       // the default lens, and the follow camera shown
  rex::GuestLocal<FogPreset> stage;
  *stage = FogPreset{};
  (*stage).colour[1] = 200;
  (*stage).far_distance = 2000.0f;
  recorder_.stand_ins["EffectFogPresetGet"] = Gives(stage.address());
  std::vector<uint8_t> applied;
  recorder_.stand_ins["EffectFogApply"] = [&](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
    const auto* preset = rex::GuestPtr<uint8_t>(std::get<uint32_t>(arguments[0]));
    applied.assign(preset, preset + sizeof(FogPreset));
    return std::monostate{};
  };
  const std::vector<std::string> fog = {"EffectFogApplyStage", "EffectFogApply"};
  struct Case {
    uint8_t focus;
    int32_t pause;
    float dim;
    bool dimmed;
  };
  for (const Case c : {Case{1, 0, 0.0f, true}, Case{0, 0, 0.0f, false}, Case{0, 1, 0.0f, false}}) {
    SCOPED_TRACE(::testing::Message() << "focus " << int{c.focus} << " pause " << c.pause);
    recorder_.heard.clear();
    applied.clear();
    work.view_matrix = Matrix44{};
    *gPlatformProjMatrix = Matrix44{};
    Render().view = Matrix44{};
    Render().projection = Matrix44{};
    work.focus_flag = c.focus;
    work.pause_owner = c.pause;
    work.dim_level = c.dim;
    work.time_step = 1.0f;
    SystemWorkAt(*gSystemWork).switches.battle_flag = 0;
    BattleViewTask(0);
    // The camera's view is built first, and it is the view the renderer receives.
    EXPECT_EQ(float{work.view_matrix.m[15]}, 1.0f) << "the camera's view was built";
    EXPECT_EQ(FrameTasksMatrix(Render().view), FrameTasksMatrix(work.view_matrix));
    // The lens is set before the view: the view times the projection the lens gave the renderer.
    EXPECT_NE(float{Render().projection.m[0]}, 0.0f) << "the battle's lens reached the renderer";
    rex::GuestLocal<Matrix44> expected;
    MatrixMultiplyTo(expected.address(), rex::GuestAddressOf(&work.view_matrix),
                     rex::GuestAddressOf(&Render().projection));
    EXPECT_EQ(FrameTasksMatrix(*gViewProjPlatform), FrameTasksMatrix(*expected));
    std::vector<std::string> expected_fog(fog.begin(), fog.end() - (c.dimmed ? 0 : 1));
    EXPECT_EQ(Heard(fog), expected_fog);
    EXPECT_EQ(SystemWorkAt(*gSystemWork).switches.battle_flag, 1);
    if (c.dimmed) {
      ASSERT_EQ(applied.size(), sizeof(FogPreset));
      EXPECT_EQ(applied[1], BattleFogDimmed(*stage, work.dim_level).colour[1]);
      EXPECT_LT(applied[1], 200);
    }
  }
  screen = saved_screen;
}

TEST_F(BattleFrameTasksTest, FlushTaskDrawsThePartsAndRunsThePrimitiveGroup) {
  SystemWork& system = SystemWorkAt(*gSystemWork);
  system.switches.region_enable_draw = 1;
  system.switches.battle_flag = 1;
  BattleDrawFlushTask(0);
  EXPECT_EQ(Heard({"ModelQueueFlush", "PrimGroupRun"}), (std::vector<std::string>{"ModelQueueFlush", "PrimGroupRun"}));
  EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("PrimGroupRun")[0]), *gSystemWork + 156);
  EXPECT_EQ(system.switches.region_enable_draw, 0);
  EXPECT_EQ(system.switches.battle_flag, 0);
}

TEST_F(BattleFrameTasksTest, RoundTaskTakesTheSmallerSpeedAndAdoptsAKind4ComLevelOnce) {
  struct Case {
    float speed0, speed1, step;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BattleWork& work = Work();
  work.base_time_step = 2.0f;
  for (const Case c : {Case{0.5f, 2.0f, 1.0f}, Case{2.0f, 0.5f, 1.0f}, Case{nan, 0.25f, 0.5f}}) {
    work.fighters[0].speed_factor = c.speed0;
    work.fighters[1].speed_factor = c.speed1;
    work.frame_byte = 1;
    BattleRoundTask(0);
    EXPECT_EQ(static_cast<float>(work.time_step), c.step) << c.speed0 << " " << c.speed1;
    EXPECT_EQ(work.frame_byte, 0);
  }
  EXPECT_EQ(recorder_.Names().front(), "RoundStepCurrentPhase");
  for (const uint8_t kind : {uint8_t{1}, uint8_t{4}}) {
    recorder_.heard.clear();
    work.params.battle_kind = kind;
    work.com_level = 2;
    work.com_level_request = 3;
    BattleRoundTask(0);
    BattleRoundTask(0);
    const qvr1::testing::Steps names = recorder_.Names();
    const auto starts = std::count(names.begin(), names.end(), "ComAiStart");
    EXPECT_EQ(starts, kind == 4 ? 1 : 0) << "kind " << int{kind};
    EXPECT_EQ(work.com_level, kind == 4 ? 3 : 2) << "kind " << int{kind};
  }
}

}  // namespace
