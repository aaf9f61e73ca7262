/*
 * Fades slot 49 on both HUD sides with a single task kept in hud_fade_task. The event handler
 * stores the start and end alpha and resets the count, reusing a running task, and the update
 * blends between them. At the end the slot's draw settings are switched back, the labels take the
 * requested state and the task slot is emptied.
 */
#include "game/battle/events/hud_fade_banner.h"

#include "game/battle/events/banner_constants.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace k = banner_constants;

constexpr uint32_t kFadeFlag = 52;
constexpr uint32_t kFadeFrom = 56;
constexpr uint32_t kFadeTo = 60;
constexpr int32_t kFadeSlot = 49;
constexpr uint32_t kFadeBlendMask = 0x1800;
constexpr uint32_t kFadeBlendShift = 11;
constexpr uint64_t kFadeState = 68;

// Replaces bits 11 and 12 of the draw flags and keeps the rest: blend 1 gives 0x800 and 2 gives
// 0x1000. The blend is not masked, so it must lie between 0 and 3.
void FadeSlotSet(int32_t side, uint32_t blend, uint64_t state) {
  HudElement& e = HudSlot(side, kFadeSlot);
  e.batch_state = state;
  e.draw_flags = (e.draw_flags & ~kFadeBlendMask) | (blend << kFadeBlendShift);
}

}  // namespace

void BattleEventHudFade(uint32_t args) {
  const uint32_t word0 = rex::GuestPtr<BattleEventArgs>(args)->word[0];
  for (int32_t player = 0; player < kHudPlayers; ++player) {
    // Labels count as shown for the whole fade, in either direction; the task writes the final
    // state.
    if (PlayerStatus* s = StatusOfPlayer(player)) s->label_shown = 1;
  }
  rex::be<uint32_t>& slot = BannerSlots().hud_fade_task;
  if (slot == 0u) {
    slot = BattleTaskCreate(rex::GuestAddressOfFunction<&HudFadeTask>(), kBannerValueTask, "HudFade");
    // The slot stays 0 after a failed create, so the next event tries again.
    if (slot == 0u) return;
  }
  for (int32_t side = 0; side < kHudPlayers; ++side) FadeSlotSet(side, 1, kFadeState);
  const uint32_t task = slot;
  BannerFrame(task) = 0;
  // Reduced to 0 or 1 because it ends up in a byte: a word of 256 would otherwise be cut to 0.
  BannerWord<int32_t>(task, kFadeFlag) = word0 != 0u ? 1 : 0;
  // The task writes the same alpha to both sides, so side 1 can stand for both when a running fade
  // is redirected.
  BannerWord<float>(task, kFadeFrom) = HudSlot(1, kFadeSlot).colour.w;
  BannerWord<float>(task, kFadeTo) = word0 != 0u ? 1.0f : 0.0f;
}

void HudFadeTask(uint32_t task) {
  if (BannerStopped()) return;
  const float u = static_cast<float>(int32_t{BannerFrame(task)}) * k::kFadeStep;
  // A linear blend: a quarter of the way from 0.8 to 0 gives 0.75 * 0.8 + 0 = 0.6.
  const float alpha = qvr1::gf::Fma(1.0f - u, BannerWord<float>(task, kFadeFrom), u * BannerWord<float>(task, kFadeTo));
  HudSlot(0, kFadeSlot).colour.w = alpha;
  HudSlot(1, kFadeSlot).colour.w = alpha;
  BannerAdvance(task);
  if (k::kFadeLength > static_cast<float>(int32_t{BannerFrame(task)})) return;
  const int32_t flag = BannerWord<int32_t>(task, kFadeFlag);
  for (int32_t i = 0; i < kHudPlayers; ++i) {
    FadeSlotSet(i, 2, 0u);
    if (PlayerStatus* s = StatusOfPlayer(i)) s->label_shown = static_cast<uint8_t>(flag);
  }
  TaskKill(task);
  // The slot must be emptied, or the next event would take the killed task for a running one and
  // write into its record.
  BannerReleaseSlot(BannerSlots().hud_fade_task, task);
}

REX_FUNC(HudFadeTask);
REX_FUNC(BattleEventHudFade);
