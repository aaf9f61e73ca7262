/*
 * Gives scripts pad input and clock values in v0 and lets a thread wait on a pad word. Reading and
 * waiting share one path: the wait's hook runs EventCmdPadRead on the same stack words and then
 * tests v0, so both select pads alike. The clock read leaves the clock as it is, and the cursor
 * reset changes just the thread's own block.
 */
#include "game/script/clock/pad_clock_commands.h"

#include "game/core/math/guest_float.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/clock/constants.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/held_command.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kSelectorFlowPlayer = 256;
constexpr uint32_t kFirstInputWord = offsetof(PadRecord, held);
// Input words run from +12 to the end of the record.
constexpr int32_t kInputWords = static_cast<int32_t>((sizeof(PadRecord) - kFirstInputWord) / 2);

// Loads by offset without a range test: k must lie in 0 to kInputWords - 1, which
// SelectedInputWord checks first.
uint16_t InputWord(uint32_t player, int32_t k) {
  const uint32_t record = rex::GuestAddressOf(&PadRecordOfPlayer(player));
  return rex::Load<uint16_t>(record + kFirstInputWord + 2 * static_cast<uint32_t>(k));
}

uint16_t SelectedInputWord(int32_t selector, int32_t k) {
  if (k < 0 || k >= kInputWords) {
    rex::log::Get("script").error("EventCmdPadRead: input word {} lies outside the pad record (0 to {}); it reads 0", k,
                                  kInputWords - 1);
    return 0;
  }
  if (selector == 0 || selector == 1) return InputWord(static_cast<uint32_t>(selector), k);
  if (selector == kSelectorFlowPlayer) return InputWord(static_cast<uint32_t>(gGameState->screen_param.Get()), k);
  uint16_t value = 0;
  // Bits are merged, so 0x0001 on one pad and 0x0010 on another give 0x0011. Selectors 2 and 3
  // land here too and do not pick a single pad.
  for (uint32_t player = 0; player < kPadCount; ++player) value = static_cast<uint16_t>(value | InputWord(player, k));
  return value;
}

}  // namespace

uint32_t EventCmdPadRead(uint32_t /*work*/, uint32_t thread) {
  ScriptThreadAt(thread).v[0] = SelectedInputWord(CommandWord(thread, 1), CommandWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPadRead, 0x821501D0);

uint32_t EventHookPadWait(uint32_t work, uint32_t thread) {
  if (HeldContextPaused(work)) return kScriptWaitResume;
  EventCmdPadRead(work, thread);
  if (ScriptThreadAt(thread).v[0] != 0) return HeldCommandEnd(work);
  return kScriptWaitResume;
}
REX_FUNC_AT(EventHookPadWait, 0x821502D0);

// The hook is installed before it is asked, since it removes itself at once when the word is
// already non-zero.
uint32_t EventCmdPadWait(uint32_t work, uint32_t thread) { return HeldCommandStart<&EventHookPadWait>(work, thread); }
REX_FUNC_AT(EventCmdPadWait, 0x82153E38);

uint32_t EventCmdClockGet(uint32_t work, uint32_t thread) {
  const float clock = (*gEventClock)[CommandContextSlot(work)];
  // The bias is added before the cut, so it can change which whole frame comes out.
  const float biased = clock + rex::Load<float>(kEventClockBiasAddress);
  ScriptThreadAt(thread).v[0] = static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(biased));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdClockGet, 0x82151680);

uint32_t EventCmdTimeCursorReset(uint32_t /*work*/, uint32_t thread) {
  ScriptThreadTimeBlock& block = *rex::GuestPtr<ScriptThreadTimeBlock>(ScriptThreadAt(thread).v[kRegThreadBlock]);
  block.cursor = 0;
  // ScriptTimeCursorAdd tests this flag, not the cursor: were it still set, the next length would
  // be added to 0 instead of to the clock.
  block.cursor_set = 0;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdTimeCursorReset, 0x82151780);

uint32_t EventCmdNop(uint32_t, uint32_t) { return kScriptContinue; }
REX_FUNC_AT(EventCmdNop, 0x82150340);

uint32_t EventCmdNopB(uint32_t, uint32_t) { return kScriptContinue; }
REX_FUNC_AT(EventCmdNopB, 0x82150E20);
