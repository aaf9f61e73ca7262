/*
 * Runs two banners per player on the HUD's own slots: a portrait shake and a highlight of the
 * meter. Each event handler reuses the task in the player's slot or creates one, then rewrites its
 * player and count, so a repeated event restarts the banner instead of adding a second. The meter
 * event chooses between a plain highlight and an opening for a full meter. The opening calls the
 * highlight on each of its runs and shares its frame count, then hands the task over to it.
 */
#include "game/battle/events/shake_meter_banners.h"

#include "game/battle/events/banner_constants.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/events/status_banners.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/status_elements.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/runtime.h"

namespace {

namespace bk = banner_constants;
namespace hk = hud_constants;

constexpr uint32_t kShakeLimit = 52;
constexpr uint32_t kBannerPlayer = 56;
// A remainder of 5 less 2 gives offsets from -2 to 2: a random 9 leaves 4 and moves the portrait
// by +2.
constexpr int32_t kShakeSpread = 5;
constexpr int32_t kShakeHalf = 2;
// The value BannerLifeLevelEvent stores in life_level for the level that starts the empty flash.
constexpr int16_t kMeterLifeEmpty = 2;
// The slots whose batch state the highlight switches at its start and again at phase 2.
constexpr int32_t kMeterSlots[4] = {20, 21, 23, 25};
constexpr uint32_t kMeterFullFlag = 0x8000;
constexpr int32_t kMeterEndPhase = 5;

struct BannerEvent {
  int32_t player;
  uint32_t w1;
  uint32_t w2;
};

BannerEvent BannerEventOf(uint32_t args) {
  const BattleEventArgs& e = *rex::GuestPtr<BattleEventArgs>(args);
  return {static_cast<int32_t>(uint32_t{e.word[0]}), e.word[1], e.word[2]};
}

int32_t BannerPlayer(uint32_t task) { return BannerWord<int32_t>(task, kBannerPlayer); }

// Stores Vec4Lerp(a, b, t) of two read-only colours into the slot's colour.
void MeterColourLerp(HudElement& e, const hud_constants::Colour& a, const hud_constants::Colour& b, float t) {
  // Vec4Lerp takes guest addresses, so the two constant colours are first copied into guest
  // memory.
  rex::GuestLocal<Vec4> from;
  rex::GuestLocal<Vec4> to;
  *from = HudColourVec(a);
  *to = HudColourVec(b);
  Vec4Lerp(rex::GuestAddressOf(&e.colour), from.address(), to.address(), t);
}

// The player comes in as an argument, so the task's words are not read after the kill.
void MeterBannerEnd(uint32_t task, int32_t player) {
  TaskKill(task);
  BannerReleaseSlot(BannerSlots().meter_level_tasks[player], task);
}

}  // namespace

void BannerHudShakeEvent(uint32_t args) {
  const BannerEvent event = BannerEventOf(args);
  PlayerStatus* s = StatusOfPlayer(event.player);
  if (s == nullptr) return;
  rex::be<uint32_t>& slot = BannerSlots().shake_tasks[event.player];
  // The glow flag is set only when a shake begins; BannerHudShake clears it when the shake ends.
  if (slot == 0u) {
    HudElement& portrait = HudSlot(s->side, 0);
    portrait.flags = portrait.flags | kHudGlow;
    slot = BattleTaskCreate(rex::GuestAddressOfFunction<&BannerHudShake>(), kBannerValueTask, "HudShake");
    if (slot == 0u) return;
  }
  // Also reached while a shake runs, which then starts over with the new limit.
  BannerWord<int32_t>(slot, kBannerPlayer) = event.player;
  BannerFrame(slot) = 0;
  BannerWord<uint32_t>(slot, kShakeLimit) = event.w1;
}

void BannerHudShake(uint32_t task) {
  if (BannerStopped()) return;
  const int32_t player = BannerPlayer(task);
  const PlayerStatus& s = *StatusOfPlayer(player);
  HudElement& portrait = HudSlot(s.side, 0);
  const Vec4& home = gHudObjects->blocks_a[s.side][0];
  // Returns to the stored rest position before each jitter, so the offsets do not add up and the
  // portrait cannot drift. The last run stops here without a jitter, which leaves it at rest.
  portrait.position.x = home.x;
  portrait.position.y = home.y;
  // With a limit of 10 and a count that moves by one, frames 0 to 9 jitter and frame 10 ends the
  // shake. A limit of 0 ends it on the first run.
  if (BannerFrame(task) < BannerWord<int32_t>(task, kShakeLimit)) {
    portrait.position.x = portrait.position.x + static_cast<float>(sdk::crt::rand() % kShakeSpread - kShakeHalf);
    portrait.position.y = portrait.position.y + static_cast<float>(sdk::crt::rand() % kShakeSpread - kShakeHalf);
    BannerAdvance(task);
    return;
  }
  portrait.flags = portrait.flags & ~kHudGlow;
  TaskKill(task);
  BannerReleaseSlot(BannerSlots().shake_tasks[player], task);
}

void BannerMeterLevelEvent(uint32_t args) {
  const BannerEvent event = BannerEventOf(args);
  PlayerStatus* s = StatusOfPlayer(event.player);
  if (s == nullptr) return;
  // Clears what a highlight cut off midway has left in the elements, before a new one starts or
  // the old one is dropped.
  HudResetPlayerElements(event.player);
  rex::be<uint32_t>& slot = BannerSlots().meter_level_tasks[event.player];
  // Compared as signed 16-bit values. A change from 3 to 2 only stops the running highlight, while
  // 2 to 3, or 3 to 3, starts one.
  if (static_cast<int16_t>(event.w2 & 0xFFFFu) < static_cast<int16_t>(event.w1 & 0xFFFFu)) {
    if (slot != 0u) TaskKill(slot);
    slot = 0u;
    return;
  }
  const uint32_t task = slot != 0u ? uint32_t{slot} : BattleTaskCreate(0u, kBannerValueTask, "HudMeterLevel");
  if (task == 0u) return;
  // Judged by the setup record's value, not by the levels in the event.
  const bool full = rex::GuestPtr<PlayerSkillRecord>(s->setup_record)->energy_shown == bk::kMeterFull;
  rex::GuestPtr<TaskRecord>(task)->update =
      full ? rex::GuestAddressOfFunction<&BannerMeterFullIntro>() : rex::GuestAddressOfFunction<&BannerMeterLevelUp>();
  BannerWord<int32_t>(task, kBannerPlayer) = event.player;
  BannerFrame(task) = 0;
  slot = task;
}

void BannerMeterLevelUp(uint32_t task) {
  if (BannerStopped()) return;
  const int32_t player = BannerPlayer(task);
  const PlayerStatus& s = *StatusOfPlayer(player);
  if (s.life_level == kMeterLifeEmpty) MeterBannerEnd(task, player);
  const BannerPhase at = BannerPhaseOf(BannerFrame(task));
  const int32_t side = s.side;
  HudElement& bars = HudSlot(side, 20);
  HudElement& glow = HudSlot(side, 21);
  if (at.phase == 0) {
    // The batch state is set once, on the first frame, and stays until phase 2 changes it. Phases
    // 0 and 1 then take both colours to the banner colour and back.
    if (at.f == 0)
      for (const int32_t slot : kMeterSlots) HudSlot(side, slot).batch_state = 72u;
    MeterColourLerp(glow, hk::kHudColourSlot21, hk::kHudBannerVectorInit, at.u);
    MeterColourLerp(bars, hk::kHudColourSlot20, hk::kHudBannerVectorInit, at.u);
  } else if (at.phase == 1) {
    MeterColourLerp(glow, hk::kHudBannerVectorInit, hk::kHudColourSlot21, at.u);
    MeterColourLerp(bars, hk::kHudBannerVectorInit, hk::kHudColourSlot20, at.u);
  } else if (at.phase < kMeterEndPhase) {
    if (at.phase == 2 && at.f == 0)
      for (const int32_t slot : kMeterSlots) HudSlot(side, slot).batch_state = 68u;
    // Runs from kMeterAlphaStart at u = 0 to 1 at u = 1, and does so afresh in phases 2, 3 and 4,
    // which makes three blinks.
    const float a = (1.0f - at.u) * bk::kMeterAlphaStart + at.u;
    glow.colour.w = a;
    HudSlot(side, 25).colour.w = a;
  } else {
    // The reset drops the highlight's changes. The return keeps a killed task from being advanced.
    HudResetPlayerElements(player);
    MeterBannerEnd(task, player);
    return;
  }
  BannerAdvance(task);
}

void BannerMeterFullIntro(uint32_t task) {
  if (BannerStopped()) return;
  const int32_t player = BannerPlayer(task);
  PlayerStatus& s = *StatusOfPlayer(player);
  const int32_t n = BannerFrame(task);
  const BannerPhase at = BannerPhaseOf(n);
  const float t = at.u;
  if (at.phase == 0) {
    const int32_t side = s.side;
    // Only on the very first frame, as the flag stays set in the slot afterwards.
    if (n == 0) HudSlot(side, 23).draw_flags = HudSlot(side, 23).draw_flags | kMeterFullFlag;
    s.meter_override = BannerOverrideLevel(bk::kMeterOpeningLevel * t);
    HudElement& full = HudSlot(side, 24);
    const HudRect& r = gHudObjects->blocks_b[side][24];
    const HudRect& u = gHudObjects->blocks_c[side][24];
    // The wipe moves one edge: the right-hand corner on side 0, the other corner on the opposite
    // side. With x0 = 10, x1 = 110 and t = 0.25, side 0 has corner1.x = 35 and the other side
    // corner0.x = 85. The texture coordinate moves by the same t, so the picture is uncovered, not
    // stretched.
    if (side == 0) {
      full.corner1.x = (1.0f - t) * r.x0 + t * r.x1;
      full.tex_coord1.x = (1.0f - t) * u.x0 + t * u.x1;
    } else {
      full.corner0.x = (1.0f - t) * r.x1 + t * r.x0;
      full.tex_coord0.x = (1.0f - t) * u.x1 + t * u.x0;
    }
  } else if (at.phase == 1) {
    s.meter_override = BannerOverrideLevel(bk::kMeterOpeningLevel * (1.0f - t));
  } else {
    // The reset has to come before the call below, which writes this frame's highlight. The count
    // is not restarted, so the highlight goes on at phase 2, its first two phases having run
    // beneath the opening.
    HudResetPlayerElements(player);
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&BannerMeterLevelUp>();
  }
  // Called in every phase, for it is also what advances the shared count; without it the opening
  // would stay on its first frame.
  BannerMeterLevelUp(task);
}

REX_FUNC(BannerHudShake);
REX_FUNC(BannerMeterLevelUp);
REX_FUNC(BannerMeterFullIntro);
REX_FUNC(BannerHudShakeEvent);
REX_FUNC(BannerMeterLevelEvent);
