/*
 * Picks the next command for a fighter the computer steers, from the children of the node its
 * command state stands on. FighterComCommandStep builds a candidate list in guest memory,
 * CommandFilterCandidates reduces it to the nodes that pass, and ComAiPickCommand answers with an
 * index into those. The step then moves current_node and writes the queue. After a node without
 * children it returns to the root and raises suspend_count, and no further step acts until that
 * count is back at 0.
 */
#include "game/battle/command/com_command_step.h"

#include "game/battle/battle_log.h"
#include "game/battle/com/com_ai_pick.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/node_tests.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kComStepFromRoot = 0x2;
constexpr const char* kComStepSource = "fighter commands";
constexpr uint32_t kComStepAcceptedLine = 537;
constexpr uint32_t kComStepPositionsLine = 539;

// The mask wraps correctly only while kCommandQueueEntries is a power of two: the last index
// advances to 0.
uint32_t ComStepAdvance(int32_t index) { return static_cast<uint32_t>(index + 1) & (kCommandQueueEntries - 1); }

void ComStepQueue(CommandState& c, uint32_t flags, uint32_t node, int32_t clock, const int32_t* time_limit) {
  CommandQueueEntry& e = c.queue[c.queue_write & (kCommandQueueEntries - 1)];
  e.flags = flags;
  e.node = node;
  e.clock_stamp = clock;
  if (time_limit != nullptr) e.time_limit = *time_limit;
  c.queue_write = static_cast<int32_t>(ComStepAdvance(c.queue_write));
}

}  // namespace

// Packs the passing children into accepted and notes in positions where child i went. With three
// children of which the second fails, accepted holds the first and third, positions reads 0, -1, 1
// and accepted_count becomes 2. The early return leaves accepted_count untouched, so the caller
// must have set it beforehand.
void CommandFilterCandidates(uint32_t list_address) {
  ComAiCandidateList& list = *rex::GuestPtr<ComAiCandidateList>(list_address);
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || list.player >= kBattlePlayers) return;
  const FighterWork& f = work->fighters[list.player];
  const uint32_t fighter = rex::GuestAddressOf(&f);
  int16_t accepted = 0;
  for (int32_t i = 0; i < list.candidate_count; ++i) {
    const uint32_t c = rex::Load<uint32_t>(list.children + 4u * static_cast<uint32_t>(i));
    bool ok = false;
    // The null test comes first, so an empty child slot is refused before its node is read.
    if (c != 0u && CommandNodeAffordable(c, fighter) != 0) {
      const CommandNode& node = *rex::GuestPtr<CommandNode>(c);
      const float time = f.action_time;
      ok = list.follow_up != 0 ? (node.context & 0xFFu) == f.action_state_b
                               : !(static_cast<float>(int16_t{node.window_end}) < time) &&
                                     !(static_cast<float>(int16_t{node.window_start}) > time);
    }
    rex::Store<int16_t>(list.positions + 2u * static_cast<uint32_t>(i), -1);
    if (ok) {
      rex::Store<uint32_t>(list.accepted + 4u * static_cast<uint32_t>(accepted), c);
      rex::Store<int16_t>(list.positions + 2u * static_cast<uint32_t>(i), accepted);
      ++accepted;
    }
  }
  list.accepted_count = accepted;
}

void FighterComCommandStep(uint32_t command) {
  CommandState& c = *rex::GuestPtr<CommandState>(command);
  const uint32_t n = c.current_node;
  if (n == 0u || c.suspend_count > 0) return;
  BattleWork* work = BattleWorkGet();
  const int32_t index = c.fighter_index;
  if (work == nullptr || index < 0 || index >= kBattlePlayers) {
    BattleLog().error("battle: command state of fighter {} has no fighter; no command is chosen", index);
    return;
  }
  const CommandNode& node = *rex::GuestPtr<CommandNode>(n);
  const uint32_t root = CommandTableRoot(c.command_table);
  const int32_t clock = qvr1::gf::ToInt32Saturating(float{work->round_clock});
  // A node without children ends the chain. This test precedes the wait on the read index, so the
  // entry with node 0 is queued without waiting for the last command to be reached.
  if (node.child_count <= 0) {
    c.pending_node = 0u;
    c.current_node = root;
    c.pending_age = 0;
    CommandQueueEntry& e = c.queue[c.queue_write & (kCommandQueueEntries - 1)];
    e.flags = 0u;
    e.time_limit = -1;
    e.node = 0u;
    c.suspend_count = c.suspend_count + 1;
    c.queue_write = static_cast<int32_t>(ComStepAdvance(c.queue_write));
    return;
  }
  const bool at_root = n == root;
  const uint32_t read_node = c.queue[c.queue_read & (kCommandQueueEntries - 1)].node;
  // Below the root a follow-up is chosen only while the entry at the read index holds the current
  // node; until then each call ends here.
  if (!at_root && read_node != n) return;
  const int32_t count = node.child_count;
  rex::GuestLocal<ComAiCandidateList> list;
  list->candidate_count = static_cast<int16_t>(count);
  // Remains 0 if the filter returns early, which then counts as no candidate.
  list->accepted_count = 0;
  list->player = static_cast<uint8_t>(index);
  list->follow_up = at_root ? 0 : 1;
  list->children = n + kCommandChildren;
  // Each candidate takes a 4-byte guest pointer and a 2-byte position, so 5 children need 20 and
  // 10 bytes. Both blocks are released before the outcome is acted on, so the returns further down
  // need no cleanup.
  list->accepted = PoolAllocTagged(4u * static_cast<uint32_t>(count), 0, kComStepSource, kComStepAcceptedLine);
  list->positions = PoolAllocTagged(2u * static_cast<uint32_t>(count), 0, kComStepSource, kComStepPositionsLine);
  // This value survives a failed allocation or an empty accepted list, so the state stays as it is
  // and a later call can try again.
  int32_t choice = kComAiPickNotNow;
  uint32_t chosen = 0u;
  if (list->accepted == 0u || list->positions == 0u) {
    BattleLog().error("battle: no pool room for the {} candidates of fighter {}; none is offered", count, index);
  } else {
    CommandFilterCandidates(list.address());
    if (list->accepted_count > 0) {
      choice = ComAiPickCommand(list.address());
      if (choice >= 0 && choice < list->accepted_count) {
        chosen = rex::Load<uint32_t>(list->accepted + 4u * static_cast<uint32_t>(choice));
      }
    }
  }
  if (list->accepted != 0u) PoolFree(list->accepted);
  if (list->positions != 0u) PoolFree(list->positions);
  if (chosen == 0u) {
    // Only kComAiPickNothing below the root leads to the built-in command. In the other cases
    // nothing is queued and the fighter stays on its node.
    if (at_root || choice != kComAiPickNothing) return;
    const uint32_t builtin = CommandBuiltinNode(kCommandBuiltinCommand);
    c.pending_age = 0;
    c.pending_node = 0u;
    c.current_node = builtin;
    ComStepQueue(c, 0u, builtin, clock, nullptr);
    return;
  }
  c.current_node = chosen;
  c.pending_age = 0;
  // Has to follow the assignment of current_node, because it announces the children of that node.
  // It also clears pending_node.
  CommandAnnounceFollowUps(command);
  const FighterWork& f = work->fighters[index];
  const int32_t limit = read_node == n ? qvr1::gf::ToInt32Saturating(float{f.action_time}) : -1;
  ComStepQueue(c, at_root ? kComStepFromRoot : 0u, chosen, clock, &limit);
}

REX_FUNC(FighterComCommandStep);
REX_FUNC(CommandFilterCandidates);
