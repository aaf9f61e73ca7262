// The report a battle gives the scene flow as it ends, read back from the
// scene the flow posts for it in game mode 4: the report itself as the
// argument of scene 19, or scene 5 for a won battle (report 2).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"

namespace qvr1::testing {

inline constexpr int32_t kAfterBattleReportMode = 4;
inline constexpr int32_t kAfterBattleReportScene = 19;
inline constexpr int32_t kAfterBattleWonScene = 5;

// Puts the game in the mode whose posted scene carries the report, with no scene posted yet.
inline void ExpectAfterBattleReport() {
  gGameState->game_mode = kAfterBattleReportMode;
  *gSceneRequest = kNoScene;
  *gScenePending = kNoScene;
  *gSceneArg = 0;
}

// The report posted since ExpectAfterBattleReport: none, or the one report. A second post, or a scene posted
// for no report, fails the test.
inline std::vector<int32_t> AfterBattleReports() {
  const int32_t scene = *gSceneRequest;
  EXPECT_EQ(int32_t{*gScenePending}, kNoScene) << "a second scene was posted after the report";
  if (scene == kNoScene) return {};
  if (scene == kAfterBattleWonScene && *gSceneArg == 0) return {kBattleResultWon};
  if (scene == kAfterBattleReportScene) return {static_cast<int32_t>(*gSceneArg)};
  ADD_FAILURE() << "scene " << scene << " was posted, which carries no report";
  return {};
}

}  // namespace qvr1::testing
