// Panel sprites of the fixed HUD atlas and the full-frame backdrop.
#include <cmath>

#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_sprite.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kFixedSpriteDrawFlags = 0x40001822;
constexpr uint32_t kBackdropDrawFlags = 0x900;
constexpr uint32_t kBackdropMode = 0x00030000;
constexpr uint32_t kBackdropBuilt = 1;

}  // namespace

// Opens the batch for the fixed atlas and leaves it open: HudDrawPanel calls may follow, and
// PrimFlush has to end it, as HudDrawPanelSprite does.
void HudSetupFixedSprite() {
  *gDrawAuxFlag = 1u;
  TaskSetCurrentData(gHudResources->sprite_data, hud_constants::kHudSpriteSelector);
  PrimBeginKind4(kFixedSpriteDrawFlags, 0, hud_constants::kHudFixedAtlas, 68, 5);
}

// Adds one panel to the batch already open and returns its width, so that a caller can set panels
// side by side. An index outside the table adds nothing and returns 0.
float HudDrawPanel(int32_t index, uint32_t panel_flags, float x, float y) {
  namespace k = hud_constants;
  if (index < 0 || index >= k::kHudPanelCount) return 0.0f;
  const k::PanelRect& r = k::kHudPanels[index];
  // A rectangle may run right to left or bottom to top to mirror its picture; the absolute value
  // keeps the size on screen positive.
  const float width = std::fabs(r.u_right - r.u_left);
  const float height = std::fabs(r.v_bottom - r.v_top);
  // With right alignment x is the panel's right edge: x 200 and width 40 give a left edge of 160.
  const float left = (panel_flags & kPanelRightAligned) != 0u ? x - width : x;
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> corner;
  rex::GuestLocal<Vec4> uv;
  *colour = Vec4{1.0f, 1.0f, 1.0f, (panel_flags & kPanelOpaque) != 0u ? 1.0f : k::kHudAlpha};
  *corner = Vec4{left, y, 0.0f, 1.0f};
  *uv = Vec4{r.u_left, r.v_top, 1.0f, 1.0f};
  PrimVertexColorUV(corner.address(), colour.address(), uv.address());
  *corner = Vec4{left + width, y + height, 0.0f, 1.0f};
  *uv = Vec4{r.u_right, r.v_bottom, 1.0f, 1.0f};
  PrimVertexColorUV(corner.address(), colour.address(), uv.address());
  return width;
}

float HudDrawPanelSprite(int32_t index, uint32_t panel_flags, float x, float y) {
  HudSetupFixedSprite();
  const float width = HudDrawPanel(index, panel_flags, x, y);
  PrimFlush();
  return width;
}

// The far corner follows the frame's size: it is built again whenever the size changed since.
void HudDrawBackdrop(uint32_t colour) {
  HudDrawState& state = HudDraw();
  const float width = *gFrameWidth;
  const float height = *gFrameHeight;
  if ((state.backdrop_ready & kBackdropBuilt) == 0u || state.backdrop_built_for != width ||
      state.backdrop_built_for_height != height) {
    state.backdrop_ready = state.backdrop_ready | kBackdropBuilt;
    state.backdrop_corner = Vec4{width, height, 0.0f, 1.0f};
    state.backdrop_built_for = width;
    state.backdrop_built_for_height = height;
  }
  // The mode word is swapped only for this draw; the old value goes back after the flush, so later
  // draws find it unchanged.
  const uint32_t old = DrawSwapModeWord(0, kBackdropMode);
  PrimBeginKind4(kBackdropDrawFlags, colour, kNoTextureIndex, 68, 0);
  rex::GuestLocal<Vec4> near_corner;
  *near_corner = Vec4{hud_constants::kHudBackdropNear[0], hud_constants::kHudBackdropNear[1], 0.0f, 1.0f};
  // The far corner is passed by its address inside the interface block, so HudDrawState has to sit
  // at that block's start.
  PrimVertex2(near_corner.address(), gBattleInterfaceBlock.address() + offsetof(HudDrawState, backdrop_corner));
  PrimFlush();
  DrawSwapModeWord(0, old);
}

REX_FUNC(HudSetupFixedSprite);
REX_FUNC(HudDrawPanel);
REX_FUNC(HudDrawPanelSprite);
REX_FUNC(HudDrawBackdrop);
