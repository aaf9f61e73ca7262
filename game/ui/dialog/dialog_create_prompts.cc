// The prompts of the create and overwrite paths: make a new save, overwrite
// the data on the device (for a new record or a save), start loading, and
// choose the device again after an error.
#include <algorithm>

#include "game/scene/flow/records/game_state.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_prompt_frame.h"
#include "game/ui/dialog/dialog_records.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// With the split at 100 that DialogDrawMessage makes, 106 is image 6 of sheet B, while 2 is image
// 2 of sheet A.
constexpr int32_t kPlayUnsavedQuestion = 2;
constexpr int32_t kCheckingMessage = 106;
constexpr int32_t kSignInQuestion = 108;
constexpr int32_t kWritingMessage = 111;
// Both the size of the block and the length of the copy into it, so the copy fills the block
// exactly.
constexpr uint32_t kStateCopyBytes = 1072;
constexpr uint32_t kStateCopyLine = 1041;
constexpr uint32_t kRecordLine = 1046;

// Stores the second answer before DialogFinish takes over, so that the dialog ends as refused.
void Cancel() {
  DialogPlaySound(kDialogSoundCancel);
  gDialog->answer = kDialogSecond;
  DialogHideWindow(StateAddress<&DialogFinish>());
}

// A new record made from a default game state; false when the pool had no room.
bool BuildNewRecord() {
  DialogGlobals& d = *gDialog;
  // Each address goes into gDialog before it is tested, so the first block stays on record there
  // when the second allocation fails.
  d.buffer_a = DialogPoolAlloc(kStateCopyBytes, kStateCopyLine);
  if (d.buffer_a == 0) return false;
  const auto* state = rex::GuestPtr<uint8_t>(gGameState.address());
  std::copy_n(state, kStateCopyBytes, rex::GuestPtr<uint8_t>(d.buffer_a));
  // The reset is applied to the copy: the running game keeps its state while the record is made
  // from defaults.
  FlowResetGameData(d.buffer_a);
  d.buffer_b = DialogPoolAlloc(kSaveRecordSize, kRecordLine);
  if (d.buffer_b == 0) return false;
  DialogMakeNewRecord(d.buffer_b, d.buffer_a);
  d.save_record = d.buffer_b;
  return true;
}

// The states share phase as their step counter, so it is cleared before the write state takes
// over.
void OverwriteWith(uint32_t write_state) {
  DialogPlaySound(kDialogSoundConfirm);
  gDialog->phase = 0;
  DialogShowMessage(kWritingMessage, write_state);
}

}  // namespace

// The record is built before the sign-in test, so it is ready on both routes: straight to
// DialogStateSignIn, or by way of the sign-in question.
void DialogStateAskCreate(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(true);
  if (answer == PromptAnswer::kNone) return;
  if (answer == PromptAnswer::kSecond) return Cancel();
  DialogPlaySound(kDialogSoundConfirm);
  if (!BuildNewRecord()) {
    gDialog->answer = kDialogSecond;  // no room for the record: the dialog ends as refused
    return DialogHideWindow(StateAddress<&DialogFinish>());
  }
  if (SaveIsUserSignedIn(gDialog->user) == 0) {
    DialogShowMessage(kSignInQuestion, StateAddress<&DialogStateAskSignIn>());
    gDialog->watch_mode = kWatchSignIn;
    return;
  }
  DialogHideWindow(StateAddress<&DialogStateSignIn>());
}

// Refusing here does not end the dialog; it leads to the question about playing unsaved, with the
// cursor on row 1.
void DialogStateAskOverwriteNew(uint32_t /*task*/) {
  switch (DialogPromptFrame(true)) {
    case PromptAnswer::kFirst:
      return OverwriteWith(StateAddress<&DialogStateWriteNew>());
    case PromptAnswer::kSecond:
      DialogPlaySound(kDialogSoundCancel);
      DialogShowMessage(kPlayUnsavedQuestion, StateAddress<&DialogStateAskPlayUnsaved>());
      gDialog->cursor = 1;
      return;
    case PromptAnswer::kNone:
      return;
  }
}

// A refusal depends on the kind: kind 2 is asked whether to give up, kinds 4 and 5 go back to
// choosing a device.
void DialogStateAskOverwrite(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(true);
  if (answer == PromptAnswer::kNone) return;
  if (answer == PromptAnswer::kFirst) return OverwriteWith(StateAddress<&DialogStateWrite>());
  const int32_t kind = gDialog->kind;
  if (kind == 2) {
    DialogPlaySound(kDialogSoundCancel);
    gDialog->phase = 0;
    DialogShowMessage(kDialogGiveUpQuestion, StateAddress<&DialogStateAskGiveUp>());
    return;
  }
  if (kind == 4 || kind == 5) {
    DialogPlaySound(kDialogSoundCancel);
    // DialogStateSelectDevice begins the selection only at phase 0; with another value it would
    // poll for an operation it had not begun.
    gDialog->phase = 0;
    gDialog->cursor = 0;
    DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
    return;
  }
  // Kinds 8, 9 and 10: the prompt stays, and only the first choice leaves it.
  DialogPlaySound(kDialogSoundCancel);
}

// Kind 1 also arrives here from DialogStateSelectDevice when the selection did not succeed. It
// then starts over from the sign-in, while other kinds go to the device check, which needs phase 0
// for its first step.
void DialogStateAskStart(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(true);
  if (answer == PromptAnswer::kNone) return;
  if (answer == PromptAnswer::kSecond) return Cancel();
  DialogPlaySound(kDialogSoundConfirm);
  gDialog->phase = 0;
  if (gDialog->kind == 1) return DialogHideWindow(StateAddress<&DialogStateSignIn>());
  DialogShowMessage(kCheckingMessage, StateAddress<&DialogStateCheckDevice>());
}

// Both answers play the confirm sound, as neither ends the dialog here: the first returns to the
// device choice, the second leads to a further question that depends on the kind.
void DialogStateAskReselect(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(false);
  if (answer == PromptAnswer::kNone) return;
  DialogPlaySound(kDialogSoundConfirm);
  if (answer == PromptAnswer::kFirst) {
    gDialog->phase = 0;
    return DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
  }
  if (gDialog->kind == 0) {
    DialogShowMessage(kPlayUnsavedQuestion, StateAddress<&DialogStateAskPlayUnsaved>());
    gDialog->timer = 0;
  } else {
    DialogShowMessage(kDialogGiveUpQuestion, StateAddress<&DialogStateAskGiveUp>());
  }
  gDialog->cursor = 1;
}

REX_FUNC(DialogStateAskCreate);
REX_FUNC(DialogStateAskOverwriteNew);
REX_FUNC(DialogStateAskOverwrite);
REX_FUNC(DialogStateAskStart);
REX_FUNC(DialogStateAskReselect);
