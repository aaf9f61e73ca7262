/*
 * Runs one frame of a two-choice prompt and holds the two ways to go on without a save. Prompt
 * states call DialogPromptFrame on each update until it returns something other than kNone. Both
 * ways forget the save slot before they move to the next state.
 */
#include "game/ui/dialog/dialog_prompt_frame.h"

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_drawing.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_input.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"

namespace {

constexpr int32_t kSoundCursor = 2;
constexpr int32_t kPlayedOnMessage = 3;
constexpr int32_t kNoticeFrames = 120;

}  // namespace

PromptAnswer DialogPromptFrame(bool accepts_cancel, bool two_lines) {
  if (two_lines) {
    DialogDrawChoiceLines(gDialog->cursor);
  } else {
    DialogDrawChoice(gDialog->cursor);
  }
  const uint16_t pressed = DialogPressed();
  // Cancel is tested before confirm, so Y and A pressed in the same frame give the second choice.
  if (accepts_cancel && (pressed & kDialogCancel) != 0) return PromptAnswer::kSecond;
  if ((pressed & kDialogConfirm) != 0) return gDialog->cursor == 0 ? PromptAnswer::kFirst : PromptAnswer::kSecond;
  if (DialogCursorMoved()) {
    DialogPlaySound(kSoundCursor);
    gDialog->cursor = gDialog->cursor ^ 1;
  }
  return PromptAnswer::kNone;
}

void DialogForgetSaveSlot() {
  gGameState->save_user = kNoSaveUser;
  reinterpret_cast<SaveIdentity*>(gGameState->identity)->save_counter = 0;
  gSaveState->device = 0;
}

void DialogPlayOnUnsaved() {
  DialogApplyRecord(gDialog->save_record);
  // Clearing comes after applying, so nothing the record brings into these fields survives.
  DialogForgetSaveSlot();
  DialogShowMessage(kPlayedOnMessage, StateAddress<&DialogStateNoticeDone>());
  gDialog->timer = kNoticeFrames;
}

void DialogGiveUpSaving() {
  DialogForgetSaveSlot();
  gDialog->answer = kDialogFirst;
  DialogHideWindow(StateAddress<&DialogFinish>());
}
