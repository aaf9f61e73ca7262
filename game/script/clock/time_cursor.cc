/*
 * Adds up the lengths of a thread's timed commands into one absolute end frame, based once on the
 * context's clock and independent of it afterwards.
 */
#include "game/script/clock/time_cursor.h"

#include "game/core/math/guest_float.h"
#include "game/script/command_helpers/command_arguments.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(EventClockPair, gEventClock, 0x82400700);

void ScriptTimeCursorAdd(uint32_t work, uint32_t thread, int32_t frames) {
  const ScriptThread& owner = ScriptThreadAt(thread);
  ScriptThreadTimeBlock& block = *rex::GuestPtr<ScriptThreadTimeBlock>(owner.v[kRegThreadBlock]);
  // Frames are added with wrapping, as the cursor's 32-bit word does.
  const auto add = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  };
  if (block.cursor_set == 0) {
    const int32_t slot = CommandContextSlot(work);
    // At clock 12.7 with 30 frames the cursor becomes 12 + 30 = 42; a further 10 gives 52, however
    // far the clock has moved.
    block.cursor = add(qvr1::gf::ToInt32Saturating((*gEventClock)[slot]), frames);
  } else {
    block.cursor = add(block.cursor, frames);
  }
  block.cursor_set = 1;
}
REX_FUNC_AT(ScriptTimeCursorAdd, 0x82151628);
