// The chains of the top menu and of game modes 1 to 6, as tables of scene
// changes: in a wait state the running scene posts a request; the table gives
// the operations the wait, switch and done states run for it, the render mode
// and flow flag the next scene starts with, and the state and game mode the
// flow then waits in. A switch that dispatches ends its row. The tables keep
// one scene change a row (clang-format off).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "game/render/work/system_work.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow/text_menu/text_menu.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "sdk/sys/users.h"
#include "tests/game/scene/flow_control/chain_fixture.h"
#include "tests/game/services/save_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::Steps;

// Run posts this with each request, so a step heard with 77 was handed the post's argument, while
// FrontMenuLoad(3, 0) was given a fixed 0 in its place.
constexpr int32_t kArg = 77;
// The tables expect modes 0 to 6 and flags 0 and 1 as written values, so a 9 found afterwards
// means that the flow left the word alone.
constexpr int32_t kKept = 9;           // the game mode and flow flag before a change
constexpr int32_t kPendingAfter = 40;  // a second request waiting in gScenePending

// One row is a whole scene change. The steps in prepare belong to the wait state's frame, those in
// start to the switch state's frame once the screen is covered, and those in release to the done
// state's frame once the next scene has signalled. Render mode and flow flag are compared right
// after start, the game mode only after release.
struct Change {
  const char* from;
  int32_t request;
  Steps prepare;
  Steps start;
  const char* render;  // S1, S0, B, or "-" for unchanged
  int32_t flow_flag;
  Steps release;
  const char* next;  // null: the switch dispatched
  // Rows that leave this out expect the game mode to stay at the 9 planted before the change.
  int32_t mode = kKept;
};

// The name with its last `from` replaced (unchanged without one).
std::string Replaced(std::string name, const std::string& from, const std::string& to) {
  // The search runs from the end because the kind of state closes the name: FlowM1EventWait
  // becomes FlowM1EventSwitch, and that in turn FlowM1EventDone.
  const size_t at = name.rfind(from);
  if (at != std::string::npos) name.replace(at, from.size(), to);
  return name;
}

class FlowChainTest : public qvr1::testing::ChainTest {
 protected:
  using RenderMode = std::tuple<int, int, float, int>;

  // The values come in the order request, textured, width, texture, which Expected has to follow.
  RenderMode Render() const {
    const DrawSwitches& s = SystemWorkAt(work_).switches;
    return {s.side_bar_request, s.side_bar_textured, s.side_bar_width, s.side_bar_texture};
  }
  // The last line is the case of "-": it repeats the numbers Run plants beforehand, so the two
  // places must change together. Mode B shares the planted width of 0.5 and is told apart by the
  // other three values.
  static RenderMode Expected(std::string_view render) {
    if (render == "S1") return {1, 1, 1.0f, 1};
    if (render == "S0") return {1, 1, 1.0f, 0};
    if (render == "B") return {0, 1, 0.5f, 1};
    return {7, 7, 0.5f, 7};
  }

  // Drives one row through five frames: the wait, the switch without and with the cover, and the
  // done state without and with the signal. Rows can follow one another in one test because the
  // words they depend on are set again here, whatever the row before left in them.
  void Run(const Change& c) {
    SCOPED_TRACE(std::string(c.from) + ", request " + std::to_string(c.request));
    DrawSwitches& s = SystemWorkAt(work_).switches;
    // None of the three render modes writes a 7, so an untouched mode can be recognised.
    s.side_bar_request = 7, s.side_bar_textured = 7, s.side_bar_width = 0.5f, s.side_bar_texture = 7;
    gGameState->game_mode = kKept;
    gGameState->flow_flag = kKept;
    *gFlowTransitionDone = 0;
    *gFlowSignal = 0;
    *gScenePending = kNoScene;
    Enter(c.from);
    // Empties the list, so that steps of the row before aren't counted among this row's prepare
    // steps.
    Heard();
    *gSceneRequest = c.request;
    *gSceneArg = kArg;
    Frame();
    // The inner call takes the 2 off a name ending in Wait2, so that both spellings of a wait
    // state lead to the same form of switch state.
    const std::string switch_state = Replaced(Replaced(c.from, "Wait2", "Wait"), "Wait", "Switch");
    EXPECT_EQ(State(), switch_state);
    EXPECT_EQ(Heard(), c.prepare);
    Frame();
    EXPECT_EQ(State(), switch_state) << "the switch waits for the cover";
    // The event's switch also draws its quad in the frame that was still waiting. Dropping that
    // frame's list leaves exactly one quad to be expected in start.
    Heard();
    *gFlowTransitionDone = 1;
    Frame();
    EXPECT_EQ(Heard(), c.start);
    EXPECT_EQ(Render(), Expected(c.render));
    EXPECT_EQ(gGameState->flow_flag, c.flow_flag);
    // The dispatch is taken over and stores no state, so there is no done state to follow in such
    // a row.
    if (c.next == nullptr) return;
    const std::string done_state = Replaced(switch_state, "Switch", "Done");
    EXPECT_EQ(State(), done_state);
    Frame();
    EXPECT_EQ(State(), done_state) << "the done state waits for the signal";
    *gScenePending = kPendingAfter;
    *gFlowSignal = 1;
    // The signal completes the change. The request that waited moves up, so gSceneRequest becomes
    // 40 and the pending word is emptied, and both signal words return to 0 for the next wait.
    Frame();
    EXPECT_EQ(Heard(), c.release);
    EXPECT_EQ(State(), c.next);
    EXPECT_EQ(gGameState->game_mode, c.mode);
    // The scene recorded as current is the one just entered, not the 40 that has moved up behind
    // it.
    EXPECT_EQ(gGameState->current_scene, c.request);
    EXPECT_EQ(*gSceneRequest, kPendingAfter);
    EXPECT_EQ(*gScenePending, kNoScene);
    EXPECT_EQ(*gFlowSignal, 0);
    EXPECT_EQ(*gFlowTransitionDone, 0);
  }
};

// Leaving the top menu is where a game mode is chosen: request 13 sets mode 2, 15 sets 3, 19 sets
// 4, and so on, while requests 4 and 32 name no mode and keep the 9. The release is ScreenKRelease
// in each row that leaves from here, the unlisted request 99 included, since it depends on the
// scene being left and not on the one being entered. The last row is the way back from the big
// menu, which sets mode 0.
TEST_F(FlowChainTest, TopMenuLeadsIntoEachBranch) {
  // clang-format off
  const Change changes[] = {
      {"FlowScreenKWait", 4, {"SceneScreenALoadEntry"}, {"SceneScreenAStartTwin"}, "-", 0, {"ScreenKRelease"},
       "FlowSceneScreenAWait2"},
      {"FlowScreenKWait", 6, {"ScreenHRelease"}, {"SceneGoScreenH"}, "-", kKept, {"ScreenKRelease"},
       "FlowM1ScreenHWait", 1},
      {"FlowScreenKWait", 7, {"EventSceneStartForMode"}, {"EventSceneRequestNext"}, "S0", 1, {"ScreenKRelease"},
       "FlowM1ModeEventWait", 1},
      {"FlowScreenKWait", 8, {"EventSceneStart(77)"}, {"SceneGoEventScene"}, "-", kKept, {"ScreenKRelease"},
       "FlowM1EventWait", 1},
      {"FlowScreenKWait", 13, {"FrontMenuLoad(2, 77)"}, {"FrontMenuStart"}, "S1", 1, {"ScreenKRelease"},
       "FlowM2MenuWait", 2},
      {"FlowScreenKWait", 15, {"FrontMenuLoad(3, 0)"}, {"FrontMenuStart"}, "S1", 1, {"ScreenKRelease"},
       "FlowM3MenuWait", 3},
      {"FlowScreenKWait", 19, {"FrontMenuLoad(4, 77)"}, {"SceneGoFrontMenu"}, "-", kKept, {"ScreenKRelease"},
       "FlowM4MenuWait", 4},
      {"FlowScreenKWait", 21, {"HubScreenLoad"}, {"HubScreenStart"}, "-", 1, {"ScreenKRelease"}, "FlowM6HubWait", 6},
      {"FlowScreenKWait", 25, {"EventResourcesRequest"}, {"SceneGoScreenM1"}, "-", kKept, {"ScreenKRelease"},
       "FlowM5ScreenM1Wait", 5},
      {"FlowScreenKWait", 32, {"BigMenuLoad"}, {"BigMenuStart"}, "-", 1, {"ScreenKRelease"}, "FlowBigMenuWait"},
      // An unlisted request prepares and starts nothing; the done state releases and stays.
      {"FlowScreenKWait", 99, {}, {}, "-", kKept, {"ScreenKRelease"}, "FlowScreenKDone"},
      {"FlowBigMenuWait", 40, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"BigMenuRelease"}, "FlowScreenKWait",
       0},
  };
  // clang-format on
  for (const Change& c : changes) Run(c);
}

// Within this mode prepare mostly follows the request and release follows the scene being left:
// request 8 prepares EventSceneStart(77) from six different waits, with a different release after
// each. Changes inside the mode don't write the game mode; only the two ways back to screen K set
// it, to 0. Rows ending in a null state are handed to the dispatcher, so the flow prepares and
// releases nothing for them.
TEST_F(FlowChainTest, GameModeOne) {
  // clang-format off
  const Change changes[] = {
      {"FlowM1ScreenHWait", 5, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"ScreenHClose"}, "FlowScreenKWait", 0},
      {"FlowM1ScreenHWait", 7, {"EventSceneStartForMode"}, {"EventSceneRequestNext"}, "S0", 1, {"ScreenHClose"},
       "FlowM1ModeEventWait"},
      {"FlowM1ScreenHWait", 8, {"EventSceneStart(77)"}, {"SceneGoEventScene"}, "-", kKept, {"ScreenHClose"},
       "FlowM1EventWait"},
      {"FlowM1ModeEventWait", 6, {"ScreenHRelease"}, {"SceneGoScreenH"}, "-", kKept, {"EventSceneSlotRelease"},
       "FlowM1ScreenHWait"},
      {"FlowM1ModeEventWait", 8, {"EventSceneStart(77)"}, {"SceneGoEventScene"}, "-", kKept, {"EventSceneSlotRelease"},
       "FlowM1EventWait"},
      // The event step's switch draws the full-screen quad every frame before its test.
      {"FlowM1EventWait", 3, {}, {kFullScreenQuad, "SceneDispatch(3)"}, "-", kKept, {}, nullptr},
      {"FlowM1EventWait", 6, {"ScreenHRelease"}, {kFullScreenQuad, "SceneGoScreenH"}, "-", kKept,
       {"EventSceneRelease"}, "FlowM1ScreenHWait"},
      {"FlowM1EventWait", 7, {"EventSceneStartForMode"}, {kFullScreenQuad, "EventSceneRequestNext"}, "S0", 1,
       {"EventSceneRelease"}, "FlowM1ModeEventWait"},
      {"FlowM1EventWait", 8, {"EventSceneStart(77)"}, {kFullScreenQuad, "SceneGoEventScene"}, "-", kKept,
       {"EventSceneRelease"}, "FlowM1EventWait"},
      {"FlowM1EventWait", 9, {"SceneGoBattleDirect"}, {kFullScreenQuad, "BattleStart"}, "B", 1,
       {"EventSceneRelease"}, "FlowM1BattleWait"},
      {"FlowM1EventWait", 10, {"ScreenPLoad(77)"}, {kFullScreenQuad, "ScreenPStart"}, "S0", 1,
       {"EventSceneRelease"}, "FlowM1ScreenPWait"},
      {"FlowM1EventWait", 11, {"ScreenAResourcesLoad"}, {kFullScreenQuad, "SceneGoScreenA"}, "-", kKept,
       {"EventSceneRelease"}, "FlowM1ScreenAWait"},
      {"FlowM1EventWait", 33, {"SceneGoFlowScreenB"}, {kFullScreenQuad, "SceneGoFlowScreenA"}, "-", kKept,
       {"EventSceneRelease"}, "FlowM1FlowScreenWait"},
      {"FlowM1BattleWait", 5, {}, {"SceneDispatch(5)"}, "-", kKept, {}, nullptr},
      {"FlowM1BattleWait", 8, {"EventSceneStart(77)"}, {"SceneGoEventScene"}, "-", kKept, {"BattleTeardown"},
       "FlowM1EventWait"},
      {"FlowM1BattleWait", 10, {"ScreenPLoad(77)"}, {"ScreenPStart"}, "S0", 1, {"BattleTeardown"},
       "FlowM1ScreenPWait"},
      {"FlowM1BattleWait", 12, {"ScreenGLoad"}, {"SceneGoScreenG"}, "-", kKept, {"BattleTeardown"},
       "FlowM1ScreenGWait"},
      // The flow's screen after a battle starts centred, as after an event or screen P.
      {"FlowM1BattleWait", 33, {"SceneGoFlowScreenB"}, {"SceneGoFlowScreenA"}, "S0", kKept, {"BattleTeardown"},
       "FlowM1FlowScreenWait"},
      {"FlowM1ScreenPWait", 6, {"ScreenHRelease"}, {"SceneGoScreenH"}, "-", kKept, {"ScreenPRelease"},
       "FlowM1ScreenHWait"},
      {"FlowM1ScreenPWait", 8, {"EventSceneStart(77)"}, {"SceneGoEventScene"}, "-", kKept, {"ScreenPRelease"},
       "FlowM1EventWait"},
      {"FlowM1ScreenPWait", 9, {"SceneGoBattleDirect"}, {"BattleStart"}, "B", 1, {"ScreenPRelease"},
       "FlowM1BattleWait"},
      {"FlowM1ScreenPWait", 33, {"SceneGoFlowScreenB"}, {"SceneGoFlowScreenA"}, "-", kKept, {"ScreenPRelease"},
       "FlowM1FlowScreenWait"},
      // Screen A's request 0 dispatches the top menu, not scene 0.
      {"FlowM1ScreenAWait", 0, {}, {"SceneDispatch(5)"}, "-", kKept, {}, nullptr},
      {"FlowM1ScreenAWait", 6, {"ScreenHRelease"}, {"SceneGoScreenH"}, "-", kKept, {"ScreenAResourcesRelease"},
       "FlowM1ScreenHWait"},
      {"FlowM1FlowScreenWait", 3, {}, {"SceneDispatch(3)"}, "-", kKept, {}, nullptr},
      {"FlowM1FlowScreenWait", 6, {"ScreenHRelease"}, {"SceneGoScreenH"}, "-", kKept, {"FlowScreenRelease"},
       "FlowM1ScreenHWait"},
      // Request 7 from the flow screen dispatches scene 7 instead of preparing the event here.
      {"FlowM1FlowScreenWait", 7, {}, {"SceneDispatch(7)"}, "-", kKept, {}, nullptr},
      {"FlowM1FlowScreenWait", 8, {"EventSceneStart(77)"}, {"SceneGoEventScene"}, "-", kKept, {"FlowScreenRelease"},
       "FlowM1EventWait"},
      {"FlowM1FlowScreenWait", 9, {"SceneGoBattleDirect"}, {"BattleStart"}, "B", 1, {"FlowScreenRelease"},
       "FlowM1BattleWait"},
      {"FlowM1FlowScreenWait", 10, {"ScreenPLoad(77)"}, {"ScreenPStart"}, "S0", 1, {"FlowScreenRelease"},
       "FlowM1ScreenPWait"},
      // Screen G's wait state writes render mode S1 every frame, the flow flag untouched.
      {"FlowM1ScreenGWait", 40, {"ScreenKLoad"}, {"SceneGoScreenK"}, "S1", kKept, {"ScreenGRelease"},
       "FlowScreenKWait", 0},
  };
  // clang-format on
  for (const Change& c : changes) Run(c);
}

// The three modes look alike but differ in detail. Mode 2 returns from battle to its menu by
// FrontMenuStart with S1 and flag 1, whereas mode 4 uses SceneGoFrontMenu and leaves both alone.
// Request 5 prepares screen K and sets mode 0 when it comes from a menu or the voice screen, but
// from a battle it is dispatched at once.
TEST_F(FlowChainTest, GameModesTwoThreeAndFour) {
  // clang-format off
  const Change changes[] = {
      {"FlowM2MenuWait", 5, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"FrontMenuRelease"}, "FlowScreenKWait",
       0},
      {"FlowM2MenuWait", 14, {"BattleLoad(77)"}, {"BattleStart"}, "B", 1, {"FrontMenuRelease"}, "FlowM2BattleWait"},
      {"FlowM2BattleWait", 5, {}, {"SceneDispatch(5)"}, "-", kKept, {}, nullptr},
      {"FlowM2BattleWait", 13, {"FrontMenuLoad(2, 77)"}, {"FrontMenuStart"}, "S1", 1, {"BattleTeardown"},
       "FlowM2MenuWait"},
      {"FlowM4MenuWait", 5, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"FrontMenuRelease"}, "FlowScreenKWait",
       0},
      {"FlowM4MenuWait", 20, {"BattleLoad(77)"}, {"BattleStart"}, "B", 1, {"FrontMenuRelease"}, "FlowM4BattleWait"},
      {"FlowM4BattleWait", 5, {}, {"SceneDispatch(5)"}, "-", kKept, {}, nullptr},
      {"FlowM4BattleWait", 19, {"FrontMenuLoad(4, 77)"}, {"SceneGoFrontMenu"}, "-", kKept, {"BattleTeardown"},
       "FlowM4MenuWait"},
      {"FlowM3MenuWait", 5, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"FrontMenuRelease"}, "FlowScreenKWait",
       0},
      {"FlowM3MenuWait", 16, {"SceneFilesLoadB(77)"}, {"SceneVoiceScreenStart"}, "S1", 1, {"FrontMenuRelease"},
       "FlowM3VoiceWait"},
      {"FlowM3VoiceWait", 5, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"SceneScreenBRelease"},
       "FlowScreenKWait", 0},
      // The battle and screen P of the voice screen change no render mode.
      {"FlowM3VoiceWait", 17, {"BattleLoad(77)"}, {"BattleStart"}, "-", 1, {"SceneScreenBRelease"},
       "FlowM3BattleWait"},
      {"FlowM3VoiceWait", 18, {"ScreenPLoad(77)"}, {"ScreenPStart"}, "-", 1, {"SceneScreenBRelease"},
       "FlowM3ScreenPWait"},
      {"FlowM3BattleWait", 5, {}, {"SceneDispatch(5)"}, "-", kKept, {}, nullptr},
      {"FlowM3BattleWait", 16, {"SceneFilesLoadB(77)"}, {"SceneVoiceScreenStart"}, "S1", 1, {"BattleTeardown"},
       "FlowM3VoiceWait"},
      {"FlowM3ScreenPWait", 40, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"ScreenPRelease"},
       "FlowScreenKWait", 0},
  };
  // clang-format on
  for (const Change& c : changes) Run(c);
}

// Compare screen G with mode 1. There a battle goes to it by SceneGoScreenG with render mode and
// flag kept, and the screen's own wait writes S1 later; here ScreenGStart comes with S1 and flag 1
// already. The event's two rows begin with the full-screen quad, as in mode 1.
TEST_F(FlowChainTest, GameModeFive) {
  // clang-format off
  const Change changes[] = {
      {"FlowM5ScreenM1Wait", 5, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"EventResourcesRelease"},
       "FlowScreenKWait", 0},
      {"FlowM5ScreenM1Wait", 26, {"ScreenM2Prepare"}, {"SceneGoScreenM2"}, "-", kKept, {"EventResourcesRelease"},
       "FlowM5ScreenM2Wait"},
      {"FlowM5ScreenM2Wait", 40, {"EventSceneStart(77)"}, {"SceneGoEventNext"}, "-", kKept, {"ScreenM3Release"},
       "FlowM5EventWait"},
      {"FlowM5EventWait", 28, {"BattleLoad(77)"}, {kFullScreenQuad, "BattleStart"}, "B", 1, {"EventSceneRelease"},
       "FlowM5BattleWait"},
      {"FlowM5EventWait", 30, {"ScreenM2Load"}, {kFullScreenQuad, "ScreenMPageBStart"}, "-", 1,
       {"EventSceneRelease"}, "FlowM5PageBWait"},
      // Request 25 covers already in the wait state and restarts the mode by a dispatch.
      {"FlowM5BattleWait", 25, {"TransitionStartCover"}, {"SceneDispatch(25)"}, "-", kKept, {}, nullptr},
      {"FlowM5BattleWait", 27, {"EventSceneStart(77)"}, {"SceneGoEventNext"}, "-", kKept, {"BattleTeardown"},
       "FlowM5EventWait"},
      {"FlowM5BattleWait", 29, {"ScreenMLoad"}, {"ScreenMPageCStart"}, "S1", 1, {"BattleTeardown"},
       "FlowM5PageCWait"},
      {"FlowM5BattleWait", 31, {"ScreenGLoad"}, {"ScreenGStart"}, "S1", 1, {"BattleTeardown"}, "FlowM5ScreenGWait"},
      {"FlowM5PageBWait", 40, {"EventResourcesRequest"}, {"SceneGoScreenM1"}, "-", kKept, {"ScreenM2Release"},
       "FlowM5ScreenM1Wait"},
      {"FlowM5PageCWait", 40, {"BattleLoad(77)"}, {"BattleStart"}, "B", 1, {"ScreenMRelease"}, "FlowM5BattleWait"},
      {"FlowM5ScreenGWait", 40, {"EventResourcesRequest"}, {"SceneGoScreenM1"}, "-", kKept, {"ScreenGRelease"},
       "FlowM5ScreenM1Wait"},
  };
  // clang-format on
  for (const Change& c : changes) Run(c);
}

// Nearly every row names mode 6 although the flow is already in it, because these done states
// write the mode again: the planted 9 turns into 6. Nothing is heard while the hub prepares the
// menu or the prompt, as their tasks are made only once the screen is covered. SceneEndTaskA then
// ends the menu and SceneEndTaskB the prompt, so the two releases can't be exchanged.
TEST_F(FlowChainTest, GameModeSix) {
  // clang-format off
  const Change changes[] = {
      {"FlowM6HubWait", 5, {"ScreenKLoad"}, {"SceneGoScreenK"}, "-", kKept, {"HubScreenRelease"}, "FlowScreenKWait",
       0},
      {"FlowM6HubWait", 22, {}, {"TextMenuCreate"}, "-", 1, {"HubScreenRelease"}, "FlowM6MenuWait", 6},
      {"FlowM6HubWait", 24, {}, {"TextPromptCreate"}, "-", 1, {"HubScreenRelease"}, "FlowM6PromptWait", 6},
      {"FlowM6MenuWait", 21, {"HubScreenLoad"}, {"HubScreenStart"}, "-", 1, {"SceneEndTaskA"}, "FlowM6HubWait", 6},
      // A battle from the text menu changes no render mode.
      {"FlowM6MenuWait", 23, {"BattleLoad(77)"}, {"BattleStart"}, "-", 1, {"SceneEndTaskA"}, "FlowM6BattleWait", 6},
      {"FlowM6BattleWait", 40, {"HubScreenLoad"}, {"HubScreenStart"}, "-", 1, {"BattleTeardown"}, "FlowM6HubWait", 6},
      {"FlowM6PromptWait", 21, {"HubScreenLoad"}, {"HubScreenStart"}, "-", 1, {"SceneEndTaskB"}, "FlowM6HubWait", 6},
      {"FlowM6PromptWait", 0, {"TransitionStartCover"}, {"SceneDispatch(0)"}, "-", kKept, {}, nullptr},
  };
  // clang-format on
  for (const Change& c : changes) Run(c);
}

TEST_F(FlowChainTest, EachWaitOnAStartedSceneThatCannotStartGoesOn) {
  // The scene the flow started last cannot start: it never signals, posts or covers.
  struct Case {
    // The flow is put straight into this state, so a row doesn't depend on the changes that would
    // lead there.
    const char* state;
    int32_t request;  // in gSceneRequest
    Steps heard;
    // A row whose dispatch is taken over ends in the state it began in. There the steps heard, and
    // not the state, show that the flow went on.
    const char* next;  // the state afterwards (as the taken-over dispatch leaves it)
    const char* line;  // the line logged, or null
  };
  // clang-format off
  const Case cases[] = {
      {"FlowScreenJDone", 1, {"ScreenJRelease"}, "FlowDemoEventWait",
       "scene flow: FlowScreenJDone goes on as though the scene had come up: the scene of archive id 0x7 cannot start"},
      {"FlowM1ScreenHDone", 8, {"ScreenHClose"}, "FlowM1EventWait",
       "scene flow: FlowM1ScreenHDone goes on as though the scene had come up: the scene of archive id 0x7 cannot start"},
      // A request the flow posted for the scene leads on as usual.
      {"FlowDemoEventWait", 3, {}, "FlowDemoEventEnd", nullptr},
      {"FlowDemoEventEnd", 3, {kFullScreenQuad, "SceneDispatch(3)"}, "FlowDemoEventEnd",
       "scene flow: FlowDemoEventEnd goes on as though the scene had covered the screen: the scene of archive id 0x7 "
       "cannot start"},
      // What the scene would post only its script knows: the start screen follows.
      {"FlowM1EventWait", kNoScene, {"SceneDispatch(3)"}, "FlowM1EventWait",
       "scene flow: FlowM1EventWait goes on as though the scene had posted the start screen: the scene of archive id "
       "0x7 cannot start"},
      {"FlowM5EventWait", kNoScene, {"SceneDispatch(3)"}, "FlowM5EventWait", nullptr},
      {"FlowM1EventSwitch", 9, {kFullScreenQuad, "BattleStart"}, "FlowM1EventDone",
       "scene flow: FlowM1EventSwitch goes on as though the scene had covered the screen: the scene of archive id 0x7 "
       "cannot start"},
      {"FlowM5EventSwitch", 28, {kFullScreenQuad, "BattleStart"}, "FlowM5EventDone", nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A log for each row keeps a line written for one state from satisfying the check of another.
    qvr1::testing::LogCapture log;
    *gFlowSignal = 0;
    *gFlowTransitionDone = 0;
    *gSceneRequest = c.request;
    *gScenePending = kNoScene;
    *gFlowSceneRefusal = FlowSceneRefusal{1, 7};
    // The refusal set just before holds the number 7, which comes back as archive id 0x7 in the
    // logged lines. With no signal, cover or pending request set, it is what lets the done, end
    // and switch rows go on.
    Enter(c.state);
    Heard();
    Frame();
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(State(), c.next);
    if (c.line != nullptr) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    // The two switch rows start the next scene in this frame, so for them the refusal must be
    // gone. In the other rows the refused scene is still the last one started, and the word stays
    // 1.
    const bool switched = std::string(c.state).find("Switch") != std::string::npos;
    EXPECT_EQ(gFlowSceneRefusal->refused, switched ? 0 : 1) << "only the start of the next scene clears the refusal";
  }
  // Without the refusal each of them waits.
  *gFlowSceneRefusal = FlowSceneRefusal{};
  for (const Case& c : cases) {
    // A wait state that already has a request moves on with or without a refusal, so
    // FlowDemoEventWait with request 3 would fail here and is left out. Waits without a request
    // stay in the loop.
    if (c.request != kNoScene && std::string(c.state).find("Wait") != std::string::npos) continue;
    SCOPED_TRACE(c.state);
    *gSceneRequest = c.request;
    Enter(c.state);
    Heard();
    Frame();
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(FlowChainTest, TheHubPreparesTheSingleFighterMenuWithThePostsArgument) {
  *gTextMenuKind = 2;
  Enter("FlowM6HubWait");
  // The 5 is posted along with the request and must arrive in gTextMenuArg in the wait's own
  // frame, as TextMenuCreate will read both words once the screen is covered.
  SceneRequest(22, 5);
  Frame();
  EXPECT_EQ(*gTextMenuKind, 6);
  EXPECT_EQ(*gTextMenuArg, 5);
}

// The prompt answers to 21 and 0 only. Request 23, which is the menu's way to battle, must be
// ignored in both states, even by the switch with the screen covered.
TEST_F(FlowChainTest, TheTextPromptPairMovesOnlyForItsTwoRequests) {
  Enter("FlowM6PromptWait");
  *gSceneRequest = 23;
  Frame();
  EXPECT_EQ(State(), "FlowM6PromptWait");
  Enter("FlowM6PromptSwitch");
  *gFlowTransitionDone = 1;
  Frame();
  EXPECT_EQ(State(), "FlowM6PromptSwitch");
  // Nothing has emptied the list since the test began, so this covers both frames: the ignored
  // request started no cover either.
  EXPECT_EQ(Heard(), Steps{});
}

TEST_F(FlowChainTest, ModeTwosReturnToTheFrontMenuReportsTheMenusMode) {
  struct Case {
    int32_t menu_mode;
    int32_t state, c, d;
  };
  PeriodicInit(0);
  // A number that differs from its index makes the source visible: menu mode 0 reports 2 in
  // value_c, where the other two modes report -1.
  gPadBlock->player_map[0] = 2;
  for (const Case& c : {Case{0, 6, 2, -1}, Case{2, 6, -1, -1}, Case{1, 2, -1, -1}}) {
    SCOPED_TRACE(c.menu_mode);
    // Started afresh for each row, so that values reported for one menu mode can't pass for those
    // of the next.
    PeriodicInit(0);
    gGameState->controller_layout = c.menu_mode;
    // Entered at the switch with request 13 and the cover already done, so a single frame is
    // enough to reach the report.
    Enter("FlowM2BattleSwitch");
    *gSceneRequest = 13;
    *gFlowTransitionDone = 1;
    Frame();
    EXPECT_EQ(gPeriodicBlock->state, c.state);
    EXPECT_EQ(gPeriodicBlock->value_c, c.c);
    EXPECT_EQ(gPeriodicBlock->value_d, c.d);
  }
}

// The chain over the save layer, whose notification listener the sign-in check reads.
class FlowChainSigninTest : public FlowChainTest, protected qvr1::testing::SaveLayer {
 protected:
  void SetUp() override {
    FlowChainTest::SetUp();
    StartSaveLayer();
    // Notifications sent by the start would otherwise be taken later for the sign-in change a test
    // makes.
    for (int frame = 0; frame < 70; ++frame) NotifyListenerPoll(listener_);  // the start's notifications pass
  }
  // The save layer was started last and stops first, while the heap and tasks of the base fixture
  // still exist.
  void TearDown() override {
    StopSaveLayer();
    FlowChainTest::TearDown();
  }
  // The player at slot 1 plays, and their profile signs in or out there (in turns): the listener's poll, as the
  // main loop's comes before the flow's frame, holds the change.
  void PlayerSigninChanges() {
    // A reset clears the active user and the identity, so each call has to set up the player
    // again. The sevens make the clearing visible, as bytes that were zero before would prove
    // nothing.
    gSaveState->active_user = 1;
    std::fill_n(gGameState->identity, 16, uint8_t{7});
    // Turning the flag each time makes every call a real change: the first signs in, the second
    // signs out, the third signs in again. Signing in twice in a row might notify nothing.
    signed_in_ = !signed_in_;
    if (signed_in_) {
      sdk::sys::SignInLocalProfile(1, "Second");
    } else {
      sdk::sys::SignOutUser(1);
    }
    NotifyListenerPoll(listener_);
  }
  // Declaring the name here hides the Frame of either base class, so a plain Frame() in these
  // tests is the flow's.
  static void Frame() { FlowChainTest::Frame(); }

  bool signed_in_ = false;
};

TEST_F(FlowChainSigninTest, ChecksComeFirstAndTheScreenGSwitchMakesOnlyThePendingOne) {
  // An armed sign-in change of the player returns to the start screen from every state that makes both checks.
  *gFlowResetArmed = 1;
  // One wait, two switches and one done state, taken from different modes. Each is given a
  // request, and the cover is set, so that the switches' own steps are ready to run if the check
  // doesn't come first.
  for (const char* state : {"FlowScreenKWait", "FlowM1EventSwitch", "FlowM5BattleDone", "FlowM6PromptSwitch"}) {
    SCOPED_TRACE(state);
    Enter(state);
    *gSceneRequest = 5;
    *gFlowTransitionDone = 1;
    // Put back to 0 in each round; otherwise the 1 from the round before would satisfy the check
    // below.
    gGameState->reset_request = 0;
    PlayerSigninChanges();
    // Drops what the sign-in change itself may have caused, leaving only the steps of the coming
    // frame.
    Heard();
    Frame();
    EXPECT_EQ(Heard(), (Steps{"SettingsApply", "FrontMenuStateReset", "SceneDispatch(3)"})) << "the game data's reset";
    EXPECT_EQ(State(), state) << "nothing of the state's own step ran";
    EXPECT_EQ(gGameState->reset_request, 1);
    EXPECT_EQ(gSaveState->active_user, kNoActiveUser);
    EXPECT_TRUE(std::ranges::all_of(gGameState->identity, [](uint8_t b) { return b == 0; }))
        << "the player is forgotten";
  }
  // The switch of screen G and the states of scene 0 make only the pending check.
  PlayerSigninChanges();
  // The cover left from the loop's last round still stands, so the switch can run at once. Hearing
  // SceneGoScreenK shows that it did its own step and passed over the held change.
  Enter("FlowM1ScreenGSwitch");
  Frame();
  EXPECT_EQ(Heard(), (Steps{"SceneGoScreenK"}));
  for (const char* state : {"FlowScreenJWait", "FlowScreenJSwitch", "FlowScreenJDone"}) {
    SCOPED_TRACE(state);
    PlayerSigninChanges();
    Enter(state);
    *gSceneRequest = kNoScene;
    *gFlowTransitionDone = 0;
    Frame();
    // Only the dispatch to the start screen is looked for, so other steps these states may run in
    // the frame don't matter.
    const Steps heard = Heard();
    EXPECT_EQ(std::ranges::count(heard, "SceneDispatch(3)"), 0) << ::testing::PrintToString(heard);
    EXPECT_EQ(State(), state);
    EXPECT_EQ(gSaveState->active_user, 1) << "the player stays";
  }
  // A pending interrupt is carried out before anything else.
  FlowPostInterrupt(12);
  // With the signal set this done state would release the voice screen and move on, so its own
  // step and the interrupt compete for the same frame.
  Enter("FlowM3VoiceDone");
  *gFlowSignal = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"SceneDispatch(12)"}));
  // The done state clears the signal when it completes. Finding it still 1 means that the
  // interrupt came first and the step is yet to run.
  EXPECT_EQ(*gFlowSignal, 1);
}

TEST_F(FlowChainTest, TheReturnToTheStartScreenOpensWithAChoiceByTheCommittedProgress) {
  // The pairs sit on both sides of each border: 6 still gives choice 0 and 7 gives 1, then 16
  // still gives 1 and 17 gives 2. The negative number falls in with the lowest choice.
  for (auto [progress, choice] : {std::pair{6, 0}, {7, 1}, {16, 1}, {17, 2}, {-4, 0}}) {
    // The choice is read from the saved copy of the parameters, which the text prompt fills when
    // it commits in mode 1, and not from the state's own save_index.
    gGameState->params_saved.save_index = progress;
    Enter("FlowM1FlowScreenSwitch");
    *gSceneRequest = 3;
    *gFlowTransitionDone = 1;
    // The one frame both sets the choice and dispatches scene 3, so the choice is in place by the
    // time the start screen would be built.
    Frame();
    EXPECT_EQ(gGameState->start_choice, choice) << progress;
    EXPECT_EQ(Heard(), (Steps{"SceneDispatch(3)"}));
  }
}

}  // namespace
