/*
 * Pushes, pops and peeks at words of a script thread's stack, with v11 as the only register that
 * moves. Reads go through LoadBigEndianWord instead of ScriptLoadWord, so the data range rule does
 * not apply to stack words.
 */
#include "game/script/engine/script_stack.h"

#include "game/script/engine/script_memory.h"

namespace {

uint32_t LoadBigEndianWord(uint32_t address) {
  if (!ScriptCheckAccess(address, 4, "a script stack read")) return 0;
  return rex::Load<uint32_t>(address);
}

}  // namespace

bool ScriptPushWord(ScriptThread& thread, uint32_t value) {
  const uint32_t top = thread.v[kRegStack];
  const uint32_t base = thread.v[kRegStackBase];
  // An empty stack (v11 = v15 + 256) takes its first word at v15 + 252; the last push that fits
  // starts from v15 + 4.
  if (top < base + 4 || top > base + kScriptStackBytes) {
    ScriptRecordFault(top, "a push onto a full script stack");
    return false;
  }
  thread.v[kRegStack] = top - 4;
  ScriptStoreWord(top - 4, value);
  return true;
}

uint32_t ScriptPopWord(ScriptThread& thread) {
  const uint32_t top = thread.v[kRegStack];
  thread.v[kRegStack] = top + 4;
  return LoadBigEndianWord(top);
}

uint32_t ScriptStackArgument(const ScriptThread& thread, uint32_t k) {
  const uint32_t top = thread.v[kRegStack];
  const uint32_t base = thread.v[kRegStackBase];
  // 64 bits keep a huge k from wrapping back into the stack: k = 0x40000000 would add 0 in 32
  // bits.
  const uint64_t at = static_cast<uint64_t>(top) + 4ull * k;
  if (top < base || at + 4 > static_cast<uint64_t>(base) + kScriptStackBytes) {
    ScriptRecordFault(static_cast<uint32_t>(at), "a stack word the script stack does not hold");
    return 0;
  }
  return LoadBigEndianWord(static_cast<uint32_t>(at));
}
