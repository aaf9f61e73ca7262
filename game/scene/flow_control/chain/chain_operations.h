// The operations the chain's tables run, shared by several branches. Each
// call of a module or a go-to-scene function is a step (step_watch.h), so the
// chain's order can be heard; the render modes and the flow flag are plain
// writes. `arg` is the argument of the last post (gSceneArg); port 0 is the
// pad of player 0.
#pragma once

#include <cstdint>

#include "game/core/steps/step_watch.h"
#include "game/scene/flow/dispatch/render_modes.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "game/scene/flow_control/scene_go.h"
#include "game/services/input/pads.h"

namespace chain {

inline int32_t Arg() { return *gSceneArg; }
inline void SetFlowFlag(int32_t value) { gGameState->flow_flag = value; }
// The render mode and the flow flag a scene starts with.
inline void StartIn(FlowRenderMode mode, int32_t flow_flag) {
  FlowSetRenderMode(mode);
  SetFlowFlag(flow_flag);
}

template <int32_t Scene>
void Dispatch() {
  QVR1_STEP(SceneDispatch, Scene);
}

// Prepare operations.
inline void ScreenKLoad() { CallSceneModule<kModuleScreenKLoad>(); }
inline void ScreenHRelease() { CallSceneModule<kModuleScreenHRelease>(); }
inline void ScreenPLoad() { CallSceneModule<kModuleScreenPLoad>(Arg()); }
inline void ScreenGLoad() { CallSceneModule<kModuleScreenGLoad>(); }
inline void EventByArg() { CallSceneModule<kModuleEventSceneStart>(Arg()); }
inline void EventForMode() { CallSceneModule<kModuleEventSceneStartForMode>(); }
inline void BattleLoad() { CallSceneModule<kModuleBattleLoad>(Arg()); }
inline void HubLoad() { CallSceneModule<kModuleHubScreenLoad>(); }
inline void EventResources() { CallSceneModule<kModuleEventResourcesRequest>(); }
inline void SceneFilesB() { CallSceneModule<kModuleSceneFilesLoadB>(Arg()); }
inline void GoBattleDirect() { QVR1_STEP(SceneGoBattleDirect); }
inline void GoFlowScreenB() { QVR1_STEP(SceneGoFlowScreenB); }

// Start operations.
inline void GoScreenK() { QVR1_STEP(SceneGoScreenK); }
inline void GoScreenH() { QVR1_STEP(SceneGoScreenH); }
inline void GoScreenG() { QVR1_STEP(SceneGoScreenG); }
inline void GoScreenA() { QVR1_STEP(SceneGoScreenA); }
inline void GoFlowScreenA() { QVR1_STEP(SceneGoFlowScreenA); }
inline void GoEventScene() { QVR1_STEP(SceneGoEventScene); }
inline void GoEventNext() { QVR1_STEP(SceneGoEventNext); }
inline void GoFrontMenu() { QVR1_STEP(SceneGoFrontMenu); }
inline void GoScreenM1() { QVR1_STEP(SceneGoScreenM1); }
inline void GoScreenM2() { QVR1_STEP(SceneGoScreenM2); }
// The event scene prepared by EventSceneStartForMode takes over.
inline void StartModeEvent() {
  StartIn(FlowRenderMode::kEvent, 1);
  CallSceneModule<kModuleEventSceneRequestNext>();
}
inline void StartBattle() {
  StartIn(FlowRenderMode::kBattle, 1);
  CallSceneModule<kModuleBattleStart>();
}
// A battle in the render mode the running scene left (the voice screen's, the text menu's).
inline void StartBattleAsIs() {
  SetFlowFlag(1);
  CallSceneModule<kModuleBattleStart>();
}
inline void StartScreenP() {
  StartIn(FlowRenderMode::kEvent, 1);
  CallSceneModule<kModuleScreenPStart>();
}
inline void StartVoiceScreen() {
  StartIn(FlowRenderMode::kScreen, 1);
  CallSceneModule<kModuleSceneVoiceScreenStart>();
}
inline void StartHub() {
  SetFlowFlag(1);
  CallSceneModule<kModuleHubScreenStart>();
  PeriodicSetState8(PadGetPort(0));
}

// Release operations.
inline void ReleaseBattle() { CallSceneModule<kModuleBattleTeardown>(); }
inline void ReleaseFrontMenu() { CallSceneModule<kModuleFrontMenuRelease>(); }
inline void ReleaseScreenP() { CallSceneModule<kModuleScreenPRelease>(); }
inline void ReleaseScreenG() { CallSceneModule<kModuleScreenGRelease>(); }
inline void ReleaseEvent() { CallSceneModule<kModuleEventSceneRelease>(); }

// A scene that returns to the top menu whatever it posts: screen K is loaded,
// started, and the flow waits in it with game mode 0.
inline constexpr FlowRow kTopMenuPrepare[] = {{kAnyRequest, ScreenKLoad}};
inline constexpr FlowRow kTopMenuStart[] = {{kAnyRequest, GoScreenK}};
inline constexpr FlowNextRow kTopMenuNext[] = {{kAnyRequest, kState<&FlowScreenKWait>, 0}};

}  // namespace chain
