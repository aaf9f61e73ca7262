// A thread's script stack: 256 bytes at v15, growing downward from v15 + 256
// in big-endian words, v11 the top. Pushes and the reads of argument words
// check the bounds and record a fault (which ends the thread) instead of
// touching memory outside the stack.
#pragma once

#include <cstdint>

#include "game/script/engine/script_records.h"

// True when v11 is not below v15 + 256 (unsigned): nothing to pop or return to.
inline bool ScriptStackEmpty(const ScriptThread& thread) {
  return !(thread.v[kRegStack] < thread.v[kRegStackBase] + kScriptStackBytes);
}
// v11 -= 4 and the value at v11; false (a fault recorded) when the stack is
// full or v11 lies outside it.
bool ScriptPushWord(ScriptThread& thread, uint32_t value);
// The word at v11, then v11 += 4.
uint32_t ScriptPopWord(ScriptThread& thread);
// Word k of the stack (at v11 + 4k); 0 (a fault recorded) when the stack does not hold it.
uint32_t ScriptStackArgument(const ScriptThread& thread, uint32_t k);
