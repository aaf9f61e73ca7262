/*
 * Decides whether a command node fits the current input and whether the fighter can pay for it,
 * and announces the follow-ups of an accepted command. The pad step combines CommandNodeMatch with
 * CommandNodeAffordable, while the computer's filter uses only the latter. CommandNodeMatch also
 * depends on gCommandAtRoot, which its caller sets first. CommandAnnounceFollowUps changes the
 * state: it clears pending_node and thereby ends the upgrade phase.
 */
#include "game/battle/command/node_tests.h"

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace cmd = qvr1::command;

// The follow-up announcement's battle event.
constexpr int32_t kFollowUpEvent = 4;
// The button masks of several buttons that form chords (the others never match).
constexpr int32_t kChordMasks[] = {3, 5, 6, 7, 15};

bool NodeFresh(int32_t t) { return t == 1; }
bool NodeRecent(int32_t t) { return t >= 1 && t <= cmd::kRecentFrames; }

// The chord rule over the buttons of `mask`: one fresh and the others recent,
// or (lenient) all recent.
bool NodeChord(const CommandState& c, int32_t mask, bool lenient) {
  int32_t recent = 0;
  int32_t fresh = 0;
  int32_t buttons = 0;
  for (int32_t b = 0; b < kCommandButtons; ++b) {
    if ((mask & (1 << b)) == 0) continue;
    ++buttons;
    const int32_t t = c.button_timers[b];
    recent += NodeRecent(t) ? 1 : 0;
    fresh += NodeFresh(t) ? 1 : 0;
  }
  // For mask 3, timers 1 and 3 match, 2 and 3 match only when lenient, and 1 and 5 never do, since
  // 5 is no longer recent.
  return recent == buttons && (fresh > 0 || lenient);
}

}  // namespace

int32_t CommandNodeMatch(uint32_t command, uint32_t node, int32_t lenient_allowed) {
  const CommandState& c = *rex::GuestPtr<CommandState>(command);
  const CommandNode& n = *rex::GuestPtr<CommandNode>(node);
  const CommandHistoryEntry& newest = c.forward_history[c.forward_history_index & (kCommandHistoryEntries - 1)];
  // Leniency covers a direction that arrives just after the buttons: with a direction entry in its
  // first frame, a button pressed 3 frames ago still counts. Nodes without a direction lose it
  // below.
  bool lenient = lenient_allowed != 0 && newest.duration == 1;
  const int16_t direction = n.direction;
  if (direction == kCommandForward || direction == kCommandBack) {
    if (newest.direction != (direction == kCommandForward ? 1 : -1)) return 0;
    // At the root a direction held for 12 frames still starts a command and one held for 13 does
    // not; follow-ups have no such limit.
    if (*gCommandAtRoot != 0u && newest.duration > cmd::kRootDirectionFrames) return 0;
  } else {
    lenient = false;
  }
  const int32_t mask = n.buttons;
  // The unsigned cast folds both ends into one test: mask 0 wraps to a huge value and 16 gives 15,
  // so only 1 to 15 go on.
  if (static_cast<uint32_t>(mask - 1) > 14u) return 0;
  switch (mask) {
    case 1:
    case 2:
    case 8: {
      const int32_t t = c.button_timers[mask == 8 ? 3 : mask - 1];
      return NodeFresh(t) || (lenient && NodeRecent(t)) ? 1 : 0;
    }
    case 4:
      // Button 4 alone must be fresh even when leniency is allowed.
      return NodeFresh(c.button_timers[2]) ? 1 : 0;
    default:
      for (const int32_t chord : kChordMasks) {
        if (chord == mask) return NodeChord(c, mask, lenient) ? 1 : 0;
      }
      return 0;
  }
}

// The first flag set decides alone: a node with both the energy and the skill flag is tested for
// energy only. Without flags a node is free. Callers should compare the result with 0, since the
// skill and form answers are passed on as they come.
int32_t CommandNodeAffordable(uint32_t node, uint32_t fighter) {
  const CommandNode& n = *rex::GuestPtr<CommandNode>(node);
  const uint32_t flags = n.flags;
  if ((flags & kCommandNeedsEnergy) != 0) {
    return FighterSpendEnergy(fighter, 1.0f, kEnergyTestOnly) != 0 ? 1 : 0;
  }
  if ((flags & kCommandNeedsSkill) != 0) {
    return FighterFindAffordableForm(fighter, int32_t{n.skill}, kEnergyTestOnly);
  }
  if ((flags & kCommandNeedsFormChange) != 0) return FighterCanAffordForm(fighter);
  return 1;
}

void CommandAnnounceFollowUps(uint32_t command) {
  CommandState& c = *rex::GuestPtr<CommandState>(command);
  BattleWork* work = BattleWorkGet();
  const int32_t index = c.fighter_index;
  // Cleared before the fighter is checked, so the upgrade phase ends even when nothing can be
  // announced.
  c.pending_node = 0u;
  if (work == nullptr || index < 0 || index >= kBattlePlayers) {
    BattleLog().error("battle: command state of fighter {} has no fighter; no follow-up is announced", index);
    return;
  }
  const uint32_t fighter = rex::GuestAddressOf(&work->fighters[index]);
  for (int32_t i = 0;; ++i) {
    // Read anew in each round, so the loop ends as soon as current_node is 0 or i reaches its
    // child count.
    const uint32_t n = c.current_node;
    if (n == 0u || i >= rex::GuestPtr<CommandNode>(n)->child_count) return;
    const uint32_t child = rex::Load<uint32_t>(CommandChild(n, i));
    const CommandNode& cn = *rex::GuestPtr<CommandNode>(child);
    if ((cn.flags & kCommandNeedsSkill) == 0) continue;
    const int32_t skill = cn.skill;
    if (FighterFindAffordableForm(fighter, skill, kEnergyTestOnly) == 0) continue;
    const auto player = static_cast<uint32_t>(int32_t{work->fighters[index].player_index});
    BattleRaiseEvent(kFollowUpEvent, ByValueWords(player, static_cast<uint32_t>(skill)), 0);
  }
}

REX_FUNC(CommandNodeMatch);
REX_FUNC(CommandNodeAffordable);
REX_FUNC(CommandAnnounceFollowUps);
