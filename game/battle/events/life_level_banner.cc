/*
 * Shows changes of a player's life level through tasks whose update function is swapped as the
 * level changes. BannerLifeLevelEvent keeps one level task per player and points it at the normal,
 * pulse or flash update, which read the player and the frame count from the task's words. The
 * flash ends by starting a second task, which waits for the life to return and then starts the
 * glow, a task that no slot tracks. Colours are written straight into the HUD slots, so an update
 * has to clear what the one before it left there.
 */
#include "game/battle/events/life_level_banner.h"

#include <algorithm>
#include <cmath>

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

namespace {

namespace bk = banner_constants;
namespace hk = hud_constants;

constexpr uint32_t kLifeLastCount = 52;
constexpr uint32_t kLifePlayer = 56;
constexpr uint32_t kLifeBatchFlag = 0x800;
constexpr uint64_t kLifeState = 68;
constexpr int16_t kLifePortraitLevel = 127;

int32_t LifePlayer(uint32_t task) { return BannerWord<int32_t>(task, kLifePlayer); }
PlayerStatus& LifeStatus(uint32_t task) { return *StatusOfPlayer(LifePlayer(task)); }
// The array is flat with a stride of 16 elements per player, so player 1's colour starts at
// element 16. A player has one saved colour, which the flash phases use in turn.
uint32_t LifeSaved(int32_t player) {
  return rex::GuestAddressOf(&gBattleInterfaceBlock->banner_life_saved[16 * player]);
}
uint32_t ColourOf(HudElement& e) { return rex::GuestAddressOf(&e.colour); }

// Undoes BannerLifeLowPulse, which leaves slots 2 and 27 at whatever colour it wrote last.
void LifeRestColour(int32_t side) {
  HudSlot(side, 2).colour = HudColourVec(hk::kHudColourDefault);
  HudSlot(side, 27).colour = HudColourVec(hk::kHudColourDefault);
}

// The slot's colour from the player's saved colour toward the flash colour.
void LifeFlashLerp(HudElement& e, int32_t player, float t) {
  rex::GuestLocal<Vec4> flash;
  *flash = HudColourVec(hk::kHudColourFlash);
  Vec4Lerp(ColourOf(e), LifeSaved(player), flash.address(), t);
}

// Has to run before LifeFlashLerp in a phase, because the lerp takes its start colour from here.
// Each save overwrites the one of the phase before.
void LifeFlashSave(HudElement& e, int32_t player, bool batch) {
  VecCopy(LifeSaved(player), ColourOf(e));
  if (!batch) return;
  e.batch_state = kLifeState;
  e.draw_flags = e.draw_flags | kLifeBatchFlag;
}

void LifeSetUpdate(uint32_t task, uint32_t update) { rex::GuestPtr<TaskRecord>(task)->update = update; }

// The waiting task of the player, held in the player's wait slot so that
// repeated empty reports keep one wait instead of untracked copies.
void LifeWaitStart(int32_t player) {
  rex::be<uint32_t>& slot = BannerSlots().spare_tasks[player];
  if (slot == 0u)
    slot = BattleTaskCreate(rex::GuestAddressOfFunction<&BannerLifeRefillWait>(), kBannerValueTask, "HudLifeWait");
  // A failed creation leaves the slot at 0, so the next empty report tries again. A wait that
  // already runs only has its player and count rewritten.
  if (slot == 0u) return;
  BannerWord<int32_t>(slot, kLifePlayer) = player;
  BannerFrame(slot) = 0;
}

}  // namespace

void BannerLifeLevelEvent(uint32_t args) {
  const BattleEventArgs& event = *rex::GuestPtr<BattleEventArgs>(args);
  const int32_t player = static_cast<int32_t>(uint32_t{event.word[0]});
  const int32_t level = static_cast<int32_t>(uint32_t{event.word[1]});
  PlayerStatus* s = StatusOfPlayer(player);
  // Leaves before the player number is used as an index into the slot array.
  if (s == nullptr) return;
  rex::be<uint32_t>& slot = BannerSlots().life_level_tasks[player];
  // A new task starts without an update function and gets it just below. A running task is kept
  // and retargeted, so a pulse can turn into a flash without two tasks writing the same slots.
  if (slot == 0u) slot = BattleTaskCreate(0u, kBannerValueTask, "HudLifeLevel");
  const uint32_t task = slot;
  if (task != 0u) {
    if (level == 0) LifeSetUpdate(task, rex::GuestAddressOfFunction<&BannerLifeNormal>());
    if (level == 1) LifeSetUpdate(task, rex::GuestAddressOfFunction<&BannerLifeLowPulse>());
    if (level == 2) LifeSetUpdate(task, rex::GuestAddressOfFunction<&BannerLifeEmptyFlash>());
    BannerWord<int32_t>(task, kLifePlayer) = player;
    BannerFrame(task) = 0;
  }
  // Stored even when no task could be created; BannerMeterLevelUp reads it to end its banner on an
  // empty life.
  s->life_level = static_cast<int16_t>(level & 0xFFFF);
}

// Finishes in a single run and does not wait for BannerStopped to clear. The player is read first
// because the slot release needs it after the kill.
void BannerLifeNormal(uint32_t task) {
  const int32_t player = LifePlayer(task);
  LifeRestColour(LifeStatus(task).side);
  TaskKill(task);
  BannerReleaseSlot(BannerSlots().life_level_tasks[player], task);
}

void BannerLifeLowPulse(uint32_t task) {
  if (BannerStopped()) return;
  const int32_t n = BannerFrame(task);
  // The count stays below 2 * kPulseHalf, so q is 0 in the first half and 1 in the second, and r
  // is the frame within that half.
  const int32_t q = n / bk::kPulseHalf;
  const int32_t r = n - bk::kPulseHalf * q;
  float v = qvr1::gf::Single(std::sin(static_cast<double>(bk::kPulseStep * static_cast<float>(r))));
  // At frame 0 v is sin(0) = 0, the rest colour. At frame kPulseHalf r is 0 again and v becomes 1
  // - 0 = 1, the pulse colour, from which it falls back.
  if (q != 0) v = 1.0f - v;
  rex::GuestLocal<Vec4> rest;
  rex::GuestLocal<Vec4> pulse;
  *rest = HudColourVec(hk::kHudColourDefault);
  *pulse = Vec4{bk::kPulseColour[0], bk::kPulseColour[1], bk::kPulseColour[2], bk::kPulseColour[3]};
  const int32_t side = LifeStatus(task).side;
  // Mixed from two fixed colours, not from the slot's current one, so nothing builds up from frame
  // to frame.
  VecLerp(ColourOf(HudSlot(side, 2)), rest.address(), pulse.address(), v);
  HudSlot(side, 27).colour = HudSlot(side, 2).colour;
  // Wraps instead of ending: the pulse goes on until a level event gives the task another update.
  BannerFrame(task) = (n + 1) % (2 * bk::kPulseHalf);
}

void BannerLifeEmptyFlash(uint32_t task) {
  if (BannerStopped()) return;
  const int32_t player = LifePlayer(task);
  PlayerStatus& s = LifeStatus(task);
  const int32_t side = s.side;
  // The 36 frames are three phases of 12, so frame 14 is phase 1 with f = 2.
  const BannerPhase at = BannerPhaseOf(BannerFrame(task));
  const float t = at.u;
  const float u = 1.0f - t;
  switch (at.phase) {
    case 0:
      if (at.f == 0) {
        s.meter_full = 0;
        // The same task may have been pulsing until now, so the pulse colours are cleared before
        // the flash begins.
        LifeRestColour(side);
        // A phase's first frame only saves, so the fade starts from whatever colour the slot had.
        LifeFlashSave(HudSlot(side, 21), player, false);
      } else {
        LifeFlashLerp(HudSlot(side, 21), player, t);
        HudSlot(side, 22).colour.w = u;
        HudSlot(side, 20).colour.w = bk::kFlashAlphaScale * u;
        HudSlot(side, 25).colour.w = bk::kFlashAlphaScale * u;
      }
      break;
    case 1:
      if (at.f == 0) {
        LifeFlashSave(HudSlot(side, 0), player, true);
        s.portrait_tone = kLifePortraitLevel;
      } else {
        LifeFlashLerp(HudSlot(side, 0), player, t);
        s.portrait_tone = static_cast<int16_t>(bk::kFlashLevelFrom * u + bk::kFlashLevelTo * t);
      }
      break;
    case 2:
      if (at.f == 0) {
        LifeFlashSave(HudSlot(side, 26), player, true);
      } else {
        LifeFlashLerp(HudSlot(side, 26), player, t);
      }
      break;
    default:
      // Returns before BannerAdvance because the task is already killed. The wait sits in another
      // slot, so a level event can start a new level task while it runs.
      TaskKill(task);
      BannerReleaseSlot(BannerSlots().life_level_tasks[player], task);
      LifeWaitStart(player);
      return;
  }
  BannerAdvance(task);
}

void BannerLifeRefillWait(uint32_t task) {
  const int32_t player = LifePlayer(task);
  const PlayerStatus& s = LifeStatus(task);
  const int16_t shown = rex::GuestPtr<PlayerSkillRecord>(s.hud_record)->health_shown;
  const int16_t live = rex::GuestPtr<PlayerSkillRecord>(s.setup_record)->health_shown;
  // Goes on only when the HUD still shows zero and the live value is above it: shown 0 and live
  // 300 passes, shown 0 and live 0 keeps waiting, and so does shown 40 and live 300.
  if (shown != 0 || live <= 0) return;
  TaskKill(task);
  BannerReleaseSlot(BannerSlots().spare_tasks[player], task);
  if (BattleIf().mode == kBattleModeShapeHud) {
    StatusRefreshPlayer(player);
    return;
  }
  const uint32_t glow =
      BattleTaskCreate(rex::GuestAddressOfFunction<&BannerLifeRefillGlow>(), kBannerSwapTask, "HudLifeGlow");
  if (glow == 0u) return;
  BannerWord<int32_t>(glow, kLifePlayer) = player;
  BannerFrame(glow) = 0;
  BannerWord<int32_t>(glow, kLifeLastCount) = 0;
}

void BannerLifeRefillGlow(uint32_t task) {
  const int32_t player = LifePlayer(task);
  const int32_t n = BannerFrame(task);
  // The clamp makes t land on exactly 1.0, which the equality test at the end relies on.
  const float t = std::min(static_cast<float>(n) * bk::kGlowTimeStep, 1.0f);
  const float s = qvr1::gf::Single(std::sin(static_cast<double>(bk::kGlowAngleScale * t)));
  const int32_t side = LifeStatus(task).side;
  // Drawn while the banners are stopped as well; only the count is held, so the glow freezes
  // instead of vanishing.
  BannerDrawBrightened(side, side, s);
  if (!BannerStopped()) {
    BannerWord<int32_t>(task, kLifeLastCount) = n;
    const int32_t next = BannerNext(n);
    BannerFrame(task) = next;
    // Tests for crossing the mark, not for hitting it, so a step over it still counts and the
    // refresh happens once. With a mark at 10, n = 9 and next = 11 triggers it, and n = 11 no
    // longer does.
    if (static_cast<float>(n) < bk::kGlowRefreshFrame && bk::kGlowRefreshFrame <= static_cast<float>(next))
      StatusRefreshPlayer(player);
  }
  if (t == 1.0f) TaskKill(task);
}

REX_FUNC(BannerLifeNormal);
REX_FUNC(BannerLifeLowPulse);
REX_FUNC(BannerLifeEmptyFlash);
REX_FUNC(BannerLifeRefillWait);
REX_FUNC(BannerLifeRefillGlow);
REX_FUNC(BannerLifeLevelEvent);
