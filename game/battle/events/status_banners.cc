/*
 * Two animations act on the HUD's elements: a flash over one player's portrait and the exchange of
 * both side panels. Each event handler creates a task with a zero frame counter, and the task
 * derives every colour, alpha and position from that counter. The flash only edits element and
 * status fields, leaving the drawing to others, while the swap draws its brightened panels itself
 * through BannerDrawBrightened.
 */
#include "game/battle/events/status_banners.h"

#include <algorithm>
#include <cmath>

#include "game/battle/events/banner_constants.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/hud/hud_drawers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/hud/status_elements.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace bk = banner_constants;

constexpr uint32_t kFlashUnread = 52;
constexpr uint32_t kFlashPlayer = 56;
constexpr uint32_t kSwapLastCount = 52;
constexpr uint32_t kFlashPeakHold = 255;
constexpr int32_t kFlashPlaceFrame = 7;
constexpr uint32_t kStatusFlashDrawFlag = 0x8000;
constexpr uint32_t kSwapModeBits = 0x70000;
constexpr uint32_t kSwapModeValue = 0x30000;

// The portrait override is left alone, so a caller that stops the flash early must zero it first.
void StatusFlashEnd(PlayerStatus& status, uint32_t task) {
  HudElement& overlay = HudSlot(status.side, 1);
  overlay.flags = overlay.flags & ~kHudVisible;
  TaskKill(task);
}

// Draws slot 2 and slots 27 to 29 of `side` brightened toward white by s.
void SideSwapDrawSide(int32_t side, float s, float s1) {
  // The alpha is raised for the draw only and then put back; otherwise it would creep up every
  // frame. With a stored alpha of 0.6 and s at 0.5 it draws at 0.6 * 0.5 + 0.5 = 0.8.
  HudElement& frame = HudSlot(side, 2);
  const float frame_alpha = frame.colour.w;
  frame.colour.w = frame_alpha * s1 + s;
  HudSpriteSetupAndDraw(HudSlotAddress(side, 2));
  frame.colour.w = frame_alpha;
  HudElement& panel = HudSlot(side, 27);
  const float panel_alpha = panel.colour.w;
  panel.colour.w = panel_alpha * s1 + s;
  // One setup, made under the raised alpha of slot 27, serves the draws of slots 27 to 29.
  HudSpriteSetup(HudSlotAddress(side, 27));
  panel.colour.w = panel_alpha;
  for (int32_t slot = 27; slot <= 29; ++slot) HudDrawSprite(HudSlotAddress(side, slot));
}

// Moves the panels (slots 26 to 29) toward the centre by s and fades the entries (slots 30 to 36) by s1.
void SideSwapPlace(float s, float s1) {
  // The travel is measured once per side from slot 26 and shared by slots 26 to 29, so they move
  // as one block. The width term is added on side 0 and subtracted on side 1 because the panels
  // extend in opposite directions. Positions start from the layout's own x each time, so s at 0
  // lands exactly home; a home of 100 and a travel of 300 give 250 at s 0.5.
  const HudObjects& objects = *gHudObjects;
  const float travel[kHudPlayers] = {
      bk::kSwapCentreX -
          (objects.blocks_a[0][26].x +
           std::fabs(objects.blocks_b[0][26].x1 - objects.blocks_b[0][26].x0) * hud_constants::kHudCentreFactor),
      bk::kSwapCentreX -
          (objects.blocks_a[1][26].x -
           std::fabs(objects.blocks_b[1][26].x1 - objects.blocks_b[1][26].x0) * hud_constants::kHudCentreFactor),
  };
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    for (int32_t slot = 26; slot <= 29; ++slot)
      HudSlot(side, slot).position.x = objects.blocks_a[side][slot].x + travel[side] * s;
    for (int32_t slot = 30; slot <= 36; ++slot) HudSlot(side, slot).colour.w = s1;
  }
}

}  // namespace

void BannerDrawBrightened(int32_t first_side, int32_t last_side, float s) {
  const float s1 = 1.0f - s;
  const uint32_t saved_mode = gDrawModeWords->word[0];
  // Only the three bits under the mask change: 0x51234 becomes 0x31234.
  gDrawModeWords->word[0] = (saved_mode & ~kSwapModeBits) | kSwapModeValue;
  HudSetSpriteOverride(bk::kWhiteOverride, static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(bk::kPeakLevel * s)));
  {
    const BannerLayoutOffset bracket;
    HudSelectSheet();
    for (int32_t side = first_side; side <= last_side; ++side) SideSwapDrawSide(side, s, s1);
    // The batch has to go out while the white override, the mode word and the bracket still hold,
    // so the flush comes before the scope closes and the two resets follow it.
    PrimFlush();
  }
  HudSetSpriteOverride(0, 0);
  DrawSwapModeWord(0, saved_mode);
}

int16_t BannerOverrideLevel(float level) {
  return static_cast<int16_t>(static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(level)) & 0xFFFFu);
}

// The player is not checked here; the task looks up the status itself and ends if there is none.
void BattleEventStatusFlash(uint32_t args) {
  const uint32_t player = rex::GuestPtr<BattleEventArgs>(args)->word[0];
  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&StatusFlashTask>(), kBannerValueTask, "HudStatusFlash");
  if (task == 0u) return;
  BannerFrame(task) = 0;
  BannerWord<int32_t>(task, kFlashUnread) = -1;
  BannerWord<uint32_t>(task, kFlashPlayer) = player;
}

void StatusFlashTask(uint32_t task) {
  // A stop freezes the whole flash, as the elements keep the values they were last given.
  if (BannerStopped()) return;
  const int32_t player = BannerWord<int32_t>(task, kFlashPlayer);
  PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) {
    TaskKill(task);
    return;
  }
  if (status->life_level == 2) {
    status->slot0_override = 0;
    StatusFlashEnd(*status, task);
    return;
  }
  HudElement& portrait = HudSlot(status->side, 0);
  HudElement& overlay = HudSlot(status->side, 1);
  const BannerPhase at = BannerPhaseOf(BannerFrame(task));
  switch (at.phase) {
    case 0:
      overlay.colour.w = at.u;
      overlay.flags = overlay.flags | kHudVisible;
      break;
    case 1:
      // The colour is set once, as the phase begins, before the first level that uses it.
      if (at.f == 0) status->slot0_override_colour = bk::kWhiteOverride;
      // Blends from 1 at u 0 to kPeakLevel at u 1. Phase 3 runs the same blend backwards and also
      // stops at 1; the first frame of phase 4 sets the 0.
      status->slot0_override = BannerOverrideLevel(qvr1::gf::Fma(at.u, bk::kPeakLevel, 1.0f - at.u));
      break;
    case 2:
      // The elements are placed again while the override stands at 255, so the change happens
      // under the white.
      if (at.f == kFlashPlaceFrame) StatusPlaceHudElements(status->player);
      overlay.colour.w = 1.0f;
      status->slot0_override = static_cast<int16_t>(kFlashPeakHold);
      break;
    case 3:
      status->slot0_override = BannerOverrideLevel(qvr1::gf::Fma(bk::kPeakLevel, 1.0f - at.u, at.u));
      break;
    case 4:
      if (at.f == 0) {
        portrait.draw_flags = portrait.draw_flags & ~kStatusFlashDrawFlag;
        status->slot0_override = 0;
      }
      overlay.colour.w = 1.0f - at.u;
      break;
    default:
      StatusFlashEnd(*status, task);
      return;
  }
  BannerAdvance(task);
}

void BattleEventSideSwapBanner(uint32_t /*args*/) {
  // In this mode the sides are exchanged at once, with no animation and no task.
  if (BattleIf().mode == kBattleModeShapeHud) {
    StatusRefreshBoth();
    return;
  }
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&SideSwapTask>(), kBannerSwapTask, "HudSideSwap");
  if (task == 0u) return;
  BannerFrame(task) = 0;
  BannerWord<int32_t>(task, kSwapLastCount) = 0;
}

void SideSwapTask(uint32_t task) {
  const int32_t n = BannerFrame(task);
  const float t = std::min(static_cast<float>(n) * bk::kSwapTimeStep, 1.0f);
  // This one value drives the whole swap: at 0 the panels are home and unbrightened, at 1 they
  // stand at the centre, fully whitened, with the entries faded out.
  const float s = qvr1::gf::Single(std::sin(static_cast<double>(bk::kSwapAngleScale * t)));
  const float s1 = 1.0f - s;

  // Drawn before SideSwapPlace, so the panels appear where the previous frame put them.
  BannerDrawBrightened(0, kHudPlayers - 1, s);

  if (!BannerStopped()) {
    BannerWord<int32_t>(task, kSwapLastCount) = n;
    const int32_t next = BannerNext(n);
    BannerFrame(task) = next;
    // Tests for crossing the exchange frame rather than meeting it, so a longer step cannot miss
    // it. If that frame were 30, the step from 29 to 30 would pass and 30 to 31 would not. It sits
    // inside the stop test, so a halted swap cannot exchange twice.
    if (static_cast<float>(n) < bk::kSwapExchangeFrame && bk::kSwapExchangeFrame <= static_cast<float>(next))
      StatusRefreshBoth();
  }
  // Comes after the exchange, so these positions and alphas are the ones left standing, and they
  // are written even while stopped.
  SideSwapPlace(s, s1);
  if (static_cast<float>(BannerFrame(task)) > bk::kSwapLastFrame) TaskKill(task);
}

REX_FUNC(StatusFlashTask);
REX_FUNC(SideSwapTask);
REX_FUNC(BattleEventStatusFlash);
REX_FUNC(BattleEventSideSwapBanner);
