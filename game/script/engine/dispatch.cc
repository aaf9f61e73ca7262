#include "game/script/engine/dispatch.h"

#include <string>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_records.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/logging/log.h"

namespace {

bool Callable(uint32_t address) { return address != 0 && rex::FunctionTable::Find(address) != nullptr; }

// The slot of a context address (-1 for none: the script may have overwritten its work area).
int32_t SlotOf(uint32_t context) {
  for (int32_t slot = 0; slot < kScriptContextCount; ++slot) {
    if (context == ScriptContextAddress(slot)) return slot;
  }
  return -1;
}

uint32_t Fail(uint32_t work, const std::string& what) {
  const ScriptTaskWork& record = ScriptWorkAt(work);
  rex::log::Get("script").error("script context {} thread {}: {}; the thread ends", SlotOf(record.context),
                                static_cast<uint32_t>(record.index), what);
  return kScriptEndThread;
}

// The result, or the end of the thread when the script faulted.
uint32_t Checked(uint32_t work, uint32_t result) {
  if (const auto fault = ScriptTakeFault())
    return Fail(work, fmt::format("{} at 0x{:08X}", fault->what, fault->address));
  return result;
}

// The word at address when address + 4 lies in guest memory, else 0.
uint32_t TableWord(uint32_t address) {
  return ScriptCheckAccess(address, 4, "a handler table") ? rex::Load<uint32_t>(address) : 0;
}

}  // namespace

uint32_t ScriptStep(uint32_t work, uint32_t thread, uint32_t pc_address) {
  const uint32_t at = rex::Load<uint32_t>(pc_address);
  rex::Store<uint32_t>(pc_address, at + 1);
  const uint32_t op = ScriptLoadByte(at);
  if (ScriptFaultPending()) return Checked(work, kScriptEndThread);  // the pc left guest memory
  uint32_t handler = 0;
  if (op >> 4 < static_cast<uint32_t>(kScriptOpTableRows)) {
    const uint32_t row = rex::Load<uint32_t>(kScriptOpTablesAddress + 4 * (op >> 4));
    if (row != 0) handler = TableWord(row + 4 * (op & 15));
  }
  ScriptTakeFault();  // a table outside guest memory is reported as the missing handler below
  if (!Callable(handler)) return Fail(work, fmt::format("opcode 0x{:02X} at 0x{:08X} has no handler", op, at));
  return Checked(work, rex::GuestCall<uint32_t>(handler, work, thread, pc_address));
}

uint32_t ScriptCallCommand(uint32_t work, uint32_t thread, uint32_t result) {
  const uint32_t group = (result >> 12) & 0xFFF;
  const uint32_t index = (result >> 8) & 15;
  const int32_t set = ScriptContextAt(ScriptWorkAt(work).context).extension_set;
  uint32_t handler = 0;
  if (const uint32_t groups = TableWord(kScriptExtTablesAddress + 4 * static_cast<uint32_t>(set)); groups != 0) {
    if (const uint32_t table = TableWord(groups + 4 * group); table != 0) handler = TableWord(table + 4 * index);
  }
  ScriptTakeFault();  // a table outside guest memory is reported as the missing command below
  if (!Callable(handler)) {
    return Fail(work, fmt::format("command 0x{:X} of extension set {} has no handler", (group << 4) | index, set));
  }
  return Checked(work, rex::GuestCall<uint32_t>(handler, work, thread));
}

uint32_t ScriptCallHook(uint32_t hook, uint32_t work, uint32_t thread) {
  return Checked(work, rex::GuestCall<uint32_t>(hook, work, thread));
}
