/*
 * Starts the next action of a fighter's command ring once the entry's state match or frame window
 * allows it, then enters control state 13 with it. The read index rests on the entry last taken,
 * so the candidate is the one after it, unless that entry is flagged for a restart.
 */
#include "game/battle/fighter/reactions/fighter_control_step.h"

#include <algorithm>

#include "game/battle/command/command_nodes.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kQueueRestart = 0x1;
constexpr uint32_t kQueueByState = 0x2;
constexpr int32_t kQueueActionState = 13;

// Wraps correctly only while the entry count is a power of two.
int32_t RingIndex(int32_t index) { return index & (kCommandQueueEntries - 1); }

}  // namespace

void FighterRunComQueue(uint32_t fighter) {
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  if (f.action_state_c != 0) return;
  CommandState& c = f.command;
  const int32_t i = RingIndex(c.queue_read);
  CommandQueueEntry* e = &c.queue[i];
  uint32_t action = e->node;
  const bool restart = action != 0u && (e->flags & kQueueRestart) != 0u;
  if (restart) {
    e->flags = e->flags & ~kQueueRestart;
  } else {
    const int32_t next = RingIndex(i + 1);
    if (RingIndex(c.queue_write) == next) return;
    e = &c.queue[next];
    action = e->node;
  }
  if (action == 0u) return;
  const CommandNode& node = *rex::GuestPtr<CommandNode>(action);
  if ((e->flags & kQueueByState) != 0u) {
    if ((node.context & 0xFFu) != f.action_state_b) return;
  } else if (!restart) {
    const auto a = static_cast<float>(int16_t{node.window_start});
    const auto b = static_cast<float>(int16_t{node.window_end});
    const float frame = f.action_time;
    // A window of 10 to 10 is widened to one frame: max(11, 10) accepts times above 10 and up to
    // 11.
    if (!(frame > a) || frame > std::max(a + 1.0f, b)) return;
  }
  // A restart replays the entry already at the read index, so only an advance moves it.
  if (!restart) {
    f.root_motion_flags = kRootMotionMoveXZ;
    FighterUpdateSkeleton(fighter);
    c.queue_read = RingIndex(i + 1);
  }
  f.queued_action = action;
  f.state_action_played = 0;
  f.motion_hold_mode = 0;
  FighterStateEntryCall(fighter, kQueueActionState);
  f.pose_blend_rate = qvr1::fighter::ImageFloat(qvr1::fighter::kQueueBlendRate);
  f.pose_blend = qvr1::fighter::ImageFloat(qvr1::fighter::kQueueBlend);
}

REX_FUNC(FighterRunComQueue);
