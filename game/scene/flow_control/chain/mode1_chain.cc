// Game mode 1: the flow moves between screen file H, event scenes (chosen for
// the mode or started by number), battles, screen files P, A and G and the
// flow's own screen, each scene posting the kind of the next. Request 5
// returns to the top menu, request 3 to the start screen.
#include "game/scene/flow/dispatch/render_modes.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow_control/chain/chain_operations.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "rex/cpu/registration.h"

namespace {

// The progress value from which the start screen opens with choice 1 and with choice 2.
constexpr int32_t kStartChoice1From = 7;
// Both bounds belong to the higher choice: progress 6 gives choice 0, 7 to 16 give choice 1, and
// 17 or more gives choice 2.
constexpr int32_t kStartChoice2From = 17;

// The start screen opens with a choice that follows the committed progress.
void ReturnToStartScreen() {
  GameState& state = *gGameState;
  // Taken from the saved parameters in the game state, while PrepareScreenA below reads its index
  // from gSceneParams.
  const int32_t progress = state.params_saved.save_index;
  // Stored before the dispatch, so the choice is in place when scene 3 is started.
  state.start_choice = progress < kStartChoice1From ? 0 : progress < kStartChoice2From ? 1 : 2;
  chain::Dispatch<3>();
}

// Screen A with its resource set, and the save operation of the progress's index.
void PrepareScreenA() {
  // The resources loaded here are given back by FlowM1ScreenADone, once the scene after screen A
  // has come up.
  CallSceneModule<kModuleScreenAResourcesLoad>();
  FlowSaveOperationByIndex(gSceneParams->save_index);
}

// The flow's screen after a battle starts in render mode S0, the mode it has after an event or screen P: the
// battle's mode leaves 2D drawing uncentred, which would set the screen's window off the middle of a wide window.
void GoFlowScreenAfterBattle() {
  // The mode has to be set before the screen starts. The event, which also leads here by request
  // 33, uses chain::GoFlowScreenA directly.
  FlowSetRenderMode(FlowRenderMode::kEvent);
  chain::GoFlowScreenA();
}

// Each scene has three tables, for its wait, switch and done states, and a request normally has a
// row in each. Request 8 from screen H runs EventByArg, then GoEventScene once the screen is
// covered, and then moves to FlowM1EventWait.
constexpr FlowRow kScreenHPrepare[] = {{5, chain::ScreenKLoad}, {7, chain::EventForMode}, {8, chain::EventByArg}};
constexpr FlowRow kScreenHStart[] = {{5, chain::GoScreenK}, {7, chain::StartModeEvent}, {8, chain::GoEventScene}};
// Request 5 also sets the game mode to 0 as it leaves for the top menu. The other rows give no
// mode and so keep the current one.
constexpr FlowNextRow kScreenHNext[] = {
    {5, kState<&FlowScreenKWait>, 0}, {7, kState<&FlowM1ModeEventWait>}, {8, kState<&FlowM1EventWait>}};

constexpr FlowRow kModeEventPrepare[] = {{6, chain::ScreenHRelease}, {8, chain::EventByArg}};
constexpr FlowRow kModeEventStart[] = {{6, chain::GoScreenH}, {8, chain::GoEventScene}};
constexpr FlowNextRow kModeEventNext[] = {{6, kState<&FlowM1ScreenHWait>}, {8, kState<&FlowM1EventWait>}};

// Request 3 needs no row here: the wait state moves on without an operation, and the switch state
// then runs ReturnToStartScreen.
constexpr FlowRow kEventPrepare[] = {
    {6, chain::ScreenHRelease}, {7, chain::EventForMode}, {8, chain::EventByArg},     {9, chain::GoBattleDirect},
    {10, chain::ScreenPLoad},   {11, PrepareScreenA},     {33, chain::GoFlowScreenB},
};
// These run only after the cover has completed, so what the prepare table began happens behind the
// running scene and the start itself behind the cover.
constexpr FlowRow kEventStart[] = {
    {3, ReturnToStartScreen}, {6, chain::GoScreenH},     {7, chain::StartModeEvent}, {8, chain::GoEventScene},
    {9, chain::StartBattle},  {10, chain::StartScreenP}, {11, chain::GoScreenA},     {33, chain::GoFlowScreenA},
};
// Request 3 has no next state listed, since its start operation is a dispatch of scene 3 and not a
// step to another scene of this mode.
constexpr FlowNextRow kEventNext[] = {
    {6, kState<&FlowM1ScreenHWait>},     {7, kState<&FlowM1ModeEventWait>}, {8, kState<&FlowM1EventWait>},
    {9, kState<&FlowM1BattleWait>},      {10, kState<&FlowM1ScreenPWait>},  {11, kState<&FlowM1ScreenAWait>},
    {33, kState<&FlowM1FlowScreenWait>},
};

constexpr FlowRow kMode1BattlePrepare[] = {
    {8, chain::EventByArg}, {10, chain::ScreenPLoad}, {12, chain::ScreenGLoad}, {33, chain::GoFlowScreenB}};
// Request 5 goes through a dispatch of scene 5 and has no prepare row, whereas screen H loads
// screen K first and starts it itself.
constexpr FlowRow kMode1BattleStart[] = {{5, chain::Dispatch<5>},
                                         {8, chain::GoEventScene},
                                         {10, chain::StartScreenP},
                                         {12, chain::GoScreenG},
                                         {33, GoFlowScreenAfterBattle}};
// The row for request 5 is still needed after the dispatch: it names the top menu's wait state and
// sets the game mode to 0.
constexpr FlowNextRow kMode1BattleNext[] = {{5, kState<&FlowScreenKWait>, 0},
                                            {8, kState<&FlowM1EventWait>},
                                            {10, kState<&FlowM1ScreenPWait>},
                                            {12, kState<&FlowM1ScreenGWait>},
                                            {33, kState<&FlowM1FlowScreenWait>}};

// The same four requests appear in all three tables of screen P, so each one is prepared, started
// and given a next state.
constexpr FlowRow kScreenPPrepare[] = {
    {6, chain::ScreenHRelease}, {8, chain::EventByArg}, {9, chain::GoBattleDirect}, {33, chain::GoFlowScreenB}};
constexpr FlowRow kScreenPStart[] = {
    {6, chain::GoScreenH}, {8, chain::GoEventScene}, {9, chain::StartBattle}, {33, chain::GoFlowScreenA}};
constexpr FlowNextRow kScreenPNext[] = {{6, kState<&FlowM1ScreenHWait>},
                                        {8, kState<&FlowM1EventWait>},
                                        {9, kState<&FlowM1BattleWait>},
                                        {33, kState<&FlowM1FlowScreenWait>}};

constexpr FlowRow kScreenAPrepare[] = {{6, chain::ScreenHRelease}};
// Request 0 is started by a dispatch of scene 5 and has no row in the other two tables; request 6
// is the one that continues within the mode.
constexpr FlowRow kScreenAStart[] = {{0, chain::Dispatch<5>}, {6, chain::GoScreenH}};
constexpr FlowNextRow kScreenANext[] = {{6, kState<&FlowM1ScreenHWait>}};

constexpr FlowRow kFlowScreenPrepare[] = {
    {6, chain::ScreenHRelease}, {8, chain::EventByArg}, {9, chain::GoBattleDirect}, {10, chain::ScreenPLoad}};
// Request 7 is dispatched as scene 7 here, not prepared with EventForMode and started with
// StartModeEvent as it is after an event. Its next state is the same, FlowM1ModeEventWait.
constexpr FlowRow kFlowScreenStart[] = {{3, ReturnToStartScreen}, {6, chain::GoScreenH},   {7, chain::Dispatch<7>},
                                        {8, chain::GoEventScene}, {9, chain::StartBattle}, {10, chain::StartScreenP}};
constexpr FlowNextRow kFlowScreenNext[] = {{6, kState<&FlowM1ScreenHWait>},
                                           {7, kState<&FlowM1ModeEventWait>},
                                           {8, kState<&FlowM1EventWait>},
                                           {9, kState<&FlowM1BattleWait>},
                                           {10, kState<&FlowM1ScreenPWait>}};

}  // namespace

void FlowM1ScreenHWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM1ScreenHSwitch>, kScreenHPrepare); }
void FlowM1ScreenHSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM1ScreenHDone>, kScreenHStart); }
// The release closes the scene being left, here screen H, whichever request was accepted. It must
// match the state's own scene and not the one just started.
void FlowM1ScreenHDone(uint32_t /*task*/) {
  FlowDone(kChecks, kScreenHNext, [] { CallSceneModule<kModuleScreenHClose>(); });
}

void FlowM1ModeEventWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM1ModeEventSwitch>, kModeEventPrepare); }
void FlowM1ModeEventSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM1ModeEventDone>, kModeEventStart); }
// A mode event gives back its event scene slot, while an event started by number is released
// through chain::ReleaseEvent.
void FlowM1ModeEventDone(uint32_t /*task*/) {
  FlowDone(kChecks, kModeEventNext, [] { CallSceneModule<kModuleEventSceneSlotRelease>(); });
}

void FlowM1EventWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM1EventSwitch>, kEventPrepare); }
// The quad is drawn on each run that passes the checks, including the one on which the cover
// completes, because it comes before the step. The wait and done states do not draw it.
void FlowM1EventSwitch(uint32_t /*task*/) {
  FlowSwitch(kChecks, kState<&FlowM1EventDone>, kEventStart, FlowDrawFullScreenQuad);
}
void FlowM1EventDone(uint32_t /*task*/) { FlowDone(kChecks, kEventNext, chain::ReleaseEvent); }

void FlowM1BattleWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM1BattleSwitch>, kMode1BattlePrepare); }
void FlowM1BattleSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM1BattleDone>, kMode1BattleStart); }
void FlowM1BattleDone(uint32_t /*task*/) { FlowDone(kChecks, kMode1BattleNext, chain::ReleaseBattle); }

void FlowM1ScreenPWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM1ScreenPSwitch>, kScreenPPrepare); }
void FlowM1ScreenPSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM1ScreenPDone>, kScreenPStart); }
void FlowM1ScreenPDone(uint32_t /*task*/) { FlowDone(kChecks, kScreenPNext, chain::ReleaseScreenP); }

void FlowM1ScreenAWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM1ScreenASwitch>, kScreenAPrepare); }
void FlowM1ScreenASwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM1ScreenADone>, kScreenAStart); }
void FlowM1ScreenADone(uint32_t /*task*/) {
  FlowDone(kChecks, kScreenANext, [] { CallSceneModule<kModuleScreenAResourcesRelease>(); });
}

void FlowM1FlowScreenWait(uint32_t /*task*/) { FlowWait(kChecks, kState<&FlowM1FlowScreenSwitch>, kFlowScreenPrepare); }
void FlowM1FlowScreenSwitch(uint32_t /*task*/) { FlowSwitch(kChecks, kState<&FlowM1FlowScreenDone>, kFlowScreenStart); }
// The release is wrapped in a lambda without captures, since a FlowOperation is a plain function
// pointer.
void FlowM1FlowScreenDone(uint32_t /*task*/) {
  FlowDone(kChecks, kFlowScreenNext, [] { QVR1_STEP(FlowScreenRelease); });
}

// The screen render mode is set again on every run that passes the checks, for as long as screen G
// has posted nothing. The tables are the shared top menu ones from the chain namespace.
void FlowM1ScreenGWait(uint32_t /*task*/) {
  FlowWait(kChecks, kState<&FlowM1ScreenGSwitch>, chain::kTopMenuPrepare,
           [] { FlowSetRenderMode(FlowRenderMode::kScreen); });
}
// This switch state leaves out the return to the start screen, which the wait and done states of
// screen G do check. The pending interrupt is still checked.
void FlowM1ScreenGSwitch(uint32_t /*task*/) {
  FlowSwitch(kPendingCheckOnly, kState<&FlowM1ScreenGDone>, chain::kTopMenuStart);
}
void FlowM1ScreenGDone(uint32_t /*task*/) { FlowDone(kChecks, chain::kTopMenuNext, chain::ReleaseScreenG); }

// Each state defined above has a line here. Its address is stored as the flow's state through
// kState, so keep this list in step when a state is added or removed.
REX_FUNC(FlowM1ScreenHWait);
REX_FUNC(FlowM1ScreenHSwitch);
REX_FUNC(FlowM1ScreenHDone);
REX_FUNC(FlowM1ModeEventWait);
REX_FUNC(FlowM1ModeEventSwitch);
REX_FUNC(FlowM1ModeEventDone);
REX_FUNC(FlowM1EventWait);
REX_FUNC(FlowM1EventSwitch);
REX_FUNC(FlowM1EventDone);
REX_FUNC(FlowM1BattleWait);
REX_FUNC(FlowM1BattleSwitch);
REX_FUNC(FlowM1BattleDone);
REX_FUNC(FlowM1ScreenPWait);
REX_FUNC(FlowM1ScreenPSwitch);
REX_FUNC(FlowM1ScreenPDone);
REX_FUNC(FlowM1ScreenAWait);
REX_FUNC(FlowM1ScreenASwitch);
REX_FUNC(FlowM1ScreenADone);
REX_FUNC(FlowM1FlowScreenWait);
REX_FUNC(FlowM1FlowScreenSwitch);
REX_FUNC(FlowM1FlowScreenDone);
REX_FUNC(FlowM1ScreenGWait);
REX_FUNC(FlowM1ScreenGSwitch);
REX_FUNC(FlowM1ScreenGDone);
