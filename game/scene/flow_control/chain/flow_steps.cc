/*
 * Carries the scene flow from one scene to the next by looking the posted request up in tables of
 * rows. The whole-state functions make the checks and then call their step, which returns without
 * effect until its condition holds, so a state stays current until a step stores another. The
 * three steps share the request, cover, signal and refusal globals. The request has to survive the
 * wait and switch steps, since each looks up its own row with it; the done step then replaces it
 * with the pending one.
 */
#include "game/scene/flow_control/chain/flow_steps.h"

#include <algorithm>

#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/model/draw/screen_quads.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/flow_checks.h"
#include "game/scene/flow_control/flow_states.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"

namespace {

constexpr uint32_t kQuadFirstArgument = 0x102;
constexpr uint32_t kQuadThirdArgument = 0xFFFFFFFF;
constexpr uint32_t kQuadStateB = 0;
constexpr float kQuadDepth = 0.0f;

// The first match wins, so a kAnyRequest row hides every row after it. The result points into the
// caller's table.
template <typename Row>
const Row* Find(std::span<const Row> rows, int32_t request) {
  const auto row =
      std::ranges::find_if(rows, [request](const Row& r) { return r.request == request || r.request == kAnyRequest; });
  return row != rows.end() ? &*row : nullptr;
}

void Run(std::span<const FlowRow> rows, int32_t request) {
  if (const FlowRow* row = Find(rows, request)) row->operation();
}

bool Checked(FlowChecks checks, FlowOperation each_frame) {
  if (FlowStateChecks(checks.scene, checks.start_check)) return false;
  if (each_frame != nullptr) each_frame();
  return true;
}

// Whether the scene the flow started last cannot start; the current state then
// goes on as though that scene had done `what` (logged).
bool GoesOnWithoutTheScene(const char* what) {
  // Asked before a new state is stored, so the message names the state that was waiting.
  const FlowSceneRefusal& refusal = *gFlowSceneRefusal;
  if (refusal.refused == 0) return false;
  rex::log::Get("scene").warn(
      "scene flow: {} goes on as though the scene {}: the scene of archive id {:#x} cannot start", FlowStateName(),
      what, refusal.file.Get());
  return true;
}

}  // namespace

void FlowWaitStep(FlowStateAddress switch_state, std::span<const FlowRow> prepare) {
  const int32_t request = *gSceneRequest;
  if (request == kNoScene) {
    // What a scene posts, only its own script knows: the start screen follows one that cannot start.
    if (GoesOnWithoutTheScene("had posted the start screen")) QVR1_STEP(SceneDispatch, kStartScene);
    return;
  }
  // Stored before the operation runs, so a state that the operation itself stores is not
  // overwritten.
  FlowSetState(switch_state());
  Run(prepare, request);
}

bool FlowCoverCompleted() { return *gFlowTransitionDone != 0 || GoesOnWithoutTheScene("had covered the screen"); }

void FlowSwitchStep(FlowStateAddress done_state, std::span<const FlowRow> start) {
  if (!FlowCoverCompleted()) return;
  *gFlowSceneRefusal = FlowSceneRefusal{};  // the scene started next tells its own
  FlowSetState(done_state());
  Run(start, *gSceneRequest);
}

void FlowDoneStep(std::span<const FlowNextRow> next, FlowOperation release) {
  if (*gFlowSignal == 0 && !GoesOnWithoutTheScene("had come up")) return;
  // Kept because the request is overwritten below. With request 8 and pending 9, scene 8 becomes
  // current and selects the row, while 9 is the request the next wait state finds.
  const int32_t request = *gSceneRequest;
  GameState& state = *gGameState;
  *gFlowSignal = 0;
  *gFlowTransitionDone = 0;
  state.current_scene = request;
  *gSceneRequest = *gScenePending;
  *gScenePending = kNoScene;
  if (const FlowNextRow* row = Find(next, request)) {
    FlowSetState(row->next());
    if (row->game_mode != kModeUnchanged) state.game_mode = row->game_mode;
    if (row->also != nullptr) row->also();
  }
  // Runs for a request without a row too, and last, after the row's own operation.
  release();
}

void FlowWait(FlowChecks checks, FlowStateAddress switch_state, std::span<const FlowRow> prepare,
              FlowOperation each_frame) {
  if (Checked(checks, each_frame)) FlowWaitStep(switch_state, prepare);
}

void FlowSwitch(FlowChecks checks, FlowStateAddress done_state, std::span<const FlowRow> start,
                FlowOperation each_frame) {
  if (Checked(checks, each_frame)) FlowSwitchStep(done_state, start);
}

void FlowDone(FlowChecks checks, std::span<const FlowNextRow> next, FlowOperation release) {
  if (Checked(checks, nullptr)) FlowDoneStep(next, release);
}

void FlowDrawFullScreenQuad() {
  DrawSwapStateFlag(0, 1);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  ScreenFillQuad(kQuadFirstArgument, colour.address(), kQuadThirdArgument, kQuadStateB, 0u, kQuadDepth);
  // Flushed between the two flag calls, so the batched quad is drawn under the first setting.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
}
