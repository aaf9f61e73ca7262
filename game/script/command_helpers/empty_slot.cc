/*
 * Puts the recovery script's address and a zero priority offset in the thread's registers, covers
 * the screen and returns the result that restarts the context.
 */
#include "game/script/command_helpers/empty_slot.h"

#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"

namespace {
constexpr int32_t kKeepTransitionType = -1;
}  // namespace

uint32_t EventSlotEmptyRestart(uint32_t thread) {
  ScriptThread& restarted = ScriptThreadAt(thread);
  restarted.v[1] = 0;
  restarted.v[0] = kEmptySlotRestartAddress;
  FlowTransitionCoverSound(kKeepTransitionType, 0);
  return kScriptRestartContext;
}
