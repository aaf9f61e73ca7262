/*
 * Turns a player's skill wheel to an entry and plays the pick animation on it. Each event handler
 * finds the entry for the skill, creates a task, fills its work words and puts it in the player's
 * entry slot, where a newer task replaces an older one. A pick may start a scroll first and then
 * wait by counting up from a negative frame. The wheel's state lives in PlayerStatus and is reset
 * by the task that still owns the slot.
 */
#include "game/battle/events/entry_banners.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/events/banner_constants.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/events/banner_shapes.h"
#include "game/battle/hud/hud_drawers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/state/draw_state.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace k = banner_constants;

constexpr uint32_t kScrollPlayer = 52;
constexpr uint32_t kScrollEntry = 56;
constexpr uint32_t kScrollStart = 60;
constexpr uint32_t kScrollTarget = 64;
constexpr uint32_t kPickLastCount = 52;
constexpr uint32_t kPickZero = 56;
constexpr uint32_t kPickPlayer = 60;
constexpr uint32_t kPickSkill = 64;
constexpr uint32_t kPickEntry = 68;
// Both wheel events return early while entry_state holds this value. The intro banner writes -1 at
// its start and 0 at its end, so the wheel cannot be turned or picked during the intro.
constexpr int32_t kEntryOff = -1;
constexpr int16_t kEntryScrolling = 1;
constexpr int16_t kEntryPicking = 2;
constexpr int32_t kMarkerSlot = 44;
constexpr int32_t kEntrySlot = 30;
constexpr int32_t kEntryLabelSlot = 37;
constexpr uint32_t kPickChannelMask = 0x3FF;

struct EntryEvent {
  int32_t player;
  int32_t skill;
  PlayerStatus* status;
};

// The first event word is the player and the second the skill. The status may be null, so handlers
// test it before use.
EntryEvent EntryEventOf(uint32_t args) {
  const BattleEventArgs& event = *rex::GuestPtr<BattleEventArgs>(args);
  const int32_t player = static_cast<int32_t>(uint32_t{event.word[0]});
  return {player, static_cast<int32_t>(uint32_t{event.word[1]}), StatusOfPlayer(player)};
}

int32_t EntryCountOf(const PlayerStatus& status) {
  return StatusEntryCount(*rex::GuestPtr<PlayerSkillRecord>(status.setup_record));
}

// Ends a wheel banner: the state goes idle when the slot still holds it.
void EntryBannerEnd(PlayerStatus& status, int32_t player, uint32_t task) {
  // A scroll whose slot was taken over by a pick must leave the state and skill to the pick, but
  // its own task still ends.
  if (BannerReleaseSlot(BannerSlots().entry_tasks[player], task)) {
    status.entry_state = 0;
    status.entry_skill = 0;
  }
  TaskKill(task);
}

// The animation's length: the longer of its two periods; without the animation
// the pick ends on the frame after it hides the entries.
int32_t PickLength(uint32_t entry) {
  // The caller ends at n >= length - 1, which here is kPickHideFrame + 1, so the hide step has run
  // by then. With an animation the longer period must exceed kPickHideFrame for the same reason;
  // periods of 20 and 32 end the pick at n = 31.
  if (entry == 0u) return k::kPickHideFrame + 2;
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  return std::max<int32_t>(e.frame_period, e.part_period);
}

// Evaluates the animation once for frame n, then draws the one element again at each entry from
// first on that holds the same value.
void PickDraw(uint32_t entry, const PlayerStatus& status, int32_t player, int32_t first, int32_t n) {
  rex::GuestLocal<HudElement> object;
  BannerShape shape(object.address(), kPickChannelMask);
  *object = BannerShapeElement();
  *gDrawAuxFlag = 0u;
  TaskSetCurrentData(gHudResources->sprite_data, hud_constants::kHudSpriteSelector);
  shape.Evaluate(entry, static_cast<float>(n));
  shape.Apply();
  // The animated position serves as an offset from each slot. It is copied out because the
  // element's own position is overwritten in the loop: an offset of 4, a slot at 100 and a HUD
  // offset of -2 draw at x = 102.
  const Vec4 base = shape.frame_values().position;
  const int16_t value = StatusGetEntryValue(player, first);
  const BattleInterface& face = BattleIf();
  for (int32_t i = first; i < EntryCountOf(status); ++i) {
    if (StatusGetEntryValue(player, i) != value) continue;
    const Vec4& at = HudSlot(status.side, kEntrySlot + i).position;
    object->position = Vec4{base.x + at.x + face.hud_offset_x[status.side],
                            base.y + at.y + face.hud_offset_y[status.side], base.z + at.z, base.w};
    ObjectDrawByKind(object.address(), 1);
  }
}

}  // namespace

void BattleEventEntryScroll(uint32_t args) {
  const EntryEvent event = EntryEventOf(args);
  if (event.status == nullptr || event.status->entry_state == kEntryOff) return;
  PlayerStatus& s = *event.status;
  const int32_t entry = StatusFindEntry(event.player, event.skill);
  if (entry == -1) return;
  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&EntryScrollTask>(), kBannerValueTask, "HudEntryScroll");
  if (task == 0u) return;
  BannerWord<int32_t>(task, kScrollPlayer) = event.player;
  BannerWord<int32_t>(task, kScrollEntry) = entry;
  BannerFrame(task) = 0;
  float scroll = s.entry_scroll;
  // One period is added or taken away at most, which is enough for a scroll less than one period
  // out of range. A scroll of exactly one period becomes 0.
  if (scroll >= k::kWheelPeriod) {
    scroll -= k::kWheelPeriod;
  } else if (scroll < 0.0f) {
    scroll += k::kWheelPeriod;
  }
  s.entry_scroll = scroll;
  // Entry 0 targets the full period, and each later entry lies one spacing lower.
  const float target = k::kWheelPeriod - s.entry_spacing * static_cast<float>(entry);
  float start = scroll;
  // Moving the start by a full period shows the same wheel but shortens the way. If the period
  // were 360 and the target 300, a scroll of 30 would be 270 away; starting from 390 instead
  // leaves a turn of 90.
  if (std::fabs(target - start) > k::kWheelHalf) start += target > start ? k::kWheelPeriod : -k::kWheelPeriod;
  BannerWord<float>(task, kScrollStart) = start;
  BannerWord<float>(task, kScrollTarget) = target;
  s.entry_target = static_cast<int16_t>(entry);
  s.entry_state = kEntryScrolling;
  s.entry_skill = static_cast<int16_t>(event.skill);
  BannerSlots().entry_tasks[event.player] = task;
}

// Frames 0 to 11 turn the wheel while the marker fades in, frames 12 to 23 fade the marker out,
// and frame 24 ends the task.
void EntryScrollTask(uint32_t task) {
  if (BannerStopped()) return;
  const int32_t player = BannerWord<int32_t>(task, kScrollPlayer);
  PlayerStatus& s = *StatusOfPlayer(player);
  HudElement& marker = HudSlot(s.side, kMarkerSlot);
  const BannerPhase at = BannerPhaseOf(BannerFrame(task));
  if (at.phase == 0) {
    const float start = BannerWord<float>(task, kScrollStart);
    const float target = BannerWord<float>(task, kScrollTarget);
    // Equal ends skip the blend, so a wheel that is already in place keeps its exact value without
    // rounding.
    s.entry_scroll = start == target ? target : start * (1.0f - at.u) + target * at.u;
    marker.colour.w = at.u;
  } else if (at.phase == 1) {
    marker.colour.w = 1.0f - at.u;
  } else {
    EntryBannerEnd(s, player, task);
    // The task has been killed, so its count must not be advanced any more.
    return;
  }
  BannerAdvance(task);
}

void BattleEventEntryPick(uint32_t args) {
  const EntryEvent event = EntryEventOf(args);
  if (event.status == nullptr || event.status->entry_state == kEntryOff) return;
  PlayerStatus& s = *event.status;
  const int32_t entry = StatusFindEntry(event.player, event.skill);
  if (entry == -1) return;
  // The entry found must hold the skill itself, because drawing and hiding select entries by their
  // value.
  if (StatusGetEntryValue(event.player, entry) != event.skill) {
    BattleLog().error("battle: player {} picks skill {}, which none of the player's entries holds; ignored",
                      event.player, event.skill);
    return;
  }
  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&EntryPickTask>(), kBannerPickTask, "HudEntryPick");
  if (task == 0u) return;
  // Called for its log line alone; the task looks the entry up again on each run and also copes
  // with 0.
  HudShapeEntryChecked(k::kPickShapeEntry, "skill pick");
  BannerWord<int32_t>(task, kPickPlayer) = event.player;
  BannerWord<int32_t>(task, kPickSkill) = event.skill;
  BannerWord<int32_t>(task, kPickEntry) = entry;
  BannerWord<int32_t>(task, kPickZero) = 0;
  int32_t delay = 0;
  const uint32_t running = BannerSlots().entry_tasks[event.player];
  if (s.entry_target == entry && s.entry_state == kEntryScrolling && running != 0u) {
    // The target entry is already being scrolled to, so the pick waits for the frames that scroll
    // still needs to reach kSwapExchangeFrame.
    delay = qvr1::gf::ToInt32Saturating(k::kSwapExchangeFrame - static_cast<float>(BannerFrame(running)));
  } else if (s.entry_target != entry) {
    // The scroll handler stores its own task in the slot and sets the target. It must run before
    // the pick takes the slot at the end of this function, or the scroll would displace the pick.
    BattleEventEntryScroll(args);
    delay = k::kPickOwnScrollDelay;
  }
  // The delay is stored as a negative count. A delay of 5 starts at -5, and the fifth running
  // update brings n to 0 and begins the animation.
  BannerFrame(task) = -delay;
  BannerWord<int32_t>(task, kPickLastCount) = 1 - delay;
  s.entry_skill = static_cast<int16_t>(event.skill);
  BannerSlots().entry_tasks[event.player] = task;
}

void EntryPickTask(uint32_t task) {
  const bool stopped = BannerStopped();
  if (!stopped) {
    // The count before the step is kept so that the tests below can tell on which update a
    // threshold is crossed.
    BannerWord<int32_t>(task, kPickLastCount) = BannerFrame(task);
    BannerAdvance(task);
  }
  const int32_t n = BannerFrame(task);
  if (n < 0) return;
  const int32_t player = BannerWord<int32_t>(task, kPickPlayer);
  const int32_t skill = BannerWord<int32_t>(task, kPickSkill);
  const int32_t entry = BannerWord<int32_t>(task, kPickEntry);
  PlayerStatus& s = *StatusOfPlayer(player);
  const int32_t last = BannerWord<int32_t>(task, kPickLastCount);
  // A stopped banner is still drawn, but its two counts stand still. Without this test a stop on
  // the hide frame would raise the skill banner's event again on each update.
  if (!stopped) {
    // True on the update that takes the count from -1 to 0, when the wait is over. A pick that has
    // lost the slot in the meantime leaves the wheel's state alone.
    if (last < 0 && BannerSlots().entry_tasks[player] == task) {
      s.entry_target = static_cast<int16_t>(entry);
      s.entry_skill = static_cast<int16_t>(skill);
      s.entry_state = kEntryPicking;
    }
    // Holds just for the step that reaches kPickHideFrame, so the entries are hidden and the event
    // is raised once.
    if (last < k::kPickHideFrame && n > k::kPickHideFrame - 1) {
      for (int32_t i = entry; i < EntryCountOf(s); ++i) {
        if (i != entry && StatusGetEntryValue(player, i) != skill) continue;
        HudSlot(s.side, kEntrySlot + i).colour.w = 0.0f;
        HudSlot(s.side, kEntryLabelSlot + i).colour.w = 0.0f;
      }
      BattleRaiseEvent(kEventSkillBanner, ByValueWords(static_cast<uint32_t>(player), static_cast<uint32_t>(skill)),
                       ByValueWords(static_cast<uint32_t>(entry)));
    }
  }
  const uint32_t shape = HudShapeEntry(k::kPickShapeEntry);
  {
    // The offset applies until the inner block closes, which keeps it to the pick's drawing.
    const BannerLayoutOffset bracket;
    if (BattleIf().hud_enabled != 0 && shape != 0u) PickDraw(shape, s, player, entry, n);
  }
  if (n >= PickLength(shape) - 1) EntryBannerEnd(s, player, task);
}

REX_FUNC(EntryScrollTask);
REX_FUNC(EntryPickTask);
REX_FUNC(BattleEventEntryScroll);
REX_FUNC(BattleEventEntryPick);
