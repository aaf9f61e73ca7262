/*
 * Runs the short tasks that flash and shift the number displays and fade the timer colours. An
 * event handler creates the task with its count at 0, and the task's update then writes the
 * display's fields from that count on each frame until its length is reached, when it kills
 * itself. The three bounces share one step function and differ in the fields they hand to it; the
 * timer fade has its own.
 */
#include "game/battle/events/bounce_banners.h"

#include <cmath>

#include "game/battle/events/banner_constants.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace k = banner_constants;
namespace hk = hud_constants;

constexpr uint32_t kBouncePlayer = 56;
constexpr int32_t kTimerFadeSlots[2] = {54, 56};

// The product is taken in single precision, the sine in double, and the result is rounded back to
// single.
float BounceSine(float scale, float t) { return qvr1::gf::Single(std::sin(static_cast<double>(scale * t))); }

// One frame of a display's flash and bounce; the last frame leaves both at rest and ends the task.
void BounceStep(uint32_t task, rex::be<int16_t>& flash, rex::be<float>& offset) {
  // While the HUD is stopped the count stands still, so the bounce resumes where it was.
  if (BannerStopped()) return;
  const int32_t n = BannerFrame(task);
  const float t = static_cast<float>(n) * k::kBounceTimeStep;
  // The level is cut towards zero to a whole number. At n = 0 the sine is 0, so both the flash and
  // the offset start from rest.
  flash = static_cast<int16_t>(static_cast<int32_t>(k::kBounceFlashLevel * BounceSine(k::kBounceFlashAngle, t)));
  const float remaining = k::kBounceLength - static_cast<float>(n);
  // The remaining frames scale the swing, so it shrinks steadily: halfway through the length it
  // has half its starting reach.
  offset = k::kBounceAmplitude * remaining * BounceSine(k::kBounceAngle, t);
  BannerAdvance(task);
  // The test uses the advanced count, so the update that computes n = length - 1 goes on to
  // overwrite its values with the rest values below.
  if (static_cast<float>(int32_t{BannerFrame(task)}) < k::kBounceLength) return;
  offset = 0.0f;
  flash = 0;
  TaskKill(task);
}

// Returns 0 when no task could be created; callers must check that before writing further work
// words.
uint32_t BounceStart(uint32_t update, std::string_view name) {
  const uint32_t task = BattleTaskCreate(update, kBannerValueTask, name);
  if (task != 0u) BannerFrame(task) = 0;
  return task;
}

uint32_t ColourOfSlot(int32_t slot) { return rex::GuestAddressOf(&HudSlot(0, slot).colour); }

}  // namespace

void BannerValueBounceEvent(uint32_t args) {
  const uint32_t player = rex::GuestPtr<BattleEventArgs>(args)->word[0];
  // The update dereferences the player's status without a test, so a player without one must be
  // turned away here.
  if (BattleEventPlayerStatus(player, "the value bounce") == nullptr) return;
  const uint32_t task = BounceStart(rex::GuestAddressOfFunction<&BannerValueBounce>(), "HudValueBounce");
  if (task != 0u) BannerWord<int32_t>(task, kBouncePlayer) = static_cast<int32_t>(player);
}

void BannerGroupBBounceEvent(uint32_t /*args*/) {
  BounceStart(rex::GuestAddressOfFunction<&BannerGroupBBounce>(), "HudGroupBBounce");
}

void BannerGroupCBounceEvent(uint32_t /*args*/) {
  BounceStart(rex::GuestAddressOfFunction<&BannerGroupCBounce>(), "HudGroupCBounce");
}

void BannerTimerFadeEvent(uint32_t /*args*/) {
  BounceStart(rex::GuestAddressOfFunction<&BannerTimerFade>(), "HudTimerFade");
}

void BannerValueBounce(uint32_t task) {
  PlayerStatus& s = *StatusOfPlayer(BannerWord<int32_t>(task, kBouncePlayer));
  BounceStep(task, s.counter_override, s.counter_offset_y);
}

void BannerGroupBBounce(uint32_t task) {
  HudResources& r = *gHudResources;
  BounceStep(task, r.group_b_override, r.group_b_time);
}

void BannerGroupCBounce(uint32_t task) {
  HudResources& r = *gHudResources;
  BounceStep(task, r.group_c_override, r.group_c_time);
}

void BannerTimerFade(uint32_t task) {
  if (BannerStopped()) return;
  const float t = static_cast<float>(int32_t{BannerFrame(task)}) * k::kTimerFadeStep;
  // The lerp takes guest addresses, so both end colours are placed on the guest stack first.
  rex::GuestLocal<Vec4> warn;
  rex::GuestLocal<Vec4> flash;
  *warn = HudColourVec(hk::kHudColourWarn);
  *flash = HudColourVec(hk::kHudColourFlash);
  Vec4Lerp(ColourOfSlot(kTimerFadeSlots[0]), warn.address(), flash.address(), t);
  VecLerp(ColourOfSlot(kTimerFadeSlots[1]), warn.address(), flash.address(), t);
  // Slot 56 gets its own alpha ramp, from kHudFractionAlpha at t = 0 to the flash colour's alpha
  // at t = 1. It is written after the lerp so that this value stands.
  HudSlot(0, kTimerFadeSlots[1]).colour.w = (1.0f - t) * hk::kHudFractionAlpha + t * hk::kHudColourFlash.a;
  BannerAdvance(task);
  // The comparison is strict, so the frame with n equal to a whole-number length is still written
  // before the task ends.
  if (static_cast<float>(int32_t{BannerFrame(task)}) > k::kTimerFadeLength) TaskKill(task);
}

REX_FUNC(BannerValueBounce);
REX_FUNC(BannerGroupBBounce);
REX_FUNC(BannerGroupCBounce);
REX_FUNC(BannerTimerFade);
REX_FUNC(BannerTimerFadeEvent);
REX_FUNC(BannerValueBounceEvent);
REX_FUNC(BannerGroupBBounceEvent);
REX_FUNC(BannerGroupCBounceEvent);
