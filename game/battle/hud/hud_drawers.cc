/*
 * Draws the battle HUD's elements from numbered slots, each drawer choosing its slots from the
 * visibility flags and the status record of a side, or from the shared HUD resources for the
 * centre displays. A drawer first selects the data block its images come from, the HUD sheet or
 * the character's own data, then draws slots singly or as one batch. Current data, sprite
 * override, draw mode word and cached draw state are shared by all of them, so a drawer that
 * changes one of the last three sets it again before returning. The life gauge also hands its
 * falling part to HudDrawLifeTrail.
 */
#include "game/battle/hud/hud_drawers.h"

#include <algorithm>

#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace k = hud_constants;

// Bits 4 to 11, exactly the room a tone of 0 to 255 needs once shifted left by 4.
constexpr uint32_t kToneBits = 0x00000FF0u;
constexpr uint32_t kModeBits = 0x00070000u;
constexpr uint32_t kPortraitMode = 0x00050000u;
constexpr int32_t kTrailMarkers = 3;
// Segments start at slot 9, so ten of them end at slot 18, just before the meter's slot 19.
constexpr int32_t kTrailSegmentsMost = 10;

// Draws a slot with an override level and colour, cleared after.
void DrawOverridden(int32_t side, int32_t slot, uint32_t level, uint32_t colour) {
  // The order turns round here: this helper takes level then colour, HudSetSpriteOverride colour
  // then level.
  HudSetSpriteOverride(colour, level);
  HudDrawSlot(side, slot);
  HudSetSpriteOverride(0, 0);
}

// The side's character data as the current data block.
void SelectCharacterData(const PlayerStatus& s, uint32_t aux) {
  *gDrawAuxFlag = aux;
  // Each character has its own selector, 16 apart: character 22 gives 1084000200 + 352 =
  // 1084000552. A negative character counts as 0, since the unsigned cast would otherwise wrap.
  TaskSetCurrentData(s.portrait_data,
                     k::kHudCharacterSelector +
                         k::kHudCharacterSelectorStep * static_cast<uint32_t>(std::max<int16_t>(s.character, 0)));
}

// Draws slots first..first+count-1 in one batch.
void DrawRun(int32_t side, int32_t first, int32_t count) {
  // Setup comes from the first slot alone and holds for the whole run, and no slot's visibility is
  // tested here; callers test the first one.
  if (count <= 0) return;
  HudSpriteSetup(HudSlotAddress(side, first));
  for (int32_t slot = first; slot < first + count; ++slot) HudDrawSprite(HudSlotAddress(side, slot));
  PrimFlush();
}

// Widens with the sign, so -1 becomes 0xFFFFFFFF and not 0xFFFF.
uint32_t OverrideLevel(rex::be<int16_t> level) { return static_cast<uint32_t>(int32_t{level}); }

}  // namespace

void HudSelectSheet() {
  *gDrawAuxFlag = 1u;
  TaskSetCurrentData(gHudResources->sprite_data, k::kHudSpriteSelector);
}

// Half the width left over beyond 960 units: a 1280 frame gives 160, and a narrower one gives a
// negative offset.
float HudLayoutOffsetX() { return (*gFrameWidth - k::kHudLayoutWidth) * k::kHudCentreFactor; }

uint32_t HudSlotAddress(int32_t side, int32_t slot) { return rex::GuestAddressOf(&HudSlot(side, slot)); }

bool HudSlotVisible(int32_t side, int32_t slot) { return (HudSlot(side, slot).flags & kHudVisible) != 0u; }

void HudDrawSlot(int32_t side, int32_t slot) { HudSpriteSetupAndDraw(HudSlotAddress(side, slot)); }

// Returns null for a side out of range or without a record. Drawers test this before
// HudSlotVisible, so a bad side is never used to index the slots.
PlayerStatus* HudStatusOnSide(int32_t side) {
  if (side < 0 || side >= kHudPlayers) return nullptr;
  const uint32_t record = BattleIf().status_records_b[side];
  return record == 0u ? nullptr : rex::GuestPtr<PlayerStatus>(record);
}

void HudDrawGaugeFrameA(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr || !HudSlotVisible(side, 2)) return;
  HudSelectSheet();
  // State 0 is meant for this one slot; it goes back to 1 straight after.
  HudSetDrawStateCached(0);
  DrawOverridden(side, 2, OverrideLevel(s->slot2_override), s->slot2_override_colour);
  HudSetDrawStateCached(1);
}

void HudDrawGaugeFrameB(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr || !HudSlotVisible(side, 3)) return;
  HudSelectSheet();
  // Slot 3 has no override of its own here and follows slot 2's, so both frames change together.
  DrawOverridden(side, 3, OverrideLevel(s->slot2_override), s->slot2_override_colour);
}

void HudDrawPortrait(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr || !HudSlotVisible(side, 0)) return;
  SelectCharacterData(*s, 0);
  const uint32_t tone = static_cast<uint32_t>(std::clamp<int32_t>(s->portrait_tone, 0, 255)) << 4;
  const uint32_t mode = gDrawModeWords->word[0];
  // Replaces the tone and mode fields and keeps the other bits; a tone of 128 puts 0x800 in the
  // tone field.
  gDrawModeWords->word[0] = (mode & ~(kToneBits | kModeBits)) | tone | kPortraitMode;
  DrawOverridden(side, 0, OverrideLevel(s->slot0_override), s->slot0_override_colour);
  // Sets the HUD pass's fixed mode, not the word read above, so a different mode set by a caller
  // does not survive this call.
  gDrawModeWords->word[0] = kHudPassDrawMode;
}

void HudDrawPortraitFlash(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr || !HudSlotVisible(side, 1)) return;
  SelectCharacterData(*s, 0);
  gDrawModeWords->word[0] = gDrawModeWords->word[0] | kModeBits;
  DrawOverridden(side, 1, k::kHudFlashLevel, k::kHudFlashColour);
  gDrawModeWords->word[0] = kHudPassDrawMode;
}

void HudDrawNamePlate(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr) return;
  if (HudSlotVisible(side, 27)) {
    HudSelectSheet();
    // Slot 27's flag decides for slots 27 to 29 together.
    DrawRun(side, 27, 3);
  }
  if (HudSlotVisible(side, 26)) {
    SelectCharacterData(*s, 1);
    HudDrawSlot(side, 26);
  }
}

// Slot 24 is drawn only along with slot 23. There is no status record test here, so the side must
// already be valid.
void HudDrawMeterFull(int32_t side) {
  if (!HudSlotVisible(side, 23)) return;
  HudSelectSheet();
  HudDrawSlot(side, 23);
  if (HudSlotVisible(side, 24)) HudDrawSlot(side, 24);
}

void HudDrawMeter(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr) return;
  HudSelectSheet();
  for (const int32_t slot : {21, 22}) {
    if (HudSlotVisible(side, slot)) HudDrawSlot(side, slot);
  }
  // A full meter replaces slots 19, 20 and 25 with 23 and 24; slots 21 and 22 are drawn either
  // way.
  if (s->meter_full != 0) {
    HudDrawMeterFull(side);
    return;
  }
  HudSelectSheet();
  for (const int32_t slot : {19, 20}) {
    if (HudSlotVisible(side, slot)) HudDrawSlot(side, slot);
  }
  if (HudSlotVisible(side, 25)) {
    HudSelectSheet();
    HudDrawSlot(side, 25);
  }
}

// At most the three markers and ten segments are drawn, whatever the counts say.
void HudDrawLifeGauge(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr) return;
  HudSelectSheet();
  for (const int32_t slot : {4, 5}) {
    if (HudSlotVisible(side, slot)) HudDrawSlot(side, slot);
  }
  HudSelectSheet();
  // Slot 6's flag governs all the markers and segments; the counts only say how many are drawn.
  if (HudSlotVisible(side, 6)) {
    const int32_t markers = std::clamp<int32_t>(s->trail_bars, 0, kTrailMarkers);
    for (int32_t m = 0; m < markers; ++m) HudDrawSlot(side, 6 + m);
    DrawRun(side, 9, std::clamp<int32_t>(s->trail_segments, 0, kTrailSegmentsMost));
  }
  if (s->life_trail > s->life_shown) HudDrawLifeTrail(side);
}

void HudDrawSkillIcons(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr) return;
  const int32_t n = StatusEntryCount(*rex::GuestPtr<PlayerSkillRecord>(s->hud_record));
  if (n == 0) return;
  HudSelectSheet();
  // Entry i owns slots 30 + i and 37 + i, drawn as one batch under the first one's flag. The
  // numbering has room for seven entries before the two ranges and slot 44 collide.
  for (int32_t i = 0; i < n; ++i) {
    if (!HudSlotVisible(side, 30 + i)) continue;
    HudSpriteSetup(HudSlotAddress(side, 30 + i));
    HudDrawSprite(HudSlotAddress(side, 30 + i));
    HudDrawSprite(HudSlotAddress(side, 37 + i));
    PrimFlush();
  }
  if (static_cast<uint16_t>(s->entry_state) != 1) return;
  const int32_t selected = s->entry_target;
  if (selected < 0 || selected >= n || !HudSlotVisible(side, 30 + selected)) return;
  const int16_t value = StatusGetEntryValue(s->player, selected);
  HudElement& highlight = HudSlot(side, 44);
  HudSpriteSetup(HudSlotAddress(side, 44));
  // Marks the selected entry and later ones with the same value, not earlier ones: for values 5,
  // 7, 5, selecting entry 0 marks 0 and 2, selecting entry 2 marks only 2. The single highlight
  // slot is moved and drawn again for each match.
  for (int32_t j = selected; j < n; ++j) {
    if (StatusGetEntryValue(s->player, j) != value) continue;
    highlight.position = HudSlot(side, 30 + j).position;
    HudDrawSprite(HudSlotAddress(side, 44));
  }
  PrimFlush();
}

void HudDrawPlayerLabel(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr || s->label_shown == 0 || !HudSlotVisible(side, 49)) return;
  HudSelectSheet();
  // The label's position is read from the very start of the record at hud_record, so that Vec4
  // must stay its first field.
  HudSlot(side, 49).position = *rex::GuestPtr<Vec4>(s->hud_record);
  HudDrawSlot(side, 49);
}

void HudDrawCentrePanel() {
  const HudResources& r = *gHudResources;
  if (r.has_centre == 0 || !HudSlotVisible(0, 52)) return;
  HudSelectSheet();
  HudSetDrawStateCached(0);
  DrawOverridden(0, 52, OverrideLevel(r.centre_override), r.centre_override_colour);
  HudSetDrawStateCached(1);
}

namespace {

void DrawGroupDisplay(bool shown, int32_t slot, rex::be<int16_t> level, uint32_t colour) {
  if (!shown || !HudSlotVisible(0, slot)) return;
  HudSelectSheet();
  // Turns on all three mode bits for this slot; the pass's fixed mode is set again after the draw.
  gDrawModeWords->word[0] = gDrawModeWords->word[0] | kModeBits;
  DrawOverridden(0, slot, OverrideLevel(level), colour);
  gDrawModeWords->word[0] = kHudPassDrawMode;
}

}  // namespace

void HudDrawGroupCDisplay() {
  const HudResources& r = *gHudResources;
  DrawGroupDisplay(r.has_group_c != 0, 74, r.group_c_override, r.group_c_override_colour);
}

void HudDrawGroupBDisplay() {
  const HudResources& r = *gHudResources;
  DrawGroupDisplay(r.has_group_b != 0, 73, r.group_b_override, r.group_b_override_colour);
}

void HudDrawTimer() {
  const HudResources& r = *gHudResources;
  if (r.has_set_a == 0 || !HudSlotVisible(0, 54) || r.player_block0 == 0u) return;
  HudSelectSheet();
  const bool digits = rex::GuestPtr<HudSetupBlock>(r.player_block0)->round_timer >= 0;
  // A negative timer draws slot 54 alone; from 0 up, slots 54 to 57 are drawn.
  DrawRun(0, 54, digits ? 4 : 1);
}

REX_FUNC(HudDrawGaugeFrameA);
REX_FUNC(HudDrawGaugeFrameB);
REX_FUNC(HudDrawPortrait);
REX_FUNC(HudDrawPortraitFlash);
REX_FUNC(HudDrawNamePlate);
REX_FUNC(HudDrawLifeGauge);
REX_FUNC(HudDrawMeter);
REX_FUNC(HudDrawMeterFull);
REX_FUNC(HudDrawSkillIcons);
REX_FUNC(HudDrawPlayerLabel);
REX_FUNC(HudDrawCentrePanel);
REX_FUNC(HudDrawTimer);
REX_FUNC(HudDrawGroupBDisplay);
REX_FUNC(HudDrawGroupCDisplay);
