// The scene that follows a battle or a screen, the go-to-scene functions and
// the random battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "game/render/work/system_work.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/scene_go.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using RoutedScene = std::pair<int32_t, int32_t>;
// Equals what Clear leaves behind. No case expects -99 as a posted argument, so a match shows that
// neither the request slot nor the argument was written.
constexpr RoutedScene kNoRoute{kNoScene, -99};

// Each check clears the flow words, runs one routing function and reads back the scene with its
// argument. Request reads the request slot alone, so a post that found that slot taken and went to
// the pending one would not be seen.
class SceneRoutingTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Clear();
  }
  // Static and called again inside the loops: a scene left over from one case would push the next
  // case's post into the pending slot.
  static void Clear() {
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    *gSceneArg = -99;
  }
  static RoutedScene Request() { return {*gSceneRequest, *gSceneArg}; }
};

TEST_F(SceneRoutingTest, AfterABattleTheGameModeAndTheResultChooseTheScene) {
  struct Case {
    int32_t mode, result;
    RoutedScene posted;
  };
  // Each row is the mode, the result and the expected scene with its argument. Modes 3 and 4 hand
  // the result on as the argument, so mode 3 with result 6 gives {16, 6}, while mode 6 gives {21,
  // 1} whatever the result. Mode 1 with -1 or 3 and mode 5 with -1 are left to the next two tests,
  // because they depend on the queue, the return scene or the win counter.
  const Case cases[] = {
      {1, 2, {5, 0}},    {1, 0, {12, 0}},  {1, 7, {12, 0}},   {2, 2, {5, 0}},   {2, -1, {13, 1}},  {2, 3, {13, 1}},
      {2, 9, {13, 1}},   {3, 2, {5, 0}},   {3, -1, {16, -1}}, {3, 3, {16, 3}},  {3, 6, {16, 6}},   {4, 2, {5, 0}},
      {4, -1, {19, -1}}, {4, 3, {19, 3}},  {4, 0, {19, 0}},   {5, 2, {25, 0}},  {5, 3, {31, 0}},   {5, 4, {31, 0}},
      {6, 2, {21, 1}},   {6, -1, {21, 1}}, {6, 0, {21, 1}},   {0, 2, kNoRoute}, {0, -1, kNoRoute}, {7, 3, kNoRoute},
  };
  for (const Case& c : cases) {
    Clear();
    gGameState->game_mode = c.mode;
    FlowRequestAfterBattle(c.result);
    EXPECT_EQ(Request(), c.posted) << "mode " << c.mode << ", result " << c.result;
  }
}

TEST_F(SceneRoutingTest, GameModeOneTakesTheQueueOrTheReturnScene) {
  gGameState->game_mode = 1;
  FlowRequestAfterBattle(-1);
  EXPECT_EQ(Request(), kNoRoute) << "an empty queue posts nothing";
  SceneQueuePush(30, 1);
  SceneQueuePush(31, 2);
  // The first push posted scene 30 at once. Clearing that post frees the request slot, so the pop
  // made for result -1 can put scene 31 there.
  Clear();
  FlowRequestAfterBattle(-1);
  EXPECT_EQ(Request(), (RoutedScene{31, 2}));
  SceneQueuePush(32, 3);
  FlowSetReturnScene(40, 4);
  Clear();
  FlowRequestAfterBattle(3);
  EXPECT_EQ(Request(), (RoutedScene{40, 4}));
  // Going to the return scene drops the queued entries and also sets head and tail back to 0,
  // whereas a pop leaves the head advanced.
  EXPECT_EQ(gGameState->queue_count, 0);
  EXPECT_EQ(gGameState->queue_tail, 0);
  EXPECT_EQ(gGameState->queue_head, 0);
}

TEST_F(SceneRoutingTest, GameModeFiveCountsWinsUpToItsEnd) {
  gGameState->game_mode = 5;
  for (int win = 1; win <= 12; ++win) {
    Clear();
    FlowRequestAfterBattle(-1);
    // Wins 1 to 10 lead to scene 29 and the 11th to scene 27. The 12th gives 27 again, so the end
    // is a threshold and not a single matching count, and the counter goes on rising past it.
    EXPECT_EQ(Request(), (win < 11 ? RoutedScene{29, 0} : RoutedScene{27, 1})) << "win " << win;
  }
  EXPECT_EQ(gGameState->win_counter, 12);
}

TEST_F(SceneRoutingTest, AfterAScreen) {
  // The columns are the mode, the variants switch and the expected post. Scene 0 in the first row
  // is a real post: its argument 0 differs from the -99 of kNoRoute.
  const std::tuple<int32_t, int32_t, RoutedScene> cases[] = {
      {1, 0, {0, 0}}, {1, 1, {6, 0}}, {6, 0, {21, 1}}, {0, 0, kNoRoute}, {2, 1, kNoRoute}};
  for (const auto& [mode, variants, posted] : cases) {
    Clear();
    gGameState->game_mode = mode;
    gGameState->variants_enabled = variants;
    FlowRequestAfterScreen();
    EXPECT_EQ(Request(), posted) << mode;
  }
}

TEST_F(SceneRoutingTest, GoToSceneFunctionsPrepareTheStateAndRenderMode) {
  using RenderMode = std::tuple<int, int, float, int>;
  // The 7s and 0.5 of untouched are written before each call, so finding them afterwards shows
  // that the function left the side bar alone.
  const RenderMode screen{1, 1, 1.0f, 1}, event{1, 1, 1.0f, 0}, untouched{7, 7, 0.5f, 7};
  struct Case {
    const char* name;
    void (*go)();
    bool committed, restored, queue_emptied;
    int32_t flow_flag;
    RenderMode render;
    int32_t periodic_state;
  };
  const Case cases[] = {
      {"ScreenK", SceneGoScreenK, false, true, true, 0, screen, 0},
      {"ScreenH", SceneGoScreenH, true, false, true, 1, untouched, 0},
      {"ScreenG", SceneGoScreenG, true, false, false, 1, untouched, 0},
      {"ScreenA", SceneGoScreenA, true, false, false, 1, untouched, 0},
      {"FlowScreenA", SceneGoFlowScreenA, true, false, false, 1, untouched, 0},
      {"EventScene", SceneGoEventScene, false, false, true, 1, event, 4},
      {"EventNext", SceneGoEventNext, false, false, true, 1, event, 0},
      {"BattleDirect", SceneGoBattleDirect, false, false, false, 9, untouched, 4},
      {"FrontMenu", SceneGoFrontMenu, false, false, false, 1, screen, 7},
      {"ScreenM1", SceneGoScreenM1, false, false, false, 1, screen, 10},
      {"ScreenM2", SceneGoScreenM2, false, false, false, 1, screen, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState& state = *gGameState;
    state.flow_flag = 9;
    state.progress_committed = 0;
    // Saved and working points start out different, so the direction of a copy can be read off: a
    // commit makes the saved value 2, a restore makes the working value 1, and with neither they
    // stay 1 and 2.
    state.params_saved.points = 1;
    gSceneParams->points = 2;
    gSceneParams->save_index = 3;
    gPeriodicBlock->state = 0;
    // Two entries are queued so that a single pop, which would leave a count of 1, cannot pass for
    // emptying the queue.
    SceneQueuePush(50, 0);
    SceneQueuePush(51, 0);
    DrawSwitches& s = SystemWorkAt(work_).switches;
    s.side_bar_request = 7, s.side_bar_textured = 7, s.side_bar_width = 0.5f, s.side_bar_texture = 7;
    c.go();
    EXPECT_EQ(state.progress_committed, c.committed ? 1 : 0);
    EXPECT_EQ(state.params_saved.points, c.committed ? 2 : 1);
    EXPECT_EQ(gSceneParams->points, c.restored ? 1 : 2);
    EXPECT_EQ(state.queue_count == 0, c.queue_emptied);
    EXPECT_EQ(state.flow_flag, c.flow_flag);
    EXPECT_EQ(RenderMode(s.side_bar_request, s.side_bar_textured, s.side_bar_width, s.side_bar_texture), c.render);
    EXPECT_EQ(gPeriodicBlock->state, c.periodic_state);
    if (c.periodic_state == 4) {
      EXPECT_EQ(gPeriodicBlock->value_b, 3) << "the save index of the working progress";
    }
    // Some functions leave the queue filled. Without this the two pushes of each case would add up
    // towards the limit of eight and spoil the later counts.
    SceneQueueEmpty();
  }
}

TEST_F(SceneRoutingTest, FlowScreenBCopiesThreeProgressWords) {
  // Each word holds 100 plus its index, so the value names its source: 103, 104 and 105 in words 6
  // to 8 come from words 3 to 5.
  for (int i = 0; i < 9; ++i) gSceneParams->words[i] = 100 + i;
  SceneGoFlowScreenB();
  EXPECT_EQ(gSceneParams->words[7], 104);
  EXPECT_EQ(gSceneParams->words[8], 105);
  EXPECT_EQ(gSceneParams->words[6], 103);
}

class BattlePickTest : public SceneRoutingTest {
 protected:
  // Writes the saved progress, not the working copy in gSceneParams, because the pick reads its
  // fighters there. All flags are cleared first, so exactly the listed fighters are available.
  void Available(std::initializer_list<uint32_t> fighters) {
    std::fill(std::begin(gGameState->params_saved.fighters), std::end(gGameState->params_saved.fighters), 0);
    for (uint32_t f : fighters) gGameState->params_saved.fighters[f] = 1;
  }
};

TEST_F(BattlePickTest, TwoDifferentFightersOutsideTheLinkedGroupAndAStageInPlay) {
  // Fighters 1, 2 and 24 are linked and may fill only one place between them, and 22 and 23 are
  // not to be chosen. That leaves 5 as the only free fighter, so each pair must contain it.
  Available({1, 2, 5, 22, 23, 24});
  gGameState->stage_count = 3;
  std::set<int32_t> stages;
  // The multiplier is odd, so the 399 products are distinct and nonzero modulo 2^32, and the
  // register does not start at 0.
  for (uint32_t seed = 1; seed < 400; ++seed) {
    *gRandomSeed = seed * 0x9E3779B1u;
    SceneGoBattle();
    const int32_t a = gGameState->fighters[0], b = gGameState->fighters[1];
    const auto linked = [](int32_t f) { return f == 1 || f == 2 || f == 24; };
    ASSERT_NE(a, b);
    ASSERT_FALSE(linked(a) && linked(b)) << a << " and " << b;
    ASSERT_TRUE(a != 22 && a != 23 && b != 22 && b != 23);
    ASSERT_TRUE(a == 5 || b == 5) << "with one linked place the other player takes 5";
    EXPECT_EQ(gGameState->variants[0], 0);
    stages.insert(gGameState->stage_id);
  }
  // A stage count of 3 reaches the first three entries of the stage order, which are the ids 0, 8
  // and 6 and not 0 to 2.
  EXPECT_EQ(stages, (std::set<int32_t>{0, 8, 6}));
}

TEST_F(BattlePickTest, DrawsThreeOrFiveTimesInTheirOrder) {
  Available({0, 1, 4, 6, 7});
  gGameState->stage_count = 9;
  for (int32_t variants : {0, 1}) {
    gGameState->variants_enabled = variants;
    const uint32_t seed = 0x13579BDF;
    *gRandomSeed = seed;
    SceneGoBattle();
    const uint32_t after = *gRandomSeed;
    *gRandomSeed = seed;
    std::vector<uint32_t> draws;
    for (int i = 0; i < (variants ? 5 : 3); ++i) draws.push_back(RandomBits(32));
    // Replaying the draws from the same seed must leave the register where the pick left it, which
    // pins the number of steps taken. The first draw picks the first fighter, the last picks the
    // stage, and with variants on the second gives the first fighter's variant.
    EXPECT_EQ(*gRandomSeed, after) << variants;
    const std::array<uint32_t, 5> order = {0, 1, 4, 6, 7};
    const uint32_t first = order[draws[0] % 5];
    EXPECT_EQ(gGameState->fighters[0], static_cast<int32_t>(first));
    if (variants) {
      EXPECT_EQ(gGameState->variants[0], static_cast<int32_t>(draws[1] & 1));
    }
    EXPECT_EQ(gGameState->stage_id, kStageOrder[draws.back() % 9]);
  }
}

TEST_F(BattlePickTest, TooFewFightersOrABadStageCountAreReported) {
  qvr1::testing::LogCapture log;
  // Both fighters are linked, so together they fill one place: SelectableFighters counts 1 and no
  // pair can be made. The 3 set below then has to survive the call.
  Available({1, 24});
  gGameState->fighters[0] = 3;
  gGameState->stage_count = 0;
  SceneGoBattle();
  EXPECT_EQ(gGameState->fighters[0], 3) << "nothing chosen";
  EXPECT_EQ(gGameState->stage_id, 0) << "stage count 0 is taken as 1";
  EXPECT_TRUE(log.Contains("the random battle has fewer than 2 fighters to choose from; it keeps the last ones"));
  EXPECT_TRUE(log.Contains("the random battle's stage count 0 lies outside 1 to 9"));
  EXPECT_EQ(SelectableFighters(gGameState->params_saved.fighters), 1);
}

}  // namespace
