// The states that change something through the save-data layer: sign-in,
// loading the save into the game state, and writing a new record or a save.
// Each starts its operation in phase 0 and polls it in phase 1.
#include <algorithm>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/save/save_services.h"
#include "game/services/save/signin.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_records.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kSaveDone = 1;
constexpr int32_t kSaveNoticeFrames = 120;
constexpr uint32_t kSaveRecordLine = 4831;

// True once the running operation has finished.
bool SaveFinished() { return gSaveState->state == kSaveStateDone; }
int32_t Result() { return gSaveState->result; }

// Runs after a successful load as well as after a write. The stored user is the one a later kind 4
// saves for.
void Saved() {
  gGameState->progress_committed = 0;
  gGameState->save_user = static_cast<int32_t>(gDialog->user);
}

// A target of 0 never matches, so a write without a target leaves the game state as it is.
bool TargetIsGameState() {
  const uint32_t target = gDialog->target;
  if (target == 0) return false;
  const uint8_t* wanted = rex::GuestPtr<uint8_t>(target);
  return std::equal(wanted, wanted + kIdentityBytes, gGameState->identity);
}

// Results 4 and 2 have their own messages; the rest show the caller's. Result 3 gives 18 for a new
// record and 28 for a save.
int32_t WriteFailureMessage(int32_t result, int32_t other) {
  if (result == 4) return 115;
  if (result == 2) return 118;
  return other;
}

// save_record must be set before this call. Phase 1 makes the next update poll instead of starting
// a second write.
void BeginWrite() {
  gDialog->save_busy = 1;
  SaveBeginWrite(DialogContentName(), DialogDisplayName(), gDialog->save_record, kSaveDataSize, 1, gDialog->read_miss);
  gDialog->phase = 1;
}

void LoadRead() {
  DialogGlobals& d = *gDialog;
  d.buffer_b = static_cast<uint32_t>(gSaveState->read_buffer);
  // Ownership of the buffer moves to buffer_b, and clearing the old pointer keeps
  // DialogFreeReadBuffer from freeing the same block again. The block is released below whether or
  // not the record passes its check.
  gSaveState->read_buffer = 0;
  const bool applied = DialogApplyRecord(d.buffer_b);
  PoolFree(d.buffer_b);
  d.buffer_b = 0;
  if (!applied) return DialogShowMessage(8, StateAddress<&DialogStateAckFailed>());
  CallSceneModule<kModuleSettingsApplyLoaded>();
  Saved();
  DialogShowMessage(9, StateAddress<&DialogStateNoticeDone>());
  d.timer = kSaveNoticeFrames;
}

}  // namespace

void DialogStateSignIn(uint32_t /*task*/) {
  DialogGlobals& d = *gDialog;
  if (d.phase == 0) {
    // The second argument depends on the watch mode, so it is worked out before the next line
    // turns the watch off. The watch stays off while the dialog's own sign-in runs and returns to
    // the user mode when it ends.
    SaveBeginSignin(d.user, d.watch_mode != kWatchSignIn ? 1 : 0);
    d.watch_mode = kWatchOff;
    d.phase = 1;
    return;
  }
  if (!SaveFinished()) return;
  d.phase = 0;
  d.watch_mode = kWatchUser;
  // The phase was reset to 0 above, so the device selection starts its operation from the
  // beginning.
  if (Result() == kSaveDone) return DialogJump(StateAddress<&DialogStateSelectDevice>());
  // Only kind 0 holds a new record that can be played unsaved, so it asks; other kinds finish at
  // once with answer 2.
  if (d.kind == 0) {
    DialogShowMessage(2, StateAddress<&DialogStateAskPlayUnsaved>());
    d.cursor = 1;
    return;
  }
  d.answer = kDialogSecond;
  DialogJump(StateAddress<&DialogFinish>());
}

void DialogStateLoad(uint32_t /*task*/) {
  DialogGlobals& d = *gDialog;
  if (d.phase == 0) {
    d.save_busy = 1;
    SaveBeginRead(DialogContentName(), DialogDisplayName(), kSaveDataSize, 1);
    d.phase = 1;
    return;
  }
  if (!SaveFinished()) return;
  d.save_busy = 0;
  const int32_t result = Result();
  if (result == kSaveDone) return LoadRead();
  // A failed read may still have left a buffer, which has to be released before the dialog moves
  // on.
  DialogFreeReadBuffer();
  const int32_t message = result == 2 ? 4 : result == 3 ? 112 : 6;
  DialogShowMessage(message, StateAddress<&DialogStateAckFailed>());
}

void DialogStateWriteNew(uint32_t /*task*/) {
  DialogGlobals& d = *gDialog;
  if (d.phase == 0) return BeginWrite();
  if (!SaveFinished()) return;
  d.save_busy = 0;
  const int32_t result = Result();
  if (result == kSaveDone) {
    DialogApplyRecord(d.save_record);
    Saved();
    DialogSetMessageThen(17, StateAddress<&DialogStateNoticeDone>());
    d.timer = kSaveNoticeFrames;
    return;
  }
  DialogSetMessageThen(WriteFailureMessage(result, 18), StateAddress<&DialogStateAckError>());
  // DialogStateAckError does not touch the answer, so 3 stays in place unless a later step
  // replaces it.
  d.answer = kDialogNewFailed;
}

void DialogStateWrite(uint32_t /*task*/) {
  DialogGlobals& d = *gDialog;
  if (d.phase == 0) {
    // A retry enters phase 0 again while buffer_b can still hold the block of the earlier attempt.
    // It is freed first, or the new allocation would overwrite the only pointer to it.
    if (d.buffer_b != 0) {
      PoolFree(d.buffer_b);
      d.buffer_b = 0;
    }
    // Kinds 2 and 4 save the current game state, so they build a record now; other kinds write the
    // save_record given at opening.
    if (d.kind == 4 || d.kind == 2) {
      d.buffer_b = DialogPoolAlloc(kSaveRecordSize, kSaveRecordLine);
      if (d.buffer_b == 0) return DialogSetMessageThen(28, StateAddress<&DialogStateAckError>());
      DialogMakeSaveRecord(d.buffer_b);
      d.save_record = d.buffer_b;
    }
    return BeginWrite();
  }
  if (!SaveFinished()) return;
  d.save_busy = 0;
  const int32_t result = Result();
  if (result != kSaveDone)
    return DialogSetMessageThen(WriteFailureMessage(result, 28), StateAddress<&DialogStateAckError>());
  // The written record goes back into the game state only when the target identity equals the game
  // state's own.
  if (TargetIsGameState()) DialogApplyRecord(d.save_record);
  Saved();
  switch (d.kind) {
    case 2:
      DialogShowMessage(27, StateAddress<&DialogStateAckDone>());
      // DialogStateAckDone only waits and closes, so the answer has to be set here.
      d.answer = kDialogFirst;
      return;
    case 8:
    case 9:
      // Kinds 8 and 9 report through the outcome and leave the dialog task idle, with the window
      // still showing.
      d.outcome = kDialogFirst;
      return DialogJump(StateAddress<&StubNoOp>());
    case 4:
      PoolFree(d.buffer_b);
      d.buffer_b = 0;
      [[fallthrough]];
    default:
      d.answer = kDialogFirst;
      DialogHideWindow(StateAddress<&DialogFinish>());
  }
}

REX_FUNC(DialogStateSignIn);
REX_FUNC(DialogStateLoad);
REX_FUNC(DialogStateWriteNew);
REX_FUNC(DialogStateWrite);
