/*
 * Holds the HUD's resource block and slot elements, and turns the set-up block's timer, clock and
 * group values into display flags and digits. HudInit fills the layout and requests the files;
 * HudResourcesSetup later takes them over and builds the shared slots from that layout;
 * HudResetElements then puts the starting times in. From there the timer and clock setters change
 * texture rectangles and colours, picking digit cells from grids whose first cell stays in the
 * layout. HudTerm drops the files, while HudResourceBlockReset clears the block without doing so.
 */
#include "game/battle/hud/hud_resources.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/battle/battle_log.h"
#include "game/battle/hud/constants.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/data/run_once.h"
#include "game/core/math/guest_float.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(HudResources, gHudResources);
REX_GLOBAL(HudObjects, gHudObjects);

namespace {

constexpr uint32_t kHudOverrideColourNone = 0xFFFFFF00u;
constexpr uint32_t kSharedDrawFlags = 0x40001120u;
constexpr uint32_t kSharedGlowDraw = 0x800u;
constexpr uint64_t kSharedState = 68;
constexpr int32_t kTimerTens = 54;
constexpr int32_t kTimerUnits = 55;
constexpr int32_t kTimerTenths = 56;
constexpr int32_t kTimerHundredths = 57;
constexpr int32_t kTimerFrame = 58;
constexpr int32_t kClockMinutes = 66;
constexpr int32_t kClockSeconds = 68;
constexpr int32_t kClockFraction = 70;
constexpr int32_t kMenuCursorBar = 84;
constexpr int32_t kMenuCursorImage = 22;
constexpr int16_t kNextCellCharacter = 23;
constexpr int32_t kTimerColumns = 4;
constexpr int32_t kClockColumns = 5;
constexpr int32_t kTimerWarnFrames = 600;
// The largest values the two digits of a display show: 99 seconds, 99.
constexpr int32_t kTimerLargestShown = 99 * 60 + 59;
constexpr int32_t kClockPairLargest = 99;
// Below the infinite timer's -1, so one comparison with kInfiniteTimer tells whether a timer is
// shown at all.
constexpr int16_t kNoTimer = -2;
constexpr int16_t kInfiniteTimer = -1;
constexpr uint32_t kImageWidthAt = 16;

// The setters read the grid from the layout, not from the element, whose rectangle they overwrite;
// repeated calls therefore do not drift.
HudRect& LayoutC(int32_t slot) { return gHudObjects->blocks_c[0][slot]; }

// The texture rectangle (x and y only) of cell (column, row) of a grid of the entry's cell size.
void SetCell(HudElement& e, const HudRect& c, int32_t column, int32_t row) {
  // The cell's size comes from the layout rectangle. For a first cell of 0, 128 to 24, 160, column
  // 3 of row 1 gives 72, 160 to 96, 192.
  const float du = std::fabs(c.x1 - c.x0);
  const float dv = std::fabs(c.y1 - c.y0);
  const float u = c.x0 + static_cast<float>(column) * du;
  const float v = c.y0 + static_cast<float>(row) * dv;
  e.tex_coord0.x = u;
  e.tex_coord0.y = v;
  e.tex_coord1.x = u + du;
  e.tex_coord1.y = v + dv;
}

// Resets a shared slot from the layout, which HudLayoutFill must have filled. ApplyRow only ORs
// bits in, so without this reset the flags of an earlier set-up would remain.
void SharedSlotDefaults(int32_t k) {
  HudElement& e = HudSlot(0, k);
  const Vec4& a = gHudObjects->blocks_a[0][k];
  const HudRect& b = gHudObjects->blocks_b[0][k];
  const HudRect& c = gHudObjects->blocks_c[0][k];
  e.corner0 = Vec4{b.x0, b.y0, 0.0f, 1.0f};
  e.corner1 = Vec4{b.x1, b.y1, 0.0f, 1.0f};
  e.tex_coord0 = Vec4{c.x0, c.y0, 1.0f, 1.0f};
  e.tex_coord1 = Vec4{c.x1, c.y1, 1.0f, 1.0f};
  e.position = a;
  e.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  e.kind = 1;
  e.flags = 0u;
  e.draw_flags = kSharedDrawFlags;
  e.texture_index = -1;
  e.batch_state = 0u;
  e.angle = 0.0f;
  HudElementPlayer(e) = kHudCentre;
}

// One row of the shared slots' settings: the sprite, the draw flags and HUD flags ORed in, the state word 68, a colour.
struct SharedSlotRow {
  int32_t first, last;
  int32_t sprite_id;  // -1 keeps the default
  uint32_t draw_bits;
  uint32_t hud_bits;
  bool state68;
  const hud_constants::Colour* colour;
};

void ApplyRow(const SharedSlotRow& row) {
  for (int32_t k = row.first; k <= row.last; ++k) {
    HudElement& e = HudSlot(0, k);
    if (row.sprite_id >= 0) e.texture_index = row.sprite_id;
    e.draw_flags = e.draw_flags | row.draw_bits;
    e.flags = e.flags | row.hud_bits;
    if (row.state68) e.batch_state = kSharedState;
    if (row.colour != nullptr) e.colour = HudColourVec(*row.colour);
  }
}

// The rows build on each other over the defaults: slot 72 gets its sprite from the first table and
// its 0x60 flags only when the clock is shown. Slots 54 to 57 keep texture index -1 while there is
// no timer.
void SharedSlotSettings(const HudResources& r, int16_t timer) {
  namespace k = hud_constants;
  const SharedSlotRow always[] = {
      {50, 51, 20, 0, 0, false, nullptr},
      {52, 52, 19, kSharedGlowDraw, 0x60, true, &k::kHudColourDefault},
      {53, 53, 19, kSharedGlowDraw, 0x61, true, nullptr},
      {58, 58, 20, 0, 0x60, false, nullptr},
      {59, 59, 20, 0, 0, false, nullptr},
      {60, 60, 19, 0, 0, false, nullptr},
      {72, 72, 19, 0, 0, false, nullptr},
      {73, 73, 20, kSharedGlowDraw, 0x60, true, nullptr},
      {74, 74, 20, 0, 0x60, false, nullptr},
      {75, 83, 21, kSharedGlowDraw, 0, true, &k::kHudColourMenuFrame},
      {84, 84, 22, 0, 0x01, false, nullptr},
      {85, 85, -1, 0, 0x01, false, nullptr},
      {86, 88, 23, kSharedGlowDraw, 0x01, true, &k::kHudColourMenuPage},
      {89, 91, 23, kSharedGlowDraw, 0x01, true, nullptr},
  };
  for (const SharedSlotRow& row : always) ApplyRow(row);
  if (r.has_set_a != 0) {
    ApplyRow({kTimerTens, kTimerTens, 19, kSharedGlowDraw, 0, true, &k::kHudColourTimer});
    // The infinite image takes slot 54 alone: its rectangle replaces the tens digit's, and slots
    // 55 to 57 are left without a sprite because the timer is below 0.
    if (timer == kInfiniteTimer) {
      HudElement& e = HudSlot(0, kTimerTens);
      e.corner0 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
      e.corner1 = Vec4{k::kHudInfiniteSize[0], k::kHudInfiniteSize[1], 0.0f, 1.0f};
      e.tex_coord0 = Vec4{k::kHudInfiniteUV[0], k::kHudInfiniteUV[1], 1.0f, 1.0f};
      e.tex_coord1 = Vec4{k::kHudInfiniteUV[2], k::kHudInfiniteUV[3], 1.0f, 1.0f};
    }
    if (timer >= 0) {
      ApplyRow({kTimerUnits, kTimerHundredths, 19, kSharedGlowDraw, 0, true, &k::kHudColourTimer});
      // Set after ApplyRow, which writes the whole colour with its alpha.
      HudSlot(0, kTimerTenths).colour.w = k::kHudFractionAlpha;
      HudSlot(0, kTimerHundredths).colour.w = k::kHudFractionAlpha;
    }
    ApplyRow({kTimerTens, kTimerFrame, -1, 0, 0x60, false, nullptr});
  }
  if (r.has_set_d != 0) {
    ApplyRow({63, 71, 19, 0, 0x60, false, &k::kHudColourClock});
    ApplyRow({72, 72, -1, 0, 0x60, false, nullptr});
  }
}

// The character shown on side 1, or -1.
int16_t SideOneCharacter() {
  const uint32_t record = BattleIf().status_records_b[1];
  return record == 0 ? int16_t{-1} : int16_t{rex::GuestPtr<PlayerStatus>(record)->character};
}

bool SideOneFlagA() {
  const uint32_t record = BattleIf().status_records_b[1];
  return record != 0 && rex::GuestPtr<PlayerStatus>(record)->char_flag_a != 0;
}

// Slot 84 centred on its offset, as wide as image 22 of the sprite sheet.
void CentreCursorBar(const HudResources& r) {
  const uint32_t image = r.sprite_data == 0u ? 0u : SpriteSheetImageRecordOf(r.sprite_data, kMenuCursorImage);
  if (image == 0u) {
    BattleLog().error("hud: the sprite sheet has no image {}; the menu's cursor bar keeps its width", kMenuCursorImage);
    return;
  }
  // The width is a 16-bit field of the image record. An image 480 wide gives corners at -240 and
  // 240 and texture x from 0 to 480; the y values stay those of the layout.
  const int32_t w = rex::Load<int16_t>(image + kImageWidthAt);
  const float half = static_cast<float>(w / 2);
  HudElement& e = HudSlot(0, kMenuCursorBar);
  e.corner0.x = -half;
  e.corner1.x = half;
  e.tex_coord0.x = 0.0f;
  e.tex_coord1.x = static_cast<float>(w);
}

// Takes a HUD file's request over: its data, or 0 (logged by the helper).
uint32_t TakeHudFile(rex::be<uint32_t>& word) { return word == 0u ? 0u : BattleFileTake(word); }

}  // namespace

// Side 0's array also holds the shared slots, so the two sides have separate limits. The fallback
// keeps the reference valid, but a write through it lands in side 0's slot 0.
HudElement& HudSlot(int32_t side, int32_t slot) {
  if (side == 0 && slot >= 0 && slot < kHudSharedSlots) return gHudObjects->side0[slot];
  if (side == 1 && slot >= 0 && slot < kHudSideSlots) return gHudObjects->side1[slot];
  BattleLog().error("hud: side {} has no slot {}; slot 0 of side 0 stands in", side, slot);
  return gHudObjects->side0[0];
}

void HudInit() {
  HudResources& r = *gHudResources;
  BattleInterface& face = BattleIf();
  face.resources = gHudResources.address();
  r.player_block0 = rex::GuestAddressOf(&face.player_block[0]);
  r.watch_enabled = 0;
  r.setup = face.setup;
  HudLayoutFill();
  BattleFileRequest(hud_constants::kHudCommonDataFile, r.req_common);
  // An id of -1 stands for no file: nothing is requested, and a word left at 0 makes TakeHudFile
  // return 0.
  if (hud_constants::kHudFileIds[0] != -1) BattleFileRequest(hud_constants::kHudFileIds[0], r.req_sprites);
  if (hud_constants::kHudFileIds[1] != -1) BattleFileRequest(hud_constants::kHudFileIds[1], r.req_shapes);
}

void HudResourcesSetup() {
  HudResources& r = *gHudResources;
  const HudSetupBlock* setup = HudSetup();
  // No set-up block counts as no timer. A round_timer of -1 (infinite) or more turns set A on, so
  // 0 is a valid time.
  const int16_t timer = setup == nullptr ? kNoTimer : int16_t{setup->round_timer};
  r.has_set_a = timer >= kInfiniteTimer ? 1 : 0;
  // A clock of 0 counts as shown, whereas the groups need a value above 0.
  r.has_set_d = setup != nullptr && setup->clock >= 0 ? 1 : 0;
  r.has_group_c = setup != nullptr && setup->group_c > 0 ? 1 : 0;
  r.has_group_b = setup != nullptr && setup->group_b > 0 ? 1 : 0;
  // On when the timer, group B or group C is on; the clock alone does not count.
  r.has_centre = (r.has_set_a | r.has_group_c | r.has_group_b) != 0 ? 1 : 0;
  r.common_data = TakeHudFile(r.req_common);
  if (r.common_data != 0u) RunOnce(r.common_data);
  r.sprite_data = TakeHudFile(r.req_sprites);
  if (r.sprite_data != 0u) RunOnce(r.sprite_data);  // the sheet is a texture set: its preparation makes its textures
  r.shape_data = TakeHudFile(r.req_shapes);
  if (r.shape_data != 0u) ShapeDataRelocate(r.shape_data);
  // From here the order matters: defaults first, then the settings over them, then the changes to
  // single slots, which the defaults would otherwise overwrite.
  for (int32_t k = kHudSideSlots; k < kHudSharedSlots; ++k) SharedSlotDefaults(k);
  SharedSlotSettings(r, timer);
  // Character 23 on side 1 uses the cell one width to the right. The defaults above have just
  // reset the rectangle, so a second set-up does not shift it twice.
  if (SideOneCharacter() == kNextCellCharacter) {
    const HudRect& c = LayoutC(kTimerFrame);
    const float du = std::fabs(c.x1 - c.x0);
    HudElement& e = HudSlot(0, kTimerFrame);
    e.tex_coord0.x = e.tex_coord0.x + du;
    e.tex_coord1.x = e.tex_coord1.x + du;
  }
  // Needs the sheet taken above, since it reads the image's width from it.
  CentreCursorBar(r);
}

void HudResetElements() {
  HudResources& r = *gHudResources;
  r.watch_enabled = 0;
  // This can only turn the centre on; HudResourcesSetup is what works it out afresh.
  if (SideOneFlagA()) r.has_centre = 1;
  r.group_b_override = 0;
  r.group_c_override = 0;
  r.centre_override = 0;
  // Marks the pairs as not yet shown, so that the next HudSetClock writes them even where the
  // digits would be the same.
  r.clock_minutes = -1;
  r.clock_seconds = -1;
  r.clock_fraction = -1;
  r.group_b_time = 0.0f;
  r.group_b_override_colour = kHudOverrideColourNone;
  r.group_c_override_colour = kHudOverrideColourNone;
  r.centre_override_colour = kHudOverrideColourNone;
  const HudSetupBlock* setup = HudSetup();
  if (setup == nullptr) return;
  // The infinite timer has an image instead of digits, so it is not given cells.
  if (r.has_set_a != 0 && setup->round_timer != kInfiniteTimer) HudSetTimer(setup->round_timer);
  if (r.has_set_d != 0) HudSetClock(setup->clock);
}

// The files go back through their words: a request still loading is closed, a taken file released.
void HudTerm() {
  HudResources& r = *gHudResources;
  BattleFileDrop(r.req_common);
  BattleFileDrop(r.req_sprites);
  BattleFileDrop(r.req_shapes);
  // Cleared only after the drops, which need the request words.
  r = HudResources{};
}

void HudResourceBlockReset() { *gHudResources = HudResources{}; }

void HudSetTimer(int32_t frames) {
  if (frames < 0) return;
  HudSetTimerSeconds(frames);
  HudSetTimerFraction(frames);
  // At 0 the digits change but the colours stay as they were. Otherwise 600 frames still take the
  // normal colour and 599 the warning one.
  if (frames == 0) return;
  const hud_constants::Colour& colour =
      frames >= kTimerWarnFrames ? hud_constants::kHudColourTimer : hud_constants::kHudColourWarn;
  HudSlot(0, kTimerTens).colour = HudColourVec(colour);
  HudSlot(0, kTimerTenths).colour = HudColourVec(colour);
  HudSlot(0, kTimerTenths).colour.w = hud_constants::kHudFractionAlpha;
}

// A time of 99 seconds or more shows 99.
void HudSetTimerSeconds(int32_t frames) {
  if (frames < 0) return;
  const int32_t shown = std::min(frames, kTimerLargestShown);
  // For 4530 frames, 4530 / 600 is 7 tens and 75 % 10 is 5 units. In the four-column grid 7 is
  // column 3 of row 1 and 5 is column 1 of row 1.
  const int32_t tens = shown / 600;
  const int32_t units = (shown / 60) % 10;
  SetCell(HudSlot(0, kTimerTens), LayoutC(kTimerTens), tens % kTimerColumns, tens / kTimerColumns);
  SetCell(HudSlot(0, kTimerUnits), LayoutC(kTimerUnits), units % kTimerColumns, units / kTimerColumns);
}

void HudSetTimerFraction(int32_t frames) {
  if (frames < 0) return;
  // Whole seconds are left out here: 4530 frames leave 30.
  const float f = static_cast<float>(frames % 60);
  const int32_t a = qvr1::gf::ToInt32Saturating(f * hud_constants::kHudTimerKa);
  const int32_t b = qvr1::gf::ToInt32Saturating(f * hud_constants::kHudTimerKb);
  SetCell(HudSlot(0, kTimerTenths), LayoutC(kTimerTenths), ((a % 10) + 10) % 10, 0);
  SetCell(HudSlot(0, kTimerHundredths), LayoutC(kTimerHundredths), ((b % 10) + 10) % 10, 0);
}

void HudSetClock(int32_t frames) {
  if (frames < 0) return;
  HudResources& r = *gHudResources;
  // 5000 frames are 1 minute, 23 seconds and 20 frames; a pair is written only when its value
  // differs from the one last stored.
  const int32_t minutes = frames / 3600;
  if (minutes != r.clock_minutes) {
    HudSetClockPair(kClockMinutes, minutes);
    // Capped to fit 16 bits. Above 32767 minutes the comparison always differs, so the pair is
    // simply written again as 99.
    r.clock_minutes = static_cast<int16_t>(std::min(minutes, 0x7FFF));
  }
  const int32_t seconds = (frames % 3600) / 60;
  if (seconds != r.clock_seconds) {
    HudSetClockPair(kClockSeconds, seconds);
    r.clock_seconds = static_cast<int16_t>(seconds);
  }
  const int32_t fraction = qvr1::gf::ToInt32Saturating(static_cast<float>(frames % 60) * hud_constants::kHudClockK1 *
                                                       hud_constants::kHudClockK2);
  if (fraction != r.clock_fraction) {
    HudSetClockPair(kClockFraction, fraction);
    r.clock_fraction = static_cast<int16_t>(fraction);
  }
}

// A value of 100 or more shows 99; a slot outside the clock's pairs is refused, logged.
void HudSetClockPair(int32_t slot, int32_t value) {
  if (slot < 0 || slot + 1 >= kHudSharedSlots) {
    BattleLog().error("hud: the clock has no digit pair at slot {}", slot);
    return;
  }
  const int32_t shown = std::clamp(value, 0, kClockPairLargest);
  // Both digits use the first slot's grid, five cells to a row. A value of 47 puts 4 in column 4
  // of row 0 and 7 in column 2 of row 1.
  const HudRect& c = LayoutC(slot);
  for (const auto& [s, digit] : {std::pair{slot, shown / 10}, std::pair{slot + 1, shown % 10}}) {
    SetCell(HudSlot(0, s), c, digit % kClockColumns, digit / kClockColumns);
  }
}

REX_FUNC(HudInit);
REX_FUNC(HudResourcesSetup);
REX_FUNC(HudResetElements);
REX_FUNC(HudTerm);
REX_FUNC(HudResourceBlockReset);
REX_FUNC(HudSetTimer);
REX_FUNC(HudSetTimerSeconds);
REX_FUNC(HudSetTimerFraction);
REX_FUNC(HudSetClock);
REX_FUNC(HudSetClockPair);
