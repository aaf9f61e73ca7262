// A script command that lasts several frames holds its thread with pre hook B
// of the interpreter task: the hook answers 3 while it holds the thread and,
// when it is done, removes itself and answers 1, so that the thread goes on in
// the same frame.
#pragma once

#include <cstdint>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "rex/cpu/guest_call.h"

// Installs the hook and answers its first call, made at once.
template <auto Hook>
uint32_t HeldCommandStart(uint32_t work, uint32_t thread) {
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<Hook>();
  return Hook(work, thread);
}

// Removes the hook; the thread goes on in this frame.
inline uint32_t HeldCommandEnd(uint32_t work) {
  ScriptWorkAt(work).pre_hook_b = 0;
  return kScriptContinue;
}

inline bool HeldContextPaused(uint32_t work) {
  return ScriptContextAt(ScriptWorkAt(work).context).state == kScriptStatePaused;
}
