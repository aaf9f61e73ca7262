/*
 * Performs a scene change as a straight run of state writes and module calls, with no branch of
 * its own. The game state, scene parameters and scene argument are shared globals, so gSceneArg
 * has to be set before a function that reads it is called. The flow screen is handled in two
 * halves: SceneGoFlowScreenB requests its files, and SceneGoFlowScreenA creates the task that
 * waits for them.
 */
#include "game/scene/flow_control/scene_go.h"

#include "game/scene/flow/dispatch/render_modes.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

namespace {

void SetFlowFlag(int32_t value) { gGameState->flow_flag = value; }

// The event scene prepared in the other slot takes over.
void GoEventSlot() {
  SceneQueueEmpty();
  SetFlowFlag(1);
  FlowSetRenderMode(FlowRenderMode::kEvent);
  CallSceneModule<kModuleEventSceneSwapSlot>();
}

// The save index is read at the time of the report, which both callers make after their module
// call.
void ReportEventOrBattle() { PeriodicSetState4(gSceneParams->save_index, PadGetPort(0)); }

}  // namespace

// The one change here that restores the scene parameters, and the one that writes 0 to the flow
// flag.
void SceneGoScreenK() {
  FlowSetRenderMode(FlowRenderMode::kScreen);
  FlowRestoreSceneParams();
  SceneQueueEmpty();
  SetFlowFlag(0);
  CallSceneModule<kModuleScreenKStart>();
}

void SceneGoScreenH() {
  FlowSaveSceneParams();
  SceneQueueEmpty();
  SetFlowFlag(1);
  CallSceneModule<kModuleScreenHStart>();
}

void SceneGoScreenG() {
  FlowSaveSceneParams();
  SetFlowFlag(1);
  CallSceneModule<kModuleScreenGStart>();
}

void SceneGoScreenA() {
  FlowSaveSceneParams();
  SetFlowFlag(1);
  CallSceneModule<kModuleScreenAStart>();
}

void SceneGoFlowScreenA() {
  FlowSaveSceneParams();
  SetFlowFlag(1);
  FlowScreenSpawn();
}

void SceneGoFlowScreenB() {
  FlowScreenLoad(*gSceneArg);
  SceneParams& params = *gSceneParams;
  // Words 3, 4 and 5 are copied to 6, 7 and 8. Sources and targets do not overlap, so the order of
  // the copies is free, but all three come before the save call.
  params.words[7] = params.words[4];
  params.words[8] = params.words[5];
  params.words[6] = params.words[3];
  FlowSaveOperationByIndex(params.save_index);
}

void SceneGoEventScene() {
  GoEventSlot();
  ReportEventOrBattle();
}

void SceneGoEventNext() { GoEventSlot(); }

void SceneGoBattleDirect() {
  // Unlike the event changes, this function does not itself touch the scene queue, the flow flag
  // or the render mode.
  CallSceneModule<kModuleBattleLoad>(static_cast<int32_t>(*gSceneArg));
  ReportEventOrBattle();
}

void SceneGoFrontMenu() {
  SetFlowFlag(1);
  FlowSetRenderMode(FlowRenderMode::kScreen);
  CallSceneModule<kModuleFrontMenuStart>();
  PeriodicSetState7(PadGetPort(0), -1);
}

void SceneGoScreenM1() {
  SetFlowFlag(1);
  FlowSetRenderMode(FlowRenderMode::kScreen);
  CallSceneModule<kModuleScreenMPageAStart>();
  PeriodicSetState10(PadGetPort(0), -1);
}

void SceneGoScreenM2() {
  SetFlowFlag(1);
  FlowSetRenderMode(FlowRenderMode::kScreen);
  CallSceneModule<kModuleScreenMPageDStart>();
  FlowSaveIfSet(1);
}

REX_FUNC(SceneGoScreenK);
REX_FUNC(SceneGoScreenH);
REX_FUNC(SceneGoScreenG);
REX_FUNC(SceneGoScreenA);
REX_FUNC(SceneGoFlowScreenA);
REX_FUNC(SceneGoFlowScreenB);
REX_FUNC(SceneGoEventScene);
REX_FUNC(SceneGoEventNext);
REX_FUNC(SceneGoBattleDirect);
REX_FUNC(SceneGoFrontMenu);
REX_FUNC(SceneGoScreenM1);
REX_FUNC(SceneGoScreenM2);
