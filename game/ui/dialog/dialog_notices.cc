// The notices: a message without a choice that waits for A (some also for Y),
// the timed ones also for their countdown.
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_input.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kReselectQuestion = 117;

// Counts the notice's timer down; true when it has run out. A timer entered at
// 0 or below runs out at once.
bool TimerRanOut() {
  const int32_t t = gDialog->timer;
  gDialog->timer = t - 1;
  return t <= 1;
}

bool Acknowledged(uint16_t buttons) { return (DialogPressed() & buttons) != 0; }

}  // namespace

void DialogStateNoticeReselect(uint32_t /*task*/) {
  if (!TimerRanOut() && !Acknowledged(kDialogConfirm)) return;
  DialogPlaySound(kDialogSoundConfirm);
  gDialog->phase = 0;
  DialogHideWindow(StateAddress<&DialogStateSelectDevice>());
}

void DialogStateNoticeDone(uint32_t /*task*/) {
  if (!TimerRanOut() && !Acknowledged(kDialogConfirm | kDialogCancel)) return;
  DialogPlaySound(kDialogSoundConfirm);
  gDialog->answer = kDialogFirst;
  DialogHideWindow(StateAddress<&DialogFinish>());
}

void DialogStateAckDone(uint32_t /*task*/) {
  if (!Acknowledged(kDialogConfirm | kDialogCancel)) return;
  DialogPlaySound(kDialogSoundConfirm);
  DialogHideWindow(StateAddress<&DialogFinish>());
}

void DialogStateAckFailed(uint32_t /*task*/) {
  if (!Acknowledged(kDialogConfirm | kDialogCancel)) return;
  DialogPlaySound(kDialogSoundConfirm);
  gDialog->answer = kDialogSecond;
  DialogHideWindow(StateAddress<&DialogFinish>());
}

void DialogStateAckError(uint32_t /*task*/) {
  if (!Acknowledged(kDialogConfirm)) return;
  DialogPlaySound(kDialogSoundConfirm);
  const int32_t kind = gDialog->kind;
  if (kind == 0 || kind == 2) {
    DialogSetMessageThen(kReselectQuestion, StateAddress<&DialogStateAskReselect>());
    gDialog->timer = 0;
    gDialog->cursor = 1;
  } else {
    DialogSetMessageThen(gDialog->question, StateAddress<&DialogStateAskRetryOrCancel>());
    gDialog->cursor = 0;
  }
}

REX_FUNC(DialogStateNoticeReselect);
REX_FUNC(DialogStateNoticeDone);
REX_FUNC(DialogStateAckDone);
REX_FUNC(DialogStateAckFailed);
REX_FUNC(DialogStateAckError);
