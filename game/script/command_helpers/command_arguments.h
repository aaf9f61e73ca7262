// What a script command reads from its caller: the stack words (word 0 the
// last pushed), the calling context's slot, and a model slot of that context.
#pragma once

#include <bit>
#include <cstdint>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/resources/slot_tables.h"

inline int32_t CommandWord(uint32_t thread, uint32_t k) {
  return static_cast<int32_t>(ScriptStackArgument(ScriptThreadAt(thread), k));
}
inline float CommandFloat(uint32_t thread, uint32_t k) {
  return std::bit_cast<float>(ScriptStackArgument(ScriptThreadAt(thread), k));
}
inline int32_t CommandContextSlot(uint32_t work) {
  return rex::GuestPtr<ScriptContext>(ScriptWorkAt(work).context)->slot;
}

// Model slot m (0..31) of the calling context; null, with a logged error
// naming the command, for a number outside the table.
EventModelSlot* CommandModelSlot(uint32_t work, int32_t m, const char* command);

// Runs `change(slot)` on the calling context's model slot that stack word
// `slot_word` names, when it exists; result 1 (the script continues).
template <typename Change>
uint32_t CommandOnModelSlot(uint32_t work, uint32_t thread, uint32_t slot_word, const char* command, Change&& change) {
  if (EventModelSlot* slot = CommandModelSlot(work, CommandWord(thread, slot_word), command)) change(*slot);
  return kScriptContinue;
}
