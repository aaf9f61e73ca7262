// The drawers that compute geometry at draw time: the falling part of the
// life bar, and the numeric counters with their icons.
#include <algorithm>
#include <cmath>

#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_drawers.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace k = hud_constants;

constexpr uint32_t kTrailDrawFlags = 0x40000822u;
constexpr int16_t kNextCellCharacter23 = 23;

// Weighted mean: f of 0 gives a and 1 gives b; f is not clamped here.
float Lerp(float a, float b, float f) { return qvr1::gf::Fma(b, f, a * (1.0f - f)); }

// A number at (x, y) in a style, aligned, drawn with a colour; its far end.
float DrawCounterNumber(int16_t style, uint16_t flags, int32_t value, float x, float y, float size,
                        const Vec4& colour) {
  // The record is built on the guest stack because HudDrawNumber takes a guest address, and it
  // lives only until this function returns.
  rex::GuestLocal<HudNumber> n;
  n->style = style;
  n->flags = flags;
  n->value = value;
  n->x = x;
  n->y = y;
  n->advance = size;
  n->height = size;
  n->colour = colour;
  return HudDrawNumber(n.address());
}

// The centre counters' number: style 1, right-aligned, at an element's offset.
void DrawCentreNumber(int32_t value, const HudElement& e, float bounce) {
  const BattleInterface& face = BattleIf();
  // The element's position is relative to the centre group's offset, so both are added; the bounce
  // below moves y only.
  const float x = face.hud_offset_x[kHudCentre] + e.position.x + k::kHudCentreCountX;
  const float y = face.hud_offset_y[kHudCentre] + (bounce + e.position.y + k::kHudCentreCountY);
  DrawCounterNumber(1, 0, value, x, y, k::kHudCentreCountSize, Vec4{1.0f, k::kHudAlpha, k::kHudAlpha, 1.0f});
}

}  // namespace

// Draws the stretch between the shown life and the trailing value as one or two strips of slot 5's
// rectangle. It does not compare the two values itself: HudDrawLifeGauge calls it only when the
// trail is the larger.
void HudDrawLifeTrail(int32_t side) {
  const PlayerStatus* s = HudStatusOnSide(side);
  if (s == nullptr) return;
  const HudElement& e = HudSlot(side, 5);
  const HudRect& p = gHudObjects->blocks_b[side][5];
  const HudRect& u = gHudObjects->blocks_c[side][5];
  const int32_t life = s->life_shown;
  const int32_t trail = s->life_trail;
  // Life is stacked in bars of 100, and the - 1 keeps a full bar in its own bar: 100 gives bar 0
  // with 100 units, 101 gives bar 1 with 1 unit. At 0 the division truncates to bar 0 with 0
  // units.
  const int32_t a = (life - 1) / 100;
  const int32_t b = (trail - 1) / 100;
  const int32_t sl = life - 100 * a;
  const int32_t tl = trail - 100 * b;
  // Within one bar the strip runs from life to trail: 230 and 270 give 0.3 to 0.7. Across bars it
  // starts at the bar's empty end, and a second strip below covers the rest.
  const float fs = k::kHudFill * static_cast<float>(a == b ? sl : 0);
  const float ft = k::kHudFill * static_cast<float>(tl);
  rex::GuestLocal<Vec4> corner_a;
  rex::GuestLocal<Vec4> corner_b;
  rex::GuestLocal<Vec4> uv_a;
  rex::GuestLocal<Vec4> uv_b;
  rex::GuestLocal<Vec4> colour;
  *corner_a = e.corner0;
  *corner_b = e.corner1;
  *uv_a = e.tex_coord0;
  *uv_b = e.tex_coord1;
  *colour = HudColourVec(k::kHudTrailColour);
  // Side 0 fills from x0 to x1 and side 1 from x1 to x0, so on side 1 the life end belongs to
  // corner_b and the trail end to corner_a. Texture u moves by the same fraction, so the image is
  // cut and not squeezed.
  if (side == 0) {
    corner_a->x = Lerp(p.x0, p.x1, fs);
    uv_a->x = Lerp(u.x0, u.x1, fs);
    corner_b->x = Lerp(p.x0, p.x1, ft);
    uv_b->x = Lerp(u.x0, u.x1, ft);
  } else {
    corner_b->x = Lerp(p.x1, p.x0, fs);
    uv_b->x = Lerp(u.x1, u.x0, fs);
    corner_a->x = Lerp(p.x1, p.x0, ft);
    uv_a->x = Lerp(u.x1, u.x0, ft);
  }
  const float centre_x = BattleIf().hud_offset_x[kHudCentre];
  const float centre_y = BattleIf().hud_offset_y[kHudCentre];
  auto place_x = [&](float x) { return (x + e.position.x) + centre_x; };
  for (rex::GuestLocal<Vec4>* c : {&corner_a, &corner_b}) {
    (*c)->x = place_x((*c)->x);
    (*c)->y = ((*c)->y + e.position.y) + centre_y;
    (*c)->z = (*c)->z + e.position.z;
  }
  *gDrawAuxFlag = 1u;
  TaskSetCurrentData(gHudResources->sprite_data, k::kHudSpriteSelector);
  PrimBeginKind4(kTrailDrawFlags, 0, e.texture_index, 68, 5);
  PrimVertexColorUV(corner_a.address(), colour.address(), uv_a.address());
  PrimVertexColorUV(corner_b.address(), colour.address(), uv_b.address());
  if (a != b) {
    // The upper bar has lost its first tl units and the lower bar everything above sl. With life
    // 180 and trail 230 the strips are 0 to 0.3 and 0.8 to 1; the maximum stops them overlapping
    // when sl is below tl.
    const float fm = k::kHudFill * static_cast<float>(std::max(sl, tl));
    if (side == 0) {
      // Only x and u change for the second strip; y and z were already placed above and must not
      // be offset again.
      corner_a->x = place_x(Lerp(p.x0, p.x1, fm));
      uv_a->x = Lerp(u.x0, u.x1, fm);
      corner_b->x = place_x(p.x1);
      uv_b->x = u.x1;
    } else {
      corner_b->x = place_x(Lerp(p.x1, p.x0, fm));
      uv_b->x = Lerp(u.x1, u.x0, fm);
      corner_a->x = place_x(p.x0);
      uv_a->x = u.x0;
    }
    PrimVertexColorUV(corner_a.address(), colour.address(), uv_a.address());
    PrimVertexColorUV(corner_b.address(), colour.address(), uv_b.address());
  }
  PrimFlush();
}

// Draws the number first, because side 1's icons are placed from where its digits end. Slots 72
// and 60 of side 0 serve both sides, so their position and colour are rewritten on each call.
void HudDrawPlayerCounter(int32_t side) {
  const BattleInterface& face = BattleIf();
  const PlayerStatus* sp = StatusOfPlayer(side);
  if (face.hud_enabled == 0 || face.hud_shown == 0 || sp == nullptr || sp->has_wins_shown == 0) return;
  const int32_t value = rex::GuestPtr<PlayerSkillRecord>(sp->hud_record)->wins_shown;
  const float w60 = std::fabs(gHudObjects->blocks_b[0][60].x1 - gHudObjects->blocks_b[0][60].x0);
  const float w72 = std::fabs(gHudObjects->blocks_b[0][72].x1 - gHudObjects->blocks_b[0][72].x0);
  float x = k::kHudCounterAnchors[side][0];
  // Side 0 leaves room for both icons before its left-aligned number, which puts icon 60 back on
  // the anchor at 330.
  if (side == 0) x = x + w60 + w72;
  x = x + face.hud_offset_x[kHudCentre];
  const float y = k::kHudCounterAnchors[side][1] + face.hud_offset_y[kHudCentre];
  const Vec4 colour = HudColourVec(k::kHudCounterColour);
  const float far_end =
      DrawCounterNumber(0, side == 0 ? kNumberLeftAligned : 0, value, x, y, k::kHudCounterSize, colour);
  const float f = side == 0 ? x : far_end;
  HudSelectSheet();
  HudElement& icon72 = HudSlot(0, 72);
  icon72.colour = colour;
  icon72.position = Vec4{f - w72, y, 0.0f, 1.0f};
  HudDrawSlot(0, 72);
  HudElement& icon60 = HudSlot(0, 60);
  const HudRect& c = gHudObjects->blocks_c[0][60];
  // From a value of 2 the icon takes the texture cell one cell height further along v; 0 and 1
  // keep the first cell.
  const float dv = value >= 2 ? std::fabs(c.y1 - c.y0) : 0.0f;
  icon60.tex_coord0 = Vec4{c.x0, c.y0 + dv, 1.0f, 1.0f};
  icon60.tex_coord1 = Vec4{c.x1, c.y1 + dv, 1.0f, 1.0f};
  icon60.position = Vec4{f - w72 - w60, y, 0.0f, 1.0f};
  icon60.colour = colour;
  HudDrawSlot(0, 60);
}

// Draws slot 58 and its number from the given side's record; the slot itself belongs to side 0
// whichever side is asked for.
void HudDrawCentreCounter(int32_t side) {
  const BattleInterface& face = BattleIf();
  const PlayerStatus* s = HudStatusOnSide(side);
  if (face.hud_enabled == 0 || face.hud_shown == 0 || s == nullptr || s->has_count_shown == 0 ||
      !HudSlotVisible(0, 58)) {
    return;
  }
  HudElement& e = HudSlot(0, 58);
  const int32_t value = rex::GuestPtr<PlayerSkillRecord>(s->hud_record)->count_shown;
  // At zero the icon takes on the look of that side's portrait. The values are written into the
  // slot and not put back here.
  if (value == 0) {
    const HudElement& portrait = HudSlot(side, 0);
    e.colour = portrait.colour;
    e.draw_flags = portrait.draw_flags;
    e.batch_state = portrait.batch_state;
  }
  const HudRect& c = gHudObjects->blocks_c[0][58];
  // Character 23 uses the cell one cell width further along u.
  const float du = s->character == kNextCellCharacter23 ? std::fabs(c.x1 - c.x0) : 0.0f;
  e.tex_coord0 = Vec4{c.x0 + du, c.y0, 1.0f, 1.0f};
  e.tex_coord1 = Vec4{c.x1 + du, c.y1, 1.0f, 1.0f};
  HudSelectSheet();
  HudSetSpriteOverride(s->counter_override_colour, static_cast<uint32_t>(int32_t{s->counter_override}));
  HudDrawSlot(0, 58);
  // Cleared before the number is drawn, so the override reaches the icon only.
  HudSetSpriteOverride(0, 0);
  DrawCentreNumber(value, e, s->counter_offset_y);
}

void HudDrawGroupCCount() {
  const HudResources& r = *gHudResources;
  // The block pointer is tested before the count is read through it; group_c_time is then passed
  // as the number's y offset.
  if (r.has_group_c == 0 || !HudSlotVisible(0, 74) || r.player_block0 == 0u) return;
  DrawCentreNumber(rex::GuestPtr<HudSetupBlock>(r.player_block0)->group_c, HudSlot(0, 74), r.group_c_time);
}

void HudDrawGroupBCount() {
  const HudResources& r = *gHudResources;
  if (r.has_group_b == 0 || !HudSlotVisible(0, 73) || r.player_block0 == 0u) return;
  DrawCentreNumber(rex::GuestPtr<HudSetupBlock>(r.player_block0)->group_b, HudSlot(0, 73), r.group_b_time);
}

REX_FUNC(HudDrawLifeTrail);
REX_FUNC(HudDrawPlayerCounter);
REX_FUNC(HudDrawCentreCounter);
REX_FUNC(HudDrawGroupCCount);
REX_FUNC(HudDrawGroupBCount);
