/*
 * Holds the small steps banner tasks share: the frame count goes up through a float, is split into
 * phases, and a finished task gives back its slot.
 */
#include "game/battle/events/banner_conventions.h"

#include "game/battle/events/banner_constants.h"
#include "game/battle/hud/constants.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/render/view/render_settings.h"

bool BannerStopped() { return HudStopped(); }

// Near 2^24 the float no longer resolves single steps, so a count of 16777216 stays there.
int32_t BannerNext(int32_t n) { return qvr1::gf::ToInt32Saturating(static_cast<float>(n) + 1.0f); }

void BannerAdvance(uint32_t task) {
  rex::be<int32_t>& n = BannerFrame(task);
  n = BannerNext(n);
}

// With 12-frame phases, n = 17 gives phase 1 and f = 5. Division truncates towards zero, so n = -5
// stays in phase 0 with f and u negative.
BannerPhase BannerPhaseOf(int32_t n) {
  const int32_t phase = n / banner_constants::kPhaseFrames;
  const int32_t f = n - banner_constants::kPhaseFrames * phase;
  return {phase, f, static_cast<float>(f) * banner_constants::kPhaseStep};
}

BannerLayoutOffset::BannerLayoutOffset()
    : ScreenOffsetScope((*gFrameWidth - hud_constants::kHudLayoutWidth) * hud_constants::kHudCentreFactor, 0.0f) {}

// The comparison keeps a task that was replaced in the slot from clearing its successor's entry.
bool BannerReleaseSlot(rex::be<uint32_t>& slot, uint32_t task) {
  if (slot != task) return false;
  slot = 0u;
  return true;
}
