// The time cursor of a script thread: the event-clock frame at which the
// thread's timed commands end. Each timed command adds its length in frames;
// the first one of a thread starts the cursor from the context's event clock.
#pragma once

#include <cstdint>

#include "game/script/engine/script_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The thread's own 128-byte block (v14), as the time cursor uses it. The
// block is zeroed when the thread is spawned.
struct ScriptThreadTimeBlock {
  uint8_t unused_0[104];
  rex::be<int32_t> cursor;       // +104 event-clock frames
  rex::be<uint32_t> cursor_set;  // +108 0 = no timed command yet
  uint8_t unused_112[16];
};
REX_CHECK_OFFSET(ScriptThreadTimeBlock, cursor, 104);
REX_CHECK_OFFSET(ScriptThreadTimeBlock, cursor_set, 108);
REX_CHECK_SIZE(ScriptThreadTimeBlock, kScriptThreadBlockBytes);

// The event clock of each script context, in frames.
using EventClockPair = rex::be<float>[kScriptContextCount];
REX_DECLARE_GLOBAL(EventClockPair, gEventClock);

// Without a cursor yet: cursor = the context's event clock cut toward zero,
// plus `frames`; else cursor += frames. The cursor is then set.
void ScriptTimeCursorAdd(uint32_t work, uint32_t thread, int32_t frames);
