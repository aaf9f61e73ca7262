/*
 * Draws a whole number as a row of digit quads in one batch, working from the units digit
 * leftwards. HudDrawNumber reads a HudNumber record in guest memory, takes the digit grid from the
 * style table and returns the number's far end, which a caller can use to place what comes next.
 */
#include <iterator>

#include "game/battle/battle_log.h"
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kDigitColumns = 5;
constexpr int32_t kResourceDataWords = 4;  // sprite, shape and two words past them

struct NumberBatch {
  uint32_t draw_flags;
  uint64_t state;
};

// The 68 mode wins when both mode flags are set; with neither, other draw flags go with state 0.
NumberBatch NumberBatchOf(uint16_t flags) {
  if ((flags & kNumberMode68) != 0) return {0x40000920u, 68u};
  if ((flags & kNumberMode72) != 0) return {0x40000920u, 72u};
  return {0x40001120u, 0u};
}

}  // namespace

float HudDrawNumber(uint32_t number) {
  namespace k = hud_constants;
  const HudNumber& n = *rex::GuestPtr<HudNumber>(number);
  const int32_t value = n.value < 0 ? 0 : int32_t{n.value};
  // Starts at 1 so that 0 still draws one digit.
  int32_t count = 1;
  for (int32_t v = value; v >= 10; v /= 10) ++count;
  const float advance = n.advance;
  const bool left = (n.flags & kNumberLeftAligned) != 0;
  // The left edge of the units digit. With value 345, advance 10 and x 100, left alignment starts
  // at 120 and returns 130; otherwise the digits stand at 90, 80 and 70 and the return is 70.
  float edge = left ? n.x + static_cast<float>(count - 1) * advance : n.x - advance;
  const float far_end = left ? n.x + static_cast<float>(count) * advance : n.x - static_cast<float>(count) * advance;
  const int32_t style_index = n.style;
  if (style_index < 0 || style_index >= static_cast<int32_t>(std::size(k::kHudDigitStyles))) {
    BattleLog().error("hud: digit style {} is not in the style table; the number is not drawn", style_index);
    // The far end needs no style, so a caller gets the same position even when nothing is drawn.
    return far_end;
  }
  const k::DigitStyle& style = k::kHudDigitStyles[style_index];
  const int32_t data_index = style.data_index >= 0 && style.data_index < kResourceDataWords ? style.data_index : 0;
  *gDrawAuxFlag = 1u;
  TaskSetCurrentData(rex::Load<uint32_t>(gHudResources.address() + offsetof(HudResources, sprite_data) +
                                         4u * static_cast<uint32_t>(data_index)),
                     style.selector);
  const NumberBatch batch = NumberBatchOf(n.flags);
  // The colour is passed as the address of the field in the caller's record.
  PrimBeginKind4(batch.draw_flags, number + offsetof(HudNumber, colour), style.sprite_id, batch.state, 5);
  rex::GuestLocal<Vec4> corner_a;
  rex::GuestLocal<Vec4> corner_b;
  rex::GuestLocal<Vec4> uv_a;
  rex::GuestLocal<Vec4> uv_b;
  int32_t w = value;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t d = w % 10;
    // The cells run five to a row: digit 7 takes column 2 of row 1.
    const float u = style.origin_u + static_cast<float>(d % kDigitColumns) * style.cell_u;
    const float v = style.origin_v + static_cast<float>(d / kDigitColumns) * style.cell_v;
    *corner_a = Vec4{edge, n.y, 0.0f, 1.0f};
    *corner_b = Vec4{edge + advance, n.y + n.height, 0.0f, 1.0f};
    *uv_a = Vec4{u, v, 1.0f, 1.0f};
    *uv_b = Vec4{u + (style.cell_u - k::kHudAlpha), v + (style.cell_v - k::kHudAlpha), 1.0f, 1.0f};
    PrimVertexUV(corner_a.address(), uv_a.address());
    PrimVertexUV(corner_b.address(), uv_b.address());
    edge = edge - advance;
    w /= 10;
  }
  PrimFlush();
  return far_end;
}

REX_FUNC(HudDrawNumber);
