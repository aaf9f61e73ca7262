// Game mode 3: the front menu (page 3) leads to the voice screen, and from
// there to battles or to screen file P. Request 5 returns to the top menu;
// screen P returns to it whatever it posts.
#include "game/scene/flow_control/chain/chain_operations.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "rex/cpu/registration.h"

namespace {

// The voice screen's battle and screen P start in the render mode it left.
void StartScreenPAsIs() {
  chain::SetFlowFlag(1);
  CallSceneModule<kModuleScreenPStart>();
}

constexpr FlowRow kMenuPrepare[] = {{5, chain::ScreenKLoad}, {16, chain::SceneFilesB}};
constexpr FlowRow kMenuStart[] = {{5, chain::GoScreenK}, {16, chain::StartVoiceScreen}};
constexpr FlowNextRow kMenuNext[] = {{5, kState<&FlowScreenKWait>, 0}, {16, kState<&FlowM3VoiceWait>}};

constexpr FlowRow kVoicePrepare[] = {{5, chain::ScreenKLoad}, {17, chain::BattleLoad}, {18, chain::ScreenPLoad}};
constexpr FlowRow kVoiceStart[] = {{5, chain::GoScreenK}, {17, chain::StartBattleAsIs}, {18, StartScreenPAsIs}};
constexpr FlowNextRow kVoiceNext[] = {
    {5, kState<&FlowScreenKWait>, 0}, {17, kState<&FlowM3BattleWait>}, {18, kState<&FlowM3ScreenPWait>}};

constexpr FlowRow kMode3BattlePrepare[] = {{16, chain::SceneFilesB}};
constexpr FlowRow kMode3BattleStart[] = {{5, chain::Dispatch<5>}, {16, chain::StartVoiceScreen}};
constexpr FlowNextRow kMode3BattleNext[] = {{5, kState<&FlowScreenKWait>, 0}, {16, kState<&FlowM3VoiceWait>}};

}  // namespace

void FlowM3MenuWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM3MenuSwitch>, kMenuPrepare); }
void FlowM3MenuSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM3MenuDone>, kMenuStart); }
void FlowM3MenuDone(uint32_t /*task*/) { FlowDone(kChecks, kMenuNext, chain::ReleaseFrontMenu); }
void FlowM3VoiceWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM3VoiceSwitch>, kVoicePrepare); }
void FlowM3VoiceSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM3VoiceDone>, kVoiceStart); }
void FlowM3VoiceDone(uint32_t /*task*/) {
  FlowDone(kChecks, kVoiceNext, [] { CallSceneModule<kModuleSceneScreenBRelease>(); });
}
void FlowM3BattleWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM3BattleSwitch>, kMode3BattlePrepare); }
void FlowM3BattleSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM3BattleDone>, kMode3BattleStart); }
void FlowM3BattleDone(uint32_t /*task*/) { FlowDone(kChecks, kMode3BattleNext, chain::ReleaseBattle); }
void FlowM3ScreenPWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM3ScreenPSwitch>, chain::kTopMenuPrepare); }
void FlowM3ScreenPSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM3ScreenPDone>, chain::kTopMenuStart); }
void FlowM3ScreenPDone(uint32_t /*task*/) { FlowDone(kChecks, chain::kTopMenuNext, chain::ReleaseScreenP); }

REX_FUNC(FlowM3MenuWait);
REX_FUNC(FlowM3MenuSwitch);
REX_FUNC(FlowM3MenuDone);
REX_FUNC(FlowM3VoiceWait);
REX_FUNC(FlowM3VoiceSwitch);
REX_FUNC(FlowM3VoiceDone);
REX_FUNC(FlowM3BattleWait);
REX_FUNC(FlowM3BattleSwitch);
REX_FUNC(FlowM3BattleDone);
REX_FUNC(FlowM3ScreenPWait);
REX_FUNC(FlowM3ScreenPSwitch);
REX_FUNC(FlowM3ScreenPDone);
