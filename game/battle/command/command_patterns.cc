#include "game/battle/command/command_patterns.h"

#include "game/battle/fighter/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The button counter the patterns read (entry 2 of the button timers).
constexpr int32_t kPatternButton = 2;
constexpr int16_t kTapFrames = 1;
constexpr int16_t kTapGapFrames = 9;
constexpr int32_t kPressLongest = 6;
constexpr int16_t kPressSideFrames = 7;

const CommandState& PatternState(uint32_t command) { return *rex::GuestPtr<CommandState>(command); }

// Entry `back` entries before the newest of a 32-entry ring whose newest is at `newest`.
const CommandHistoryEntry& PatternEntry(const CommandHistoryEntry* ring, int32_t newest, int32_t back) {
  return ring[(newest - back) & (kCommandHistoryEntries - 1)];
}

int32_t DoubleTap(uint32_t command, int16_t direction) {
  const CommandState& c = PatternState(command);
  if (c.button_timers[kPatternButton] > 0) return 0;
  const int32_t newest = c.forward_history_index;
  const CommandHistoryEntry& second = PatternEntry(c.forward_history, newest, 0);
  const CommandHistoryEntry& gap = PatternEntry(c.forward_history, newest, 1);
  const CommandHistoryEntry& first = PatternEntry(c.forward_history, newest, 2);
  return second.direction == direction && second.duration == kTapFrames && gap.direction == 0 &&
                 gap.duration < kTapGapFrames && first.direction == direction && first.duration < kTapGapFrames
             ? 1
             : 0;
}

int32_t Press(uint32_t command, int16_t direction) {
  const CommandState& c = PatternState(command);
  const int32_t held = c.button_timers[kPatternButton];
  if (held < 1 || held > kPressLongest) return 0;
  const CommandHistoryEntry& side = PatternEntry(c.side_history, c.side_history_index, 0);
  return side.direction == direction && side.duration < kPressSideFrames ? 1 : 0;
}

}  // namespace

int32_t CommandCheckDoubleTapPlus(uint32_t command) { return DoubleTap(command, 1); }
int32_t CommandCheckDoubleTapMinus(uint32_t command) { return DoubleTap(command, -1); }
int32_t CommandCheckPressMinus(uint32_t command) { return Press(command, -1); }
int32_t CommandCheckPressPlus(uint32_t command) { return Press(command, 1); }

// The longer patterns and their time limits come with the command input; until then neither is found.
int32_t CommandCheckNearPattern(uint32_t /*command*/) { return 0; }
int32_t CommandCheckEnergyPattern(uint32_t /*command*/) { return 0; }

REX_FUNC(CommandCheckDoubleTapPlus);
REX_FUNC(CommandCheckDoubleTapMinus);
REX_FUNC(CommandCheckPressMinus);
REX_FUNC(CommandCheckPressPlus);
REX_FUNC(CommandCheckNearPattern);
REX_FUNC(CommandCheckEnergyPattern);
