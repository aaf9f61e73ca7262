// Game mode 5: the first and second pages of screen file M lead to an event
// scene, then battles and event scenes alternate, with pages B and C of
// screen file M and screen file G as side steps. Request 5 on the first page
// returns to the top menu; request 25 from a battle restarts the mode through
// a dispatch of scene 25.
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow_control/chain/chain_operations.h"
#include "game/scene/flow_control/chain/chain_states.h"
#include "game/scene/flow_control/chain/flow_steps.h"
#include "rex/cpu/registration.h"

namespace {

// Sets the flow flag without choosing a render mode, unlike the two functions below, so page B
// starts in the mode that is current after the event.
void StartPageB() {
  chain::SetFlowFlag(1);
  CallSceneModule<kModuleScreenMPageBStart>();
}

// Page C is reached from a battle, and the screen render mode is set before its module starts.
void StartPageC() {
  chain::StartIn(FlowRenderMode::kScreen, 1);
  CallSceneModule<kModuleScreenMPageCStart>();
}

void StartScreenG() {
  chain::StartIn(FlowRenderMode::kScreen, 1);
  CallSceneModule<kModuleScreenGStart>();
}

constexpr FlowRow kScreenM1Prepare[] = {{5, chain::ScreenKLoad},
                                        {26, [] { CallSceneModule<kModuleScreenM2Prepare>(); }}};
// Request 26 goes on to the second page, and request 5 leaves the mode, with the game mode set to
// 0 by its next row.
constexpr FlowRow kScreenM1Start[] = {{5, chain::GoScreenK}, {26, chain::GoScreenM2}};
constexpr FlowNextRow kScreenM1Next[] = {{5, kState<&FlowScreenKWait>, 0}, {26, kState<&FlowM5ScreenM2Wait>}};

// Whatever the second page posts leads to an event scene. The wait state still holds until
// something is posted, and the posted number, not kAnyRequest, becomes the current scene.
constexpr FlowRow kScreenM2Prepare[] = {{kAnyRequest, chain::EventByArg}};
constexpr FlowRow kScreenM2Start[] = {{kAnyRequest, chain::GoEventNext}};
constexpr FlowNextRow kScreenM2Next[] = {{kAnyRequest, kState<&FlowM5EventWait>}};

// What request 30 loads for page B is released by FlowM5PageBDone, not by the event's done state.
constexpr FlowRow kEventPrepare[] = {{28, chain::BattleLoad}, {30, [] { CallSceneModule<kModuleScreenM2Load>(); }}};
constexpr FlowRow kEventStart[] = {{28, chain::StartBattle}, {30, StartPageB}};
constexpr FlowNextRow kEventNext[] = {{28, kState<&FlowM5BattleWait>}, {30, kState<&FlowM5PageBWait>}};

// Request 25 prepares no scene. It asks for the cover itself, because the switch state runs the
// dispatch of scene 25 only once a cover has completed.
constexpr FlowRow kMode5BattlePrepare[] = {{25, [] { FlowTransitionCover(kTransitionKeepType, kNoDrawing); }},
                                           {27, chain::EventByArg},
                                           {29, [] { CallSceneModule<kModuleScreenMLoad>(); }},
                                           {31, chain::ScreenGLoad}};
constexpr FlowRow kMode5BattleStart[] = {
    {25, chain::Dispatch<25>}, {27, chain::GoEventNext}, {29, StartPageC}, {31, StartScreenG}};
// Request 25 has no next state here, since it leaves the battle through the dispatch. Requests 27,
// 29 and 31 lead to an event, page C and screen G.
constexpr FlowNextRow kMode5BattleNext[] = {
    {27, kState<&FlowM5EventWait>}, {29, kState<&FlowM5PageCWait>}, {31, kState<&FlowM5ScreenGWait>}};

// Page B and screen G go back to the first page of screen file M.
constexpr FlowRow kToScreenM1Prepare[] = {{kAnyRequest, chain::EventResources}};
// The event resources prepared for this start stay in use while the first page runs;
// FlowM5ScreenM1Done releases them.
constexpr FlowRow kToScreenM1Start[] = {{kAnyRequest, chain::GoScreenM1}};
constexpr FlowNextRow kToScreenM1Next[] = {{kAnyRequest, kState<&FlowM5ScreenM1Wait>}};

// Page C goes back to a battle whatever it posts, so battle, page C and battle can follow each
// other without an event between them.
constexpr FlowRow kPageCPrepare[] = {{kAnyRequest, chain::BattleLoad}};
constexpr FlowRow kPageCStart[] = {{kAnyRequest, chain::StartBattle}};
constexpr FlowNextRow kPageCNext[] = {{kAnyRequest, kState<&FlowM5BattleWait>}};

}  // namespace

// kChecksMode5 makes the same checks as kChecks and differs in the scene number alone.
void FlowM5ScreenM1Wait(uint32_t /*task*/) { FlowWait(kChecksMode5, kState<&FlowM5ScreenM1Switch>, kScreenM1Prepare); }
void FlowM5ScreenM1Switch(uint32_t /*task*/) { FlowSwitch(kChecksMode5, kState<&FlowM5ScreenM1Done>, kScreenM1Start); }
void FlowM5ScreenM1Done(uint32_t /*task*/) {
  FlowDone(kChecksMode5, kScreenM1Next, [] { CallSceneModule<kModuleEventResourcesRelease>(); });
}

void FlowM5ScreenM2Wait(uint32_t /*task*/) { FlowWait(kChecksMode5, kState<&FlowM5ScreenM2Switch>, kScreenM2Prepare); }
void FlowM5ScreenM2Switch(uint32_t /*task*/) { FlowSwitch(kChecksMode5, kState<&FlowM5ScreenM2Done>, kScreenM2Start); }
// The second page has a release module of its own; the one for screen M2 belongs to page B's done
// state.
void FlowM5ScreenM2Done(uint32_t /*task*/) {
  FlowDone(kChecksMode5, kScreenM2Next, [] { CallSceneModule<kModuleScreenM3Release>(); });
}

void FlowM5EventWait(uint32_t /*task*/) { FlowWait(kChecksMode5, kState<&FlowM5EventSwitch>, kEventPrepare); }
// As in game mode 1, the quad is drawn in the event's switch state only, before the test for the
// completed cover.
void FlowM5EventSwitch(uint32_t /*task*/) {
  FlowSwitch(kChecksMode5, kState<&FlowM5EventDone>, kEventStart, FlowDrawFullScreenQuad);
}
void FlowM5EventDone(uint32_t /*task*/) { FlowDone(kChecksMode5, kEventNext, chain::ReleaseEvent); }

void FlowM5BattleWait(uint32_t /*task*/) { FlowWait(kChecksMode5, kState<&FlowM5BattleSwitch>, kMode5BattlePrepare); }
void FlowM5BattleSwitch(uint32_t /*task*/) { FlowSwitch(kChecksMode5, kState<&FlowM5BattleDone>, kMode5BattleStart); }
void FlowM5BattleDone(uint32_t /*task*/) { FlowDone(kChecksMode5, kMode5BattleNext, chain::ReleaseBattle); }

void FlowM5PageBWait(uint32_t /*task*/) { FlowWait(kChecksMode5, kState<&FlowM5PageBSwitch>, kToScreenM1Prepare); }
void FlowM5PageBSwitch(uint32_t /*task*/) { FlowSwitch(kChecksMode5, kState<&FlowM5PageBDone>, kToScreenM1Start); }
void FlowM5PageBDone(uint32_t /*task*/) {
  FlowDone(kChecksMode5, kToScreenM1Next, [] { CallSceneModule<kModuleScreenM2Release>(); });
}

void FlowM5PageCWait(uint32_t /*task*/) { FlowWait(kChecksMode5, kState<&FlowM5PageCSwitch>, kPageCPrepare); }
void FlowM5PageCSwitch(uint32_t /*task*/) { FlowSwitch(kChecksMode5, kState<&FlowM5PageCDone>, kPageCStart); }
// Releases what the battle's prepare row for request 29 loaded, after the next battle has
// signalled.
void FlowM5PageCDone(uint32_t /*task*/) {
  FlowDone(kChecksMode5, kPageCNext, [] { CallSceneModule<kModuleScreenMRelease>(); });
}

// Screen G shares all three tables with page B; only the release in the done state differs.
void FlowM5ScreenGWait(uint32_t /*task*/) { FlowWait(kChecksMode5, kState<&FlowM5ScreenGSwitch>, kToScreenM1Prepare); }
void FlowM5ScreenGSwitch(uint32_t /*task*/) { FlowSwitch(kChecksMode5, kState<&FlowM5ScreenGDone>, kToScreenM1Start); }
void FlowM5ScreenGDone(uint32_t /*task*/) { FlowDone(kChecksMode5, kToScreenM1Next, chain::ReleaseScreenG); }

// Keep one line here for each state above, as the tables store states by their address.
REX_FUNC(FlowM5ScreenM1Wait);
REX_FUNC(FlowM5ScreenM1Switch);
REX_FUNC(FlowM5ScreenM1Done);
REX_FUNC(FlowM5ScreenM2Wait);
REX_FUNC(FlowM5ScreenM2Switch);
REX_FUNC(FlowM5ScreenM2Done);
REX_FUNC(FlowM5EventWait);
REX_FUNC(FlowM5EventSwitch);
REX_FUNC(FlowM5EventDone);
REX_FUNC(FlowM5BattleWait);
REX_FUNC(FlowM5BattleSwitch);
REX_FUNC(FlowM5BattleDone);
REX_FUNC(FlowM5PageBWait);
REX_FUNC(FlowM5PageBSwitch);
REX_FUNC(FlowM5PageBDone);
REX_FUNC(FlowM5PageCWait);
REX_FUNC(FlowM5PageCSwitch);
REX_FUNC(FlowM5PageCDone);
REX_FUNC(FlowM5ScreenGWait);
REX_FUNC(FlowM5ScreenGSwitch);
REX_FUNC(FlowM5ScreenGDone);
