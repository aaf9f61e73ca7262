// The game state's reset and the commit and restore of the progress data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "tests/game/scene/scene_fixture.h"

namespace {

// Checks how a reset fills a game state and how progress moves between the working block
// gSceneParams and the saved copy inside the game state. The tests plant recognisable values
// first, run one flow function and then look both at what changed and at what had to stay. A
// commit copies the working block into the saved one; a restore goes the other way, but takes the
// save index and stage count from the game state's own fields.
class GameStateTest : public qvr1::testing::SceneTest {};

// Returns the indexes in ascending order and takes any nonzero flag as available, so the result
// can be compared with a plain list.
std::vector<uint32_t> AvailableFighters(const SceneParams& params) {
  std::vector<uint32_t> fighters;
  for (uint32_t i = 0; i < kFighterCount; ++i) {
    if (params.fighters[i] != 0) fighters.push_back(i);
  }
  return fighters;
}

TEST_F(GameStateTest, AResetGivesTheStartingProgressAndKeepsSceneAndMode) {
  uint8_t* bytes = rex::GuestPtr<uint8_t>(gGameState.address());
  // Fills the whole state with 0xA5 so that a field the reset skips can be told from one it sets
  // to 0. An untouched 32-bit field then reads 0xA5A5A5A5.
  std::fill(bytes, bytes + sizeof(GameState), uint8_t{0xA5});
  FlowResetGameData(gGameState.address());
  const GameState& state = *gGameState;
  EXPECT_EQ(state.current_scene, static_cast<int32_t>(0xA5A5A5A5)) << "the scene is not the reset's";
  EXPECT_EQ(state.game_mode, static_cast<int32_t>(0xA5A5A5A5));
  EXPECT_EQ(AvailableFighters(state.params_saved), (std::vector<uint32_t>{0, 1, 4, 6, 7}));
  EXPECT_EQ(state.stage_count, 3);
  EXPECT_EQ(state.params_saved.stage_count, 3);
  EXPECT_EQ(state.save_user, kNoSaveUser);
  EXPECT_EQ(state.after_reset, 1);
  EXPECT_EQ(state.queue_count, 0);
  EXPECT_EQ(state.queue_head, 0);
  EXPECT_EQ(state.flow_flag, 0);
  EXPECT_EQ(state.interrupt, 0);
  EXPECT_EQ(state.return_scene, 0);
  EXPECT_EQ(state.params_saved.words[0], 1);
  // Raw progress bytes: +345, +571, +575, +576, +579, +581, +582 and +599 are 1, the rest 0.
  for (uint32_t i = 0; i < kProgressRawBytes; ++i) {
    // The index counts from the start of the raw bytes, which lie at +340 in the progress data, so
    // the byte at +345 is index 5.
    const bool one = std::ranges::find(kResetProgressBytes, i) != kResetProgressBytes.end();
    EXPECT_EQ(state.params_saved.progress[i], one ? 1 : 0) << "+" << 340 + i;
  }
  EXPECT_EQ(state.progress_extra[0], 0);
  EXPECT_EQ(state.progress_extra[1], 0);
  EXPECT_TRUE(std::all_of(state.progress_extra + 2, state.progress_extra + kProgressExtraBytes,
                          [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(state.default_pad_maps[0][0], 0xA5) << "the default pad maps are the settings' to write";
}

TEST_F(GameStateTest, AScratchBlockTakesTheLiveSettingsAndLeavesTheGameStateAlone) {
  GameSettingsWriteDefaults(gGameState.address(), true);
  gGameState->settings.volumes[0] = 0.25f;
  gGameState->settings.archive_mode = 4;
  gGameState->default_pad_maps[1][3] = 9;
  // The copy is taken after the live settings are planted and before the reset, so the comparison
  // of all bytes at the end shows any write to the live state.
  const GameState before = *gGameState;
  const uint32_t scratch = Block(sizeof(GameState));
  FlowResetGameData(scratch);
  const GameState& copy = GameStateAt(scratch);
  EXPECT_EQ(copy.settings.archive_mode, 4);
  EXPECT_EQ(copy.settings.volumes[0], 0.25f) << "no settings module joined: the copy stays as taken";
  EXPECT_EQ(copy.default_pad_maps[1][3], 9);
  EXPECT_EQ(std::memcmp(&before, &*gGameState, sizeof(GameState)), 0);
}

TEST_F(GameStateTest, CommitAndRestoreOfTheProgressData) {
  gSceneParams->save_index = 7;
  gSceneParams->stage_count = 5;
  gSceneParams->fighters[12] = 1;
  FlowSaveSceneParams();
  EXPECT_EQ(gGameState->progress_committed, 1);
  EXPECT_EQ(gGameState->save_index, 7);
  EXPECT_EQ(gGameState->stage_count, 5);
  EXPECT_EQ(gGameState->params_saved.fighters[12], 1);
  // Uncommitted changes go; the two working values of the game state stay.
  gSceneParams->fighters[12] = 0;
  gSceneParams->fighters[13] = 1;
  // These differ from the committed 7 and 5, so the restore has to show which source it uses: the
  // working block ends up with 9 and 2, while fighter 12 comes back from the saved copy.
  gGameState->save_index = 9;
  gGameState->stage_count = 2;
  FlowRestoreSceneParams();
  EXPECT_EQ(gSceneParams->fighters[12], 1);
  EXPECT_EQ(gSceneParams->fighters[13], 0);
  EXPECT_EQ(gSceneParams->save_index, 9);
  EXPECT_EQ(gSceneParams->stage_count, 2);
}

TEST_F(GameStateTest, SlotAndWordSetters) {
  gGameState->save_user = kNoSaveUser;
  EXPECT_EQ(FlowSlotIsSet(), 0u);
  gGameState->save_user = 2;
  EXPECT_EQ(FlowSlotIsSet(), 1u);
  // Both setters return the value they were given. The first one writes controller_layout, as the
  // check below shows.
  EXPECT_EQ(FlowSetBattleWord24(6), 6);
  EXPECT_EQ(FlowSetStageId(8), 8);
  EXPECT_EQ(gGameState->controller_layout, 6);
  EXPECT_EQ(gGameState->stage_id, 8);
}

}  // namespace
