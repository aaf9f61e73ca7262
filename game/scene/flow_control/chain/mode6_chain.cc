// Game mode 6: the hub screen leads to the text menu (request 22, then a
// battle with request 23) or to the text prompt (request 24); battles and the
// text screens return to the hub with request 21, the hub to the top menu
// with request 5. The text prompt's pair of states moves on only for the
// requests it handles (0 and 21).
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow/text_menu/text_menu.h"
#include "game/scene/flow_control/chain/chain_operations.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "game/scene/flow_control/flow_states.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kTextMenuRequest = 22;
constexpr int32_t kPromptRequest = 24;
constexpr int32_t kHubRequest = 21;
constexpr int32_t kFirstScreenRequest = 0;

// The menu built for the hub is the single fighter pick.
void PrepareTextMenu() {
  *gTextMenuKind = kTextMenuKindHub;
  *gTextMenuArg = chain::Arg();
}

void StartTextMenu() {
  chain::SetFlowFlag(1);
  QVR1_STEP(TextMenuCreate);
}

void StartTextPrompt() {
  chain::SetFlowFlag(1);
  QVR1_STEP(TextPromptCreate);
}

constexpr FlowRow kHubPrepare[] = {{5, chain::ScreenKLoad}, {kTextMenuRequest, PrepareTextMenu}};
constexpr FlowRow kHubStart[] = {
    {5, chain::GoScreenK}, {kTextMenuRequest, StartTextMenu}, {kPromptRequest, StartTextPrompt}};
constexpr FlowNextRow kHubNext[] = {{5, kState<&FlowScreenKWait>, 0},
                                    {kTextMenuRequest, kState<&FlowM6MenuWait>, 6},
                                    {kPromptRequest, kState<&FlowM6PromptWait>, 6}};

constexpr FlowRow kMenuPrepare[] = {{kHubRequest, chain::HubLoad}, {23, chain::BattleLoad}};
constexpr FlowRow kMenuStart[] = {{kHubRequest, chain::StartHub}, {23, chain::StartBattleAsIs}};
constexpr FlowNextRow kMenuNext[] = {{kHubRequest, kState<&FlowM6HubWait>, 6}, {23, kState<&FlowM6BattleWait>, 6}};

constexpr FlowRow kToHubPrepare[] = {{kAnyRequest, chain::HubLoad}};
constexpr FlowRow kToHubStart[] = {{kAnyRequest, chain::StartHub}};
constexpr FlowNextRow kToHubNext[] = {{kAnyRequest, kState<&FlowM6HubWait>, 6}};

}  // namespace

void FlowM6HubWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM6HubSwitch>, kHubPrepare); }
void FlowM6HubSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM6HubDone>, kHubStart); }
void FlowM6HubDone(uint32_t /*task*/) {
  FlowDone(kChecks, kHubNext, [] { CallSceneModule<kModuleHubScreenRelease>(); });
}

void FlowM6MenuWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM6MenuSwitch>, kMenuPrepare); }
void FlowM6MenuSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM6MenuDone>, kMenuStart); }
void FlowM6MenuDone(uint32_t /*task*/) {
  FlowDone(kChecks, kMenuNext, [] { QVR1_STEP(SceneEndTaskA); });
}

void FlowM6BattleWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM6BattleSwitch>, kToHubPrepare); }
void FlowM6BattleSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM6BattleDone>, kToHubStart); }
void FlowM6BattleDone(uint32_t /*task*/) { FlowDone(kChecks, kToHubNext, chain::ReleaseBattle); }

void FlowM6PromptWait(uint32_t /*task*/) {
  if (FlowStateChecks(kChecks.scene, kChecks.start_check)) return;
  const int32_t request = *gSceneRequest;
  if (request == kFirstScreenRequest) {
    FlowTransitionCover(kTransitionKeepType, kNoDrawing);
    FlowSetState(kState<&FlowM6PromptSwitch>());
  } else if (request == kHubRequest) {
    FlowSetState(kState<&FlowM6PromptSwitch>());
    chain::HubLoad();
  }
}

void FlowM6PromptSwitch(uint32_t /*task*/) {
  if (FlowStateChecks(kChecks.scene, kChecks.start_check)) return;
  if (*gFlowTransitionDone == 0) return;
  const int32_t request = *gSceneRequest;
  if (request == kFirstScreenRequest) {
    chain::Dispatch<0>();
  } else if (request == kHubRequest) {
    FlowSetState(kState<&FlowM6PromptDone>());
    chain::StartHub();
  }
}

void FlowM6PromptDone(uint32_t /*task*/) {
  FlowDone(kChecks, kToHubNext, [] { QVR1_STEP(SceneEndTaskB); });
}

REX_FUNC(FlowM6HubWait);
REX_FUNC(FlowM6HubSwitch);
REX_FUNC(FlowM6HubDone);
REX_FUNC(FlowM6MenuWait);
REX_FUNC(FlowM6MenuSwitch);
REX_FUNC(FlowM6MenuDone);
REX_FUNC(FlowM6BattleWait);
REX_FUNC(FlowM6BattleSwitch);
REX_FUNC(FlowM6BattleDone);
REX_FUNC(FlowM6PromptWait);
REX_FUNC(FlowM6PromptSwitch);
REX_FUNC(FlowM6PromptDone);
