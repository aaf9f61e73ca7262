// The battle scene's model slots: files and instances, sounds (read from the
// sound rig), motion times, weights, node positions and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/data/model_file.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/loader_records.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/scene/battle_scene/sub_module_fixture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

// What the slots' attached object hears: its operations, and the member's x.
std::vector<std::string>& AttachedHeard() {
  static std::vector<std::string> heard;
  return heard;
}

}  // namespace

void SlotAttachedBegin(uint32_t) { AttachedHeard().push_back("Begin"); }
void SlotAttachedEnd(uint32_t) { AttachedHeard().push_back("End"); }
void SlotAttachedMember(uint32_t, uint32_t, uint32_t member, uint32_t position, uint32_t, uint32_t, uint32_t) {
  AttachedHeard().push_back("Member " + std::to_string(member) + " at x " +
                            std::to_string(static_cast<int>(rex::GuestPtr<Vec4>(position)->x)));
}
REX_FUNC(SlotAttachedBegin);
REX_FUNC(SlotAttachedEnd);
REX_FUNC(SlotAttachedMember);
REX_GLOBAL(rex::OperationTable<6>, gSlotAttachedTable);

namespace {

using qvr1::testing::GuestFile;
using qvr1::testing::HandleReferences;
using qvr1::testing::NodePlan;
using qvr1::testing::RequestsTaken;
using qvr1::testing::SoundDriverRig;
using qvr1::testing::StepArguments;
using qvr1::testing::Steps;

class ModelSlotsTest : public qvr1::testing::SubModuleTest {
 protected:
  void SetUp() override { SubModuleTest::SetUp(); }
  void TearDown() override {
    files_.clear();
    SubModuleTest::TearDown();
  }

  static std::vector<NodePlan> Nodes() {
    return {{.name = "Hips"},
            {.name = "NHEAD", .parent = 0, .translation = {0, 10, 0}},
            {.name = "NLF", .parent = 0, .translation = {2, 0, 0}}};
  }
  // Model and motion requests for slot n (a motion of one track of `frames` frames).
  void GiveFiles(int32_t n, int32_t frames = 4, const std::vector<NodePlan>& nodes = Nodes()) {
    SceneModelSlot& slot = (*gSceneSlots)[n];
    GuestFile& file = *files_.emplace_back(std::make_unique<GuestFile>(0x2000));
    const uint32_t model = qvr1::testing::WriteModelFile(file, nodes, {{.alternatives = {nodes[0]}}}, 1);
    const uint32_t motion = qvr1::testing::WriteMotionSet(
        file, {{"Hips"}, {{.frames = frames, .tracks = {qvr1::testing::TrackPlan{.rotation = {{0, 0, 0, 0}}}}}}});
    slot.handles[kSlotModelFile] = LoadedRequest(model);
    slot.handles[kSlotMotionFile] = LoadedRequest(motion);
    motion_ = motion;
  }
  // Loads nothing, binds slots with files for those in `with_files`, starts.
  void StartSlots(std::vector<int32_t> with_files) {
    for (int32_t n = 0; n < kSceneSlotCount; ++n) (*gSceneSlots)[n].index = static_cast<int16_t>(n);
    Slot(1).two_channels = 1;
    for (int32_t n : with_files) GiveFiles(n);
    for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotBind(SlotAddress(n));
    BattleSceneCameraBind();
    SceneSlotsStart();
  }
  static SceneModelSlot& Slot(int32_t n) { return (*gSceneSlots)[n]; }

  std::vector<std::unique_ptr<GuestFile>> files_;  // a model file starts its own
  uint32_t motion_ = 0;
};

TEST_F(ModelSlotsTest, BindBuildsTheInstanceFindsTheNamedNodesAndSetsUpTheCue) {
  Slot(1).index = 1;
  Slot(1).two_channels = 1;
  GiveFiles(1);
  SceneSlotBind(SlotAddress(1));
  const SceneModelSlot& slot = Slot(1);
  ASSERT_NE(slot.instance, 0u);
  ASSERT_NE(slot.track_state, 0u);
  const ModelInstance& instance = InstanceAt(slot.instance);
  EXPECT_NE(instance.players[kPlayerB].nodes.address(), 0u) << "slot 1 plays a second channel";
  EXPECT_EQ(instance.motions[0].address(), motion_) << "the motion is bound as motion 1";
  std::vector<int32_t> nodes(std::begin(slot.nodes), std::end(slot.nodes));
  std::vector<int32_t> expected(kSceneSlotNodes, -1);
  expected[0] = 0;   // the base node
  expected[1] = 1;   // NHEAD
  expected[12] = 2;  // NLF
  EXPECT_EQ(nodes, expected);
  EXPECT_EQ(slot.cue.slot, 3);
  EXPECT_EQ(slot.cue.key_map_size, 0x10840030u);
  EXPECT_EQ(slot.cue.key_map_or_sound, 0xFFFFFFFFu);
  EXPECT_EQ(RequestsTaken(), 0) << "both requests are closed";
  EXPECT_EQ(HandleReferences(slot.handles[kSlotModelFile]), 2)
      << "the slot holds the model file beside the file itself";
  EXPECT_EQ(HandleReferences(slot.handles[kSlotMotionFile]), 1) << "and the motion";
}

TEST_F(ModelSlotsTest, PlayTagsCycleThroughSixteenPerBankAndStoppingNothingSendsNothing) {
  SceneSlotBind(SlotAddress(0));
  gGameState->settings.volumes[1] = 0.75f;
  const uint32_t slot = SlotAddress(0);
  const int32_t bank = Slot(0).cue.slot;
  const SoundDriverRig sound({bank});
  constexpr int32_t kOtherSound = 5;
  SoundCommandPlay(bank, 0, kOtherSound, 0);
  SceneSlotStopSound(slot);
  EXPECT_EQ(sound.Sounding(bank), std::vector<int32_t>{kOtherSound}) << "no sound of the slot's: nothing stops";
  sound.Clear();
  std::vector<uint32_t> tags;
  for (int i = 0; i < 16; ++i) {
    SceneSlotPlaySound(slot, 7 + i % 2);
    tags.push_back(Slot(0).cue.key_map_size);
    EXPECT_EQ(sound.Sounding(bank), std::vector<int32_t>{7 + i % 2}) << "play " << i << ": the sound before stops";
    sound.Tick();
  }
  EXPECT_EQ(tags.front(), 0x10840000u + 33);
  EXPECT_EQ(tags[14], 0x10840000u + 47);
  EXPECT_EQ(tags[15], 0x10840000u + 32);
  EXPECT_EQ(sound.Volume(bank), 0.75f) << "at the settings' effect volume";
  EXPECT_EQ(Slot(0).cue.key_map_or_sound, 8u);
}

struct SlotTimeCase {
  float step;
  int16_t loop;
  int32_t paused;
  std::vector<float> times;
  int16_t finished;
};

TEST_F(ModelSlotsTest, MotionTimesHoldTheLastFrameOrWrapAndStandStillWhilePaused) {
  const SlotTimeCase cases[] = {
      {1.0f, 0, 0, {1, 2, 3, 3, 3}, 1}, {1.0f, 1, 0, {1, 2, 3, 0, 1}, 1}, {2.5f, 1, 0, {2.5f, 1.0f, 3.5f}, 1},
      {0.0f, 1, 0, {0, 0}, 0},          {1.0f, 0, 1, {0, 0}, 0},
  };
  StartSlots({0});
  for (const SlotTimeCase& c : cases) {
    SceneSlotStart(SlotAddress(0));
    Slot(0).loop = c.loop;
    gBattleSceneWork->time_step = c.step;
    gBattleSceneWork->paused = c.paused;
    std::vector<float> times;
    for (size_t i = 0; i < c.times.size(); ++i) {
      SceneSlotAdvanceTime(SlotAddress(0));
      times.push_back(Slot(0).time);
    }
    EXPECT_EQ(times, c.times) << "step " << c.step << " loop " << c.loop << " paused " << c.paused;
    EXPECT_EQ(Slot(0).finished, c.finished) << "step " << c.step << " loop " << c.loop;
  }
}

TEST_F(ModelSlotsTest, WeightsMoveByTheTimeStepAndStandStillWhilePaused) {
  StartSlots({1});
  SceneModelSlot& slot = Slot(1);
  slot.blend_weight = 0.0f;
  slot.second_target = 0.12f;
  gBattleSceneWork->time_step = 1.0f;
  std::vector<float> blend;
  std::vector<float> second;
  for (int i = 0; i < 12; ++i) {
    SceneSlotUpdateMotion(SlotAddress(1));
    blend.push_back(slot.blend_weight);
    second.push_back(slot.second_weight);
  }
  EXPECT_FLOAT_EQ(blend[0], kSceneSlotBlendRate);
  EXPECT_FLOAT_EQ(blend[1], 2 * kSceneSlotBlendRate);
  EXPECT_EQ(blend.back(), 1.0f) << "the blend weight never passes 1.0";
  EXPECT_FLOAT_EQ(second[0], kSceneSlotSecondRate);
  EXPECT_EQ(second[2], 0.12f) << "within e1 of the target it takes the target";
  gBattleSceneWork->paused = 1;
  slot.blend_weight = 0.5f;
  slot.second_target = 0.0f;
  SceneSlotUpdateMotion(SlotAddress(1));
  EXPECT_EQ(slot.blend_weight, 0.5f);
  EXPECT_EQ(slot.second_weight, 0.12f);
}

TEST_F(ModelSlotsTest, NodePositionsAreTheTurnedNodesPlusTheSlotPositionAndMissingNodesAreSkipped) {
  StartSlots({0, 1});
  const auto position = [](int32_t slot, int32_t entry) {
    const Vec4& v = Slot(slot).node_positions[entry];
    return std::vector<float>{v.x, v.y, v.z};
  };
  EXPECT_EQ(position(0, 1), (std::vector<float>{0.0f, 10.0f, kSceneSlotDepthNear}));
  const std::vector<float> turned = position(1, 12);
  EXPECT_NEAR(turned[0], -2.0f, 1e-4f) << "slot 1 is turned half a turn";
  EXPECT_NEAR(turned[2], kSceneSlotDepthFar, 1e-4f);
  EXPECT_EQ(position(0, 2), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "a node the model lacks has no position";
}

TEST_F(ModelSlotsTest, ADisplayWordOutsideTheSelectionIsNotWritten) {
  StartSlots({0});
  SceneModelSlot& slot = Slot(0);
  const uint32_t past = slot.track_state + 8 + 8 * 1;  // node 1's entry: the selection has one
  rex::Store<uint32_t>(past, 0xA5A5A5A5u);
  slot.nodes[19] = 1;
  SceneSlotStart(SlotAddress(0));
  EXPECT_EQ(rex::Load<uint32_t>(past), 0xA5A5A5A5u);
  EXPECT_EQ(SwitchSelectionEntries(slot.track_state)[0].selected, 0);
}

TEST_F(ModelSlotsTest, TheDrawTaskRendersTheSilhouettesOfTheModelsItHasAndThenTheModels) {
  StartSlots({0, 2});
  float param_during_pass = 0.0f;
  uint8_t region_during_pass = 0xFF;
  std::vector<StepValue> render_arguments;
  recorder_.stand_ins["ViewParamBlockCreate"] = [](StepArguments arguments) -> std::optional<StepValue> {
    return std::get<uint32_t>(arguments[0]) + 1;  // a block per model
  };
  recorder_.stand_ins["ViewRender3D"] = [&](StepArguments arguments) -> std::optional<StepValue> {
    param_during_pass = *gDrawEffectParamA;
    region_during_pass = SystemWorkAt(*gSystemWork).switches.region_enable_global;
    render_arguments.assign(arguments.begin(), arguments.end());
    return std::monostate{};
  };
  recorder_.heard.clear();
  SceneSlotsDrawTask(0);
  Steps views;
  for (const std::string& name : recorder_.Names()) {
    if (name.rfind("View", 0) == 0) views.push_back(name);
  }
  EXPECT_EQ(views, (Steps{"ViewSetTarget", "ViewTargetReset", "ViewParamBlockCreate", "ViewParamBlockCreate",
                          "ViewRender3D"}));
  EXPECT_EQ(recorder_.ArgumentsOf("ViewSetTarget"),
            (std::vector<StepValue>{gSceneViewDesc.address(), gSceneViewMatrix.address()}));
  ASSERT_EQ(render_arguments.size(), 2u);
  EXPECT_EQ(render_arguments[1], StepValue{int32_t{2}}) << "the slot without a model has no block";
  const uint32_t blocks = std::get<uint32_t>(render_arguments[0]);
  EXPECT_EQ(rex::Load<uint32_t>(blocks), Slot(0).instance + 1);
  EXPECT_EQ(rex::Load<uint32_t>(blocks + 4), Slot(2).instance + 1);
  EXPECT_EQ(param_during_pass, kSceneSilhouetteParamA);
  EXPECT_EQ(region_during_pass, 0);
  EXPECT_EQ(*gDrawEffectParamA, 0.0f);
  EXPECT_EQ(SystemWorkAt(*gSystemWork).switches.region_enable_global, 0);
}

TEST_F(ModelSlotsTest, ADrawnModelFirstHandsItsAttachedObjectItsNodes) {
  GuestFile& objects = *files_.emplace_back(std::make_unique<GuestFile>(0x100));
  const uint32_t object = objects.Take(16);
  rex::Store<uint32_t>(object, rex::FillOperationTable(gSlotAttachedTable,
                                                       {rex::Operation<&SlotAttachedBegin>(kAttachedBegin),
                                                        rex::Operation<&SlotAttachedEnd>(kAttachedEnd),
                                                        rex::Operation<&SlotAttachedMember>(kAttachedUpdateMember)}));
  std::vector<NodePlan> nodes = Nodes();
  nodes[2].mesh = qvr1::testing::MeshPlan{.id = 7, .members = {7}, .attached_object = object};
  for (int32_t n = 0; n < kSceneSlotCount; ++n) Slot(n).index = static_cast<int16_t>(n);
  GiveFiles(0, 4, nodes);
  SceneSlotBind(SlotAddress(0));
  BattleSceneCameraBind();
  SceneSlotsStart();
  AttachedHeard().clear();
  SceneSlotDraw(SlotAddress(0));
  // The member node NLF, in the model's own space (the slot's place is not applied).
  EXPECT_EQ(AttachedHeard(), (std::vector<std::string>{"Begin", "Member 0 at x 2", "End"}));
}

TEST_F(ModelSlotsTest, ReleaseFreesTheInstanceOnlyWithTheModelFileAndReleasesEveryHandle) {
  StartSlots({0});
  const uint32_t model_handle = Slot(0).handles[kSlotModelFile];
  const uint32_t motion_handle = Slot(0).handles[kSlotMotionFile];
  Slot(1).instance = 0x1234u;  // no model file: not the slot's to free
  SceneSlotsRelease();
  EXPECT_EQ(HandleReferences(model_handle), 1) << "the model file keeps only its own reference";
  EXPECT_EQ(HandleReferences(motion_handle), -1);
  EXPECT_EQ(Slot(0).instance, 0u);
  EXPECT_EQ(Slot(0).track_state, 0u);
  EXPECT_EQ(Slot(0).data[kSlotMotionFile], 0u);
  EXPECT_EQ(Slot(1).instance, 0x1234u);
  EXPECT_EQ(gBattleSceneWork->slots, 0u);
}

}  // namespace
