/*
 * Chooses the next scene from the game mode and a battle's result and posts it through
 * SceneRequest. A won battle in modes 1 to 4 is answered before the mode is looked at further;
 * modes 1 and 5 then have helpers that use the scene queue, the return scene or the win counter in
 * gGameState.
 */
#include "game/scene/flow/dispatch/scene_routing.h"

#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"

namespace {

// The scenes game modes 3 and 4 go to after a battle.
constexpr int32_t kMode3Scene = 16;
constexpr int32_t kMode4Scene = 19;

void AfterBattleMode1(int32_t result) {
  GameState& state = *gGameState;
  if (result == kBattleResultNext) {
    SceneQueuePop();
  } else if (result == kBattleResultReturn) {
    SceneRequest(state.return_scene, state.return_argument);
    // The return scene is already posted, so this only drops the waiting entries; the next push
    // finds count 0 and is posted at once.
    SceneQueueEmpty();
  } else {
    SceneRequest(12, 0);
  }
}

void AfterBattleMode5(int32_t result) {
  if (result != kBattleResultNext) return SceneRequest(31, 0);
  GameState& state = *gGameState;
  state.win_counter = state.win_counter + 1;
  // The counter is raised before the test: going from 10 to 11 posts scene 27, from 9 to 10 still
  // scene 29.
  if (state.win_counter >= kMode5WinsForEnd) {
    SceneRequest(27, 1);
  } else {
    SceneRequest(29, 0);
  }
}

}  // namespace

void FlowRequestAfterBattle(int32_t result) {
  const int32_t mode = gGameState->game_mode;
  if (result == kBattleResultWon && mode >= 1 && mode <= 4) return SceneRequest(5, 0);
  switch (mode) {
    case 1:
      return AfterBattleMode1(result);
    case 2:
      return SceneRequest(13, 1);
    // Modes 3 and 4 pass the result itself as the argument.
    case 3:
      return SceneRequest(kMode3Scene, result);
    case 4:
      return SceneRequest(kMode4Scene, result);
    case 5:
      return result == kBattleResultWon ? SceneRequest(25, 0) : AfterBattleMode5(result);
    case 6:
      return SceneRequest(21, 1);
    default:
      return;
  }
}

void FlowRequestAfterScreen() {
  const GameState& state = *gGameState;
  if (state.game_mode == 1) return SceneRequest(state.variants_enabled != 0 ? 6 : 0, 0);
  if (state.game_mode == 6) SceneRequest(21, 1);
}

REX_FUNC(FlowRequestAfterBattle);
REX_FUNC(FlowRequestAfterScreen);
