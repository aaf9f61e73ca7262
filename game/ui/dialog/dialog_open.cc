/*
 * Opens a dialog by turning its kind into an Opening, then building the tasks and globals from it.
 * A call is refused while another kind is open, and kinds 5 and 6 can finish on the spot without
 * tasks. StartTasks creates the tasks before it shows the opening message, because the message
 * helpers act on the task handles in gDialog. The caller reads the result later through
 * DialogOutcome.
 */
#include <optional>

#include "game/core/data/run_once.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_records.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr uint32_t kDialogPriority = 0xE000;
constexpr uint32_t kWindowPriority = 0xDFFF;
constexpr uint32_t kDialogGroup = 1;
constexpr uint32_t kQuietClass = 0x10000;
constexpr uint32_t kNewRecordLine = 347;
constexpr uint32_t kEmptyFlagsB = 0x8000;

// What a kind's opening sets up.
struct Opening {
  uint32_t first_state = StateAddress<&StubNoOp>();  // of the dialog task; idle unless set
  uint32_t dialog_class = 0;
  bool window_first = false;       // the window task is made before the dialog task
  std::optional<int32_t> message;  // shown through the window (opening), then next
  uint32_t next = 0;
  std::optional<int32_t> cursor;
  uint16_t watch_mode = kWatchUser;
  bool second_names = false;
  bool second_window_name = false;
};

uint32_t MakeTask(uint32_t update, uint32_t priority, uint32_t class_bits, std::string_view name) {
  return TaskCreateNamed(update, 0, priority, kDialogGroup, class_bits, name);
}

// Any non-zero byte among the first 16 counts as an identity; bytes after those are not looked at.
bool HasSaveIdentity() {
  // The two 64-bit words at the identity's start.
  const uint8_t* bytes = gGameState->identity;
  for (int i = 0; i < 16; ++i) {
    if (bytes[i] != 0) return true;
  }
  return false;
}

// The dialog task starts in DialogWaitOpen, with State kept as the state to follow. The result
// replaces a whole Opening, so fields set on it earlier are lost and have to be set after the
// call.
template <auto State>
Opening Shows(int32_t message, std::optional<int32_t> cursor) {
  Opening o;
  o.first_state = StateAddress<&DialogWaitOpen>();
  o.message = message;
  o.next = StateAddress<State>();
  o.cursor = cursor;
  return o;
}

// Both tasks must exist before DialogShowMessage, which skips a task whose handle is 0. Without a
// message the dialog task simply runs first_state and the cursor keeps its old value.
void StartTasks(const Opening& o) {
  DialogGlobals& d = *gDialog;
  const auto window = [&] {
    d.window_task = MakeTask(StateAddress<&StubNoOp>(), kWindowPriority, 0,
                             o.second_window_name ? dialog::kWindowTaskNameB : dialog::kWindowTaskName);
  };
  const auto dialog_task = [&] {
    d.task = MakeTask(o.first_state, kDialogPriority, o.dialog_class,
                      o.second_names ? dialog::kDialogTaskNameB : dialog::kDialogTaskName);
  };
  if (o.window_first) {
    window();
    dialog_task();
  } else {
    dialog_task();
    window();
  }
  if (o.message) {
    DialogShowMessage(*o.message, o.next);
    if (o.cursor) d.cursor = *o.cursor;
  }
}

// Sheet B's images are drawn at one size by the drawing code; the sheet itself is only prepared.
void PrepareSheets(uint32_t sheet_a, uint32_t sheet_b) {
  gDialog->sheet_a = sheet_a;
  if (sheet_a != 0) RunOnce(sheet_a);
  gDialog->sheet_b = sheet_b;
  if (sheet_b != 0) RunOnce(sheet_b);
}

// Kind 5 without a signed-in user: the caller's record is applied without saving.
int32_t ApplyWithoutSaving(uint32_t record) {
  // The return value is 1 even when the record fails its check; answer and outcome tell the cases
  // apart, 1 for applied and 2 for refused.
  const bool applied = DialogApplyRecord(record);
  gDialog->answer = applied ? kDialogFirst : kDialogSecond;
  gDialog->outcome = static_cast<int32_t>(gDialog->answer);
  DialogClose();
  return 1;
}

// Kind 6: fills player record 0 or 1 from the game state.
int32_t FillRecordArea(int32_t index) {
  // Index 2 would give an address past the end of record_area. Both paths return -1, since no
  // dialog opens for this kind.
  if (index < 0 || index >= kDialogRecordCount) {
    rex::log::Get("ui").error("the dialog holds player records 0 and 1; index {} is refused", index);
    return -1;
  }
  FlowRandomRecordA(DialogRecordAddress(index), gGameState.address());
  return -1;
}

}  // namespace

// Returns 1 when the dialog opens or kind 5 is settled at once, 0 when it is refused (already
// open, kind out of range, no pool memory) and -1 for kind 6 or for kind 4 without a save user.
// The kind is stored only after the switch, so returning early from it does not mark a dialog as
// open.
int32_t DialogOpen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, int32_t user, uint32_t record, uint32_t /*spare1*/,
                   uint32_t /*spare2*/, uint32_t /*spare3*/, uint32_t target, int32_t question) {
  DialogGlobals& d = *gDialog;
  if (d.kind != kDialogNone) return 0;
  d.phase = 0;
  // The cast folds both bounds into one test: -1 becomes 0xFFFFFFFF and is refused like 12.
  if (static_cast<uint32_t>(kind) >= kDialogKindCount) return 0;

  Opening o;
  uint32_t save_record = record;
  switch (kind) {
    case 0:
      if (HasSaveIdentity()) {
        o = Shows<&DialogStateAskCreate>(0, 1);
        break;
      }
      // The record is made before the sign-in check because both paths need it: playing on unsaved
      // applies it, and creating a save writes it.
      save_record = DialogPoolAlloc(kSaveRecordSize, kNewRecordLine);
      if (save_record == 0) return 0;
      d.buffer_b = save_record;
      // The game data is reset first, so the new record is built from the reset state.
      FlowResetGameData(gGameState.address());
      DialogMakeNewRecord(save_record, gGameState.address());
      o.window_first = true;
      if (SaveIsUserSignedIn(user) != 0) {
        o.first_state = StateAddress<&DialogStateSignIn>();
      } else {
        o = Shows<&DialogStateAskSignIn>(108, 0);
        // Set again because the assignment above replaced the whole Opening.
        o.window_first = true;
        o.dialog_class = kQuietClass;
        o.watch_mode = kWatchSignIn;
      }
      break;
    case 1:
    case 3:
      if (HasSaveIdentity()) {
        o = Shows<&DialogStateAskStart>(1, 1);
      } else if (kind == 1) {
        o.first_state = StateAddress<&DialogStateSignIn>();
        o.window_first = true;
      } else {
        o = Shows<&DialogStateCheckDevice>(106, 1);
        o.window_first = true;
      }
      break;
    case 4:
      // Kind 4 ignores the caller's user and takes the one stored by the last load or save.
      // DialogForgetSaveSlot sets it to kNoSaveUser, after which this kind no longer opens.
      if (gGameState->save_user == kNoSaveUser) return -1;
      user = gGameState->save_user;
      o = Shows<&DialogStateCheckDevice>(106, std::nullopt);
      break;
    case 5:
      if (SaveGetActiveUser() < 0) return ApplyWithoutSaving(record);
      o = Shows<&DialogStateCheckDevice>(106, std::nullopt);
      break;
    case 6:
      return FillRecordArea(user);
    case 7:
      o.dialog_class = kQuietClass;
      o.second_names = true;
      d.flags_a = 0;
      d.flags_b = kEmptyFlagsB;
      break;
    case 9:
    case 10:
      // A scale of exactly 1.0 makes DialogShowMessage pick DialogWindowOpen instead of
      // DialogWindowOpening, so this has to be set before StartTasks.
      d.window_scale = 1.0f;
      [[fallthrough]];
    case 2:
    case 8:
      o = Shows<&DialogStateCheckDevice>(106, std::nullopt);
      break;
    case 11:
      o = Shows<&DialogStateYesNo>(41, 1);
      o.second_names = true;
      o.second_window_name = true;
      break;
  }

  d.kind = kind;
  // Opening kind 7 keeps the outcome of the dialog before it.
  if (kind != 7) d.outcome = 0;
  StartTasks(o);
  FlowDisarmResetCheck();
  d.watch_user = SaveGetActiveUser();
  d.watch_mode = o.watch_mode;
  d.signin_changed = 0;
  d.save_busy = 0;
  d.device_asked = 0;
  d.watch_task = MakeTask(StateAddress<&DialogSigninWatch>(), kDialogPriority, 0, dialog::kWatchTaskName);
  d.user = user;
  d.target = target;
  d.save_record = save_record;
  PrepareSheets(sheet_a, sheet_b);
  d.question = question;
  return 1;
}

// User and record are both 0 here, so kind 6 opened this way fills player record 0.
int32_t DialogOpenForScreen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, uint32_t target, int32_t question) {
  return DialogOpen(kind, sheet_a, sheet_b, 0, 0, 0, 0, 0, target, question);
}

int32_t DialogOutcome() { return gDialog->outcome; }

REX_FUNC(DialogOpenForScreen);
REX_FUNC(DialogOutcome);
