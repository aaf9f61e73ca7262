// The timelines the host list runs, in host terms: on which frames each one
// fires and the bursts it hands its spawners then (the spawner, the count, and
// how many places each burst goes to). The bursts' parameters are not kept:
// the host list fires only into a full list, where a burst makes no node, so a
// firing is its trigger, its random counts and its spawners' look for room.
#pragma once

#include <cstdint>
#include <span>

#include "game/battle/effect_types/timeline_blocks.h"

namespace qvr1::bench {

struct EffectHostBurst {
  TimelineSpawner spawner;
  int32_t count;  // or kTlCountOneToThree
};

// The bursts a timeline fires on each frame that `period` divides, each at `places` places in turn.
struct EffectHostFiring {
  int32_t period;
  int32_t places;
  std::span<const EffectHostBurst> bursts;
};

// The firings of the timeline whose node function is at `update`; empty for a timeline the host list does not know.
std::span<const EffectHostFiring> EffectHostTimelineFirings(uint32_t update);

}  // namespace qvr1::bench
