#include "game/scene/battle_scene/battle_scene_life.h"

#include <cstddef>
#include <iterator>

#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/battle_scene/battle_scene_files.h"
#include "game/scene/battle_scene/battle_scene_tasks.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/constants.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/battle_scene/stage/scene_stage.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kExitCodeAfterReset = 2;
constexpr int32_t kPadMapVibrationByte = 1;
constexpr int32_t kBattleModeScene = 6;
constexpr int32_t kFighterOfVariant0 = 0;
constexpr int32_t kFighterOfVariant1 = 6;
constexpr int32_t kSecondFighter = 9;

// The player from the flow's screen parameter, and that player's vibration
// setting: byte 1 of the player's pad map, sign-extended. A player without a
// pad map (outside 0 and 1) reads as vibration off.
void TakePlayer(BattleSceneWork& work) {
  const auto player = static_cast<int16_t>(static_cast<int32_t>(gGameState->screen_param));
  work.player = player;
  if (player < 0 || player >= static_cast<int16_t>(std::size(gGameState->settings.pad_maps))) {
    rex::log::Get("scene").error("the battle scene's player {} has no pad map; vibration reads as off", player);
    work.vibration_setting = 0;
    return;
  }
  work.vibration_setting = static_cast<int8_t>(gGameState->settings.pad_maps[player][kPadMapVibrationByte]);
}

void FillInterface(BattleInterfaceRecord& record, int32_t variant) {
  record = BattleInterfaceRecord{};
  record.time_display = kBattleSceneTimeDisplay;
  record.word_144 = -1;
  for (int32_t k = 0; k < kBattleSceneInterfaceParts; ++k) {
    BattleInterfacePart& part = record.parts[k];
    part.gauge = kBattleSceneFullGauge;
    part.fighter_id =
        static_cast<int16_t>(k == 0 ? (variant != 0 ? kFighterOfVariant1 : kFighterOfVariant0) : kSecondFighter);
    part.word_24 = -1;
    part.word_26 = -1;
  }
}

}  // namespace

void BattleSceneReset() {
  *gBattleSceneActive = 0u;
  *gBattleSceneWork = BattleSceneWork{};
  BattleSceneWork& work = *gBattleSceneWork;
  work.variant = -1;
  work.phase = -1;
  work.exit_code = kExitCodeAfterReset;
  TakePlayer(work);
  QVR1_STEP(BattleSceneCameraReset);
  QVR1_STEP(SceneSlotsReset);
  QVR1_STEP(SceneObjectSetReset);
  BattleSceneClearFileHandles();
}

void BattleSceneLoadFromBattle(int32_t argument) { BattleSceneLoad(argument + 2); }

void BattleSceneLoad(int32_t variant) {
  BattleSceneWork& work = *gBattleSceneWork;
  work.variant = variant;
  work.last_file_request = 0u;
  TakePlayer(work);
  *gBattleSceneActive = gBattleSceneWork.address();
  QVR1_STEP(SceneSlotsLoad);
  QVR1_STEP(BattleSceneStageLoad);
  QVR1_STEP(BattleSceneCameraLoad, variant);
  QVR1_STEP(SceneObjectSetLoad);
  CallBattleScene<kCallBattleSceneLoadCommon>();
  gGameState->fighters[0] = variant != 0 ? kFighterOfVariant1 : kFighterOfVariant0;
  gGameState->fighters[1] = kSecondFighter;
  FillInterface(work.interface_record, variant);
  const uint32_t record = gBattleSceneWork.address() + offsetof(BattleSceneWork, interface_record);
  CallBattleScene<kCallBattleInterfaceInit>(kBattleModeScene, record);
  BattleSceneRequestFiles();
}

void BattleSceneOnBattleStart() {
  if (gBattleSceneActive->address() == 0u) return;
  BattleSceneCreateTask(rex::GuestAddressOfFunction<&BattleSceneWaitFilesTask>(), kBattleSceneLoaderPriority,
                        kBattleSceneWaitFilesName);
}

void SceneDispatchIfActive() {
  if (gBattleSceneActive->address() == 0u) return;
  BattleSceneStop();
  BattleSceneRelease();
}

void BattleSceneRelease() {
  BattleSceneWork& work = *gBattleSceneWork;
  QVR1_STEP(SceneSlotsRelease);
  QVR1_STEP(BattleSceneStageRelease);
  QVR1_STEP(BattleSceneCameraRelease);
  QVR1_STEP(SceneObjectSetRelease);
  CallBattleScene<kCallBattleSceneCloseFiles>();
  CallBattleScene<kCallBattleInterfaceTerm>();
  BattleSceneReleaseFileData();
  for (const uint32_t light : {static_cast<uint32_t>(work.light_a), static_cast<uint32_t>(work.light_b)}) {
    if (light != 0u) SceneLightFree(light);
  }
  work.camera_player = 0u;
  work.slots = 0u;
  work.object_set = 0u;
  work.files = 0u;
  work.light_a = 0u;
  work.light_b = 0u;
  work.player_slot = 0u;
  work.second_slot = 0u;
  work.enter_hooks = 0u;
  work.update_hooks = 0u;
  work.ready = 0;
  work.last_file_request = 0u;
  work.variant = -1;
  work.phase = -1;
}

REX_FUNC(BattleSceneReset);
REX_FUNC(BattleSceneLoadFromBattle);
REX_FUNC(BattleSceneLoad);
REX_FUNC(BattleSceneOnBattleStart);
REX_FUNC(SceneDispatchIfActive);
REX_FUNC(BattleSceneRelease);
