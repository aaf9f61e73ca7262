#include "game/battle/command/command_state.h"

#include "game/battle/fighter/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The word of a command table that names its root node.
constexpr uint32_t kCommandTableRootWord = 8;

CommandState& CommandStateAt(uint32_t command) { return *rex::GuestPtr<CommandState>(command); }

}  // namespace

// The recognition of commands comes with the command input; until then a
// frame records nothing.
void CommandUpdatePad(uint32_t /*command*/) {}
void CommandUpdateNoPad(uint32_t /*command*/) {}

void CommandStateReset(uint32_t command) {
  CommandState& c = CommandStateAt(command);
  const uint32_t table = c.command_table;
  c.current_node = table == 0u ? 0u : rex::Load<uint32_t>(table + kCommandTableRootWord);
  c.pending_node = 0u;
  c.pending_age = 0;
  c.queue_read = 0;
  c.reset_word = 0;
  c.suspend_count = 0;
  for (CommandQueueEntry& entry : c.queue) entry = CommandQueueEntry{};
  c.queue_write = 1;
}

void CommandStateSetLimits(uint32_t command) {
  for (auto& timer : CommandStateAt(command).pattern_timers) timer = kCommandPatternLimit;
}

void CommandStateResetAll(uint32_t command) {
  CommandStateReset(command);
  CommandStateSetLimits(command);
}

REX_FUNC(CommandUpdatePad);
REX_FUNC(CommandUpdateNoPad);
REX_FUNC(CommandStateReset);
REX_FUNC(CommandStateSetLimits);
REX_FUNC(CommandStateResetAll);
