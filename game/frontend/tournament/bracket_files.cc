/*
 * Requests the bracket screen's files and later gives back what the screen holds. SceneFilesLoadB
 * resets the shared BracketWork record and starts the requests, which BracketLoadState afterwards
 * turns into data blocks and sprite groups. BracketFilesRelease undoes both stages, whether a file
 * is still a request or already a block. SceneScreenBRelease calls it first and then releases the
 * announcer, the effects and the dialog's files.
 */
#include <string_view>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_screen.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/tournament_services.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "game/stage/control/effect_system.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(BracketDialogFiles, gBracketDialogFiles);

namespace {

namespace tn = tournament;

constexpr std::string_view kBracketFileOwner = "bracket screen";

// The player lost or both were out, or the last round has been played.
bool BracketTournamentOver(const BracketWork& w) {
  // With 3 rounds, a result of -1 after round 2 goes on, while 0 or more after round 1, or a third
  // round played, ends it.
  return (w.rounds_played != 0 && w.match_result >= 0) || w.rounds_played == w.round_count;
}

}  // namespace

void BracketDestroyGroup(rex::be<uint32_t>& group) {
  // Zeroing the word after the destroy makes a second release of the same group do nothing.
  if (group == 0) return;
  SpriteGroupDestroy(group);
  group = 0u;
}

void SceneFilesLoadB(int32_t argument) {
  BracketWork& w = *gBracketWork;
  // These words are overwritten, not released, so whatever an earlier visit held must be gone
  // before this runs.
  for (rex::be<uint32_t>* word : {&w.screen_group, &w.entrant_group, &w.bracket_draw_task, &w.screen_draw_task,
                                  &w.stage_pass_task, &w.voice_queue, &w.stage_data_request, &w.stage_sheet_request,
                                  &w.stage_data, &w.stage_sheet, &w.draw_list_task, &w.main_task, &w.stage_group})
    *word = 0u;
  w.rounds_played = static_cast<uint8_t>(gGameState->short_list_word.Get());
  // Size index 0 gives 3 rounds, 1 gives 4 and 2 gives 5.
  w.round_count = static_cast<uint8_t>(w.size_index + 3);
  w.match_result = static_cast<int8_t>(argument);
  w.arrow_flags = 0;
  // Before the first round the data and sheet words are left as they stand, because they already
  // hold blocks. The zero requests tell BracketLoadState to take nothing for them.
  if (w.rounds_played == 0) {
    w.bracket_data_request = 0u;
    w.bracket_sheet_request = 0u;
  } else {
    w.bracket_data_request = FileWordRequest(tn::kBracketDataFile, 0, kBracketFileOwner);
    w.bracket_sheet_request = FileWordRequest(tn::kBracketSheetFile, 0, kBracketFileOwner);
    w.bracket_data = 0u;
    w.bracket_sheet = 0u;
  }
  w.screen_data_request = FileWordRequest(tn::kScreenDataFile, 0, kBracketFileOwner);
  w.screen_sheet_request = FileWordRequest(tn::kScreenSheetFile, 0, kBracketFileOwner);
  w.view_x = tn::kViewHomeX;
  w.view_y = tn::kViewHomeY;
  w.view_scale = 1.0f;
  w.line_alpha = 1.0f;
  w.screen_data = 0u;
  w.screen_sheet = 0u;
  *gBracketDialogFiles = BracketDialogFiles{};
  // The set is loaded just when another match can follow: before the first round, or with rounds
  // left and a negative argument.
  if (w.rounds_played == 0 || (w.rounds_played < w.round_count && argument < 0))
    QVR1_STEP(SceneFileSetLoad, static_cast<int32_t>(w.player_character), static_cast<int32_t>(w.player_option_a));
  QVR1_STEP(AnnounceLoad);
}

void BracketFilesRelease() {
  BracketWork& w = *gBracketWork;
  for (rex::be<uint32_t>* request : {&w.bracket_data_request, &w.bracket_sheet_request, &w.screen_data_request,
                                     &w.screen_sheet_request, &w.stage_data_request, &w.stage_sheet_request})
    FileWordDrop(*request, kBracketFileOwner);
  // The groups were created from the blocks freed below, so they go first.
  for (rex::be<uint32_t>* group : {&w.screen_group, &w.entrant_group, &w.stage_group}) BracketDestroyGroup(*group);
  for (rex::be<uint32_t>* block :
       {&w.bracket_data, &w.bracket_sheet, &w.screen_data, &w.screen_sheet, &w.stage_data, &w.stage_sheet})
    PoolFreeWord(*block);
  // The voice queue's handle is killed like a task. The stage pass task is not in this list;
  // SceneScreenBRelease ends it together with the effect system.
  for (rex::be<uint32_t>* task : {&w.bracket_draw_task, &w.draw_list_task, &w.voice_queue, &w.screen_draw_task})
    TaskKillWord(*task);
  TaskKillWord(w.main_task);
}

void SceneScreenBRelease() {
  BracketWork& w = *gBracketWork;
  BracketFilesRelease();
  QVR1_STEP(AnnounceRelease);
  QVR1_STEP(PointsPopupRelease);
  if (w.stage_pass_task != 0) {
    QVR1_STEP(EffectSystemRelease);
    TaskKillWord(w.stage_pass_task);
  }
  // The round counters are still valid here, since BracketFilesRelease clears handles and leaves
  // the counters alone.
  if (BracketTournamentOver(w)) QVR1_STEP(SceneScreenRelease);
  BracketDialogFiles& dialog = *gBracketDialogFiles;
  FileWordDrop(dialog.dialog_request, kBracketFileOwner);
  PoolFreeWord(dialog.dialog_data);
  FileWordDrop(dialog.text_request, kBracketFileOwner);
  PoolFreeWord(dialog.text_data);
}

REX_FUNC(SceneFilesLoadB);
REX_FUNC(BracketFilesRelease);
REX_FUNC(SceneScreenBRelease);
