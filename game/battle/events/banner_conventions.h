// What every banner task shares: its work words from +48 on, the stop test,
// the frame count's advance, the 12-frame phases and the layout centring
// bracket of a banner that draws.
#pragma once

#include <cstdint>

#include "game/battle/battle_tasks.h"
#include "game/render/batch/screen_offset_scope.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// The banner's work word at byte `offset` of its task record (48 and up).
template <typename T>
rex::be<T>& BannerWord(uint32_t task, uint32_t offset) {
  return *rex::GuestPtr<rex::be<T>>(task + offset);
}
// The frame count n every banner keeps at +48.
inline constexpr uint32_t kBannerCount = 48;
inline rex::be<int32_t>& BannerFrame(uint32_t task) { return BannerWord<int32_t>(task, kBannerCount); }

// Whether the banners count as stopped this frame (the HUD's stop test).
bool BannerStopped();
// n + 1 through a float, saturated to 32 bits.
int32_t BannerNext(int32_t n);
void BannerAdvance(uint32_t task);

// The 12-frame phase of frame n: its index, the frame f within it and u = f * step.
struct BannerPhase {
  int32_t phase;
  int32_t f;
  float u;
};
BannerPhase BannerPhaseOf(int32_t n);

// The layout centring bracket: the 2D offset pair centres the HUD's layout
// width on the screen until the scope ends.
class BannerLayoutOffset : public ScreenOffsetScope {
 public:
  BannerLayoutOffset();
};

// Empties `slot` when it still holds `task`; true when it did.
bool BannerReleaseSlot(rex::be<uint32_t>& slot, uint32_t task);
