/*
 * Moves each player's displayed life and meter towards the battle's values and writes the result
 * into the HUD elements of that player's side. StatusStep drives it: the life value goes first,
 * then the meter, then the life level, and each stage compares the live record with what the
 * status record last showed. The layout functions turn those shown values into edges, texture
 * coordinates and colours, while changes that matter elsewhere leave as battle events. Life and
 * meter are both split into bars of 100, so most of the arithmetic here separates a bar number
 * from the part within it.
 */
#include "game/battle/hud/status_gauges.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_by_value.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/status_elements.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kLifeBack = 4;
constexpr int32_t kLifeFill = 5;
constexpr int32_t kTrailMarkerFirst = 6;
constexpr int32_t kTrailFirst = 9;
constexpr int32_t kMeterFill = 20;
constexpr int32_t kMeterCounter = 22;
constexpr int32_t kMeterAnimation = 25;
constexpr int32_t kMeterFull = 700;
constexpr int32_t kLowLife = 50;
constexpr int16_t kLevelEmpty = 2;
constexpr int16_t kMeterAnimationFrames = 3;
constexpr int16_t kMeterAnimationTicks = 10;

// The bar colour of bar `q`, within the table.
Vec4 BarColour(int32_t q) {
  return HudColourVec(hud_constants::kHudBarColours[std::clamp(q, 0, hud_constants::kHudBarColourCount - 1)]);
}

int32_t SideOf(const PlayerStatus& status) { return status.side == 1 ? 1 : 0; }

const PlayerSkillRecord& LiveOf(const PlayerStatus& status) {
  return *rex::GuestPtr<PlayerSkillRecord>(status.setup_record);
}

// A fill of fraction f over entry `slot`'s rectangle: side 0 moves the right edge, side 1 the left.
void LayoutFill(int32_t side, int32_t slot, float f) {
  const HudRect& r = gHudObjects->blocks_b[side][slot];
  const HudRect& u = gHudObjects->blocks_c[side][slot];
  HudElement& e = HudSlot(side, slot);
  const float g = 1.0f - f;
  if (side == 0) {
    e.corner1.x = qvr1::gf::Fma(r.x1, f, r.x0 * g);
    e.tex_coord1.x = qvr1::gf::Fma(u.x1, f, u.x0 * g);
  } else {
    e.corner0.x = qvr1::gf::Fma(r.x1, g, r.x0 * f);
    e.tex_coord0.x = qvr1::gf::Fma(u.x1, g, u.x0 * f);
  }
}

void TrailCell(HudElement& e, const HudRect& c) {
  e.tex_coord0.x = c.x0;
  e.tex_coord0.y = c.y0;
  // The absolute difference keeps the cell's texture running upwards from x0 and y0 even if the
  // table's second corner is the smaller one.
  e.tex_coord1.x = c.x0 + std::fabs(c.x1 - c.x0);
  e.tex_coord1.y = c.y0 + std::fabs(c.y1 - c.y0);
}

}  // namespace

void StatusStep(int32_t player) {
  PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return;
  const PlayerSkillRecord& live = LiveOf(*status);
  // Until life_rises is set the gauges are left alone; the skill icons below are placed
  // regardless.
  if (status->life_rises != 0) {
    StatusSetGaugeValue(player, live.health_shown);
    StatusUpdateMeter(player, live.energy_shown);
    StatusCheckLifeLevel(player);
  }
  StatusPlaceSkillIcons(player);
  const PlayerSkillRecord& copy = *rex::GuestPtr<PlayerSkillRecord>(status->hud_record);
  // The HUD's copy still holds the earlier count, so a larger copy means the live count has
  // fallen.
  if (status->has_count_shown != 0 && copy.count_shown > live.count_shown) {
    BattleRaiseEvent(kEventValueFell, ByValueWords(static_cast<uint32_t>(player)), 0);
  }
}

// Rising life is shown one point per call once life_rises is set, and at once before that; falling
// life is always shown at once. The trail lags behind a fall by one point per call unless
// trail_hold stops it. From 300 shown with a trail of 300, a life of 250 raises a drop event of
// 50, shows 250 and moves the trail to 299.
void StatusSetGaugeValue(int32_t player, int32_t life) {
  PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return;
  int32_t shown = status->life_shown;
  int32_t trail = status->life_trail;
  if (shown < life) {
    shown = status->life_rises != 0 ? shown + 1 : life;
  } else if (shown > life) {
    if (status->life_rises != 0) {
      BattleRaiseEvent(kEventGaugeDrop,
                       ByValueWords(static_cast<uint32_t>(player), static_cast<uint32_t>(shown - life)), 0);
    }
    shown = life;
  }
  // The trail may never lie below the shown life, so a rise that reaches it pulls it along.
  if (shown >= trail) {
    trail = shown;
  } else if (status->trail_hold == 0) {
    trail -= 1;
  }
  StatusLayoutLifeFill(player, shown);
  StatusLayoutLifeTrail(player, trail);
  status->life_shown = static_cast<int16_t>(shown);
  status->life_trail = static_cast<int16_t>(trail);
}

void StatusCheckLifeLevel(int32_t player) {
  PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return;
  const int32_t life = LiveOf(*status).health_shown;
  // Level 0 is above 50, level 2 is exactly 0, and the rest is level 1.
  int16_t level = life > kLowLife ? 0 : (life == 0 ? kLevelEmpty : 1);
  if (level != kLevelEmpty) {
    // If either player's skill182_index is set, the level is forced to 1 even at high life, unless
    // this player's own skill183_index is set too. An empty gauge is exempt.
    const bool held = status->skill182_index != -1 ||
                      (status->opponent != 0u && rex::GuestPtr<PlayerStatus>(status->opponent)->skill182_index != -1);
    if (held && status->skill183_index == -1) level = 1;
  }
  if (level == status->life_level) return;
  // The new level is not stored here, so the event is raised on each call until life_level itself
  // changes.
  BattleRaiseEvent(kEventLifeLevel, ByValueWords(static_cast<uint32_t>(player), static_cast<uint32_t>(level)), 0);
  if (level == kLevelEmpty) status->trail_hold = 0;
}

void StatusLayoutLifeFill(int32_t player, int32_t life) {
  const PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return;
  const int32_t side = SideOf(*status);
  // Subtracting one first makes an exact hundred a full bar instead of an empty next one: 300
  // gives q = 2 and r = 100, 250 gives q = 2 and r = 50, and 0 gives q = 0 and r = 0.
  const int32_t q = (life - 1) / 100;
  const int32_t r = (life - 1) % 100 + 1;
  LayoutFill(side, kLifeFill, static_cast<float>(r) * hud_constants::kHudFill);
  HudSlot(side, kLifeFill).colour = BarColour(q);
  HudElement& back = HudSlot(side, kLifeBack);
  // Behind the current bar shows the colour of the bar below it; the last bar has none below and
  // gets the flash colour.
  if (q > 0) {
    back.colour = BarColour(q - 1);
    back.colour.w = hud_constants::kHudAlpha;
  } else {
    back.colour = HudColourVec(hud_constants::kHudColourFlash);
  }
}

// More bars than the three markers place the segments after the last marker.
void StatusLayoutLifeTrail(int32_t player, int32_t trail) {
  PlayerStatus* record = StatusOfPlayer(player);
  if (record == nullptr) return;
  PlayerStatus& status = *record;
  const int32_t side = SideOf(status);
  const int32_t bars = trail / 100;
  const int32_t rem = trail - 100 * bars;
  // The count is stored in a signed byte, so it is clamped to that range first.
  status.trail_bars = static_cast<int8_t>(std::clamp(bars, -128, 127));
  if (rem <= 0) {
    status.trail_segments = 0;
    return;
  }
  // A started ten counts as a whole segment: a trail of 247 leaves 47 and needs 5 segments. An
  // exact hundred has returned above with none.
  const int32_t segments = (rem - 1) / 10 + 1;
  status.trail_segments = static_cast<int8_t>(segments);
  const int32_t marker = kTrailMarkerFirst + std::clamp(bars, 0, hud_constants::kHudTrailMarkers);
  float x = gHudObjects->blocks_a[side][marker].x;
  const float step = hud_constants::kHudTrailStep[side];
  HudElement& first = HudSlot(side, kTrailFirst);
  first.colour = BarColour(bars);
  first.colour.w = hud_constants::kHudAlpha;
  for (int32_t k = 0; k < segments; ++k) {
    // Only the last segment uses a different cell, chosen by the trail's units digit to show a
    // partly used ten. For 247 the last k is 4, so the cell is (4 + 7) % 10 = 1; for 250 it stays
    // 4.
    const int32_t cell = k < segments - 1 ? k : (k + trail % 10) % 10;
    HudElement& e = HudSlot(side, kTrailFirst + k);
    TrailCell(e, gHudObjects->blocks_c[side][kTrailFirst + cell]);
    e.position.x = x;
    x = x + step;
  }
}

void StatusUpdateMeter(int32_t player, int32_t meter) {
  PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr || status->life_level == kLevelEmpty) return;
  const int32_t side = SideOf(*status);
  StatusLayoutMeterFill(player, meter);
  const int32_t q = meter / 100;
  const HudRect& u = gHudObjects->blocks_c[side][kMeterCounter];
  const float w = std::fabs(u.x1 - u.x0);
  HudElement& counter = HudSlot(side, kMeterCounter);
  // The counter's texture window slides by whole cells, one per full hundred: a meter of 350 shows
  // the cell three widths along.
  counter.tex_coord0.x = u.x0 + static_cast<float>(q) * w;
  counter.tex_coord1.x = u.x1 + static_cast<float>(q) * w;
  status->meter_full = meter == kMeterFull ? 1 : 0;
  const int32_t shown = status->meter_shown;
  // The comparison needs the old meter_shown, which is overwritten only at the end. The event
  // carries the old level first and the new one second.
  if (q != shown / 100) {
    BattleRaiseEvent(kEventMeterLevel, ByValueWords(static_cast<uint32_t>(player), static_cast<uint32_t>(shown / 100)),
                     ByValueWords(static_cast<uint32_t>(q)));
  }
  if (meter == shown) return;
  // Only a rising meter animates. Every tenth rising call moves the texture window to the next of
  // three frames; the tick count is kept when the meter pauses or falls.
  if (meter > shown) {
    status->meter_timer = static_cast<int16_t>(status->meter_timer + 1);
    if (status->meter_timer >= kMeterAnimationTicks) {
      status->meter_timer = 0;
      status->meter_frame = static_cast<int16_t>((status->meter_frame + 1) % kMeterAnimationFrames);
      const HudRect& v = gHudObjects->blocks_c[side][kMeterAnimation];
      const float h = std::fabs(v.y1 - v.y0);
      HudElement& animation = HudSlot(side, kMeterAnimation);
      animation.tex_coord0.y = v.y0 + static_cast<float>(status->meter_frame) * h;
      animation.tex_coord1.y = v.y1 + static_cast<float>(status->meter_frame) * h;
    }
  }
  status->meter_shown = static_cast<int16_t>(meter);
}

void StatusLayoutMeterFill(int32_t player, int32_t meter) {
  const PlayerStatus* status = StatusOfPlayer(player);
  if (status == nullptr) return;
  const int32_t side = SideOf(*status);
  // Only the part within the current hundred is drawn, so an exact hundred, the full 700 included,
  // lays out an empty fill.
  LayoutFill(side, kMeterFill, static_cast<float>(meter % 100) * hud_constants::kHudFill);
}

REX_FUNC(StatusStep);
REX_FUNC(StatusSetGaugeValue);
REX_FUNC(StatusUpdateMeter);
REX_FUNC(StatusCheckLifeLevel);
REX_FUNC(StatusLayoutLifeFill);
REX_FUNC(StatusLayoutLifeTrail);
REX_FUNC(StatusLayoutMeterFill);
