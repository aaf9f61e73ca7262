// The states that make sure a storage device is chosen and present, and that
// look at the data already on it before a write.
#include "game/scene/flow/records/record_seal.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "game/ui/dialog/dialog_states.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kReadFailed = 2;
constexpr int32_t kReadDamaged = 3;
constexpr int32_t kReselectFrames = 300;

// The polling rule: once the operation has finished, busy and phase are cleared; true then.
bool Finished() {
  if (gSaveState->state != kSaveStateDone) return false;
  gDialog->save_busy = 0;
  gDialog->phase = 0;
  return true;
}

void AskRetryDevice(int32_t message) {
  DialogShowMessage(message, StateAddress<&DialogStateAskRetryDevice>());
  gDialog->cursor = 1;
}

int32_t NoDeviceMessage() { return gDialog->kind == 3 || gDialog->kind == 1 ? 113 : 114; }

void BeginExistingRead() {
  gDialog->save_busy = 1;
  SaveBeginRead(DialogContentName(), DialogDisplayName(), kSaveDataSize, 0);
  gDialog->phase = 1;
  gDialog->read_miss = 1;
}

// The read data's check; 0 when it passes.
int32_t CheckReadData() { return FlowRandomRecordD(gSaveState->read_buffer); }

void AskOverwrite(int32_t message, uint32_t prompt) {
  DialogShowMessage(message, prompt);
  gDialog->cursor = 1;
}

}  // namespace

void DialogStateCheckDevice(uint32_t /*task*/) {
  DialogGlobals& d = *gDialog;
  if (d.phase == 0) {
    if (SaveGetDevice() != 0) {
      d.phase = 1;
      return;
    }
    return AskRetryDevice(NoDeviceMessage());
  }
  if (d.phase == 1) {
    d.save_busy = 1;
    SaveBeginDeviceCheck();
    d.phase = 2;
    return;
  }
  if (!Finished()) return;
  if (gSaveState->result != kDone) {
    DialogShowMessage(104, StateAddress<&DialogStateNoticeReselect>());
    d.timer = kReselectFrames;
    return;
  }
  if (d.kind == 3) return DialogJump(StateAddress<&DialogStateSelectDevice>());
  DialogShowMessage(106, StateAddress<&DialogStateCheckExisting>());
}

void DialogStateSelectDevice(uint32_t /*task*/) {
  DialogGlobals& d = *gDialog;
  if (d.phase == 0) {
    d.save_busy = 1;
    SaveBeginDeviceSelect(kSaveDataSize);
    d.phase = 1;
    return;
  }
  if (!Finished()) return;
  d.device_asked = 1;
  const int32_t kind = d.kind;
  if (gSaveState->result == kDone) {
    if (kind == 0) return DialogShowMessage(106, StateAddress<&DialogStateCheckExistingNew>());
    if (kind == 1 || kind == 3) return DialogShowMessage(7, StateAddress<&DialogStateLoad>());
    return DialogShowMessage(106, StateAddress<&DialogStateCheckExisting>());
  }
  if (kind == 8 || kind == 9 || kind == 10) {
    d.answer = kDialogSecond;
    return DialogJump(StateAddress<&DialogFinish>());
  }
  if (kind == 1) {
    DialogShowMessage(113, StateAddress<&DialogStateAskStart>());
    d.cursor = 1;
    return;
  }
  AskRetryDevice(NoDeviceMessage());
}

// The read of the data on the device: result 1 goes to `on_read` (the data
// is checked there), 2 to the error notice, 3 (damaged) to the overwrite
// prompt, anything else (no data) straight to the write; the read data is freed.
template <typename OnRead>
void RouteExistingRead(uint32_t prompt, uint32_t write_state, OnRead on_read) {
  if (gDialog->phase == 0) return BeginExistingRead();
  if (!Finished()) return;
  switch (gSaveState->result) {
    case kDone:
      gDialog->read_miss = 0;
      on_read();
      break;
    case kReadFailed:
      DialogShowMessage(4, StateAddress<&DialogStateAckError>());
      break;
    case kReadDamaged:
      gDialog->read_miss = 0;
      AskOverwrite(21, prompt);
      break;
    default:
      DialogShowMessage(111, write_state);
      break;
  }
  DialogFreeReadBuffer();
}

void DialogStateCheckExistingNew(uint32_t /*task*/) {
  const uint32_t prompt = StateAddress<&DialogStateAskOverwriteNew>();
  RouteExistingRead(prompt, StateAddress<&DialogStateWriteNew>(),
                    [&] { AskOverwrite(CheckReadData() == 0 ? 19 : 21, prompt); });
}

void DialogStateCheckExisting(uint32_t /*task*/) {
  const uint32_t prompt = StateAddress<&DialogStateAskOverwrite>();
  RouteExistingRead(prompt, StateAddress<&DialogStateWrite>(), [&] {
    if (CheckReadData() != 0) {
      AskOverwrite(21, prompt);
    } else if (gDialog->kind == 2 || gDialog->device_asked != 0) {
      AskOverwrite(20, prompt);
    } else {
      DialogShowMessage(111, StateAddress<&DialogStateWrite>());
    }
  });
}

REX_FUNC(DialogStateCheckDevice);
REX_FUNC(DialogStateSelectDevice);
REX_FUNC(DialogStateCheckExistingNew);
REX_FUNC(DialogStateCheckExisting);
