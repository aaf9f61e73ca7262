/*
 * Draws a text of the script's data while a command holds its thread. The show command stores the
 * frame count in the task's work and starts the hook, which draws once per call until the count is
 * used up.
 */
#include "game/script/debug/debug_text_command.h"

#include "game/render/helpers/debug_text.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/held_command.h"
#include "game/script/engine/script_data_text.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr uint32_t kWordFrames = 0;
constexpr uint32_t kWordText = 1;
constexpr uint32_t kWordRow = 2;
constexpr uint32_t kWordColumn = 3;

bool TextInData(uint32_t thread) {
  return ScriptDataText(ScriptThreadAt(thread), CommandWord(thread, kWordText)).has_value();
}

}  // namespace

uint32_t EventHookDebugText(uint32_t work, uint32_t thread) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  if (!HeldContextPaused(work)) {
    // Tested before the decrement, so n frames give n draws: with 2, the calls see 2, 1 and 0, and
    // the third ends the hold.
    if (held.counter <= 0) return HeldCommandEnd(work);
    held.counter = held.counter - 1;
  }
  if (TextInData(thread)) {
    const uint32_t text =
        ScriptThreadAt(thread).v[kRegDataStart] + static_cast<uint32_t>(CommandWord(thread, kWordText));
    // The column goes first here, though the row comes first in the command's words.
    DebugTextPut(CommandWord(thread, kWordColumn), CommandWord(thread, kWordRow), text);
  }
  return kScriptWaitResume;
}
REX_FUNC_AT(EventHookDebugText, 0x8214D6A8);

uint32_t EventCmdDebugTextShow(uint32_t work, uint32_t thread) {
  const int32_t frames = CommandWord(thread, kWordFrames);
  if (frames > 0 && !TextInData(thread)) {
    rex::log::Get("script").error(
        "EventCmdDebugTextShow: no text ends inside the script's data at offset {:#x}; "
        "the thread is held {} frames with nothing shown",
        CommandWord(thread, kWordText), frames);
  }
  ScriptTimeCursorAdd(work, thread, frames);
  // Set before the start, because the hook's first call already reads it.
  ScriptWorkAt(work).counter = frames;
  return HeldCommandStart<&EventHookDebugText>(work, thread);
}
REX_FUNC_AT(EventCmdDebugTextShow, 0x82151B18);
