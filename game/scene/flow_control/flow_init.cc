/*
 * Brings the scene flow from nothing to its boot state. The shared words are cleared first, then
 * the task is created in an idle state so that it has a valid update while the game data, settings
 * and modules are set up. FlowBootWait takes over once the archives are open.
 */
#include "game/scene/flow_control/flow_init.h"

#include "game/core/tasks/task_create_named.h"
#include "game/model/light/scene_lights.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/scene/flow/constants.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/flow_states.h"
#include "game/scene/flow_screen/archives.h"
#include "rex/base/fatal.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gFlowViewParams);

namespace {

// gFlowTask must be assigned before FlowSetState, which writes through it; a failed creation stops
// the program rather than let that write use a null task.
void CreateFlowTask() {
  const uint32_t idle = rex::GuestAddressOfFunction<&FlowStateIdle>();
  *gFlowTask = TaskCreateNamed(idle, 0, kFlowTaskPriority, 0, kFlowTaskClassBits, kFlowTaskName);
  if (*gFlowTask == 0) rex::Fatal("the scene flow's task cannot be created");
  FlowSetState(idle);
}

// Runs after FlowResetGameData, so the reset cannot undo the defaults.
void SetDefaultSettings() {
  gGameState->settings = GameSettings{};
  GameSettingsWriteDefaults(gGameState.address(), true);
  RenderSetScaledParam(kFlowScaledParam);
}

}  // namespace

void FlowInit() {
  *gFlowSignal = 0;
  *gFlowTransitionDone = 0;
  *gFlowSceneRefusal = FlowSceneRefusal{};
  *gSceneRequest = kNoScene;
  *gScenePending = kNoScene;
  CreateFlowTask();
  FlowResetGameData(gGameState.address());
  SetDefaultSettings();
  CallSceneModule<kModuleScreenTransitionInit>();
  SceneLightPoolInit();
  CallSceneModule<kModuleBattlePlatformSetup>();
  CallSceneModule<kModuleScriptContextsInit>();
  FlowOpenArchives(kFlowArchiveMode);
  // FlowBootWait draws with this count from its first update, so it is zeroed before that state is
  // stored.
  gGameState->boot_frames = 0;
  FlowSetState(rex::GuestAddressOfFunction<&FlowBootWait>());
  PlatformNotifyStart();
}

REX_FUNC(FlowInit);
