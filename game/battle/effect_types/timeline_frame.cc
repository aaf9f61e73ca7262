/*
 * Turns a timeline node's float ages into whole frames that can be compared, and reads the fighter
 * from its payload.
 */
#include "game/battle/effect_types/timeline_frame.h"

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/core/math/guest_float.h"
#include "rex/memory/guest_access.h"

std::optional<int32_t> TimelineFrame(uint32_t node) {
  if (FxFrozen() || FxNodeIsFocused(node) != 0) return std::nullopt;
  return qvr1::gf::ToInt32Saturating(float{FxNodeAt(node).age});
}

bool TimelineNewFrame(uint32_t node, int32_t frame) {
  // An age going from 2.0 to 2.5 gives 2 both times, so no new frame.
  return frame != qvr1::gf::ToInt32Saturating(float{FxNodeAt(node).age_before});
}

uint32_t TimelineFighter(uint32_t node) { return rex::GuestPtr<TimelineWork>(FxNodePayload(node))->fighter; }
