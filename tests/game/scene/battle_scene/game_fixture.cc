#include "tests/game/scene/battle_scene/game_fixture.h"

#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/battle_scene_tasks.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/spin_gauge/spin_gauge.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "tests/game/scene/scene_fixture.h"

namespace qvr1::testing {

namespace {

constexpr int32_t kNoSound = -1;
// The bank the module's cue plays on, and the banks of the three slots' cues.
constexpr int32_t kCueBank = 1;
constexpr int32_t kSlotBankBase = 2;

void ReadySlots() {
  for (int32_t n = 0; n < 3; ++n) {
    SceneModelSlot& slot = (*gSceneSlots)[n];
    slot = SceneModelSlot{};
    slot.index = static_cast<int16_t>(n);
    slot.cue.slot = n + kSlotBankBase;
    slot.cue.key_map_or_sound = static_cast<uint32_t>(kNoSound);
    slot.motion_code = 0x10000;
    const float depth = n == 1 ? BattleGameTest::kGoalDepth : 0.0f;
    slot.position = {0.0f, 0.0f, depth, 1.0f};
    for (int32_t e = 0; e < 20; ++e) slot.node_positions[e] = {0.0f, 10.0f * static_cast<float>(e), depth, 1.0f};
  }
}

void ReadyCamera() {
  SceneCameraPlayer& player = *gSceneCameraPlayer;
  player = SceneCameraPlayer{};
  player.view_desc = gSceneViewDesc.address();
  player.camera = gSceneCamera.address();
  player.view_matrix = gSceneViewMatrix.address();
  player.curve = -1;
}

}  // namespace

void BattleGameTest::SetUp() {
  SubModuleTest::SetUp();
  TakeOverBattleSceneParts(recorder_);
  for (const char* game : {"SceneSteerSetup", "SpinGaugeBind", "SpinGaugeStart"}) {
    recorder_.stand_ins.erase(game);
  }
  SceneLightPoolInit();
  sound_.emplace(std::initializer_list<int32_t>{kCueBank, kSlotBankBase, kSlotBankBase + 1, kSlotBankBase + 2});
  played_.emplace(*sound_);
  recorder_.stand_ins["LoaderRequest"] = Gives(0u);
  recorder_.stand_ins.IfAsked("BattleGetSubMode") = [this](StepArguments) -> std::optional<StepValue> {
    return sub_mode_;
  };
  gPadBlock->player_map[0] = 0;
  gPadBlock->records[0].status = kPadStatusAnswered;
}

void BattleGameTest::TearDown() {
  played_.reset();
  sound_.reset();
  SubModuleTest::TearDown();
}

void BattleGameTest::StartGame(int32_t variant) {
  BattleSceneReset();
  BattleSceneLoadFromBattle(variant - 2);
  *gSceneObjectSet = SceneObjectSet{};
  gSceneObjectSet->mode = -1;
  gBattleSceneWork->camera_player = gSceneCameraPlayer.address();
  gBattleSceneWork->object_set = gSceneObjectSet.address();
  gBattleSceneWork->slots = SlotAddress(0);
  gBattleSceneWork->vibration_setting = 1;
  ReadyCamera();
  ReadySlots();
  BattleSceneOnBattleStart();
  RunFrame();  // no files to wait for: the module begins and binds its game
  ASSERT_EQ(gBattleSceneWork->variant, variant);
  gBattleSceneWork->ready = 1;  // the sound banks, which the battle set-up's step loads
  ASSERT_EQ(RunUntil(0, kBattleSceneStartDelay + 2), kBattleSceneStartDelay + 1);
  // The view, the deferred model parts and the steering game's strip need a
  // renderer, which the games' rules do not.
  for (uint32_t priority : {kBattleSceneViewPriority, kBattleSceneModelFlushPriority}) {
    TaskKillPriorityRange(priority, priority, 0);
  }
  if (variant == 0) {
    TaskKill(gSceneSteer->tasks[1]);
    gSceneSteer->tasks[1] = 0u;
  }
}

void BattleGameTest::RunFrame() {
  SubModuleTest::RunFrame();
  EndFrame();
}

void BattleGameTest::EndFrame() { played_->EndFrame(); }

int32_t BattleGameTest::RunUntil(int32_t phase, int32_t limit) {
  int32_t frames = 0;
  while (Phase() != phase && frames < limit) {
    RunFrame();
    ++frames;
  }
  return frames;
}

int32_t BattleGameTest::Phase() { return gBattleSceneWork->phase; }

int32_t BattleGameTest::Heard(const std::string& name) const {
  int32_t count = 0;
  for (const std::string& heard : recorder_.Names()) count += heard == name ? 1 : 0;
  return count;
}

std::vector<int32_t> BattleGameTest::CueSounds() const { return played_->On(gBattleSceneWork->cue.bank); }

std::vector<int32_t> BattleGameTest::SlotSounds(int32_t slot) const {
  return played_->On((*gSceneSlots)[slot].cue.slot);
}

}  // namespace qvr1::testing
