// Game modes 2 and 4: the front menu (page 2 or 4) and battles alternate.
// Request 5 returns to the top menu, from a battle through a dispatch of scene 5.
#include "game/scene/flow_control/chain/chain_operations.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "rex/cpu/registration.h"

namespace {

// The front menu's mode words (game state +24) that report a state to the periodic service.
constexpr int32_t kMenuModeFirstPlayer = 0;
// Other mode values report nothing, as StartFrontMenuPage2 compares with these two only.
constexpr int32_t kMenuModeNoPlayer = 2;
constexpr int32_t kNoPlayer = -1;

// Mode 2's return to the front menu, which then reports the menu's mode.
void StartFrontMenuPage2() {
  // The render mode and flow flag are set before the menu module starts; the mode word is read
  // only after that call.
  chain::StartIn(FlowRenderMode::kScreen, 1);
  CallSceneModule<kModuleFrontMenuStart>();
  const int32_t mode = gGameState->controller_layout;
  // Mode 0 reports the pad of port 0 and no second player, and mode 2 reports no player twice.
  // With mode 1 neither line calls the service.
  if (mode == kMenuModeFirstPlayer) PeriodicSetState6(PadGetPort(0), kNoPlayer);
  if (mode == kMenuModeNoPlayer) PeriodicSetState6(kNoPlayer, kNoPlayer);
}

// Mode 2 uses request 13 for its menu and 14 for its battle; mode 4 below has the same shape with
// 19 and 20. A number must agree across the prepare, start and next tables.
constexpr FlowRow kM2MenuPrepare[] = {{5, chain::ScreenKLoad}, {14, chain::BattleLoad}};
constexpr FlowRow kM2MenuStart[] = {{5, chain::GoScreenK}, {14, chain::StartBattle}};
constexpr FlowNextRow kM2MenuNext[] = {{5, kState<&FlowScreenKWait>, 0}, {14, kState<&FlowM2BattleWait>}};
// The lambda reads chain::Arg() when the wait state runs it, so the menu gets the argument current
// at that moment. Request 5 has no row and is left to the dispatch in the start table.
constexpr FlowRow kM2BattlePrepare[] = {{13, [] { CallSceneModule<kModuleFrontMenuLoad>(2, chain::Arg()); }}};
constexpr FlowRow kM2BattleStart[] = {{5, chain::Dispatch<5>}, {13, StartFrontMenuPage2}};
// Leaving for the top menu sets the game mode to 0; going back to the front menu keeps it.
constexpr FlowNextRow kM2BattleNext[] = {{5, kState<&FlowScreenKWait>, 0}, {13, kState<&FlowM2MenuWait>}};

constexpr FlowRow kM4MenuPrepare[] = {{5, chain::ScreenKLoad}, {20, chain::BattleLoad}};
constexpr FlowRow kM4MenuStart[] = {{5, chain::GoScreenK}, {20, chain::StartBattle}};
constexpr FlowNextRow kM4MenuNext[] = {{5, kState<&FlowScreenKWait>, 0}, {20, kState<&FlowM4BattleWait>}};
constexpr FlowRow kM4BattlePrepare[] = {{19, [] { CallSceneModule<kModuleFrontMenuLoad>(4, chain::Arg()); }}};
// Mode 4 returns through the shared chain::GoFrontMenu, not through a start function of its own as
// mode 2 does.
constexpr FlowRow kM4BattleStart[] = {{5, chain::Dispatch<5>}, {19, chain::GoFrontMenu}};
constexpr FlowNextRow kM4BattleNext[] = {{5, kState<&FlowScreenKWait>, 0}, {19, kState<&FlowM4MenuWait>}};

}  // namespace

// The ring runs from menu wait, switch and done to battle wait, switch and done, and back to menu
// wait on request 13.
void FlowM2MenuWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM2MenuSwitch>, kM2MenuPrepare); }
void FlowM2MenuSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM2MenuDone>, kM2MenuStart); }
void FlowM2MenuDone(uint32_t /*task*/) { FlowDone(kChecks, kM2MenuNext, chain::ReleaseFrontMenu); }
void FlowM2BattleWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM2BattleSwitch>, kM2BattlePrepare); }
void FlowM2BattleSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM2BattleDone>, kM2BattleStart); }
void FlowM2BattleDone(uint32_t /*task*/) { FlowDone(kChecks, kM2BattleNext, chain::ReleaseBattle); }

void FlowM4MenuWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM4MenuSwitch>, kM4MenuPrepare); }
void FlowM4MenuSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM4MenuDone>, kM4MenuStart); }
void FlowM4MenuDone(uint32_t /*task*/) { FlowDone(kChecks, kM4MenuNext, chain::ReleaseFrontMenu); }
void FlowM4BattleWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM4BattleSwitch>, kM4BattlePrepare); }
void FlowM4BattleSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM4BattleDone>, kM4BattleStart); }
void FlowM4BattleDone(uint32_t /*task*/) { FlowDone(kChecks, kM4BattleNext, chain::ReleaseBattle); }

// One line for each state above, in the same order; a new state needs its own.
REX_FUNC(FlowM2MenuWait);
REX_FUNC(FlowM2MenuSwitch);
REX_FUNC(FlowM2MenuDone);
REX_FUNC(FlowM2BattleWait);
REX_FUNC(FlowM2BattleSwitch);
REX_FUNC(FlowM2BattleDone);
REX_FUNC(FlowM4MenuWait);
REX_FUNC(FlowM4MenuSwitch);
REX_FUNC(FlowM4MenuDone);
REX_FUNC(FlowM4BattleWait);
REX_FUNC(FlowM4BattleSwitch);
REX_FUNC(FlowM4BattleDone);
