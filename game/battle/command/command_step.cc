/*
 * Turns pad input into queued commands by matching the children of a node against the sampled
 * buttons and directions. FighterCommandStep samples, updates the timers and then tries
 * StepUpgrade, which may replace the last queued command with a stronger sibling; only if that
 * does nothing does StepNewCommand look for a follow-up. current_node is the last recognised
 * command, and pending_node is its parent for as long as an upgrade is possible. Both phases
 * search from the largest button class down, so a chord is tried before its single buttons.
 */
#include "game/battle/command/command_step.h"

#include "game/battle/battle_log.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/constants.h"
#include "game/battle/command/node_tests.h"
#include "game/battle/command/pad_sampling.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace cmd = qvr1::command;

constexpr uint32_t kQueueUpgraded = 0x1;
// Marks an entry whose parent was the root. StepUpgrade then tests the context of a replacement
// instead of the entry's time limit.
constexpr uint32_t kQueueFromRoot = 0x2;
constexpr int32_t kStepButton4 = 2;
constexpr int32_t kStepPatterns = 3;

const CommandNode& StepNode(uint32_t node) { return *rex::GuestPtr<CommandNode>(node); }
int32_t StepClass(uint32_t node) { return cmd::ButtonClass(StepNode(node).buttons); }
int32_t StepRank(uint32_t node) { return cmd::DirectionRank(StepNode(node).direction); }
int32_t StepChildCount(uint32_t node) { return StepNode(node).child_count; }
uint32_t StepChild(uint32_t node, int32_t i) { return rex::Load<uint32_t>(CommandChild(node, i)); }
// Pass 0 takes the children that need a direction, pass 1 the others.
bool StepInPass(uint32_t node, int32_t pass) { return (StepNode(node).direction != 0) == (pass == 0); }
uint32_t StepAdvance(int32_t index) { return static_cast<uint32_t>(index + 1) & (kCommandQueueEntries - 1); }

// Lives for one step only: it holds references into guest memory together with the root and clock
// read at its start.
struct StepFrame {
  CommandState& c;
  uint32_t command;
  uint32_t fighter;
  const FighterWork& f;
  uint32_t root;
  int32_t clock;
};

// The play time of the current action is past the node's window end.
bool StepTimedOut(const StepFrame& s, uint32_t node) {
  return float{s.f.action_time} > static_cast<float>(int16_t{StepNode(node).window_end});
}
bool StepContextFits(const StepFrame& s, uint32_t node) {
  return (StepNode(node).context & 0xFFu) == s.f.action_state_b;
}

CommandQueueEntry& StepEntry(CommandState& c, int32_t index) { return c.queue[index & (kCommandQueueEntries - 1)]; }

// Writes the entry at the write index and advances it.
void StepQueue(CommandState& c, uint32_t flags, int32_t time_limit, int32_t clock, uint32_t node) {
  CommandQueueEntry& e = StepEntry(c, c.queue_write);
  e.flags = flags;
  e.time_limit = time_limit;
  e.clock_stamp = clock;
  e.node = node;
  c.queue_write = static_cast<int32_t>(StepAdvance(c.queue_write));
}

// The upgrade phase: true when it upgraded the last queued command (the step then ends).
bool StepUpgrade(StepFrame& s) {
  CommandState& c = s.c;
  // A new command starts at age 0, so the next four steps may upgrade it, at ages 0 to 3. The step
  // that finds age 4 announces the follow-ups, which clears pending_node and closes the phase.
  if (c.pending_node != 0u && c.pending_age >= cmd::kUpgradeFrames) CommandAnnounceFollowUps(s.command);
  const uint32_t p = c.pending_node;
  c.pending_age = c.pending_age + 1;
  if (p == 0u) return false;
  *gCommandAtRoot = p == s.root ? 1u : 0u;
  bool tried = false;
  const int32_t count = StepChildCount(p);
  for (int32_t cls = cmd::kStrongestClass; cls >= 1; --cls) {
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (int32_t i = 0; i < count; ++i) {
        const uint32_t child = StepChild(p, i);
        if (!StepInPass(child, pass) || StepClass(child) != cls) continue;
        const uint32_t cur = c.current_node;
        const int32_t cur_class = StepClass(cur);
        // A replacement needs more buttons, or as many plus a direction the current command lacks.
        if (cur_class > cls || (cur_class == cls && !(StepRank(cur) < StepRank(child)))) continue;
        // It must also share a button with the current command: mask 1 can grow into 3, but not
        // into 6.
        if ((StepNode(cur).buttons & StepNode(child).buttons) == 0) continue;
        tried = true;
        // The last written entry; the mask in StepEntry turns -1 into the last slot when the write
        // index is 0.
        CommandQueueEntry& e = StepEntry(c, c.queue_write - 1);
        int32_t r = CommandNodeMatch(s.command, child, int32_t{1});
        if (p != s.root && StepTimedOut(s, child)) r = 0;
        if (r != 0 && CommandNodeAffordable(child, s.fighter) == 0) r = 0;
        if ((e.flags & kQueueFromRoot) != 0) {
          // The fighter may have changed state since the entry was queued, so the context is
          // tested again.
          if (!StepContextFits(s, child)) r = 0;
        } else if (!(e.time_limit <= int32_t{StepNode(child).window_end})) {
          // time_limit is the play time at which the command was queued, so a sibling whose window
          // had closed by then is refused: 20 against a window_end of 15 fails. An entry queued
          // with -1 passes for any window_end from -1 up.
          r = 0;
        }
        if (r != 1) continue;
        // The entry is rewritten in place, so queue_write stays. Since pending_node is kept and
        // the age restarts at 0, a further upgrade can follow.
        c.current_node = child;
        c.pending_age = 0;
        e.flags = e.flags | kQueueUpgraded;
        e.node = child;
        e.clock_stamp = s.clock;
        return true;
      }
    }
  }
  // No sibling was even eligible by class, direction and buttons, so waiting is pointless and the
  // follow-ups are announced early.
  if (!tried) CommandAnnounceFollowUps(s.command);
  return false;
}

// The new-command phase and the built-in command.
void StepNewCommand(StepFrame& s) {
  CommandState& c = s.c;
  const uint32_t n = c.current_node;
  const int32_t count = StepChildCount(n);
  if (count == 0) {
    // While an upgrade is still possible the chain is not ended, as the end entry would take the
    // place of the last queued command that StepUpgrade rewrites.
    if (c.pending_node != 0u) return;
    c.pending_node = 0u;
    c.current_node = s.root;
    c.pending_age = 0;
    StepQueue(c, 0u, -1, s.clock, 0u);
    c.suspend_count = c.suspend_count + 1;
    return;
  }
  const bool at_root = n == s.root;
  *gCommandAtRoot = at_root ? 1u : 0u;
  for (int32_t cls = cmd::kStrongestClass; cls >= 1; --cls) {
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (int32_t i = 0; i < count; ++i) {
        const uint32_t child = StepChild(n, i);
        if (!StepInPass(child, pass) || StepClass(child) != cls) continue;
        int32_t r = CommandNodeMatch(s.command, child, int32_t{0});
        if (!at_root && StepTimedOut(s, child)) r = 0;
        if (r != 0 && CommandNodeAffordable(child, s.fighter) == 0) r = 0;
        if (at_root && !StepContextFits(s, child)) r = 0;
        if (r != 1) continue;
        c.current_node = child;
        c.pending_age = 0;
        // Remembers the parent, whose other children are the upgrade candidates in the coming
        // steps.
        c.pending_node = n;
        // Only while the parent is the entry being read does the action's play time say when this
        // command was entered; otherwise -1 is stored.
        const bool parent_running = StepEntry(c, c.queue_read).node == n;
        StepQueue(c, at_root ? kQueueFromRoot : 0u,
                  parent_running ? qvr1::gf::ToInt32Saturating(float{s.f.action_time}) : -1, s.clock, child);
        return;
      }
    }
  }
  // The built-in command is a fallback below the root, tried after no child matched and only while
  // hit_camera_cooldown is negative.
  if (at_root || !(float{s.f.hit_camera_cooldown} < 0.0f)) return;
  const uint32_t builtin = CommandBuiltinNode(kCommandBuiltinCommand);
  if (CommandNodeMatch(s.command, builtin, int32_t{0}) != 1) return;
  c.current_node = builtin;
  c.pending_node = n;
  c.pending_age = 0;
  // The built-in command's entry gets no time limit (-1), so that an upgrade never reads a stale one.
  StepQueue(c, 0u, -1, s.clock, builtin);
}

}  // namespace

void FighterCommandStep(uint32_t command) {
  // Sampling comes before the first return, so it also happens in frames in which no command can
  // be recognised.
  CommandSampleButtons(command);
  CommandSampleDirections(command);
  CommandState& c = *rex::GuestPtr<CommandState>(command);
  if (c.current_node == 0u || c.pad_slot < 0) return;
  BattleWork* work = BattleWorkGet();
  const int32_t index = c.fighter_index;
  if (work == nullptr || index < 0 || index >= kBattlePlayers) {
    BattleLog().error("battle: command state of fighter {} has no fighter; no command is recognised", index);
    return;
  }
  const float dt = work->time_step;
  // Restarts on the first frame of a press and otherwise grows by the time step, also after the
  // release.
  c.button4_time = c.button_timers[kStepButton4] == 1 ? 0.0f : float{c.button4_time} + dt;
  // Timers advance before the patterns are matched, so one found in this frame reads 0 and not the
  // time step.
  for (auto& timer : c.pattern_timers) timer = float{timer} + dt;
  *gCommandAtRoot = 1u;
  for (int32_t k = 0; k < kStepPatterns; ++k) {
    if (CommandNodeMatch(command, CommandBuiltinNode(k), int32_t{0}) != 0) c.pattern_timers[k] = 0.0f;
  }
  // Checked after the pattern timers, which therefore keep running while recognition is suspended.
  if (c.suspend_count > 0) return;
  // Stops while the next write index would meet the read index. A step queues at most one entry,
  // so this one test is enough.
  if (StepAdvance(c.queue_write) == static_cast<uint32_t>(int32_t{c.queue_read})) return;
  const FighterWork& f = work->fighters[index];
  StepFrame s{c,
              command,
              rex::GuestAddressOf(&f),
              f,
              CommandTableRoot(c.command_table),
              qvr1::gf::ToInt32Saturating(float{work->round_clock})};
  if (StepUpgrade(s)) return;
  StepNewCommand(s);
}

REX_FUNC(FighterCommandStep);
