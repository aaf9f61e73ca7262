/*
 * Recognises direction patterns by comparing the newest entries of a command state's history rings
 * with fixed frame limits. PatternNewest unrolls the last three forward/back entries for the tap
 * tests, while the side tests look at the newest side entry alone. The tests only read the state,
 * so they can run in any order, but their answers hold just for the frame in which the histories
 * and timers were sampled.
 */
#include "game/battle/command/command_patterns.h"

#include <cstdlib>

#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The button timer that qualifies the patterns (command button 4).
constexpr int32_t kPatternButton = 2;
constexpr int32_t kPatternHoldFrames = 14;
constexpr int32_t kPatternHoldGap = 10;
// An exclusive limit, unlike kPatternHeldTap: a gap of 8 passes and 9 fails, whereas a held tap of
// -9 still passes.
constexpr int32_t kPatternTapGap = 9;
constexpr int32_t kPatternHeldTap = -9;
constexpr int32_t kPatternLimitSlack = 2;
constexpr int32_t kPatternSideHeld = 6;
constexpr int32_t kPatternSideFrames = 7;

const CommandState& PatternState(uint32_t command) { return *rex::GuestPtr<CommandState>(command); }

// The entries of a ring: e0 the newest, then e1 and e2 before it.
struct PatternEntries {
  int16_t code[3];
  int32_t count[3];
};
PatternEntries PatternNewest(const CommandHistoryEntry* ring, int32_t newest) {
  PatternEntries e{};
  for (int32_t k = 0; k < 3; ++k) {
    // The mask also wraps backwards: with newest at 0, k = 1 reads the last entry of the ring.
    const CommandHistoryEntry& entry = ring[(newest - k) & (kCommandHistoryEntries - 1)];
    e.code[k] = entry.direction;
    e.count[k] = entry.duration;
  }
  return e;
}

// The newest entry must have lasted exactly 1 frame, so the answer is 1 only as the second tap
// begins. For direction 1, entries (1, 1), (0, 8), (1, 8), newest first, match.
int32_t PatternTapTap(uint32_t command, int16_t direction) {
  const CommandState& c = PatternState(command);
  if (c.button_timers[kPatternButton] > 0) return 0;
  const PatternEntries e = PatternNewest(c.forward_history, c.forward_history_index);
  if (e.code[0] != direction || e.count[0] != 1) return 0;
  if (e.code[1] != 0 || !(std::abs(e.count[1]) < kPatternTapGap)) return 0;
  return e.code[2] == direction && std::abs(e.count[2]) < kPatternTapGap ? 1 : 0;
}

// Both the press and the side direction must be young: button 4 held for 6 frames with a side
// entry of 6 matches, while 7 in either place fails.
int32_t PatternSide(uint32_t command, int16_t direction) {
  const CommandState& c = PatternState(command);
  const int32_t held = c.button_timers[kPatternButton];
  if (held < 1 || held > kPatternSideHeld) return 0;
  const CommandHistoryEntry& side = c.side_history[c.side_history_index & (kCommandHistoryEntries - 1)];
  if (side.direction != direction) return 0;
  return std::abs(int32_t{side.duration}) < kPatternSideFrames ? 1 : 0;
}

}  // namespace

// Durations of the two older entries count by magnitude. Newest first, (1, 20), (0, 5), (1, 6) add
// up to 31 frames and match once frame_counter_a is at least 31.
int32_t CommandTestTapTapHold(uint32_t command) {
  const CommandState& c = PatternState(command);
  const PatternEntries e = PatternNewest(c.forward_history, c.forward_history_index);
  if (e.code[0] != 1 || e.count[0] < kPatternHoldFrames) return 0;
  if (e.code[1] != 0 || !(std::abs(e.count[1]) < kPatternHoldGap)) return 0;
  if (e.code[2] != 1 || !(std::abs(e.count[2]) < kPatternHoldGap)) return 0;
  return e.count[0] + std::abs(e.count[1]) + std::abs(e.count[2]) <= c.frame_counter_a ? 1 : 0;
}

int32_t CommandTestHeldBackTapTap(uint32_t command) {
  const CommandState& c = PatternState(command);
  const int32_t held = c.button_timers[kPatternButton];
  if (held <= 0) return 0;
  const PatternEntries e = PatternNewest(c.forward_history, c.forward_history_index);
  // The newest duration is zero or negative here, so the limit is too: a frame_counter_b of 10
  // gives -12, which admits -12 and refuses -13. The 64-bit type keeps the subtraction from
  // overflowing.
  const int64_t limit = -int64_t{c.frame_counter_b} - kPatternLimitSlack;
  if (e.code[0] != -1 || e.count[0] > 0 || e.count[0] < limit) return 0;
  if (e.code[1] != 0 || e.count[1] < kPatternHeldTap || e.count[1] > 0) return 0;
  if (e.code[2] != -1 || e.count[2] < kPatternHeldTap || e.count[2] > 0) return 0;
  // The whole pattern must fit into the hold: durations -3, -4 and -5 need button 4 held for at
  // least 12 frames.
  return std::abs(e.count[0]) + std::abs(e.count[1]) + std::abs(e.count[2]) <= held ? 1 : 0;
}

// Histories store back as -1, whereas a CommandNode stores it as 2, so the two codes must not be
// mixed.
int32_t CommandTestForwardTapTap(uint32_t command) { return PatternTapTap(command, 1); }
int32_t CommandTestBackTapTap(uint32_t command) { return PatternTapTap(command, -1); }
int32_t CommandTestSideBack(uint32_t command) { return PatternSide(command, -1); }
int32_t CommandTestSideForward(uint32_t command) { return PatternSide(command, 1); }

REX_FUNC(CommandTestTapTapHold);
REX_FUNC(CommandTestHeldBackTapTap);
REX_FUNC(CommandTestForwardTapTap);
REX_FUNC(CommandTestBackTapTap);
REX_FUNC(CommandTestSideBack);
REX_FUNC(CommandTestSideForward);
