/*
 * Draws HUD elements as two-corner sprites through the primitive batches. A set-up call opens a
 * batch with the element's flags, colour and texture, draw calls emit corner pairs into it, and
 * PrimFlush ends the run. The override pair and the cached state word sit in the shared HudDraw()
 * state, so an override has to be set before the set-up call that is to use it, and it stays on
 * until the level is set back to 0.
 */
#include "game/battle/hud/hud_sprite.h"

#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/hud/constants.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kSpriteOverrideBit = 0x8000;
constexpr uint32_t kGlowDrawFlag = 0x800;
constexpr uint64_t kHudStateWord = 68;
constexpr uint64_t kHudSecondState = 5;
constexpr uint32_t kLowModeBits = 0xFFF;

Vec4 SpriteCorner(const Vec4& corner, const Vec4& offset) {
  return {corner.x + offset.x, corner.y + offset.y, corner.z + offset.z, corner.w};
}

void SpriteEmit(rex::GuestLocal<Vec4>& p, rex::GuestLocal<Vec4>& q, const HudElement& e) {
  rex::GuestLocal<Vec4> uv_a;
  rex::GuestLocal<Vec4> uv_b;
  *uv_a = e.tex_coord0;
  *uv_b = e.tex_coord1;
  PrimVertexUV(p.address(), uv_a.address());
  PrimVertexUV(q.address(), uv_b.address());
}

// Moves the caller's own corners, so it has to come after the plain sprite. For y = 100 the first
// copy lies at 99 and the second at 99 + k::kHudGlowStep.
void SpriteGlowCopies(rex::GuestLocal<Vec4>& p, rex::GuestLocal<Vec4>& q, const HudElement& e) {
  namespace k = hud_constants;
  const uint32_t saved = gDrawModeWords->word[0];
  // Only the low 12 bits change: 0x0003001B keeps 0x00030000 and takes the glow bits. The word is
  // put back after PrimFlush, so both copies are flushed under it.
  gDrawModeWords->word[0] = (saved & ~kLowModeBits) | k::kHudGlowModeBits;
  rex::GuestLocal<Vec4> colour;
  *colour = e.colour;
  colour->w = colour->w * k::kHudGlowFactor;
  PrimBeginKind4(e.draw_flags | kGlowDrawFlag, colour.address(), e.texture_index, kHudStateWord, kHudSecondState);
  p->y = p->y - 1.0f;
  q->y = q->y - 1.0f;
  SpriteEmit(p, q, e);
  p->y = p->y + k::kHudGlowStep;
  q->y = q->y + k::kHudGlowStep;
  SpriteEmit(p, q, e);
  PrimFlush();
  gDrawModeWords->word[0] = saved;
}

}  // namespace

void HudSpriteSetup(uint32_t element) {
  const HudElement& e = *rex::GuestPtr<HudElement>(element);
  const HudDrawState& state = HudDraw();
  const bool overridden = state.sprite_override_on != 0u;
  // The bit follows the override alone, whatever the element's own flags hold: 0x40001120 becomes
  // 0x40009120 while an override is on.
  const uint32_t flags = overridden ? (e.draw_flags | kSpriteOverrideBit) : (e.draw_flags & ~kSpriteOverrideBit);
  PrimBeginKind4(flags, element + offsetof(HudElement, colour), e.texture_index, e.batch_state, kHudSecondState);
  if (overridden) DrawSetStatePair(state.sprite_override_value, state.sprite_override_on);
}

void HudDrawSprite(uint32_t element) {
  const HudElement& e = *rex::GuestPtr<HudElement>(element);
  rex::GuestLocal<Vec4> p;
  rex::GuestLocal<Vec4> q;
  *p = SpriteCorner(e.corner0, e.position);
  *q = SpriteCorner(e.corner1, e.position);
  const int32_t player = HudElementPlayer(e);
  HudAdjustPosition(p.address(), e.flags, player);
  HudAdjustPosition(q.address(), e.flags, player);
  SpriteEmit(p, q, e);
  if ((e.flags & kHudGlow) != 0u) SpriteGlowCopies(p, q, e);
}

void HudSpriteSetupAndDraw(uint32_t element) {
  HudSpriteSetup(element);
  HudDrawSprite(element);
  PrimFlush();
}

void HudAdjustPosition(uint32_t point, uint32_t hud_flags, int32_t player) {
  if ((hud_flags & kHudOffsets) == 0u) return;
  // kHudCentre is itself a valid index, filled by HudCreateTasks, so the bound includes it.
  if (player < 0 || player > kHudCentre) {
    BattleLog().error("hud: an element names player {}, who has no HUD offsets; it keeps its place", player);
    return;
  }
  Vec4& v = *rex::GuestPtr<Vec4>(point);
  if ((hud_flags & kHudOffsetX) != 0u) v.x = v.x + BattleIf().hud_offset_x[player];
  if ((hud_flags & kHudOffsetY) != 0u) v.y = v.y + BattleIf().hud_offset_y[player];
}

void HudSetDrawStateCached(uint32_t value) {
  HudDrawState& state = HudDraw();
  // HudBeginTask zeroes the cached word and the flag together, so a first call with 0 swaps
  // nothing.
  if (state.cached_draw_state == value) return;
  DrawSwapStateFlag(0, value);
  state.cached_draw_state = value;
}

// The level doubles as the switch: 0 turns the override off.
void HudSetSpriteOverride(uint32_t colour, uint32_t level) {
  HudDraw().sprite_override_value = colour;
  HudDraw().sprite_override_on = level;
}

REX_FUNC(HudSpriteSetup);
REX_FUNC(HudDrawSprite);
REX_FUNC(HudSpriteSetupAndDraw);
REX_FUNC(HudAdjustPosition);
REX_FUNC(HudSetDrawStateCached);
REX_FUNC(HudSetSpriteOverride);
