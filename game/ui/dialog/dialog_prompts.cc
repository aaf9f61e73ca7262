// The two-choice prompts of the yes/no question, playing on without saving,
// signing in, a device problem, giving up saving and the caller's follow-up question.
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_prompt_frame.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kSoundConfirm = 3;
constexpr int32_t kSoundCancel = 5;
constexpr int32_t kGiveUpQuestion = 102;

void FinishWith(int32_t sound, int32_t answer) {
  DialogPlaySound(sound);
  gDialog->answer = answer;
  DialogHideWindow(StateAddress<&DialogFinish>());
}

void SelectDeviceAgain() {
  DialogPlaySound(kSoundConfirm);
  gDialog->phase = 0;
  DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
}

}  // namespace

void DialogStateYesNo(uint32_t /*task*/) {
  switch (DialogPromptFrame(true)) {
    case PromptAnswer::kFirst:
      return FinishWith(kSoundConfirm, kDialogFirst);
    case PromptAnswer::kSecond:
      return FinishWith(kSoundCancel, kDialogSecond);
    case PromptAnswer::kNone:
      return;
  }
}

void DialogStateAskPlayUnsaved(uint32_t /*task*/) {
  switch (DialogPromptFrame(true)) {
    case PromptAnswer::kFirst:
      DialogPlaySound(kSoundConfirm);
      return DialogPlayOnUnsaved();
    case PromptAnswer::kSecond:
      return FinishWith(kSoundCancel, kDialogSecond);
    case PromptAnswer::kNone:
      return;
  }
}

void DialogStateAskSignIn(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(false, true);
  if (answer == PromptAnswer::kNone) return;
  DialogPlaySound(kSoundConfirm);
  gDialog->watch_mode = kWatchUser;
  if (answer == PromptAnswer::kSecond) return DialogPlayOnUnsaved();
  gDialog->phase = 0;
  DialogHideWindow(StateAddress<&DialogStateSignIn>());
}

void DialogStateAskRetryDevice(uint32_t /*task*/) {
  const PromptAnswer answer = DialogPromptFrame(false);
  if (answer == PromptAnswer::kNone) return;
  if (answer == PromptAnswer::kFirst) {
    DialogPlaySound(kSoundConfirm);
    return DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
  }
  const int32_t kind = gDialog->kind;
  if (kind == 0) {
    DialogPlaySound(kSoundConfirm);
    return DialogPlayOnUnsaved();
  }
  if (kind == 2 || kind == 3) {
    DialogPlaySound(kSoundCancel);
    DialogShowMessage(kGiveUpQuestion, StateAddress<&DialogStateAskGiveUp>());
    gDialog->cursor = 1;
    return;
  }
  FinishWith(kSoundCancel, kDialogSecond);
}

void DialogStateAskGiveUp(uint32_t /*task*/) {
  switch (DialogPromptFrame(false)) {
    case PromptAnswer::kFirst:
      DialogPlaySound(kSoundConfirm);
      return DialogGiveUpSaving();
    case PromptAnswer::kSecond:
      DialogPlaySound(kSoundCancel);
      gDialog->phase = 0;
      return DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
    case PromptAnswer::kNone:
      return;
  }
}

void DialogStateAskRetryOrCancel(uint32_t /*task*/) {
  switch (DialogPromptFrame(true)) {
    case PromptAnswer::kFirst:
      return SelectDeviceAgain();
    case PromptAnswer::kSecond:
      return FinishWith(kSoundCancel, kDialogSecond);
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
