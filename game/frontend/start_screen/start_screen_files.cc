/*
 * Requests the screen's files and gives them up again. Loading first drops whatever the work block
 * still holds, then picks an intro variant and advances the stored choice for the next load.
 * Release ends the tasks before freeing the files, while reset only zeroes the words and frees
 * nothing.
 */
#include <string_view>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/loader/file_words.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(SceneAWork, gSceneAWork);
REX_GLOBAL(rex::be<int32_t>, gSceneASavedUser);

namespace {

namespace ss = start_screen;

constexpr std::string_view kSceneAFileOwner = "start screen";

void SceneAReleaseFiles() {
  SceneAWork& w = *gSceneAWork;
  for (rex::be<uint32_t>& request : w.requests) FileWordDrop(request, kSceneAFileOwner);
  for (rex::be<uint32_t>& sheet : w.sheets) PoolFreeWord(sheet);
  for (rex::be<uint32_t>& block : w.data_blocks) PoolFreeWord(block);
  for (rex::be<uint32_t>& file : w.large_files) PoolFreeWord(file);
}

// The number of intro variants the player's progress has opened.
int32_t SceneAVariantCount(const GameState& state) {
  // The first match wins, so words[2] alone gives 3 even when words[1] is 0.
  if (state.variants_enabled != 0) return 4;
  if (state.params_saved.words[2] != 0) return 3;
  if (state.params_saved.words[1] != 0) return 2;
  return 1;
}

}  // namespace

void SceneFilesLoadA() {
  SceneAReleaseFiles();
  GameState& state = *gGameState;
  const int32_t count = SceneAVariantCount(state);
  int32_t variant = state.start_choice;
  // The stored choice may not fit the current count: 3 with only two variants open falls back to
  // 0.
  if (variant < 0 || variant >= count) variant = 0;
  for (int32_t i = 0; i < kSceneARequests; ++i) {
    // Variant 2 turns files 933 and 934 into 937 and 938; the other nine requests keep their
    // numbers.
    const int32_t step = i < ss::kVariantRequests ? ss::kVariantFileStep * variant : 0;
    gSceneAWork->requests[i] = FileWordRequest(ss::kFiles[i] + step, 0, kSceneAFileOwner);
  }
  // With three variants, choice 2 is followed by (2 + 1) % 3 = 0.
  state.start_choice = (variant + 1) % count;
}

void SceneScreenALoadEntry() { SceneFilesLoadA(); }

void SceneScreenARelease() {
  // The kill goes by group and class bits, not by slot, so the slot words are cleared separately
  // below.
  TaskKillGroup(kSceneAGroupBits, kSceneAClassBits, 0);
  for (rex::be<uint32_t>& task : gSceneAWork->tasks) task = 0u;
  SceneAReleaseFiles();
  FlowSetStateByte(1);
}

void SceneScreenAReset() {
  SceneAWork& w = *gSceneAWork;
  for (rex::be<uint32_t>& request : w.requests) request = 0u;
  for (rex::be<uint32_t>& sheet : w.sheets) sheet = 0u;
  for (rex::be<uint32_t>& block : w.data_blocks) block = 0u;
  for (rex::be<uint32_t>& file : w.large_files) file = 0u;
  // The reset follows the end of every task: no slot may name a record that is handed out again.
  for (rex::be<uint32_t>& task : w.tasks) task = 0u;
}

REX_FUNC(SceneFilesLoadA);
REX_FUNC(SceneScreenALoadEntry);
REX_FUNC(SceneScreenARelease);
REX_FUNC(SceneScreenAReset);
