/*
 * Puts a command state back to its starting point, from which the command steps walk the tree
 * again; a state without a command table gets current_node 0, on which those steps do nothing.
 */
#include "game/battle/command/command_state.h"

#include "game/battle/command/command_nodes.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

CommandState& CommandStateAt(uint32_t command) { return *rex::GuestPtr<CommandState>(command); }

}  // namespace

void CommandStateReset(uint32_t command) {
  CommandState& c = CommandStateAt(command);
  c.current_node = CommandTableRoot(c.command_table);
  c.pending_node = 0u;
  c.pending_age = 0;
  c.queue_read = 0;
  c.reset_word = 0;
  c.suspend_count = 0;
  for (CommandQueueEntry& entry : c.queue) entry = CommandQueueEntry{};
  // The read index stays at entry 0, which holds node 0, and the first command goes into entry 1.
  c.queue_write = 1;
}

void CommandStateSetLimits(uint32_t command) {
  for (auto& timer : CommandStateAt(command).pattern_timers) timer = kCommandPatternLimit;
}

void CommandStateResetAll(uint32_t command) {
  CommandStateReset(command);
  CommandStateSetLimits(command);
}

REX_FUNC(CommandStateReset);
REX_FUNC(CommandStateSetLimits);
REX_FUNC(CommandStateResetAll);
