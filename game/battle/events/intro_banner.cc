/*
 * Builds the HUD up piece by piece at the start of a battle. The event handler hides the slots,
 * switches off the wheel and creates one task, which steps through numbered states: bars widen,
 * bars settle in height, the flash dies down, panels slide in, and gauges and entries fill. Each
 * state works from the ratio of its time to its length and prepares what the next one shows.
 * States 5 and 6 overlap on one clock, and IntroEnd then shows the slots and gives control back.
 */
#include "game/battle/events/intro_banner.h"

#include <algorithm>

#include "game/battle/events/banner_constants.h"
#include "game/battle/events/banner_conventions.h"
#include "game/battle/events/banner_handlers.h"
#include "game/battle/events/status_banners.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/hud/status_gauges.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace k = banner_constants;

// This is the word that other banners use as their integer frame count. Here it holds a float, so
// BannerFrame and BannerAdvance must not be used on this task.
constexpr uint32_t kIntroTime = 48;
constexpr uint32_t kIntroState = 52;
constexpr uint32_t kIntroFirst = 56;
// Side 0's object is shown up to the group displays.
constexpr int32_t kIntroSharedEnd = 75;
constexpr uint32_t kIntroBatchA = 0x800;
constexpr uint32_t kIntroBatchB = 0x8000;
constexpr uint32_t kIntroFullOverride = 255;

// The members refer straight into the task record, so a write through them is kept for the next
// frame. They must not be used once the task has been killed.
struct IntroWork {
  rex::be<float>& t;
  rex::be<int32_t>& state;
  rex::be<int32_t>& first;
};

IntroWork IntroWorkOf(uint32_t task) {
  return {BannerWord<float>(task, kIntroTime), BannerWord<int32_t>(task, kIntroState),
          BannerWord<int32_t>(task, kIntroFirst)};
}

// t over a state's length, at most 1.0; a length of 0 or less is over at once.
float IntroRatio(float t, float length) { return length > 0.0f ? std::min(t / length, 1.0f) : 1.0f; }

// Sets first again, so that states with one-time work do it on their first run.
void IntroNextState(const IntroWork& w) {
  w.t = 0.0f;
  w.first = 1;
  w.state = w.state + 1;
}

void SetFlag(rex::be<uint32_t>& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

// Looks the record up by HUD side, while OwnStatus goes by player number. A status carries its own
// side for the way back, so the two indices should not be swapped. Neither helper tests for null.
PlayerStatus& SideStatus(int32_t side) { return *rex::GuestPtr<PlayerStatus>(BattleIf().status_records_b[side]); }
PlayerStatus& OwnStatus(int32_t player) { return *StatusOfPlayer(player); }
const PlayerSkillRecord& SetupOf(const PlayerStatus& s) { return *rex::GuestPtr<PlayerSkillRecord>(s.setup_record); }
const HudRect& Rect(int32_t side, int32_t slot) { return gHudObjects->blocks_b[side][slot]; }
float HomeX(int32_t side, int32_t slot) { return gHudObjects->blocks_a[side][slot].x; }

void IntroBars(float ya_factor, float yb_factor, int32_t side, float r) {
  for (const int32_t slot : {2, 3}) {
    HudElement& bar = HudSlot(side, slot);
    bar.corner0.y = Rect(side, 2).y0 * ya_factor * (1.0f - r) + Rect(side, 2).y0 * r;
    bar.corner1.y = Rect(side, 2).y1 * yb_factor * (1.0f - r) + Rect(side, 2).y1 * r;
  }
}

// One-time setup: the bars become visible at their enlarged height with the override at full.
// Slots 52 and 53 are prepared too but stay hidden until state 2.
void IntroState0() {
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    PlayerStatus& s = SideStatus(side);
    s.slot2_override = static_cast<int16_t>(kIntroFullOverride);
    s.slot2_override_colour = k::kWhiteOverride;
    for (const int32_t slot : {2, 3}) {
      HudElement& bar = HudSlot(side, slot);
      SetFlag(bar.flags, kHudVisible, true);
      SetFlag(bar.draw_flags, kIntroBatchA, false);
      bar.colour.w = 1.0f;
      bar.corner0.y = Rect(side, slot).y0 * k::kIntroBarHeight;
      bar.corner1.y = Rect(side, slot).y1 * k::kIntroBarHeight;
    }
  }
  gHudResources->centre_override = static_cast<int16_t>(kIntroFullOverride);
  gHudResources->centre_override_colour = k::kWhiteOverride;
  HudSlot(0, 52).colour.w = 1.0f;
  SetFlag(HudSlot(0, 52).draw_flags, kIntroBatchA, false);
  SetFlag(HudSlot(0, 53).draw_flags, kIntroBatchA, false);
}

// Widens the bars from x = 0 to their layout edges: an edge at 120 stands at 30 when r is 0.25.
bool IntroState1(float r) {
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    SideStatus(side).slot2_override = static_cast<int16_t>(kIntroFullOverride);
    for (const int32_t slot : {2, 3}) {
      HudSlot(side, slot).corner0.x = Rect(side, slot).x0 * r;
      HudSlot(side, slot).corner1.x = Rect(side, slot).x1 * r;
    }
  }
  return r >= 1.0f;
}

bool IntroState2(const IntroWork& w, float r) {
  if (w.first != 0) {
    SetFlag(HudSlot(0, 52).flags, kHudVisible, true);
    SetFlag(HudSlot(0, 53).flags, kHudVisible, true);
    w.first = 0;
  }
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    SideStatus(side).slot2_override = static_cast<int16_t>(kIntroFullOverride);
    IntroBars(k::kIntroBarHeight, k::kIntroBarHeight, side, r);
  }
  if (r < 1.0f) return false;
  // Full alpha and the kIntroBatchA bit are in place before state 3 starts to lower the alpha of
  // these slots.
  HudSlot(0, 52).colour.w = 1.0f;
  SetFlag(HudSlot(0, 52).draw_flags, kIntroBatchA, true);
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    for (const int32_t slot : {2, 3}) {
      HudSlot(side, slot).colour.w = 1.0f;
      SetFlag(HudSlot(side, slot).draw_flags, kIntroBatchA, true);
    }
  }
  return true;
}

// The override level falls from its peak to 0 while the alpha goes from 1 to kHudCentreFactor.
bool IntroState3(float r) {
  const float v = 1.0f - r;
  const int16_t level = BannerOverrideLevel(k::kPeakLevel * v);
  const float a = r * hud_constants::kHudCentreFactor + v;
  gHudResources->centre_override = level;
  HudSlot(0, 52).colour.w = a;
  for (int32_t player = 0; player < kHudPlayers; ++player) {
    OwnStatus(player).slot2_override = level;
    HudSlot(player, 2).colour.w = a;
    HudSlot(player, 3).colour.w = a;
  }
  if (r < 1.0f) return false;
  gHudResources->centre_override = 0;
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    // From here on the states work on slots 0 and 1, so the kIntroBatchB bit moves from the bars
    // to slot 0 and the override is raised there.
    SetFlag(HudSlot(side, 2).draw_flags, kIntroBatchB, false);
    SetFlag(HudSlot(side, 3).draw_flags, kIntroBatchB, false);
    SetFlag(HudSlot(side, 0).draw_flags, kIntroBatchB, true);
    PlayerStatus& s = SideStatus(side);
    s.slot0_override = static_cast<int16_t>(kIntroFullOverride);
    s.slot0_override_colour = k::kWhiteOverride;
    HudSlot(side, 1).colour.w = 1.0f;
    for (int32_t slot = 26; slot <= 29; ++slot) {
      // The panels are moved outside before they are made visible, so they do not appear at their
      // home position before the slide.
      HudSlot(side, slot).position.x = HomeX(side, slot) + k::kIntroPanelOutside[side];
      SetFlag(HudSlot(side, slot).flags, kHudVisible, true);
    }
  }
  return true;
}

bool IntroState4(const IntroWork& w, float r) {
  if (w.first != 0) {
    for (int32_t side = 0; side < kHudPlayers; ++side) {
      SetFlag(HudSlot(side, 0).flags, kHudVisible, true);
      SetFlag(HudSlot(side, 1).flags, kHudVisible, true);
    }
    for (int32_t slot = 54; slot <= 57; ++slot) SetFlag(HudSlot(0, slot).flags, kHudVisible, true);
    w.first = 0;
  }
  const int16_t level = BannerOverrideLevel(k::kPeakLevel * (1.0f - r));
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    SideStatus(side).slot0_override = level;
    for (int32_t slot = 26; slot <= 29; ++slot) {
      const float x = HomeX(side, slot);
      // Slides each panel home: with a home of 100 and an outside offset of -200, r = 0.5 puts it
      // at -50 + 50 = 0.
      HudSlot(side, slot).position.x = (x + k::kIntroPanelOutside[side]) * (1.0f - r) + x * r;
    }
  }
  if (r < 1.0f) return false;
  for (int32_t side = 0; side < kHudPlayers; ++side) SetFlag(HudSlot(side, 0).draw_flags, kIntroBatchB, false);
  return true;
}

void IntroState5(const IntroWork& w, float r) {
  if (w.first != 0) {
    for (int32_t side = 0; side < kHudPlayers; ++side) {
      PlayerStatus& s = SideStatus(side);
      // Gauges and entry widths are set to zero in the same run that shows their slots, so the
      // fill begins from empty.
      StatusSetGaugeValue(s.player, 0);
      StatusUpdateMeter(s.player, 0);
      for (int32_t slot = 4; slot <= 25; ++slot) SetFlag(HudSlot(side, slot).flags, kHudVisible, true);
      const int32_t count = StatusEntryCount(SetupOf(s));
      for (int32_t i = 0; i < count; ++i) {
        SetFlag(HudSlot(side, 30 + i).flags, kHudVisible, true);
        SetFlag(HudSlot(side, 37 + i).flags, kHudVisible, true);
        s.entry_width[i] = 0.0f;
      }
    }
    w.first = 0;
  }
  for (int32_t side = 0; side < kHudPlayers; ++side) HudSlot(side, 1).colour.w = 1.0f - r;
  if (r < 1.0f) return;
  for (int32_t side = 0; side < kHudPlayers; ++side) SetFlag(HudSlot(side, 1).flags, kHudVisible, false);
  // The state is set directly, leaving the time running. IntroNextState would reset it, and the
  // gauges that have been filling since state 5 began would drop back to empty.
  w.state = 6;
}

void IntroEnd(uint32_t task) {
  gHudResources->watch_enabled = 1;
  for (int32_t player = 0; player < kHudPlayers; ++player) {
    OwnStatus(player).life_rises = 1;
    // A state of 0 lets the wheel events through again, after the handler's -1 had blocked them.
    OwnStatus(player).entry_state = 0;
  }
  for (int32_t slot = 0; slot < kIntroSharedEnd; ++slot) {
    SetFlag(HudSlot(0, slot).flags, kHudVisible, true);
    // Side 1 has slots up to kHudSideSlots; the higher ones exist once, on side 0. Slot 1 is made
    // visible again as well, with the alpha that state 5 has taken down to 0.
    if (slot < kHudSideSlots) SetFlag(HudSlot(1, slot).flags, kHudVisible, true);
  }
  TaskKill(task);
}

// Gauges and entries fill; true once the fill is complete.
bool IntroState6(float t) {
  const float length = k::kIntroDurations[6];
  const float q = IntroRatio(t, length);
  const PlayerSkillRecord& a = SetupOf(OwnStatus(0));
  const PlayerSkillRecord& b = SetupOf(OwnStatus(1));
  // Both gauges rise at the same speed, set by the larger value, and each stops at its own. With
  // 200 and 100, q = 0.5 shows 100 on both, and q = 0.75 shows 150 and 100.
  const float life = static_cast<float>(std::max<int16_t>(a.health_shown, b.health_shown)) * q;
  const float meter = static_cast<float>(std::max<int16_t>(a.energy_shown, b.energy_shown)) * q;
  const int16_t life_now = BannerOverrideLevel(life);
  const int16_t meter_now = BannerOverrideLevel(meter);
  for (int32_t player = 0; player < kHudPlayers; ++player) {
    PlayerStatus& s = OwnStatus(player);
    const PlayerSkillRecord& own = SetupOf(s);
    StatusSetGaugeValue(player, std::min<int16_t>(life_now, own.health_shown));
    StatusUpdateMeter(player, std::min<int16_t>(meter_now, own.energy_shown));
    // The wheel turns from its start angle to 0 over the same time.
    s.entry_scroll = k::kIntroWheelStart * (1.0f - q);
    const int32_t count = StatusEntryCount(own);
    for (int32_t i = 0; i < count; ++i) {
      // Entries start together but finish one after another. With a length of 60, a stagger of 5
      // and three entries, they are full at 45, 50 and 55. A length of 0 or less counts as full at
      // once.
      const float ai = IntroRatio(t, length - static_cast<float>(count - i) * k::kIntroEntryStagger);
      s.entry_width[i] = ai * k::kIntroEntryWidth;
      HudSlot(s.side, 30 + i).colour.w = ai;
    }
  }
  return q >= 1.0f;
}

}  // namespace

// Puts the HUD into its hidden starting state before the task's first run. Entry state -1 blocks
// the wheel events until IntroEnd.
void BattleEventIntroBanner(uint32_t /*args*/) {
  BattleIf().hud_enabled = 1;
  gHudResources->watch_enabled = 0;
  for (int32_t player = 0; player < kHudPlayers; ++player) {
    if (PlayerStatus* s = StatusOfPlayer(player)) {
      s->life_rises = 0;
      s->entry_state = -1;
    }
  }
  for (int32_t slot = 0; slot < kIntroSharedEnd; ++slot) {
    SetFlag(HudSlot(0, slot).flags, kHudVisible, false);
    if (slot < kHudSideSlots) SetFlag(HudSlot(1, slot).flags, kHudVisible, false);
  }
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&HudIntroTask>(), kBannerValueTask, "HudIntro");
  if (task == 0u) return;
  const IntroWork w = IntroWorkOf(task);
  w.t = 0.0f;
  w.state = 0;
  w.first = 1;
}

void HudIntroTask(uint32_t task) {
  if (BannerStopped()) return;
  const IntroWork w = IntroWorkOf(task);
  // State 0 takes no frame of its own: state 1 follows in the same run and sets the bar widths
  // before the freshly shown bars are drawn.
  if (w.state == 0) {
    IntroState0();
    IntroNextState(w);
  }
  const int32_t state = w.state;
  // The length table is read for states 1 to 5 alone; state 6 works out its own ratio from the
  // time.
  const float r = state >= 1 && state <= 5 ? IntroRatio(w.t, k::kIntroDurations[state]) : 1.0f;
  bool next = false;
  switch (state) {
    case 1:
      next = IntroState1(r);
      break;
    case 2:
      next = IntroState2(w, r);
      break;
    case 3:
      next = IntroState3(r);
      break;
    case 4:
      next = IntroState4(w, r);
      break;
    case 5:
      // State 5 runs the fill as well, so the gauges rise while slot 1 is still fading out.
      IntroState5(w, r);
      [[fallthrough]];
    default:
      if (IntroState6(w.t)) {
        IntroEnd(task);
        // The task is gone, so its time must not be written again.
        return;
      }
      break;
  }
  if (next) {
    IntroNextState(w);
    // Leaves before the time is advanced, so the next state's first run sees t = 0.
    return;
  }
  // Time counts runs from 0, so a state with a length of 12 reaches a ratio of 1 on its thirteenth
  // run.
  w.t = w.t + 1.0f;
}

REX_FUNC(HudIntroTask);
REX_FUNC(BattleEventIntroBanner);
