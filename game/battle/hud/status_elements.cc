/*
 * Sets up the HUD slots that show a player's portrait, name plate, meter, skill wheel and labels.
 * StatusSlotsInit gives every slot of a side its defaults; StatusHudStartStep then resets both
 * records and runs the placing, meter and icon functions in turn, which the refresh functions
 * partly repeat later. Records are looked up by player but slots by side, so each function goes
 * through SideOfStatus before it touches a slot. Geometry comes from the shared tables in
 * gHudObjects, some of which are edited here before being copied to the slots.
 */
#include "game/battle/hud/status_elements.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/hud/status_gauges.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/render/resources/loaded_file.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace k = hud_constants;

constexpr uint32_t kElementDrawFlags = 0x40001120u;
constexpr uint32_t kFlashCopyBits = 0x880000u;
constexpr uint32_t kGlowDrawBit = 0x800u;
constexpr uint32_t kFillDrawBit = 0x80000u;
constexpr uint32_t kOverrideBit = 0x8000u;
constexpr uint32_t kOverrideNone = 0xFFFFFF00u;
constexpr uint32_t kLabelFlagBit = 0x1000000u;
constexpr uint64_t kState68 = 68;
constexpr uint64_t kState72 = 72;
constexpr int32_t kIcons = 7;
// Full means exactly this value: both places that set meter_full compare for equality, so 699 is
// not full.
constexpr int32_t kMeterFullValue = 700;
constexpr uint32_t kPortraitImageCount = 16;
constexpr int32_t kPortraitWidthAt = 16;
constexpr int32_t kPortraitHeightAt = 18;
constexpr int16_t kFlagCSprite = 5;
constexpr uint32_t kSetupLabelFlagAt = 24;
// The game state's name plate tint words, one per player; the flag is the word's least significant byte.
constexpr uint32_t kGameStatePlateTints = 52;

// A side other than 1 counts as 0, so the result can index the two-sided tables whatever the
// record holds.
int32_t SideOfStatus(const PlayerStatus& s) { return s.side == 1 ? 1 : 0; }

const PlayerSkillRecord& SetupOf(const PlayerStatus& s) { return *rex::GuestPtr<PlayerSkillRecord>(s.setup_record); }

// Slot k's geometry from entry k of the side's tables (offset, corners, texture rectangle).
void SlotGeometry(int32_t side, int32_t slot) {
  // Writes geometry only and leaves image, colour and flags alone, so it can run again after a
  // table entry has changed.
  HudElement& e = HudSlot(side, slot);
  const HudRect& b = gHudObjects->blocks_b[side][slot];
  const HudRect& c = gHudObjects->blocks_c[side][slot];
  e.position = gHudObjects->blocks_a[side][slot];
  e.corner0 = Vec4{b.x0, b.y0, 0.0f, 1.0f};
  e.corner1 = Vec4{b.x1, b.y1, 0.0f, 1.0f};
  e.tex_coord0 = Vec4{c.x0, c.y0, 1.0f, 1.0f};
  e.tex_coord1 = Vec4{c.x1, c.y1, 1.0f, 1.0f};
}

void SlotLook(HudElement& e, int32_t sprite, uint32_t draw_bits, uint64_t state) {
  e.texture_index = sprite;
  // Bits are only added: a slot holding 0x40001120 that gets kGlowDrawBit ends at 0x40001920. A
  // bit given earlier stays until StatusSlotsInit assigns the flags afresh, while image and state
  // are replaced.
  e.draw_flags = e.draw_flags | draw_bits;
  e.batch_state = state;
}

// The portrait file's image `index` record, or 0.
uint32_t PortraitImage(const PlayerStatus& s, int32_t index) {
  return s.portrait_data == 0u ? 0u : SpriteSheetImageRecordOf(s.portrait_data, index);
}

// The portrait file's image count, read only inside the loaded file (0 without a file).
int32_t PortraitImageCount(const PlayerStatus& s) {
  if (FileBytesFrom(s.portrait_data) < kPortraitImageCount + 4) return 0;
  // The upper limit keeps the half that StatusPlaceHudElements adds to the 16-bit sprite_base in
  // range: (32767 - 1) / 2 is 16383. A negative count becomes 0.
  return std::clamp(rex::Load<int32_t>(s.portrait_data + kPortraitImageCount), 0, 0x7FFF);
}

// The icon texture cell of a skill's display kind on a side; a kind outside the table takes kind 0, logged.
const float* IconCell(int32_t side, int32_t skill) {
  int32_t d = SkillRecordGetDisplayIndex(skill);
  if (d < 0 || d >= k::kHudIconKinds) {
    BattleLog().error("hud: skill {} shows icon kind {}, not 0..{}; kind 0 stands in", skill, d, k::kHudIconKinds - 1);
    d = 0;
  }
  // Side 1's rows follow all of side 0's. Without the range check, kind kHudIconKinds on side 0
  // would read side 1's first row.
  return k::kHudSkillIconUVs[k::kHudIconKinds * side + d];
}

void SetIconCell(int32_t side, int32_t i, int32_t skill) {
  const float* c = IconCell(side, skill);
  // The cell goes into the table as well as the slot, so a later SlotGeometry call on this slot
  // keeps the icon.
  gHudObjects->blocks_c[side][30 + i] = HudRect{c[0], c[1], c[2], c[3]};
  HudElement& e = HudSlot(side, 30 + i);
  e.tex_coord0 = Vec4{c[0], c[1], 1.0f, 1.0f};
  e.tex_coord1 = Vec4{c[2], c[3], 1.0f, 1.0f};
}

int16_t EntrySkill(const PlayerSkillRecord& block, int32_t i) { return block.skills[i].skill_id; }

// The set-up's label flag, its s16 at +24.
int16_t SetupLabelFlag(const PlayerSkillRecord& block) {
  return rex::Load<int16_t>(rex::GuestAddressOf(&block) + kSetupLabelFlagAt);
}

}  // namespace

void StatusSlotsInit(int32_t player) {
  PlayerStatus* s = StatusOfPlayer(player);
  if (s == nullptr) return;
  const int32_t side = SideOfStatus(*s);
  for (int32_t slot = 0; slot < kHudSideSlots; ++slot) {
    SlotGeometry(side, slot);
    HudElement& e = HudSlot(side, slot);
    e.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    e.angle = 0.0f;
    e.kind = 1;
    // Assigned and not added to, which drops whatever bits earlier SlotLook calls left behind.
    e.draw_flags = kElementDrawFlags;
    e.texture_index = -1;
    e.batch_state = 0u;
    e.flags = kHudOffsets;
    // Holds for all slots until StatusHudStartPlayer gives slots 30 to 48 the player's number.
    HudElementPlayer(e) = kHudCentre;
  }
  const int16_t variant = SetupOf(*s).player_form;
  HudElement& copy = HudSlot(side, 1);
  // sprite_base is whatever the record holds at this point; StatusPlaceHudElements works it out
  // and sets the image again.
  SlotLook(copy, variant + s->sprite_base, kFlashCopyBits, kState72);
  copy.colour.w = 0.0f;
  HudSlot(side, 26).texture_index = 0;
  for (int32_t slot = 27; slot <= 29; ++slot) {
    SlotLook(HudSlot(side, slot), 20, kGlowDrawBit, kState68);
    HudSlot(side, slot).colour = HudColourVec(k::kHudColourDefault);
  }
  SlotLook(HudSlot(side, 19), 19, kGlowDrawBit, kState68);
  HudSlot(side, 19).colour = HudColourVec(k::kHudColourFlash);
  SlotLook(HudSlot(side, 20), 19, kFillDrawBit, 0u);
  for (int32_t slot = 21; slot <= 23; ++slot) SlotLook(HudSlot(side, slot), 20, kFillDrawBit, 0u);
  SlotLook(HudSlot(side, 24), 19, kFillDrawBit, 0u);
  HudSlot(side, 24).colour = HudColourVec(k::kHudColourSlot21);
  SlotLook(HudSlot(side, 25), 19, kGlowDrawBit, 0u);
}

void StatusPlaceHudElements(int32_t player) {
  PlayerStatus* record = StatusOfPlayer(player);
  if (record == nullptr) return;
  PlayerStatus& s = *record;
  const int32_t side = SideOfStatus(s);
  s.slot2_override = 0;
  s.slot2_override_colour = kOverrideNone;
  s.sprite_base = 1;
  s.portrait_tone = 127;
  s.slot0_override = 0;
  s.slot0_override_colour = kOverrideNone;
  s.third_override = 0;
  s.third_override_colour = kOverrideNone;
  StatusSetCharacterFlags(s);
  // The form is added to this base below, so flag b, which implies form 1, gives image 2 + 1 = 3
  // on side 0.
  if (s.char_flag_b != 0) s.sprite_base = 2;
  for (int32_t slot = 0; slot <= 1; ++slot) {
    const HudRect& b = gHudObjects->blocks_b[side][slot];
    HudSlot(side, slot).corner0.x = b.x0;
    HudSlot(side, slot).corner1.x = b.x1;
  }
  if (side == 1) {
    const StatusCharEntry* entry = StatusCharEntryOf(s.character);
    // Side 1 borrows side 0's texture rectangle for the portrait. With mirror set its x ends are
    // exchanged, so a rectangle from 0 to 128 is read from 128 to 0 and the picture faces the
    // other way.
    const bool mirror = entry != nullptr && entry->mirror != 0 && s.char_flag_c == 0;
    for (int32_t slot = 0; slot <= 1; ++slot) {
      const HudRect& c = gHudObjects->blocks_c[0][slot];
      HudSlot(side, slot).tex_coord0.x = mirror ? c.x1 : c.x0;
      HudSlot(side, slot).tex_coord1.x = mirror ? c.x0 : c.x1;
    }
    // Without mirroring, side 1 uses the second half of the images after image 0. With 9 images
    // and base 1 the base becomes 1 + (9 - 1) / 2 = 5. With no file the count is 0, and (0 - 1) /
    // 2 truncates to 0, leaving the base as it was.
    if (entry != nullptr && entry->mirror == 0 && s.char_flag_c == 0) {
      s.sprite_base = static_cast<int16_t>(s.sprite_base + (PortraitImageCount(s) - 1) / 2);
    }
  }
  // Only the image's size is wanted here. If there is no record for it, the table entries for
  // slots 26, 28 and 29 keep their present values.
  const uint32_t plate = PortraitImage(s, s.char_flag_b != 0 ? 2 : 0);
  if (plate != 0u) {
    const float w = rex::Load<int16_t>(plate + kPortraitWidthAt);
    const float h = rex::Load<int16_t>(plate + kPortraitHeightAt);
    auto& b = gHudObjects->blocks_b[side];
    // The plate's width extends to the right of its position on side 0 and to the left on side 1,
    // so it is stored as x1 or, negated, as x0.
    if (side == 0) {
      b[26].x1 = w;
      b[28].x1 = w;
    } else {
      b[26].x0 = -w;
      b[28].x0 = -w;
    }
    b[26].y1 = h;
    gHudObjects->blocks_c[side][26].x1 = w;
    gHudObjects->blocks_c[side][26].y1 = h;
    auto& a = gHudObjects->blocks_a[side];
    // Slot 29 starts where slot 28 ends. With slot 28 at x 100 and a width of 60, it goes to 160
    // on side 0 and to 40 on side 1.
    a[29].x = side == 0 ? a[28].x + w : a[28].x - w;
  }
  // The edits above reached only the tables; this carries them into the slots, which would
  // otherwise keep the old plate size.
  for (int32_t slot = 26; slot <= 29; ++slot) SlotGeometry(side, slot);
  const int16_t variant = SetupOf(s).player_form;
  // Flag c implies form 3, so side 0 shows image 3 + 1 = 4 while side 1 has image 5 of its own.
  // That is why the flag also rules out mirroring and the second half above.
  const int16_t sprite =
      (side == 1 && s.char_flag_c != 0) ? kFlagCSprite : static_cast<int16_t>(variant + s.sprite_base);
  HudElement& portrait = HudSlot(side, 0);
  portrait.texture_index = sprite;
  portrait.colour = HudColourVec(k::kHudBannerVectorInit);
  HudElement& copy = HudSlot(side, 1);
  SlotLook(copy, sprite, kFlashCopyBits, kState72);
  copy.colour = HudColourVec(k::kHudBannerVectorInit);
  copy.colour.w = 0.0f;
  HudElement& name = HudSlot(side, 26);
  // Passing the slot's own texture index back adds the draw bit and state without changing the
  // image.
  SlotLook(name, name.texture_index, kGlowDrawBit, kState68);
  name.colour = s.name_tint != 0 ? Vec4{1.0f, 1.0f, k::kHudPlateTint, 1.0f} : HudColourVec(k::kHudBannerVectorInit);
  for (int32_t slot = 27; slot <= 29; ++slot) {
    SlotLook(HudSlot(side, slot), HudSlot(side, slot).texture_index, kGlowDrawBit, kState68);
    HudSlot(side, slot).colour = HudColourVec(k::kHudColourDefault);
  }
}

void HudResetPlayerElements(int32_t player) {
  PlayerStatus* s = StatusOfPlayer(player);
  if (s == nullptr) return;
  const int32_t side = SideOfStatus(*s);
  const int32_t meter = SetupOf(*s).energy_shown;
  HudSlot(side, 20).batch_state = kState68;
  HudSlot(side, 20).colour = HudColourVec(k::kHudColourSlot20);
  HudElement& bar = HudSlot(side, 21);
  bar.batch_state = kState68;
  bar.colour = HudColourVec(k::kHudColourSlot21);
  // The bar appears from an energy of 100 upwards; at 99 the visible bit is cleared and the slot's
  // other flags stay.
  bar.flags = meter >= 100 ? (bar.flags | kHudVisible) : (bar.flags & ~kHudVisible);
  HudSlot(side, 22).batch_state = kState68;
  HudSlot(side, 22).colour = HudColourVec(k::kHudBannerVectorInit);
  s->meter_override = 0;
  s->meter_override_colour = kOverrideNone;
  s->meter_full = meter == kMeterFullValue ? 1 : 0;
  HudElement& e23 = HudSlot(side, 23);
  // Cleared by hand, since SlotLook can only add bits.
  e23.draw_flags = e23.draw_flags & ~kOverrideBit;
  e23.batch_state = kState68;
  e23.colour = HudColourVec(k::kHudBannerVectorInit);
  for (int32_t slot = 24; slot <= 25; ++slot) {
    HudSlot(side, slot).batch_state = kState68;
    HudSlot(side, slot).colour = HudColourVec(k::kHudColourSlot21);
  }
  // Runs last, on slots whose colours and states are already reset. It takes the record's
  // meter_shown, not the set-up's energy read above.
  StatusUpdateMeter(player, s->meter_shown);
}

void StatusSetSkillIcons(int32_t player) {
  PlayerStatus* s = StatusOfPlayer(player);
  if (s == nullptr) return;
  const int32_t side = SideOfStatus(*s);
  const PlayerSkillRecord& block = SetupOf(*s);
  // All seven icon slots (30 to 36) and label slots (37 to 43) get their look whatever the entry
  // count; StatusPlaceSkillIcons then moves only those in use.
  for (int32_t i = 0; i < kIcons; ++i) {
    SlotLook(HudSlot(side, 30 + i), HudSlot(side, 30 + i).texture_index, kGlowDrawBit, kState68);
    SetIconCell(side, i, EntrySkill(block, i));
    HudSlot(side, 30 + i).colour = HudColourVec(k::kHudBannerVectorInit);
    SlotLook(HudSlot(side, 37 + i), HudSlot(side, 37 + i).texture_index, kGlowDrawBit, kState68);
    HudSlot(side, 37 + i).colour = HudColourVec(k::kHudBannerVectorInit);
  }
  StatusPlaceSkillIcons(player);
}

void StatusPlaceSkillIcons(int32_t player) {
  PlayerStatus* s = StatusOfPlayer(player);
  if (s == nullptr) return;
  const int32_t count = StatusEntryCount(SetupOf(*s));
  // Without entries the slots stay where they were.
  if (count == 0) return;
  const int32_t side = SideOfStatus(*s);
  // Table entry 30 is the centre of the wheel, not the place of the first icon. Only slot
  // positions are written below, so repeated calls do not drift.
  const Vec4& centre = gHudObjects->blocks_a[side][30];
  const float dir = side == 0 ? 1.0f : k::kHudWheelDir1;
  const float dx = side == 0 ? k::kHudLabel : k::kHudLabel1;
  const float dy = k::kHudLabel;
  float a = s->entry_scroll + k::kHudWheelStart;
  for (int32_t i = 0; i < count; ++i) {
    // Scroll and spacing are in the wheel's own units; kHudWheelAngle turns them into the radians
    // that std::sin and std::cos take.
    const float theta = a * k::kHudWheelAngle;
    const float r = s->entry_width[i];
    const float sin_t = static_cast<float>(std::sin(static_cast<double>(theta)));
    const float cos_t = static_cast<float>(std::cos(static_cast<double>(theta)));
    HudElement& icon = HudSlot(side, 30 + i);
    // At angle 0 the icon sits at centre.y - r, and a quarter turn later at centre.x + r * dir, so
    // dir sets which way the wheel runs on each side.
    icon.position.x = centre.x + (r * dir) * sin_t;
    icon.position.y = centre.y - r * cos_t;
    HudElement& label = HudSlot(side, 37 + i);
    label.position.x = icon.position.x + dx;
    label.position.y = icon.position.y - dy;
    a = a + s->entry_spacing;
  }
}

void StatusHudStartPlayer(int32_t player) {
  PlayerStatus* record = StatusOfPlayer(player);
  if (record == nullptr) return;
  PlayerStatus& s = *record;
  const PlayerSkillRecord& setup = SetupOf(s);
  // Undoes an exchange of sides by StatusRefreshBoth, and must come before the calls below, which
  // pick their slots by side.
  s.side = static_cast<int16_t>(player);
  s.life_level = -1;
  s.slot2_override = 0;
  s.slot2_override_colour = kOverrideNone;
  s.portrait_tone = 127;
  s.slot0_override = 0;
  s.slot0_override_colour = kOverrideNone;
  s.third_override = 0;
  s.third_override_colour = kOverrideNone;
  s.life_shown = setup.health_shown;
  s.life_trail = 0;
  s.entry_scroll = 0.0f;
  // Set before HudResetPlayerElements, which passes it on to StatusUpdateMeter.
  s.meter_shown = setup.energy_shown;
  s.meter_override = 0;
  s.meter_override_colour = kOverrideNone;
  s.meter_frame = 0;
  s.meter_timer = 0;
  s.entry_skill = 0;
  s.entry_state = 0;
  s.entry_target = 0;
  const int32_t count = StatusEntryCount(setup);
  // Up to four entries keep a fixed step; more share the whole turn evenly, so seven stand a
  // seventh of the period apart.
  s.entry_spacing = count <= 4 ? k::kHudWheelStep4 : k::kHudWheelPeriod / static_cast<float>(count);
  // StatusPlaceSkillIcons uses entry_width as each icon's distance from the wheel's centre, so it
  // has to be filled before the icons are placed.
  for (auto& w : s.entry_width) w = k::kHudIconWidth;
  s.counter_override_colour = kOverrideNone;
  s.counter_offset_y = 0.0f;
  s.counter_override = 0;
  const int16_t mode = BattleIf().mode;
  // Modes 0, 3 and kBattleModeScene leave the plate untinted. Otherwise the last byte of the
  // player's big-endian word decides: for player 1 that is offset 52 + 4 + 3 = 59.
  s.name_tint =
      (mode == 0 || mode == 3 || mode == kBattleModeScene)
          ? 0
          : rex::Load<uint8_t>(gGameState.address() + kGameStatePlateTints + 4u * static_cast<uint32_t>(player) + 3u);
  s.trail_hold = 0;
  s.life_rises = 0;
  s.combo_active = 0;
  s.label_shown = 0;
  s.meter_full = setup.energy_shown == kMeterFullValue ? 1 : 0;
  s.stats_a = 0;
  s.event_value_a = 0;
  s.event_value_b = 0;
  s.stats_b = 0;
  for (auto& w : s.stats_c) w = 0;
  for (auto& w : s.stats_d) w = 0;
  s.combo_count = 0;
  s.shown_command = -1;
  s.shown_command_row = 0;
  s.shown_from_placeholder = 0;
  s.event_hold = 0;
  if (mode == kBattleModeOptions) {
    // The statistics start from the player's own fighter's two floats.
    const BattleWork* work = BattleWorkGet();
    if (work != nullptr) {
      const FighterWork& f = work->fighters[player];
      for (int32_t j = 0; j < 2; ++j) {
        const float value = j == 0 ? float{f.attack_scale} : float{f.defense_scale};
        // Only the low 16 bits are kept, as a signed number. A product of 20 gives a statistic of
        // 120, while one of 40000 would count as -25536 before the 100 is added.
        const auto scaled = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(value * k::kHudStatsScale) & 0xFFFF);
        s.stats_c[j] = 100 + scaled;
      }
    }
  }
  // These calls read the fields set above: name_tint for the plate, meter_shown for the meter, and
  // scroll, spacing and entry_width for the wheel.
  StatusFindSkillIndexes(s);
  StatusPlaceHudElements(player);
  HudResetPlayerElements(player);
  StatusSetSkillIcons(player);
  const int32_t side = SideOfStatus(s);
  struct StartRow {
    int32_t first, last, sprite;
    uint32_t bits;
    uint64_t state;
  };
  // Both ends of a range are included. The rows run after the calls above and replace their images
  // and states, so slots 30 to 43 end with image 20. Slots 0, 1 and 19 to 25 are left out and keep
  // what those calls gave them; slot 45 is set separately below.
  const StartRow rows[] = {{26, 26, 0, kGlowDrawBit, kState68},  {27, 29, 20, kGlowDrawBit, kState68},
                           {2, 3, 19, kGlowDrawBit, kState68},   {4, 5, 19, kFillDrawBit, kState68},
                           {6, 18, 19, kGlowDrawBit, kState68},  {30, 43, 20, kGlowDrawBit, kState68},
                           {44, 44, 20, kFillDrawBit, kState72}, {46, 48, 20, kGlowDrawBit, kState68}};
  for (const StartRow& row : rows) {
    for (int32_t slot = row.first; slot <= row.last; ++slot)
      SlotLook(HudSlot(side, slot), row.sprite, row.bits, row.state);
  }
  for (int32_t slot = 27; slot <= 29; ++slot) HudSlot(side, slot).colour = HudColourVec(k::kHudColourDefault);
  HudSlot(side, 2).colour = HudColourVec(k::kHudColourDefault);
  // Only alpha changes, so slot 3 keeps the colour it already had.
  HudSlot(side, 3).colour.w = k::kHudAlpha;
  HudSlot(side, 3).flags = HudSlot(side, 3).flags | kHudGlow;
  for (int32_t m = 0; m < 3; ++m) {
    HudSlot(side, 6 + m).colour = HudColourVec(k::kHudBarColours[m]);
    HudSlot(side, 6 + m).colour.w = k::kHudAlpha;
  }
  for (int32_t i = 0; i < kIcons; ++i) SetIconCell(side, i, EntrySkill(setup, i));
  for (int32_t slot = 30; slot <= 48; ++slot) HudElementPlayer(HudSlot(side, slot)) = player;
  HudSlot(side, 44).colour.w = 0.0f;
  HudSlot(side, 45).texture_index = -1;
  HudSlot(side, 45).flags = HudSlot(side, 45).flags | kLabelFlagBit;
  for (int32_t slot = 46; slot <= 48; ++slot) HudSlot(side, slot).colour.w = k::kHudBannerAlpha;
  HudElement& label = HudSlot(side, 49);
  label.texture_index = 19;
  // Cells lie side by side, 0 and 1 for the players and 2 for a set label flag. With x0 at 0 and a
  // width of 32, cell 2 runs from 64 to 96.
  const int32_t cell = SetupLabelFlag(setup) != 0 ? 2 : player;
  const HudRect& u = gHudObjects->blocks_c[side][49];
  const float w = std::fabs(u.x1 - u.x0);
  // Starts from the table's first cell and writes only to the slot, so starting again does not
  // shift the label further.
  label.tex_coord0 = Vec4{u.x0 + static_cast<float>(cell) * w, u.y0, 1.0f, 1.0f};
  label.tex_coord1 = Vec4{label.tex_coord0.x + w, label.tex_coord0.y + std::fabs(u.y1 - u.y0), 1.0f, 1.0f};
  // Comes last, so the first step finds the record and its slots complete.
  StatusStep(player);
}

void StatusHudStartStep() {
  BattleInterface& face = BattleIf();
  // Puts the b pair back in the a pair's order, undoing any exchange made by StatusRefreshBoth.
  face.status_records_b[0] = face.status_records_a[0];
  face.status_records_b[1] = face.status_records_a[1];
  for (int32_t p = 0; p < kHudPlayers; ++p) {
    PlayerStatus* s = StatusOfPlayer(p);
    if (s == nullptr) continue;
    // Both opponents and label flags are stored before either player starts, because each start
    // already ends with a StatusStep.
    s->opponent = face.status_records_a[1 - p];
    const PlayerSkillRecord& setup = SetupOf(*s);
    s->label_flag = SetupLabelFlag(setup);
  }
  StatusHudStartPlayer(0);
  StatusHudStartPlayer(1);
}

void StatusRefreshPlayer(int32_t player) {
  PlayerStatus* s = StatusOfPlayer(player);
  if (s == nullptr) return;
  // Unlike a start, a refresh keeps the shown life and meter, the wheel's scroll and the counters,
  // and does not rebuild the skill icons.
  s->life_rises = 1;
  StatusPlaceHudElements(player);
  HudResetPlayerElements(player);
}

void StatusRefreshBoth() {
  BattleInterface& face = BattleIf();
  const uint32_t first = face.status_records_b[0];
  face.status_records_b[0] = face.status_records_b[1];
  face.status_records_b[1] = first;
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    // The side number follows the exchanged order, so that the calls below write each record to
    // its new side's slots. A missing record is passed over.
    if (face.status_records_b[side] != 0u)
      rex::GuestPtr<PlayerStatus>(face.status_records_b[side])->side = static_cast<int16_t>(side);
  }
  for (int32_t p = 0; p < kHudPlayers; ++p) StatusPlaceHudElements(p);
  for (int32_t p = 0; p < kHudPlayers; ++p) HudResetPlayerElements(p);
  for (int32_t p = 0; p < kHudPlayers; ++p) StatusSetSkillIcons(p);
  if (face.mode != kBattleModeOptions) return;
  PlayerStatus* a = StatusOfPlayer(0);
  PlayerStatus* b = StatusOfPlayer(1);
  if (a == nullptr || b == nullptr) return;
  for (PlayerStatus* s : {a, b}) {
    s->shown_command = -1;
    s->shown_command_row = 0;
    s->shown_from_placeholder = 0;
  }
  // The records have changed sides, so exchanging these two values between them keeps each value
  // on the side where it was; the other fields move with their record.
  std::swap(a->stats_a, b->stats_a);
  std::swap(a->stats_b, b->stats_b);
}

REX_FUNC(StatusSlotsInit);
REX_FUNC(StatusHudStartStep);
REX_FUNC(StatusHudStartPlayer);
REX_FUNC(StatusPlaceHudElements);
REX_FUNC(HudResetPlayerElements);
REX_FUNC(StatusSetSkillIcons);
REX_FUNC(StatusPlaceSkillIcons);
REX_FUNC(StatusRefreshPlayer);
REX_FUNC(StatusRefreshBoth);
