// The start-up chain: the first screen (screen file J, scene 0) hands over to
// a demo event, and the start screen (scene-screen file A, scene 3) loops
// through demo events (request 1) and demo battles (request 2), each ending
// with a dispatch of scene 3.
#include "game/scene/flow/constants.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow_control/chain/chain_operations.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "game/scene/flow_control/flow_states.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/registration.h"

namespace {

// Requests 1 and 2 select the rows of the three kScreenA tables: a demo event or a demo battle.
constexpr int32_t kDemoEventRequest = 1;
constexpr int32_t kDemoBattleRequest = 2;
// Has to stay a power of two, because NextDemoEvent wraps the index with a mask of count - 1.
constexpr int32_t kDemoEventCount = 4;
constexpr int32_t kStartSoundSlot = 0;
constexpr int32_t kStartSoundBank = 0;

// Steps through 0, 1, 2, 3 and back to 0: from 3 the sum is 4, and 4 & 3 gives 0.
// FlowStartFirstScreen sets the index back to 0.
void NextDemoEvent() {
  GameState& state = *gGameState;
  state.demo_event_index = (state.demo_event_index + 1) & (kDemoEventCount - 1);
}

// The index moves on only after EventForMode has run, so that call still sees the old value: with
// 0 stored it runs at 0 and leaves 1 for the next demo event.
void PrepareDemoEvent() {
  chain::EventForMode();
  NextDemoEvent();
}

void StartDemoEvent() {
  chain::StartIn(FlowRenderMode::kEvent, 0);
  CallSceneModule<kModuleEventSceneRequestNext>();
}

void StartDemoBattle() {
  chain::StartIn(FlowRenderMode::kBattle, 0);
  CallSceneModule<kModuleBattleStart>();
}

// The work for one request is split over three tables: the wait state gets the prepare rows, the
// switch state the start rows and the done state the next rows. The first screen uses kAnyRequest
// in all three, so its request number does not select between branches.
constexpr FlowRow kScreenJPrepare[] = {{kAnyRequest, PrepareDemoEvent}};
constexpr FlowRow kScreenJStart[] = {{kAnyRequest, StartDemoEvent}};
constexpr FlowNextRow kScreenJNext[] = {{kAnyRequest, kState<&FlowDemoEventWait>}};

constexpr FlowRow kScreenAPrepare[] = {{kDemoEventRequest, PrepareDemoEvent},
                                       {kDemoBattleRequest, [] { QVR1_STEP(SceneGoBattle); }}};
constexpr FlowRow kScreenAStart[] = {{kDemoEventRequest, StartDemoEvent}, {kDemoBattleRequest, StartDemoBattle}};
// The demo battle's row also carries a hook that fills demo_battle_frames, which DemoBattleEnds
// counts down. Without it the count would start from a leftover value, and a leftover 0 would step
// past the test for zero.
constexpr FlowNextRow kScreenANext[] = {{kDemoEventRequest, kState<&FlowDemoEventWait>},
                                        {kDemoBattleRequest, kState<&FlowDemoBattleWait>, kModeUnchanged,
                                         [] { gGameState->demo_battle_frames = kDemoBattleFrames; }}};

// The pads' pressed words are merged with OR before the one bit test, so Start on a single pad is
// enough.
bool StartPressedByAnyPlayer() {
  uint32_t pressed = 0;
  for (uint32_t player = 0; player < kPadCount; ++player) pressed |= PadRecordOfPlayer(player).pressed;
  return (pressed & PadBtnStart) != 0;
}

// The stored volume is applied to the bank before the play command, so the sound starts at the
// player's setting.
void PlayStartSound() {
  SoundCommandSetBankVolume(kStartSoundBank, static_cast<float>(gGameState->settings.volumes[1]));
  SoundCommandPlay(kStartSoundSlot, 0, 0, 0);
}

// Counts the demo battle down while the screen is not covered; true when it ends.
bool DemoBattleEnds() {
  const bool requested = *gSceneRequest != kNoScene;
  // At or beyond the cover limit neither Start nor the countdown has an effect; a scene request
  // alone can end the battle then.
  if (!(gTransition->progress < kDemoBattleCoverLimit)) return requested;
  if (StartPressedByAnyPlayer()) {
    PlayStartSound();
    return true;
  }
  GameState& state = *gGameState;
  // The count drops even on a call that ends through a request. With 1 stored it reaches 0 and the
  // battle ends on this call, so a count of N lasts N counted calls.
  state.demo_battle_frames = state.demo_battle_frames - 1;
  return state.demo_battle_frames == 0 || requested;
}

// Once the cover has completed, the start screen is dispatched again.
void DispatchStartScreenWhenCovered() {
  // Does nothing until the cover reports completion, so the calling state simply tries again on
  // its next update.
  if (*gFlowTransitionDone != 0) chain::Dispatch<3>();
}

}  // namespace

// The three states of this screen pass kPendingCheckOnly, where the start screen and demo states
// pass kChecks.
void FlowScreenJWait(uint32_t /*task*/) {
  FlowWait(kPendingCheckOnly, kState<&FlowScreenJSwitch>, kScreenJPrepare, FlowDrawBootFrame);
}
void FlowScreenJSwitch(uint32_t /*task*/) { FlowSwitch(kPendingCheckOnly, kState<&FlowScreenJDone>, kScreenJStart); }
void FlowScreenJDone(uint32_t /*task*/) {
  FlowDone(kPendingCheckOnly, kScreenJNext, [] { CallSceneModule<kModuleScreenJRelease>(); });
}

// The row list is empty because the demo event has nothing to prepare: whatever follows is started
// by the scene 3 dispatch in FlowDemoEventEnd.
void FlowDemoEventWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowDemoEventEnd>, {}, PeriodicSetState2); }

// Keeps drawing the full-screen quad on each update until the cover has completed. The dispatch
// comes last because it replaces this task's state.
void FlowDemoEventEnd(uint32_t /*task*/) {
  if (FlowStateChecks(kChecks.scene, kChecks.start_check)) return;
  FlowDrawFullScreenQuad();
  if (FlowCoverCompleted()) chain::Dispatch<3>();
}

void FlowSceneScreenAWait(uint32_t /*task*/) {
  FlowWait(kChecks, kState<&FlowSceneScreenASwitch>, kScreenAPrepare, PeriodicSetState2);
}
// A second entry to the same wait: the top menu's request 4 arrives here, while SceneDispatch
// enters scene 3 through FlowSceneScreenAWait.
void FlowSceneScreenAWait2(uint32_t task) { FlowSceneScreenAWait(task); }
void FlowSceneScreenASwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowSceneScreenADone>, kScreenAStart); }
void FlowSceneScreenADone(uint32_t /*task*/) {
  FlowDone(kChecks, kScreenANext, [] { CallSceneModule<kModuleSceneScreenARelease>(); });
}

// Runs the battle until DemoBattleEnds reports true, then stores the end state and starts the
// cover. FlowDemoBattleEnd waits for that cover, so the teardown in SceneDispatch happens behind
// it.
void FlowDemoBattleWait(uint32_t /*task*/) {
  if (FlowStateChecks(kChecks.scene, kChecks.start_check)) return;
  PeriodicSetState2();
  if (!DemoBattleEnds()) return;
  FlowSetState(kState<&FlowDemoBattleEnd>());
  FlowTransitionCover(kTransitionKeepType, kNoDrawing);
}

void FlowDemoBattleEnd(uint32_t /*task*/) {
  if (FlowStateChecks(kChecks.scene, kChecks.start_check)) return;
  DispatchStartScreenWhenCovered();
}

REX_FUNC(FlowScreenJWait);
REX_FUNC(FlowScreenJSwitch);
REX_FUNC(FlowScreenJDone);
REX_FUNC(FlowDemoEventWait);
REX_FUNC(FlowDemoEventEnd);
REX_FUNC(FlowSceneScreenAWait);
REX_FUNC(FlowSceneScreenAWait2);
REX_FUNC(FlowSceneScreenASwitch);
REX_FUNC(FlowSceneScreenADone);
REX_FUNC(FlowDemoBattleWait);
REX_FUNC(FlowDemoBattleEnd);
