// The fighters' drawing, read from what the recording renderer was handed:
// each fighter's batches under the fog pulled toward its flash colour and the
// focused player's tint, hidden fighters left out, and held items on the
// right bones of either fighter, and the fighters the view pass draws black;
// besides, the fighters' light sets and the view position.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "game/battle/control/battle_frame_tasks.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_draw.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter_core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/light/scene_lights.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/script/engine/constants.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

// The render state's first parameter when the view pass last reached its texture matrix.
float g_view_param_during = 0.0f;
// The objects attached to the fighters' meshes whose attachment walk began, in order.
std::vector<uint32_t> g_walks_begun;

}  // namespace

void FighterDrawTestNoteViewParam(uint32_t /*destination*/, uint32_t /*view*/) {
  g_view_param_during = gRenderStateParams->a;
}
void FighterDrawTestWalkBegins(uint32_t object) { g_walks_begun.push_back(object); }
void FighterDrawTestWalkEnds(uint32_t /*object*/) {}
REX_FUNC(FighterDrawTestNoteViewParam);
REX_FUNC(FighterDrawTestWalkBegins);
REX_FUNC(FighterDrawTestWalkEnds);
REX_GLOBAL(rex::OperationTable<kAttachedEnd + 1>, gFighterDrawTestAttachedTable);

namespace {

using qvr1::testing::DrawnPart;
using qvr1::testing::FighterCoreTest;
using qvr1::testing::FighterPlan;
using qvr1::testing::Floats16;
using qvr1::testing::Gives;

// The batches of fighter p's meshes draw as ids from kFighterBatchIds * (p + 1).
constexpr uint32_t kFighterBatchIds = 1000;
// Fighter 0 is character 21, whose held item node is drawn on a bone, not in its body.
constexpr int16_t kHeldItemCharacter = 21;

class FighterDrawTest : public FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    noted_.emplace();
    using namespace qvr1::fighter;
    const struct {
      uint32_t address;
      float value;
    } constants[] = {{kFocusFlashShare, 0.5f}, {kFocusTintA, 16.0f},     {kFocusTintB, 24.0f},
                     {kFocusFogFloor, 600.0f}, {kFlashFogFloor, 300.0f}, {kViewDirectionUp, 0.0f},
                     {kViewPassParamA, 0.75f}, {kViewPassParamB, 0.25f}};
    for (const auto& c : constants) rex::Store<float>(c.address, c.value);
    scratch_.emplace(0x400);
    const uint32_t eye = scratch_->Take(sizeof(Vec4));
    *rex::GuestPtr<Vec4>(eye) = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    Work().shown_camera = eye;
    Work().scene_light1 = scratch_->Take(sizeof(SceneLight));
    const uint32_t stage = scratch_->Take(sizeof(FogPreset));
    FogPreset& fog = *rex::GuestPtr<FogPreset>(stage);
    std::memcpy(fog.colour, kStageColour, 4);
    fog.near_distance = 100.0f;
    fog.far_distance = 2000.0f;
    recorder_.stand_ins.IfAsked("EffectFogPresetGet") = Gives(stage);
    recorder_.stand_ins["StreamStop"] = qvr1::testing::kSkip;

    Fighter(0).character = kHeldItemCharacter;
    // Each fighter's meshes draw over a geometry record of its own, whose second stream word is the object
    // attached to them (none unless a test attaches one).
    const uint32_t geometry1 = scratch_->Take(sizeof(ModelGeometry));
    *rex::GuestPtr<ModelGeometry>(geometry1) = *rex::GuestPtr<ModelGeometry>(geometry());
    geometries_ = {geometry(), geometry1};
    FighterPlan plans[2];
    for (int32_t p = 0; p < 2; ++p) {
      plans[p].mesh_geometry = geometries_[p];
      plans[p].batch_ids = kFighterBatchIds * static_cast<uint32_t>(p + 1);
    }
    RequestFighters(plans[0], plans[1]);
    ASSERT_EQ(FighterLoadFinish(0), 1);
    nodes_ = static_cast<uint32_t>(plans[0].nodes);
    item_ = NodeIndex(plans[0], qvr1::testing::kFighterHeldItemNode);
    ASSERT_EQ(Fighter(0).held_item, item_) << "character 21 holds its item node";
    TakeDrawn();
  }
  void TearDown() override {
    FighterTerm();
    scratch_.reset();
    FighterCoreTest::TearDown();
  }

  static int32_t FighterOfBatch(uint32_t id) { return static_cast<int32_t>(id / kFighterBatchIds) - 1; }
  // The parts drawn since the last call, by the fighter whose mesh they are.
  std::map<int32_t, std::vector<DrawnPart>> TakeDrawnByFighter() {
    std::map<int32_t, std::vector<DrawnPart>> parts;
    for (const DrawnPart& part : TakeDrawn()) parts[FighterOfBatch(part.id)].push_back(part);
    return parts;
  }

  static constexpr uint8_t kStageColour[4] = {9, 200, 100, 50};
  static constexpr uint32_t kStageFog = 0x09C86432;
  // The eye, the battle light, the stage's fog preset, fighter 1's geometry record and attached objects.
  std::optional<qvr1::testing::GuestFile> scratch_;
  std::array<uint32_t, 2> geometries_{};
  uint32_t nodes_ = 0;
  int16_t item_ = -1;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(FighterDrawTest, EachFightersBatchesTakeItsFlashColourAndTheFocusedPlayersTint) {
  const struct {
    const char* what;
    float flash;
    uint32_t flash_colour;
    float fade;
    uint8_t focus_player;
    uint32_t colours[2];
    float near_distances[2];  // the stage's 100, raised to the flash's or the focus's floor
  } cases[] = {
      {"no flash, no focus: the stage fog", 0.0f, 0xAABBCCDD, 0.0f, 1, {kStageFog, kStageFog}, {100.0f, 100.0f}},
      {"flash 1.0: the flash colour's bytes 1-3", 1.0f, 0xAABBCCDD, 0.0f, 1, {0x09BBCCDD, kStageFog}, {300.0f, 100.0f}},
      {"flash 1.0, other bytes", 1.0f, 0x12FE0001, 0.0f, 1, {0x09FE0001, kStageFog}, {300.0f, 100.0f}},
      {"the focused player is tinted", 0.0f, 0, 0.5f, 0, {0x096C3E19, kStageFog}, {150.0f, 100.0f}},
      {"only the focused player", 0.0f, 0, 0.5f, 1, {kStageFog, 0x096C3E19}, {100.0f, 150.0f}},
      {"a negative fade: no tint, yet a floor", 0.0f, 0, -0.5f, 0, {kStageFog, kStageFog}, {150.0f, 100.0f}},
      {"the focused player with fade 0", 0.0f, 0, 0.0f, 0, {kStageFog, kStageFog}, {100.0f, 100.0f}},
      {"half a flash, then the tint", 0.5f, 0x00FF0000, 0.5f, 0, {0x0993280F, kStageFog}, {150.0f, 100.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fighter(0).flash_level = c.flash;
    Fighter(0).flash_color = c.flash_colour;
    Work().dim_level = c.fade;
    Work().focus_player = c.focus_player;
    const int32_t depth = *gMatrixStackDepth;
    FighterDrawTask(0);

    auto parts = TakeDrawnByFighter();
    EXPECT_EQ(parts[0].size(), nodes_ - 1) << "fighter 0's body without its held item node";
    EXPECT_EQ(parts[1].size(), nodes_);
    for (int32_t p = 0; p < 2; ++p) {
      std::set<uint32_t> colours, fog;
      std::set<std::pair<float, float>> distances;
      std::set<std::pair<bool, bool>> switches;
      for (const DrawnPart& part : parts[p]) {
        colours.insert(part.fog_colour);
        fog.insert(part.fog);
        distances.insert({part.fog_aux_a, part.fog_aux_b});
        switches.insert({part.light_colour_switch, part.region_global_switch});
      }
      EXPECT_EQ(switches, (std::set<std::pair<bool, bool>>{{true, true}}))
          << "both draw switches on while fighter " << p << " is drawn";
      EXPECT_EQ(colours, std::set<uint32_t>{c.colours[p]}) << "fighter " << p;
      EXPECT_EQ(fog, std::set<uint32_t>{kFogOn}) << "fighter " << p;
      EXPECT_EQ(distances, (std::set<std::pair<float, float>>{{c.near_distances[p], 2000.0f}})) << "fighter " << p;
    }
    EXPECT_EQ(uint32_t{*gFogEnable}, 0u) << "the fog is off again after the fighters";
    const DrawSwitches& s = SystemWorkAt(*gSystemWork).switches;
    EXPECT_EQ(s.light_colour_switch + s.region_enable_global, 0);
    EXPECT_EQ(int32_t{*gMatrixStackDepth}, depth);
  }
}

TEST_F(FighterDrawTest, HiddenFightersDrawNoBatches) {
  const struct {
    const char* what;
    uint8_t hidden[2];
    std::vector<int32_t> drawn;
  } cases[] = {
      {"both shown", {0, 0}, {0, 1}},
      {"fighter 0 hidden", {1, 0}, {1}},
      {"fighter 1 hidden", {0, 1}, {0}},
      {"both hidden", {1, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t p = 0; p < 2; ++p) Fighter(p).hide_byte = c.hidden[p];
    FighterDrawTask(0);
    std::vector<int32_t> drawn;
    for (const auto& [fighter, parts] : TakeDrawnByFighter()) drawn.push_back(fighter);
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(FighterDrawTest, HeldItemsAreDrawnOnTheRightBones) {
  for (int32_t p = 0; p < 2; ++p) {
    Fighter(p).facing = 0;
    Fighter(p).tilt_angle = 0;
  }
  // Fighter 1's bones stand higher in its model than fighter 0's.
  const ModelInstance& model1 = InstanceAt(Fighter(1).model_instance);
  for (int32_t n = 0; n < model1.node_count; ++n) model1.world.get()[n].m[13] += 50.0f;
  // Where the item node lands on bone slot k of fighter p: its local offset
  // carried by the bone's world matrix, at the fighter's position.
  const FighterPlan plan;
  const qvr1::testing::Floats3 offset = qvr1::testing::FighterModelNodes(plan)[item_].translation;
  const auto on_bone = [&](int32_t p, int32_t k) {
    const FighterWork& f = Fighter(p);
    const Matrix44& bone = InstanceAt(f.model_instance).world.get()[f.bone_tables[0][k]];
    const float position[3] = {f.position.x, f.position.y, f.position.z};
    std::vector<double> at(3);
    for (int j = 0; j < 3; ++j) {
      at[j] = double{bone.m[12 + j]} + double{position[j]};
      for (int i = 0; i < 3; ++i) at[j] += double{offset[i]} * double{bone.m[4 * i + j]};
    }
    return at;
  };
  struct Placed {
    int32_t fighter;
    int32_t slot;
  };
  constexpr int8_t kHandR = 10;  // the right hand's bone slot
  const struct {
    const char* what;
    bool holds;
    int8_t slot0, slot1;
    std::vector<Placed> drawn;
  } cases[] = {
      {"on its own slot 1 and the opponent's slot 0", true, 2, -1, {{0, 1}, {1, 0}}},
      {"its own slot 0 only", true, 1, 0, {{0, 0}}},
      {"the opponent's right hand", true, 0, -(kHandR + 1), {{1, kHandR}}},
      {"no slot: not drawn", true, 0, 0, {}},
      {"no item: not drawn", false, 2, -1, {}},
      {"a slot past the bone table is refused", true, 21, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fighter(0).held_item = c.holds ? static_cast<uint8_t>(item_) : 0;
    Fighter(0).held_item_slot = c.slot0;
    Fighter(1).held_item_slot = c.slot1;
    const int32_t depth = *gMatrixStackDepth;
    FighterDraw(FighterAt(0));
    const std::vector<DrawnPart> drawn = TakeDrawn();
    ASSERT_EQ(drawn.size(), nodes_ - 1 + c.drawn.size());
    for (size_t i = 0; i < c.drawn.size(); ++i) {
      const DrawnPart& item = drawn[nodes_ - 1 + i];
      EXPECT_EQ(item.id, kFighterBatchIds + static_cast<uint32_t>(item_)) << "fighter 0's item node, after its body";
      const std::vector<double> at = on_bone(c.drawn[i].fighter, c.drawn[i].slot);
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(item.world[12 + j], at[j], 1e-3) << "item " << i << " axis " << j;
    }
    EXPECT_EQ(int32_t{*gMatrixStackDepth}, depth);
  }
}

TEST_F(FighterDrawTest, TheViewPassTakesTheShownFightersThatNoCueKeepsOut) {
  // The stage's lighting record (stage 0, variant 0, record 0) gives the blocks their direction.
  rex::Store<float>(rex::GuestAddressOf(&(*gStageLightRecords)[0]) + 16, 1.0f);
  // The pass reaches its texture matrix through the view pass's link word while it renders.
  gViewPassLinks->slots[kLinkViewTextureMatrix] = rex::GuestAddressOfFunction<&FighterDrawTestNoteViewParam>();
  // An object attached to each fighter's model, which hears its attachment walks begin: the root of the
  // model's node tree (whose meshes are all in the switch tree) takes the mesh of a one-node tree over the
  // fighter's geometry record, whose second stream word is the object.
  const uint32_t table = rex::FillOperationTable(gFighterDrawTestAttachedTable,
                                                 {rex::Operation<&FighterDrawTestWalkBegins>(kAttachedBegin),
                                                  rex::Operation<&FighterDrawTestWalkEnds>(kAttachedEnd)});
  std::array<uint32_t, 2> attached{};
  for (int32_t p = 0; p < 2; ++p) {
    attached[p] = scratch_->Take(16);
    rex::Store<uint32_t>(attached[p], table);
    rex::GuestPtr<ModelGeometry>(geometries_[p])->second_stream = attached[p];
    const uint32_t carrier =
        qvr1::testing::WriteNodeTree(file(), {{.mesh = qvr1::testing::MeshPlan{.geometry = geometries_[p]}}});
    const ModelInstance& model = InstanceAt(Fighter(p).model_instance);
    HierNode& root = *rex::GuestPtr<ModelData>(ModelFileData(*model.selection->file))->nodes;
    root.mesh = rex::GuestPtr<HierNode>(carrier)->mesh;
  }
  const struct {
    const char* what;
    uint8_t hidden[2];
    int32_t cue, cue_argument;
    int16_t script_player;
    std::vector<int32_t> silhouetted;  // the fighters the view pass drew black, in order
  } cases[] = {
      {"both shown", {0, 0}, 0, 0, 0, {0, 1}},
      {"fighter 0 hidden", {1, 0}, 0, 0, 0, {1}},
      {"both hidden: no view pass", {1, 1}, 0, 0, 0, {}},
      {"the cue keeps out the player without the script", {0, 0}, 40, 1053, 1, {1}},
      {"a cue argument below the range", {0, 0}, 40, 1051, 1, {0, 1}},
      {"a cue argument above the range", {0, 0}, 40, 1055, 1, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t p = 0; p < 2; ++p) Fighter(p).hide_byte = c.hidden[p];
    rex::Store<int32_t>(kScriptBattleWordA, c.cue);
    rex::Store<int32_t>(kScriptBattleWordB, c.cue_argument);
    Work().sequence_player = c.script_player;
    gRenderStateParams->a = 5.0f;
    gRenderStateParams->b = 6.0f;
    g_view_param_during = 0.0f;
    g_walks_begun.clear();
    FighterViewPassTask(0);
    EXPECT_EQ(g_walks_begun, (std::vector<uint32_t>{attached[0], attached[1]})) << "hidden or not";
    std::vector<int32_t> silhouetted;
    for (const DrawnPart& part : TakeDrawn()) {
      EXPECT_EQ(part.global_colour, (qvr1::testing::Floats4{0.0f, 0.0f, 0.0f, 1.0f})) << "drawn black";
      const int32_t fighter = FighterOfBatch(part.id);
      if (silhouetted.empty() || silhouetted.back() != fighter) silhouetted.push_back(fighter);
    }
    EXPECT_EQ(silhouetted, c.silhouetted);
    const bool rendered = !c.silhouetted.empty();
    EXPECT_EQ(g_view_param_during, rendered ? 0.75f : 0.0f);
    EXPECT_EQ(float{gRenderStateParams->a}, rendered ? 0.0f : 5.0f);
    EXPECT_EQ(float{gRenderStateParams->b}, rendered ? 0.0f : 6.0f);
  }
  gViewPassLinks->slots[kLinkViewTextureMatrix] = 0u;
  for (const uint32_t g : geometries_) rex::GuestPtr<ModelGeometry>(g)->second_stream = 0u;
}

TEST_F(FighterDrawTest, TheBattleLightFollowsTheEyeAndEachLightSetTakesVectorsTwoAndSixFromTheSecondGroup) {
  // Three directional lights in each of the fighters' groups, brightest first, and in the first group a
  // point light right beside fighter 0's point 0 that falls off before fighter 1's.
  SceneLightPoolInit();
  constexpr uint16_t kGroups[2] = {kSceneLightEnabled | 0x100, kSceneLightEnabled | 0x200};
  auto add = [](uint16_t type, uint16_t flags, Vec4 position, Vec4 direction, Vec4 colour) {
    SceneLight& light = *rex::GuestPtr<SceneLight>(SceneLightAlloc());
    light.type = type;
    light.flags = flags;
    light.position = position;
    light.direction = direction;
    light.colour = colour;
    light.falloff_start = 0.25f;
    light.falloff_end = 0.5f;
  };
  const auto direction_of = [](int32_t group, int32_t i) {
    return group == 0 ? Vec4{float(i + 1), 0.0f, 0.0f, 0.0f} : Vec4{0.0f, float(i + 1), 0.0f, 0.0f};
  };
  const auto colour_of = [](int32_t group, int32_t i) { return Vec4{float(3 - i), float(group), 0.0f, 1.0f}; };
  for (int32_t group = 0; group < 2; ++group) {
    for (int32_t i = 0; i < 3; ++i) {
      add(kSceneLightDirectional, kGroups[group], {}, direction_of(group, i), colour_of(group, i));
    }
  }
  const Vec4 beside{10.0f, 0.0f, -0.1f, 1.0f};
  const Vec4 point_colour{10.0f, 10.0f, 10.0f, 1.0f};
  add(kSceneLightPoint, kGroups[0] | kSceneLightFalloffLinear, beside, {}, point_colour);
  const Vec4 ambient{0.5f, 0.25f, 0.125f, 1.0f};
  *gSceneLightVector = ambient;
  rex::Store<float>(qvr1::fighter::kLightQueryRadius, 0.0f);
  for (int32_t p = 0; p < 2; ++p) Fighter(p).ref_points[0] = Vec4{10.0f + float(p), 0.0f, 0.0f, 1.0f};
  FighterDrawTask(0);
  const Vec4& light = rex::GuestPtr<SceneLight>(Work().scene_light1)->position;
  EXPECT_EQ((std::vector<float>{light.x, light.y, light.z, light.w}), (std::vector<float>{1.0f, 26.0f, 3.0f, 1.0f}))
      << "the battle light follows the eye, raised";
  const auto floats = [](const Vec4& v) { return std::vector<float>{v.x, v.y, v.z, v.w}; };
  const Vec4 toward_fighter0{0.0f, 0.0f, 1.0f, 0.0f};
  const Vec4 last_direction{0.0f, 0.0f, 0.0f, 1.0f};
  const struct {
    const char* what;
    Vec4 vectors[8];
  } expected[2] = {
      {"fighter 0: the point light first",
       {toward_fighter0, direction_of(0, 0), direction_of(1, 2), last_direction, point_colour, colour_of(0, 0),
        colour_of(1, 2), ambient}},
      {"fighter 1: out of the point light's reach",
       {direction_of(0, 0), direction_of(0, 1), direction_of(1, 2), last_direction, colour_of(0, 0), colour_of(0, 1),
        colour_of(1, 2), ambient}},
  };
  for (int32_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(expected[p].what);
    for (uint32_t v = 0; v < 8; ++v) {
      const Vec4& got = *reinterpret_cast<const Vec4*>(Fighter(p).light_set + 16 * v);
      EXPECT_EQ(floats(got), floats(expected[p].vectors[v])) << "vector " << v;
    }
  }
}

TEST_F(FighterDrawTest, TheViewPositionIsDividedByTheDepthInFrontOfTheViewer) {
  Floats16 view = qvr1::testing::kIdentity;
  view[12] = 1.0f;  // a translation: the point's w counts as 1
  Store(rex::GuestAddressOf(&Work().view_matrix), view);
  const struct {
    Vec4 point;
    float x, y;
  } cases[] = {
      {{1.0f, 3.0f, -4.0f, 7.0f}, 0.5f, -0.75f},
      {{1.0f, 3.0f, 4.0f, 7.0f}, 2.0f, 3.0f},
      {{-3.0f, -2.0f, 0.0f, 0.0f}, -2.0f, -2.0f},
  };
  Floats16 before = qvr1::testing::kIdentity;
  before[5] = 2.0f;
  Store(gMatrixCurrent.address(), before);
  for (const auto& c : cases) {
    Fighter(0).ref_points[0] = c.point;
    FighterUpdateViewPosition(FighterAt(0));
    EXPECT_EQ(float{Fighter(0).command.view_x}, c.x);
    EXPECT_EQ(float{Fighter(0).command.view_y}, c.y);
    EXPECT_EQ(Matrix(gMatrixCurrent.address()), before) << "the current matrix is kept";
  }
}

}  // namespace
