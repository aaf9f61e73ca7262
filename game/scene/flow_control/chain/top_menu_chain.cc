// The top menu (scene 5): screen file K runs while the flow waits for the
// player's choice, which leads into a game-mode branch, the start screen or
// the large menu module; every branch comes back here with request 5.
#include "game/scene/flow_control/chain/chain_operations.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "rex/cpu/registration.h"

namespace {

void StartScreenATwin() {
  chain::SetFlowFlag(0);
  CallSceneModule<kModuleSceneScreenAStartTwin>();
}

void StartBigMenu() {
  chain::SetFlowFlag(1);
  CallSceneModule<kModuleBigMenuStart>();
  PeriodicSetState9(PadGetPort(0));
}

// Requests 13, 15 and 19 load the same front menu module and differ in the first argument, 2, 3 or
// 4, which equals the game mode their rows in kScreenKNext carry. Change the two together.
constexpr FlowRow kScreenKPrepare[] = {
    {4, [] { CallSceneModule<kModuleSceneScreenALoadEntry>(); }},
    {6, chain::ScreenHRelease},
    {7, chain::EventForMode},
    {8, chain::EventByArg},
    {13, [] { CallSceneModule<kModuleFrontMenuLoad>(2, chain::Arg()); }},
    {15, [] { CallSceneModule<kModuleFrontMenuLoad>(3, 0); }},
    {19, [] { CallSceneModule<kModuleFrontMenuLoad>(4, chain::Arg()); }},
    {21, chain::HubLoad},
    {25, chain::EventResources},
    {32, [] { CallSceneModule<kModuleBigMenuLoad>(); }},
};

void StartFrontMenu() {
  chain::StartIn(FlowRenderMode::kScreen, 1);
  CallSceneModule<kModuleFrontMenuStart>();
}

// Must cover the same requests as kScreenKPrepare, since these entries start what that table
// loaded.
constexpr FlowRow kScreenKStart[] = {
    {4, StartScreenATwin},   {6, chain::GoScreenH}, {7, chain::StartModeEvent}, {8, chain::GoEventScene},
    {13, StartFrontMenu},    {15, StartFrontMenu},  {19, chain::GoFrontMenu},   {21, chain::StartHub},
    {25, chain::GoScreenM1}, {32, StartBigMenu},
};

// The number after the state is the game mode of the branch. Requests 6 and 25 carry 1 and 5, the
// same modes SceneDispatch enters those scenes with, so both routes agree.
constexpr FlowNextRow kScreenKNext[] = {
    {4, kState<&FlowSceneScreenAWait2>}, {6, kState<&FlowM1ScreenHWait>, 1}, {7, kState<&FlowM1ModeEventWait>, 1},
    {8, kState<&FlowM1EventWait>, 1},    {13, kState<&FlowM2MenuWait>, 2},   {15, kState<&FlowM3MenuWait>, 3},
    {19, kState<&FlowM4MenuWait>, 4},    {21, kState<&FlowM6HubWait>, 6},    {25, kState<&FlowM5ScreenM1Wait>, 5},
    {32, kState<&FlowBigMenuWait>},
};

}  // namespace

// For example, request 13 loads the front menu with argument 2 here, runs StartFrontMenu in the
// switch state, and in the done state leads to FlowM2MenuWait with mode 2, where screen K's
// release is also passed.
void FlowScreenKWait(uint32_t /*task*/) {
  FlowWait(kChecks, kState<&FlowScreenKSwitch>, kScreenKPrepare, PeriodicSetState3);
}
void FlowScreenKSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowScreenKDone>, kScreenKStart); }
void FlowScreenKDone(uint32_t /*task*/) {
  FlowDone(kChecks, kScreenKNext, [] { CallSceneModule<kModuleScreenKRelease>(); });
}

// The big menu returns through the shared chain::kTopMenu tables, so a change to those rows also
// affects this branch. Its own part is the release of its module in the done state.
void FlowBigMenuWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowBigMenuSwitch>, chain::kTopMenuPrepare); }
void FlowBigMenuSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowBigMenuDone>, chain::kTopMenuStart); }
void FlowBigMenuDone(uint32_t /*task*/) {
  FlowDone(kChecks, chain::kTopMenuNext, [] { CallSceneModule<kModuleBigMenuRelease>(); });
}

REX_FUNC(FlowScreenKWait);
REX_FUNC(FlowScreenKSwitch);
REX_FUNC(FlowScreenKDone);
REX_FUNC(FlowBigMenuWait);
REX_FUNC(FlowBigMenuSwitch);
REX_FUNC(FlowBigMenuDone);
