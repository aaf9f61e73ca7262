/*
 * These handlers change shared battle state directly: the banner slots, the interface fields and
 * the players' statuses. Each reads its event's words, checks what it needs and returns early,
 * leaving that state alone, when a player or mode is refused. The combo's end hands a running
 * banner over to fade by itself, and the backdrop handler keeps one task whose update function
 * follows the requested mode.
 */
#include "game/battle/events/small_handlers.h"

#include <bit>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/events/backdrop_tasks.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The combo banner's hold flag: set, the banner fades out and ends itself.
constexpr uint32_t kComboBannerRelease = 97;

const BattleEventArgs& SmallHandlerArgs(uint32_t args) { return *rex::GuestPtr<BattleEventArgs>(args); }

}  // namespace

// Only the handles are cleared; no task is killed or released here.
void BattleEventResetBanners(uint32_t /*args*/) { BannerSlots() = BannerTaskSlots{}; }

// Any non-zero word is stored as 1, so 256 also switches the HUD on.
void BattleEventSetHudEnabled(uint32_t args) { BattleIf().hud_enabled = SmallHandlerArgs(args).word[0] != 0u ? 1 : 0; }

void BattleEventSetStatusValues(uint32_t args) {
  const BattleEventArgs& event = SmallHandlerArgs(args);
  PlayerStatus* status = BattleEventPlayerStatus(event.word[0], "the status values");
  if (status == nullptr) return;
  status->event_value_a = static_cast<int32_t>(uint32_t{event.word[1]});
  status->event_value_b = static_cast<int32_t>(uint32_t{event.word[2]});
}

void BattleEventComboEnd(uint32_t args) {
  const uint32_t player = SmallHandlerArgs(args).word[0];
  PlayerStatus* status = BattleEventPlayerStatus(player, "the combo's end");
  if (status == nullptr) return;
  status->combo_active = 0;
  status->combo_count = 0;
  if (status->opponent != 0u) rex::GuestPtr<PlayerStatus>(status->opponent)->trail_hold = 0;
  rex::be<uint32_t>& slot = BannerSlots().combo_tasks[player];
  // A combo of one hit never raised a banner, so an empty slot is normal; the status was already
  // reset above.
  if (slot == 0u) return;
  // The release must be written while the slot still holds the task's address. Emptying the slot
  // afterwards lets a new combo create its own task while this one fades.
  rex::Store<uint8_t>(slot + kComboBannerRelease, 1);
  slot = 0u;
}

void BattleEventTimedBackdrop(uint32_t args) {
  const BattleEventArgs& event = SmallHandlerArgs(args);
  const uint32_t mode = event.word[0];
  rex::be<uint32_t>& slot = BannerSlots().backdrop_task;
  if (mode == kBackdropStop) {
    if (slot == 0u) return;
    TaskKill(slot);
    slot = 0u;
    return;
  }
  // Checked before anything is written, so an unknown mode leaves the running backdrop and its
  // values as they were.
  if (mode != kBackdropFill && mode != kBackdropDrain) {
    BattleLog().error("battle: the timed backdrop has no mode {}; ignored", mode);
    return;
  }
  BattleInterface& face = BattleIf();
  // The event word carries the bits of a float and is reinterpreted, not converted: 0x3F800000
  // becomes 1.0.
  face.banner_values[0] = std::bit_cast<float>(uint32_t{event.word[1]});
  face.banner_mode = static_cast<int32_t>(mode);
  face.banner_values[1] = std::bit_cast<float>(uint32_t{event.word[2]});
  if (slot == 0u) {
    slot = BattleTaskCreate(rex::GuestAddressOfFunction<&BackdropFillTask>(), kBackdropTask, "HudBackdrop");
    if (slot == 0u) return;
  }
  // Set on every request, because a reused task may still run the other mode and a new one is
  // created with the fill update.
  rex::GuestPtr<TaskRecord>(slot)->update = mode == kBackdropFill ? rex::GuestAddressOfFunction<&BackdropFillTask>()
                                                                  : rex::GuestAddressOfFunction<&BackdropDrainTask>();
}

REX_FUNC(BattleEventResetBanners);
REX_FUNC(BattleEventSetHudEnabled);
REX_FUNC(BattleEventSetStatusValues);
REX_FUNC(BattleEventComboEnd);
REX_FUNC(BattleEventTimedBackdrop);
