// The sign-in watch: while the dialog is open, a sign-in change that concerns
// it resets the game and returns to the start scene once no save-data
// operation runs; in kind 0's sign-in wait a sign-in on player 0's controller
// lets the dialog go on instead.
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/services/save/signin.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kStartScene = 3;

}  // namespace

uint32_t DialogSigninFilter(int32_t user) {
  const DialogGlobals& d = *gDialog;
  const int32_t player0 = PadGetPort(0);
  if (d.watch_mode == kWatchUser) {
    if (d.watch_user != kDialogNone && d.watch_user == user) return 1;
    return user == player0 ? 1 : 0;
  }
  if (d.watch_mode == kWatchSignIn && user == player0 && d.task != 0 &&
      rex::GuestPtr<TaskRecord>(d.task)->update == StateAddress<&DialogStateAskSignIn>()) {
    gDialog->phase = 0;
    DialogHideWindow(StateAddress<&DialogStateSignIn>());
  }
  return 0;
}

void DialogSigninWatch(uint32_t /*task*/) {
  if (SigninCheckChanged(StateAddress<&DialogSigninFilter>()) != 0) gDialog->signin_changed = 1;
  if (gDialog->signin_changed == 0 || gDialog->save_busy != 0) return;
  std::fill_n(gGameState->identity, 16, uint8_t{0});
  FlowResetGameData(gGameState.address());
  DialogClose();
  gGameState->interrupt = 1;
  gGameState->interrupt_scene = kStartScene;
  gSaveState->active_user = kNoActiveUser;
  FlowSetResetRequest(1);
}

REX_FUNC(DialogSigninFilter);
REX_FUNC(DialogSigninWatch);
