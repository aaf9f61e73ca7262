/*
 * Moves words, floats and bytes between script instructions and guest memory. Loads and stores
 * pass ScriptCheckAccess before they touch a byte, and a refusal goes to ScriptRecordFault, which
 * keeps it in a slot private to the host thread. The slot stays filled until ScriptTakeFault
 * empties it, and meanwhile ScriptStoreWord writes nothing.
 */
#include "game/script/engine/script_memory.h"

#include <bit>
#include <utility>

#include "game/script/engine/script_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_memory.h"

namespace {

thread_local std::optional<ScriptFault> t_fault;

// Tests the address of the first byte alone: a word starting at data_end - 1 still counts as
// inside and is read little-endian whole.
bool InDataRange(uint32_t address, uint32_t thread) {
  const ScriptThread& record = ScriptThreadAt(thread);
  return address >= record.v[kRegDataStart] && address < record.data_end;
}

}  // namespace

bool ScriptCheckAccess(uint32_t address, uint32_t size, const char* what) {
  // The sum is 64-bit because 0xFFFFFFFE + 4 would wrap to 2 in 32 bits; here it is 0x100000002
  // and is refused.
  const uint64_t end = static_cast<uint64_t>(address) + size;
  if (end <= 0x100000000ull && rex::memory::GuestMemory::Instance().IsCommitted(address, size)) return true;
  ScriptRecordFault(address, what);
  return false;
}

void ScriptRecordFault(uint32_t address, const char* what) {
  // Later faults are dropped, so the one kept is the first and not a follow-up caused by a load
  // that returned 0.
  if (!t_fault) t_fault = ScriptFault{address, what};
}

bool ScriptFaultPending() { return t_fault.has_value(); }

std::optional<ScriptFault> ScriptTakeFault() { return std::exchange(t_fault, std::nullopt); }

uint32_t ScriptLoadWord(uint32_t address, uint32_t thread) {
  if (!ScriptCheckAccess(address, 4, "a script load")) return 0;
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  if (InDataRange(address, thread)) {
    // Bytes 01 02 03 04 give 0x04030201 here and 0x01020304 below; the cast keeps the top byte out
    // of a signed shift.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  }
  return (static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}
REX_FUNC_AT(ScriptLoadWord, 0x8214ACE8);

int32_t ScriptLoadWordSigned(uint32_t address, uint32_t thread) {
  return static_cast<int32_t>(ScriptLoadWord(address, thread));
}
REX_FUNC_AT(ScriptLoadWordSigned, 0x8214AD58);

float ScriptLoadFloat(uint32_t address, uint32_t thread) {
  return std::bit_cast<float>(ScriptLoadWord(address, thread));
}
REX_FUNC_AT(ScriptLoadFloat, 0x8214ADB8);

void ScriptStoreWord(uint32_t address, uint32_t value) {
  if (t_fault) return;  // an instruction that faulted stores nothing
  if (!ScriptCheckAccess(address, 4, "a script store")) return;
  uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void ScriptStoreFloat(uint32_t address, float value) { ScriptStoreWord(address, std::bit_cast<uint32_t>(value)); }

uint8_t ScriptLoadByte(uint32_t address) {
  if (!ScriptCheckAccess(address, 1, "a script code read")) return 0;
  return *rex::GuestPtr<uint8_t>(address);
}
