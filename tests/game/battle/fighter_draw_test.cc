// The fighters' drawing: the fog pulled toward the flash colour and the focus
// tint, hidden fighters left out of the draw task and the view pass, the
// fighters' light sets, held items on the right bones, and the view position.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/control/battle_frame_tasks.h"
#include "game/battle/fighter/constants.h"
#include "game/battle/fighter/fighter_draw.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/light/scene_lights.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/script/engine/constants.h"
#include "game/script/model_views/model_view_pass.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::FighterCoreTest;
using qvr1::testing::Floats16;
using qvr1::testing::Gives;
using qvr1::testing::StepArguments;

std::optional<StepValue> Ran() { return std::monostate{}; }

class FighterDrawTest : public FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    using namespace qvr1::fighter;
    // The expected fog colours and near distances, and the view pass parameter, are worked out
    // from these numbers, so changing one here means reworking the case tables.
    const struct {
      uint32_t address;
      float value;
    } constants[] = {{kFocusFlashShare, 0.5f}, {kFocusTintA, 16.0f},     {kFocusTintB, 24.0f},
                     {kFocusFogFloor, 600.0f}, {kFlashFogFloor, 300.0f}, {kViewDirectionUp, 0.0f},
                     {kViewPassParamA, 0.75f}, {kViewPassParamB, 0.25f}};
    for (const auto& c : constants) rex::Store<float>(c.address, c.value);
    scratch_.emplace(0x200);
    const uint32_t eye = scratch_->Take(sizeof(Vec4));
    *rex::GuestPtr<Vec4>(eye) = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    Work().shown_camera = eye;
    Work().scene_light1 = scratch_->Take(sizeof(SceneLight));
    const uint32_t stage = scratch_->Take(sizeof(FogPreset));
    FogPreset& fog = *rex::GuestPtr<FogPreset>(stage);
    std::memcpy(fog.colour, kStageColour, 4);
    fog.near_distance = 100.0f;
    fog.far_distance = 2000.0f;
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins["EffectFogPresetGet"] = Gives(stage);
    recorder_.stand_ins["DrawSwapFogColor"] = Gives(uint32_t{0});
    // These words are markers, not addresses of real model instances. They let the view pass test
    // tell the two fighters apart; the held item test replaces them with real instances because it
    // needs bones.
    for (int32_t p = 0; p < 2; ++p) Fighter(p).model_instance = 0x100u + static_cast<uint32_t>(p);  // stood in
  }
  void TearDown() override {
    // The guest memory goes before the base fixture is taken down, the reverse of SetUp.
    scratch_.reset();
    FighterCoreTest::TearDown();
  }
  // The fighter each step of this name ran for, in order.
  std::vector<int32_t> FightersOf(const std::string& name) const {
    std::vector<int32_t> fighters;
    for (const auto& step : recorder_.heard) {
      // The first argument has to be held as a uint32_t, since std::get throws on any other type;
      // it is then mapped back to the player index.
      if (step.name == name) fighters.push_back(FighterIndexOf(std::get<uint32_t>(step.arguments[0])));
    }
    return fighters;
  }

  // As one word this is 0x09C86432. Byte 0, the 9, stays in every expected colour, while the other
  // three are mixed.
  static constexpr uint8_t kStageColour[4] = {9, 200, 100, 50};
  std::optional<qvr1::testing::GuestFile> scratch_;  // the stage's fog preset
  qvr1::testing::StepRecorder recorder_;
  // Declared after recorder_, so it is built later and destroyed earlier and does not outlive the
  // recorder it refers to.
  StepWatchScope watch_{recorder_};
};

TEST_F(FighterDrawTest, TheFogTakesTheFlashColourAndTheFocusedPlayersTint) {
  // A fade of 0.5 moves the stage's bytes 200, 100, 50 halfway to 16, 24, 0, giving 108, 62, 25 or
  // 0x6C3E19. In the last case half a flash comes first and gives 227, 50, 25 after truncation;
  // the tint then works at 0.5 × (1 - 0.5 × 0.5) = 0.375, which gives 147, 40, 15 or 0x93280F.
  const struct {
    const char* what;
    float flash;
    uint32_t flash_colour;
    float fade;
    // The tint applies when this equals the index of the fighter drawn, here 0; the cases with 1
    // must keep the stage colour or the plain flash.
    uint8_t focus_player;
    uint32_t colour;
    // The stage's 100 is raised but not lowered: a full flash brings it to 300, and a fade of 0.5
    // or -0.5 to 150, which is 600 × 0.5 × 0.5. The sign of the fade therefore matters for the
    // colour but not for the distance.
    float near_distance;
  } cases[] = {
      {"no flash, no focus: the stage fog", 0.0f, 0xAABBCCDD, 0.0f, 1, 0x09C86432, 100.0f},
      {"flash 1.0: the flash colour's bytes 1-3", 1.0f, 0xAABBCCDD, 0.0f, 1, 0x09BBCCDD, 300.0f},
      {"flash 1.0, other bytes", 1.0f, 0x12FE0001, 0.0f, 1, 0x09FE0001, 300.0f},
      {"the focused player is tinted", 0.0f, 0, 0.5f, 0, 0x096C3E19, 150.0f},
      {"the other player is not", 0.0f, 0, 0.5f, 1, 0x09C86432, 100.0f},
      {"a negative fade: no tint, yet a floor", 0.0f, 0, -0.5f, 0, 0x09C86432, 150.0f},
      {"the focused player with fade 0", 0.0f, 0, 0.0f, 0, 0x09C86432, 100.0f},
      {"half a flash, then the tint", 0.5f, 0x00FF0000, 0.5f, 0, 0x0993280F, 150.0f},
  };
  FighterWork& f = Fighter(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.flash_level = c.flash;
    f.flash_color = c.flash_colour;
    Work().dim_level = c.fade;
    Work().focus_player = c.focus_player;
    recorder_.heard.clear();
    uint8_t switches_while_drawn = 0;
    // The switches are read inside the draw step, because they are back at 0 once FighterDraw
    // returns.
    recorder_.stand_ins["HierDrawC"] = [&](StepArguments) {
      const DrawSwitches& s = SystemWorkAt(*gSystemWork).switches;
      switches_while_drawn = static_cast<uint8_t>(s.light_colour_switch + s.region_enable_global);
      return Ran();
    };
    const int32_t depth = *gMatrixStackDepth;
    FighterDraw(FighterAt(0));

    // The whole order is compared: the fog has to be set and enabled before the model is drawn,
    // and the second DrawSetFogEnable comes after it.
    EXPECT_EQ(recorder_.Names(),
              (qvr1::testing::Steps{"LightSelectMode", "SceneApplyCameraSet", "HierUpdateAttachments",
                                    "EffectFogApplyStage", "EffectFogPresetGet", "DrawSetFogAux", "DrawSwapFogColor",
                                    "DrawSetFogEnable", "HierDrawC", "DrawSetFogEnable"}));
    EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("DrawSwapFogColor")[0]), c.colour);
    const auto aux = recorder_.ArgumentsOf("DrawSetFogAux");
    EXPECT_EQ(std::get<float>(aux[0]), c.near_distance);
    EXPECT_EQ(std::get<float>(aux[1]), 2000.0f);
    EXPECT_EQ(switches_while_drawn, 2);
    const DrawSwitches& s = SystemWorkAt(*gSystemWork).switches;
    // A switch left on would carry over into whatever is drawn next.
    EXPECT_EQ(s.light_colour_switch + s.region_enable_global, 0);
    EXPECT_EQ(int32_t{*gMatrixStackDepth}, depth);
  }
}

TEST_F(FighterDrawTest, HiddenFightersAreNeitherDrawnNorHandedToTheViewPass) {
  // With the model words from SetUp, fighter 0's block is 0x2100 and fighter 1's is 0x2101.
  constexpr uint32_t kScene = 0x2000;  // blocks are this plus the model word
  rex::GuestLocal<uint8_t[80]> scene;
  std::memset(&(*scene)[0], 0, 80);
  rex::Store<float>(scene.address() + 16, 1.0f);
  recorder_.stand_ins["SceneGetSelectedRecord"] = Gives(scene.address());
  recorder_.stand_ins["ViewParamBlockCreate"] = [](StepArguments a) -> std::optional<StepValue> {
    return kScene + std::get<uint32_t>(a[0]);
  };
  const struct {
    const char* what;
    uint8_t hidden[2];
    // With cue 40 and argument 1053, the player other than script_player drops out of the view
    // pass but is still drawn by the draw task. The arguments 1051 and 1055 lie outside the range
    // and change nothing.
    int32_t cue, cue_argument;
    int16_t script_player;
    std::vector<int32_t> drawn;
    std::vector<uint32_t> listed;  // the blocks handed to the view pass
  } cases[] = {
      {"both shown", {0, 0}, 0, 0, 0, {0, 1}, {0x2100, 0x2101}},
      {"fighter 0 hidden", {1, 0}, 0, 0, 0, {1}, {0x2101}},
      {"both hidden: no view pass", {1, 1}, 0, 0, 0, {}, {}},
      {"the cue keeps out the player without the script", {0, 0}, 40, 1053, 1, {0, 1}, {0x2101}},
      {"a cue argument below the range", {0, 0}, 40, 1051, 1, {0, 1}, {0x2100, 0x2101}},
      {"a cue argument above the range", {0, 0}, 40, 1055, 1, {0, 1}, {0x2100, 0x2101}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t p = 0; p < 2; ++p) Fighter(p).hide_byte = c.hidden[p];
    rex::Store<int32_t>(kScriptBattleWordA, c.cue);
    rex::Store<int32_t>(kScriptBattleWordB, c.cue_argument);
    Work().sequence_player = c.script_player;
    // Neither 5 nor 6 is a value the pass writes, so finding them afterwards shows that the
    // parameters were left alone.
    gRenderStateParams->a = 5.0f;
    gRenderStateParams->b = 6.0f;
    std::vector<uint32_t> listed;
    // Stays 0 when the view pass does not render, which the check below expects for two hidden
    // fighters.
    float param_during = 0.0f;
    recorder_.stand_ins["ViewRender3D"] = [&](StepArguments a) {
      // The pass hands over the address of a list of four-byte block words and their count.
      for (int32_t i = 0; i < std::get<int32_t>(a[1]); ++i) {
        listed.push_back(rex::Load<uint32_t>(std::get<uint32_t>(a[0]) + 4 * static_cast<uint32_t>(i)));
      }
      param_during = gRenderStateParams->a;
      return Ran();
    };
    recorder_.heard.clear();
    FighterDrawTask(0);
    EXPECT_EQ(FightersOf("HierDrawC"), c.drawn);

    // Cleared between the two tasks, since drawing a fighter also runs HierUpdateAttachments and
    // would add to the list checked next.
    recorder_.heard.clear();
    FighterViewPassTask(0);
    // Attachments are updated for both fighters in every case, hidden or not.
    EXPECT_EQ(FightersOf("HierUpdateAttachments"), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(listed, c.listed);
    const bool rendered = !c.listed.empty();
    EXPECT_EQ(param_during, rendered ? 0.75f : 0.0f);
    // After rendering, the parameters are set to 0 rather than put back to 5 and 6; without
    // rendering they are not touched.
    EXPECT_EQ(float{gRenderStateParams->a}, rendered ? 0.0f : 5.0f);
    EXPECT_EQ(float{gRenderStateParams->b}, rendered ? 0.0f : 6.0f);
  }
}

TEST_F(FighterDrawTest, TheBattleLightFollowsTheEyeAndEachLightSetTakesVectorsTwoAndSixFromTheSecondGroup) {
  recorder_.stand_ins["SceneLightsEvaluate"] = [&](StepArguments a) {
    const uint32_t out = std::get<uint32_t>(a[0]);
    const auto& target = *rex::GuestPtr<LightTarget>(std::get<uint32_t>(a[1]));
    // Marks where a vector came from: 1 for the call with 256 as its third argument, 2 for the
    // other group. The y value holds the vector's index and z the target's x, so a copy from the
    // wrong place shows.
    const float tag = std::get<uint32_t>(a[2]) == 256 ? 1.0f : 2.0f;
    for (uint32_t v = 0; v < 8; ++v) {
      *rex::GuestPtr<Vec4>(out + 16 * v) = Vec4{tag, float(v), target.position.x, 0.0f};
    }
    return Ran();
  };
  for (int32_t p = 0; p < 2; ++p) Fighter(p).ref_points[0] = Vec4{10.0f + float(p), 0.0f, 0.0f, 1.0f};
  FighterDrawTask(0);
  const Vec4& light = rex::GuestPtr<SceneLight>(Work().scene_light1)->position;
  // The eye stands at (1, 2, 3), so the expected light is 24 higher in y and unchanged in x and z.
  EXPECT_EQ((std::vector<float>{light.x, light.y, light.z, light.w}), (std::vector<float>{1.0f, 26.0f, 3.0f, 1.0f}))
      << "the battle light follows the eye, raised";
  for (int32_t p = 0; p < 2; ++p) {
    for (uint32_t v = 0; v < 8; ++v) {
      const Vec4& got = *reinterpret_cast<const Vec4*>(Fighter(p).light_set + 16 * v);
      // Vectors 2 and 6 must come from the second evaluation and the rest from the first; y then
      // confirms that each kept its own index.
      EXPECT_EQ(float{got.x}, v == 2 || v == 6 ? 2.0f : 1.0f) << p << " vector " << v;
      EXPECT_EQ(float{got.y}, float(v));
      EXPECT_EQ(float{got.z}, 10.0f + float(p)) << "evaluated at point 0";
    }
  }
}

TEST_F(FighterDrawTest, HeldItemsAreDrawnOnTheRightBones) {
  // Each fighter: a model instance whose node n sits at (n, 100 p, 0), bone
  // slot k naming node 3 + k, and an item table whose item d has root 0xA000 + 16 p + d.
  qvr1::testing::GuestFile file(0x10000);
  // Both fighters get distinct node heights and item roots, so a recorded draw tells whose
  // skeleton and whose item table were used.
  for (int32_t p = 0; p < 2; ++p) {
    FighterWork& f = Fighter(p);
    const uint32_t instance = file.Take(sizeof(ModelInstance));
    const uint32_t world = file.Take(sizeof(Matrix44) * 24);
    for (uint32_t n = 0; n < 24; ++n) {
      Floats16 m = qvr1::testing::kIdentity;
      m[12] = float(n);
      m[13] = 100.0f * float(p);
      SetMat(world + sizeof(Matrix44) * n, m);
    }
    InstanceAt(instance).world = world;
    InstanceAt(instance).node_count = 24;
    f.model_instance = instance;
    // Slot and node numbers differ by 3, so using a slot directly as a node index would give the
    // wrong x.
    for (int32_t k = 0; k < kFighterRefPointCount; ++k) f.bone_tables[0][k] = static_cast<int16_t>(3 + k);
    f.bone_source = rex::GuestAddressOf(&f.bone_tables[0][0]);
    const uint32_t data = file.Take(32);
    const uint32_t table = file.Take(32 * 4);
    // The chain to an item is the model data's word at 20, then a 32-byte row per item, the model
    // word at 4 in that row, and the root at 8 in the model.
    rex::Store<uint32_t>(data + 20, table);
    for (uint32_t d = 0; d < 4; ++d) {
      const uint32_t model = file.Take(16);
      rex::Store<uint32_t>(model + 8, 0xA000u + 16u * static_cast<uint32_t>(p) + d);
      rex::Store<uint32_t>(table + 32 * d + 4, model);
    }
    f.model_data[0] = data;
    // With facing and tilt at 0 the placement is a plain shift, so a drawn x is 1000 or 2000 plus
    // the node number.
    f.position = Vec4{1000.0f * float(p + 1), 0.0f, 0.0f, 1.0f};
    f.facing = 0;
    f.tilt_angle = 0;
  }
  struct Drawn {
    uint32_t root;
    float x, y;
    bool operator==(const Drawn&) const = default;
  };
  // A positive slot on fighter 0 means its own bone slot plus one: 2 is slot 1, node 4, x = 1000 +
  // 4. A negative slot on fighter 1 puts fighter 0's item on fighter 1's bone: -3 is slot 2, node
  // 5, x = 2000 + 5. A slot of 0 draws nothing, and fighter 0's own -1 does not draw its item
  // either.
  const struct {
    const char* what;
    // Item 0 means empty hands although row 0 of the table is filled in, so drawing it by mistake
    // would be recorded as root 0xA000.
    uint8_t item;
    int8_t slot0, slot1;
    std::vector<Drawn> drawn;
  } cases[] = {
      {"on its own slot 1 and the opponent's slot 0", 1, 2, -1, {{0xA001, 1004.0f, 0.0f}, {0xA001, 2003.0f, 100.0f}}},
      {"no item: nothing", 0, 2, -1, {}},
      {"its own slot 0 only", 2, 1, 0, {{0xA002, 1003.0f, 0.0f}}},
      {"the opponent's slot 2 only", 3, -1, -3, {{0xA003, 2005.0f, 100.0f}}},
      {"a slot past the bone table is refused", 1, 21, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fighter(0).held_item = c.item;
    Fighter(0).held_item_slot = c.slot0;
    Fighter(1).held_item_slot = c.slot1;
    std::vector<Drawn> drawn;
    recorder_.stand_ins["HierDrawA"] = [&](StepArguments a) {
      // The current matrix is read at the moment of the draw, as the stack is back at its old
      // depth when the call returns.
      const Floats16 m = Current();
      drawn.push_back({std::get<uint32_t>(a[0]), m[12], m[13]});
      return Ran();
    };
    const int32_t depth = *gMatrixStackDepth;
    FighterDrawHeldItem(FighterAt(0));
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(int32_t{*gMatrixStackDepth}, depth);
  }
}

TEST_F(FighterDrawTest, TheViewPositionIsDividedByTheDepthInFrontOfTheViewer) {
  Floats16 view = qvr1::testing::kIdentity;
  view[12] = 1.0f;  // a translation: the point's w counts as 1
  SetMat(rex::GuestAddressOf(&Work().view_matrix), view);
  // In front of the viewer z is negative: (1, 3, -4) becomes x = (1 + 1) / 4 = 0.5 and y = -3 / 4
  // = -0.75. With z at 0 or above nothing is divided and y keeps its sign, so (1, 3, 4) gives 2
  // and 3. Had the w of 7 been used, the x before division would be 8 instead of 2.
  const struct {
    Vec4 point;
    float x, y;
  } cases[] = {
      {{1.0f, 3.0f, -4.0f, 7.0f}, 0.5f, -0.75f},
      {{1.0f, 3.0f, 4.0f, 7.0f}, 2.0f, 3.0f},
      {{-3.0f, -2.0f, 0.0f, 0.0f}, -2.0f, -2.0f},
  };
  Floats16 before = qvr1::testing::kIdentity;
  // Makes the matrix differ from the identity, so a call that reset the current matrix instead of
  // keeping it would be noticed.
  before[5] = 2.0f;
  SetMat(gMatrixCurrent.address(), before);
  for (const auto& c : cases) {
    Fighter(0).ref_points[0] = c.point;
    FighterUpdateViewPosition(FighterAt(0));
    EXPECT_EQ(float{Fighter(0).command.view_x}, c.x);
    EXPECT_EQ(float{Fighter(0).command.view_y}, c.y);
    EXPECT_EQ(Current(), before) << "the current matrix is kept";
  }
}

}  // namespace
