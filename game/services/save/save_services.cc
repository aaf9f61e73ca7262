/*
 * Runs one save operation at a time as a step machine over the shared gSaveState. A begin call
 * claims the state, installs a step function and stores its settings; SaveStep then calls that
 * function until it answers non-zero, and keeps the result with the state set to done. SaveInit
 * has to run first, as it resets this state and installs the sign-in hooks. A refused begin
 * returns 0 and leaves the running operation's settings untouched.
 */
#include "game/services/save/save_services.h"

#include <algorithm>
#include <cstring>

#include "game/platform/users/signin_hooks.h"
#include "game/render/resources/pool.h"
#include "game/services/save/signin.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/sys/content.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(SaveState, gSaveState);

namespace {

// Counts the terminating zero, so at most 255 characters are kept: bytes in the file name, 16-bit
// units in the display name.
constexpr uint32_t kSaveNameCapacity = 256;
constexpr uint32_t kSelectorFlags = 0x300;

SaveTickSource g_tick_source = &sdk::sys::SysGetTickCount;
// What the running (or last) operation is, for its log line when it ends.
const char* g_operation_name = "";

// Both fields are zeroed first, so an address of 0 yields an empty name and a short name leaves
// nothing of the previous one behind.
void CopyNames(uint32_t file_name, uint32_t display_name) {
  SaveOpBlock& op = gSaveState->op;
  std::memset(op.file_name, 0, sizeof(op.file_name));
  std::fill(std::begin(op.display_name), std::end(op.display_name), uint16_t{0});
  if (file_name != 0)
    rex::WriteGuestString(rex::GuestAddressOf(op.file_name), rex::ReadGuestString(file_name, kSaveNameCapacity - 1),
                          kSaveNameCapacity);
  if (display_name == 0) return;
  // The last index written is 254; the zero fill supplies the terminator, even for a name that is
  // cut.
  for (uint32_t i = 0; i + 1 < kSaveNameCapacity; ++i) {
    const uint16_t c = rex::Load<uint16_t>(display_name + 2 * i);
    if (c == 0) break;
    op.display_name[i] = c;
  }
}

// The transfer's settings, shared by reads and writes.
void SetTransfer(uint32_t file_name, uint32_t display_name, int32_t size, int32_t check_creator) {
  SaveOpBlock& op = gSaveState->op;
  op.size = size;
  op.check_creator = check_creator;
  // Without a creator check the flag keeps the answer of an earlier operation.
  if (check_creator != 0) gSaveState->user_is_creator = 0;
  // The final hold is measured from here, not from the end of the transfer: a read started at tick
  // 5000 that reaches its hold step reports once the tick passes 7000.
  op.start_tick = SaveTick();
  CopyNames(file_name, display_name);
}

}  // namespace

// Holds compare two SaveTick values, so changing the source during a transfer would subtract
// readings of different clocks. Null restores the system tick count.
void SetSaveTickSource(SaveTickSource source) {
  g_tick_source = source != nullptr ? source : &sdk::sys::SysGetTickCount;
}
uint32_t SaveTick() { return g_tick_source(); }

void SaveInit() {
  gSaveState->state = kSaveStateIdle;
  gSaveState->result = 0;
  gSaveState->read_buffer = 0;
  gSaveState->op = SaveOpBlock{};
  gSaveState->device = 0;
  gSaveState->user_is_creator = 0;
  gSaveState->active_user = kNoActiveUser;
  gSaveState->signin = SigninTable{};
  SaveNamesWrite();
  SigninTableFill();
  gSigninHooks->active_user = rex::GuestAddressOfFunction<&SaveGetActiveUser>();
  gSigninHooks->is_signed_in = rex::GuestAddressOfFunction<&SaveIsUserSignedIn>();
}

// Makes at most one step call, so an operation advances only as often as this is called; when
// nothing is busy it does nothing.
void SaveStep() {
  if (gSaveState->state != kSaveStateBusy || gSaveState->op.step_function == 0) return;
  rex::GuestLocal<rex::be<int32_t>> result;
  const uint32_t finished = rex::GuestCall<uint32_t>(gSaveState->op.step_function, result.address());
  // Step functions return a uint8_t, so only the low byte of the guest call's answer counts. The
  // result slot is read only after a non-zero answer, because SaveReport is what fills it.
  if ((finished & 0xFF) == 0) return;
  gSaveState->op.step_function = 0;
  gSaveState->state = kSaveStateDone;
  gSaveState->result = *result;
  rex::log::Cpu().info("save data: {} ended with result {}", g_operation_name, gSaveState->result.Get());
}

// Idle and done both accept a new operation, which discards the previous result. The name pointer
// is kept for the closing log line, so it must stay valid until then, as a string literal does.
bool SaveBeginOperation(uint32_t step_function, const char* name) {
  if (gSaveState->state == kSaveStateBusy) {
    rex::log::Cpu().warn("save data: {} refused, another operation is still running", name);
    return false;
  }
  g_operation_name = name;
  gSaveState->result = 0;
  gSaveState->state = kSaveStateBusy;
  gSaveState->op.step = 0;
  gSaveState->op.step_function = step_function;
  return true;
}

// Returning 1 lets a step end its sequence with "return SaveReport(...)"; a step that waits or
// moves on answers 0.
uint8_t SaveReport(uint32_t result_address, int32_t result) {
  rex::Store<int32_t>(result_address, result);
  return 1;
}

uint32_t SaveBeginRead(uint32_t file_name, uint32_t display_name, int32_t size, int32_t check_creator) {
  // Claiming the state comes before any other change: a refused read must not free the buffer a
  // running read is filling.
  if (!SaveBeginOperation(rex::GuestAddressOfFunction<&SaveReadSequence>(), "reading the save")) return 0;
  SetTransfer(file_name, display_name, size, check_creator);
  // The buffer of the last read lives until the next read begins, so its address must not be used
  // past this point.
  if (gSaveState->read_buffer != 0) PoolFree(gSaveState->read_buffer);
  // A buffer that cannot be taken (0) makes the read report an error at its first step.
  gSaveState->read_buffer = size > 0 ? PoolAlloc(static_cast<uint32_t>(size), 0, 0, 0) : 0;
  return 1;
}

uint32_t SaveBeginWrite(uint32_t file_name, uint32_t display_name, uint32_t data, int32_t size, int32_t check_creator,
                        int32_t extra) {
  if (!SaveBeginOperation(rex::GuestAddressOfFunction<&SaveWriteSequence>(), "writing the save")) return 0;
  SetTransfer(file_name, display_name, size, check_creator);
  // Only the address is stored and the write step reads from it later, so the data must stay in
  // place until the operation ends.
  gSaveState->op.data = data;
  gSaveState->op.extra = extra;
  return 1;
}

uint32_t SaveBeginDeviceSelect(int32_t data_size) {
  if (!SaveBeginOperation(rex::GuestAddressOfFunction<&SaveDeviceSelectSequence>(), "the device selector")) return 0;
  // Here op.size is the full package size computed from the data size, which the selector step
  // passes on as the space needed; for reads and writes the same field holds the save's own size.
  gSaveState->op.size = static_cast<int32_t>(sdk::sys::SysContentCalculateSize(static_cast<uint32_t>(data_size), 0));
  gSaveState->op.selector_flags = kSelectorFlags;
  gSaveState->user_is_creator = 0;
  return 1;
}

uint32_t SaveBeginDeviceCheck() {
  return SaveBeginOperation(rex::GuestAddressOfFunction<&SaveDeviceCheckSequence>(), "the device check") ? 1 : 0;
}

uint32_t SaveGetDevice() { return gSaveState->device; }
uint32_t SaveGetUserIsCreator() { return gSaveState->user_is_creator != 0 ? 1 : 0; }

REX_FUNC(SaveInit);
REX_FUNC(SaveStep);
REX_FUNC(SaveBeginRead);
REX_FUNC(SaveBeginWrite);
REX_FUNC(SaveBeginDeviceSelect);
REX_FUNC(SaveBeginDeviceCheck);
REX_FUNC(SaveGetDevice);
REX_FUNC(SaveGetUserIsCreator);
