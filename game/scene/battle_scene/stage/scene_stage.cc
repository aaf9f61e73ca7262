/*
 * Connects the battle scene to the effect system that owns its stage. Load, bind, start, stop and
 * release each forward to one effect module call, and start also creates two draw tasks. On each
 * run the draw task evaluates the stage lights, hands them to the render core and then draws the
 * main part; the layers are drawn by the other task.
 */
#include "game/scene/battle_scene/stage/scene_stage.h"

#include <string_view>

#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/module_clock.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kBattleSceneStage = 0;
constexpr int32_t kFrozen = 1;
constexpr uint32_t kDrawPriority = 0x2100;
constexpr uint32_t kLayersPriority = 0x2500;
// The scene lights of group 0x100 light the stage.
constexpr uint32_t kStageLightMask = 0x100;
constexpr std::string_view kDrawTaskName = "BsStageDraw";
constexpr std::string_view kLayersTaskName = "BsStageLayers";

}  // namespace

void BattleSceneStageLoad() { CallSceneModule<kModuleEffectStageRequest>(kBattleSceneStage); }

void BattleSceneStageBind() { CallSceneModule<kModuleEffectStageInstall>(); }

void BattleSceneStageStart() {
  CallSceneModule<kModuleEffectSystemStart>(kFrozen);
  // Neither task's handle is kept and BattleSceneStageStop does not end them; BattleSceneKillTasks
  // ends the module's tasks.
  BattleSceneSubTaskCreate(rex::GuestAddressOfFunction<&BattleSceneStageDrawTask>(), kDrawPriority,
                           kBattleSceneClassDraw, kDrawTaskName);
  // A task of its own, because the model slots' draw priority, 0x2200, lies between the two stage
  // priorities.
  BattleSceneSubTaskCreate(rex::GuestAddressOfFunction<&BattleSceneStageLayersTask>(), kLayersPriority,
                           kBattleSceneClassDraw, kLayersTaskName);
}

void BattleSceneStageStop() { CallSceneModule<kModuleEffectSystemStop>(); }

void BattleSceneStageRelease() { CallSceneModule<kModuleEffectSystemRelease>(); }

void BattleSceneStageDrawTask(uint32_t) {
  // The light functions take guest addresses, so target and set have to live in guest memory.
  rex::GuestLocal<LightTarget> target;
  target->position = {0.0f, 0.0f, 0.0f, 1.0f};
  rex::GuestLocal<SceneLightSet> set;
  SceneLightsEvaluate(set.address(), target.address(), kStageLightMask);
  SceneApplyCameraSet(set.address());
  // Only the update stops during a pause; the drawing goes on, so the stage stays visible but
  // still.
  if (!BattleScenePaused()) CallSceneModule<kModuleEffectTasksUpdate>();
  CallSceneModule<kModuleEffectFrameBegin>();
  CallSceneModule<kModuleEffectTasksDrawMain>();
}

void BattleSceneStageLayersTask(uint32_t) { CallSceneModule<kModuleEffectTasksDrawLayers>(); }

REX_FUNC(BattleSceneStageLoad);
REX_FUNC(BattleSceneStageBind);
REX_FUNC(BattleSceneStageStart);
REX_FUNC(BattleSceneStageStop);
REX_FUNC(BattleSceneStageRelease);
REX_FUNC(BattleSceneStageDrawTask);
REX_FUNC(BattleSceneStageLayersTask);
