// The two-choice prompts of the yes/no question, playing on without saving,
// signing in, a device problem, giving up saving and the caller's follow-up question.
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_prompt_frame.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"

namespace {

// The answer is stored before the window starts to close, so it is in place when DialogFinish
// runs.
void FinishWith(int32_t sound, int32_t answer) {
  DialogPlaySound(sound);
  gDialog->answer = answer;
  DialogHideWindow(StateAddress<&DialogFinish>());
}

void SelectDeviceAgain() {
  DialogPlaySound(kDialogSoundConfirm);
  // Phase 0 makes the device selection start a new operation instead of polling the old one.
  gDialog->phase = 0;
  DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
}

}  // namespace

void DialogStateYesNo(uint32_t /*task*/) {
  switch (DialogPromptFrame(true)) {
    case PromptAnswer::kFirst:
      return FinishWith(kDialogSoundConfirm, kDialogFirst);
    case PromptAnswer::kSecond:
      return FinishWith(kDialogSoundCancel, kDialogSecond);
    case PromptAnswer::kNone:
      return;
  }
}

// The sign-in state opens this prompt with the cursor on 1, so pressing A without moving ends the
// dialog with the second answer.
void DialogStateAskPlayUnsaved(uint32_t /*task*/) {
  switch (DialogPromptFrame(true)) {
    case PromptAnswer::kFirst:
      DialogPlaySound(kDialogSoundConfirm);
      return DialogPlayOnUnsaved();
    case PromptAnswer::kSecond:
      return FinishWith(kDialogSoundCancel, kDialogSecond);
    case PromptAnswer::kNone:
      return;
  }
}

void DialogStateAskSignIn(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(false, true);
  if (answer == PromptAnswer::kNone) return;
  DialogPlaySound(kDialogSoundConfirm);
  // Kind 0 opens this prompt in kWatchSignIn. Once the player has chosen, the watch goes back to
  // the user mode, and DialogStateSignIn then passes 1 to SaveBeginSignin.
  gDialog->watch_mode = kWatchUser;
  if (answer == PromptAnswer::kSecond) return DialogPlayOnUnsaved();
  gDialog->phase = 0;
  DialogHideWindow(StateAddress<&DialogStateSignIn>());
}

void DialogStateAskRetryDevice(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(false);
  if (answer == PromptAnswer::kNone) return;
  if (answer == PromptAnswer::kFirst) {
    DialogPlaySound(kDialogSoundConfirm);
    return DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
  }
  // The second choice depends on the kind: 0 plays on with the new record, 2 and 3 first ask
  // whether to give up saving, and the others end with answer 2.
  const int32_t kind = gDialog->kind;
  if (kind == 0) {
    DialogPlaySound(kDialogSoundConfirm);
    return DialogPlayOnUnsaved();
  }
  if (kind == 2 || kind == 3) {
    DialogPlaySound(kDialogSoundCancel);
    DialogShowMessage(kDialogGiveUpQuestion, StateAddress<&DialogStateAskGiveUp>());
    // The cursor starts on the second row, so a hasty A goes back to the device selection and does
    // not give up the save.
    gDialog->cursor = 1;
    return;
  }
  FinishWith(kDialogSoundCancel, kDialogSecond);
}

// Y is not accepted, so the player must pick a row. Giving up still ends with answer 1, as
// DialogGiveUpSaving sets it, and the caller sees a completed dialog.
void DialogStateAskGiveUp(uint32_t /*task*/) {
  switch (DialogPromptFrame(false)) {
    case PromptAnswer::kFirst:
      DialogPlaySound(kDialogSoundConfirm);
      return DialogGiveUpSaving();
    case PromptAnswer::kSecond:
      DialogPlaySound(kDialogSoundCancel);
      gDialog->phase = 0;
      return DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
    case PromptAnswer::kNone:
      return;
  }
}

// DialogStateAckError leads here for kinds other than 0 and 2, showing the caller's question with
// the cursor on 0.
void DialogStateAskRetryOrCancel(uint32_t /*task*/) {
  switch (DialogPromptFrame(true)) {
    case PromptAnswer::kFirst:
      return SelectDeviceAgain();
    case PromptAnswer::kSecond:
      return FinishWith(kDialogSoundCancel, kDialogSecond);
    case PromptAnswer::kNone:
      return;
  }
}

REX_FUNC(DialogStateYesNo);
REX_FUNC(DialogStateAskPlayUnsaved);
REX_FUNC(DialogStateAskSignIn);
REX_FUNC(DialogStateAskRetryDevice);
REX_FUNC(DialogStateAskGiveUp);
REX_FUNC(DialogStateAskRetryOrCancel);
