/*
 * Holds the flow task's current state in the task's own update field, so storing a function there
 * is the whole state change. The common checks run at the top of a state and may replace it
 * through a dispatch. Booting polls the platform on each update, then loads and starts the first
 * screen and hands over to its wait state.
 */
#include "game/scene/flow_control/flow_states.h"

#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/dispatch/render_modes.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/flow_checks.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The scene number the idle state hands the pending check (which does not use it).
constexpr int32_t kCheckScene = 3;

}  // namespace

void FlowSetState(uint32_t state) {
  (*gFlowTask)->update = state;
  // Logged after the store, so the name is that of the new state.
  rex::log::Get("scene").info("scene flow: {}", FlowStateName());
}

const char* FlowStateName() {
  const char* name = rex::FunctionTable::Instance().NameOf((*gFlowTask)->update);
  return name != nullptr ? name : "an unnamed state";
}

// The order matters: a pending interrupt returns at once, so the sign-in check cannot dispatch a
// second time in the same update.
bool FlowStateChecks(int32_t scene, bool start_check) {
  if (FlowPendingCheck(scene) != 0) return true;
  return start_check && FlowReturnToStartCheck() != 0;
}

// The check's result can be ignored because nothing follows it here.
void FlowStateIdle(uint32_t /*task*/) { FlowPendingCheck(kCheckScene); }

void FlowDrawBootFrame() {
  GameState& state = *gGameState;
  CallSceneModule<kModuleTransitionDrawA>(static_cast<int32_t>(state.boot_frames));
  state.boot_frames = state.boot_frames + 1;
}

// The indicator is drawn before the readiness test, so it also appears on the update that starts
// the first screen.
void FlowBootWait(uint32_t /*task*/) {
  FlowDrawBootFrame();
  if (PlatformQueryReady() == 0) return;
  PlatformAlwaysTrue();
  CallSceneModule<kModuleScreenJReset>();
  FlowStartFirstScreen();
}

// Also serves as SceneDispatch's entry for scene 0, so it sets each flow field itself instead of
// relying on boot values. The screen is loaded before it is started, and the wait state is stored
// last.
void FlowStartFirstScreen() {
  GameState& state = *gGameState;
  state.after_reset = 1;
  state.demo_event_index = 0;
  CallSceneModule<kModuleScreenJLoad>();
  FlowSetRenderMode(FlowRenderMode::kJ);
  state.flow_flag = 0;
  CallSceneModule<kModuleScreenJStart>();
  state.current_scene = 0;
  state.game_mode = 0;
  *gFlowSignal = 0;
  FlowSetState(rex::GuestAddressOfFunction<&FlowScreenJWait>());
}

REX_FUNC(FlowStateIdle);
REX_FUNC(FlowBootWait);
