/*
 * Holds the game state block and the live scene parameters and moves data between them. A reset
 * clears part of a block and writes its defaults; FlowSaveSceneParams copies the live parameters
 * into gGameState, and two restore functions copy them back, differing in where the save index and
 * stage count come from.
 */
#include "game/scene/flow/records/game_state.h"

#include <algorithm>
#include <cstring>

#include "game/scene/flow/records/game_state_defaults.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(GameState, gGameState);
REX_GLOBAL(SceneParams, gSceneParams);

namespace {

// The part of the block a reset clears: +8 up to the default pad maps.
constexpr size_t kResetFirst = offsetof(GameState, text_menu_cursor);
constexpr size_t kResetEnd = offsetof(GameState, default_pad_maps);

}  // namespace

void FlowResetGameData(uint32_t block) {
  GameState& state = GameStateAt(block);
  // Runs before the defaults are written, as it would wipe those that lie in the cleared range.
  std::memset(rex::GuestPtr<uint8_t>(block) + kResetFirst, 0, kResetEnd - kResetFirst);
  state.after_reset = 1;
  state.stage_count = kDefaultStageCount;
  state.save_user = kNoSaveUser;
  state.demo_event_index = 0;
  SceneParams& saved = state.params_saved;
  saved.stage_count = kDefaultStageCount;
  for (uint32_t fighter : kDefaultFighters) saved.fighters[fighter] = 1;
  std::fill(std::begin(state.progress_extra) + kResetExtraZeroBytes, std::end(state.progress_extra), 0xFF);
  for (uint32_t byte : kResetProgressBytes) saved.progress[byte] = 1;
  saved.words[0] = 1;
  // Another block takes its settings and pad maps from the global one. For the global block this
  // would copy onto itself, which memcpy does not allow.
  if (block != gGameState.address()) {
    state.settings = gGameState->settings;
    std::memcpy(state.default_pad_maps, gGameState->default_pad_maps, sizeof(state.default_pad_maps));
  }
  CallSceneModule<kModuleSettingsApply>(block);
  CallSceneModule<kModuleFrontMenuStateReset>();
}

void FlowSaveSceneParams() {
  GameState& state = *gGameState;
  state.params_saved = *gSceneParams;
  state.progress_committed = 1;
  state.save_index = gSceneParams->save_index;
  state.stage_count = gSceneParams->stage_count;
}

void FlowRestoreSceneParams() {
  GameState& state = *gGameState;
  // The block's own save index and stage count replace those in the saved copy first, so later
  // changes to them reach gSceneParams.
  state.params_saved.save_index = state.save_index;
  state.params_saved.stage_count = state.stage_count;
  *gSceneParams = state.params_saved;
}

void FlowRestoreSavedBlock(int32_t value) {
  GameState& state = *gGameState;
  *gSceneParams = state.params_saved;
  state.progress_committed = 1;
  // The index comes from the caller, while the stage count follows the restored parameters.
  state.save_index = value;
  state.stage_count = gSceneParams->stage_count;
}

uint32_t FlowSlotIsSet() { return gGameState->save_user != kNoSaveUser ? 1 : 0; }

uint32_t FighterAvailabilityMask(const uint8_t* available) {
  uint32_t mask = 0;
  // Goes from the highest fighter down so that fighter 0 ends in bit 0: with only 0 and 2
  // available the mask is 5.
  for (int32_t fighter = kFighterCount - 1; fighter >= 0; --fighter) {
    mask = (mask << 1) | (available[fighter] != 0 ? 1u : 0u);
  }
  return mask;
}

int32_t FlowSetBattleWord24(int32_t value) {
  gGameState->controller_layout = value;
  return value;
}

int32_t FlowSetStageId(int32_t value) {
  gGameState->stage_id = value;
  return value;
}

REX_FUNC(FlowResetGameData);
REX_FUNC(FlowSaveSceneParams);
REX_FUNC(FlowRestoreSceneParams);
REX_FUNC(FlowRestoreSavedBlock);
REX_FUNC(FlowSlotIsSet);
REX_FUNC(FlowSetBattleWord24);
REX_FUNC(FlowSetStageId);
