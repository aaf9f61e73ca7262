// The HUD's sprite layer over the render core's primitive batches: a sprite
// batch for an element with the optional colour override, an element placed
// with its player's HUD offsets and followed by its two glow copies, a
// number from a digit atlas, panel sprites of the fixed atlas, the
// full-frame backdrop, and the cached draw-state word.
#pragma once

#include <cstdint>

#include "game/battle/hud/hud_resources.h"
#include "game/core/math/math_types.h"

// The number record HudDrawNumber reads (a caller may embed it). [HudNumber]
struct HudNumber {
  rex::be<int16_t> style;   // +0 a digit style
  rex::be<uint16_t> flags;  // +2 kNumberLeftAligned, kNumberMode68, kNumberMode72
  rex::be<int32_t> value;   // +4 negative shows 0
  uint8_t unused_8[24];
  rex::be<float> x;  // +32 anchor
  rex::be<float> y;  // +36 top of the digits
  uint8_t unused_40[8];
  rex::be<float> advance;  // +48 width of a digit cell
  rex::be<float> height;   // +52
  uint8_t unused_56[8];
  Vec4 colour;  // +64
};
REX_CHECK_OFFSET(HudNumber, value, 4);
REX_CHECK_OFFSET(HudNumber, x, 32);
REX_CHECK_OFFSET(HudNumber, advance, 48);
REX_CHECK_OFFSET(HudNumber, colour, 64);
REX_CHECK_SIZE(HudNumber, 80);
inline constexpr uint16_t kNumberLeftAligned = 0x1;
inline constexpr uint16_t kNumberMode68 = 0x2;
inline constexpr uint16_t kNumberMode72 = 0x4;

// Panel flags of HudDrawPanel.
inline constexpr uint32_t kPanelOpaque = 0x1;
inline constexpr uint32_t kPanelRightAligned = 0x2;

// The draw mode the HUD begin task sets for the HUD pass, which drawers that change it restore.
inline constexpr uint32_t kHudPassDrawMode = 0x0003001B;

// Opens a sprite batch for the element at `element`.
void HudSpriteSetup(uint32_t element);
// Emits the element's two corners into the open batch, then its glow copies when it has the glow bit.
void HudDrawSprite(uint32_t element);
void HudSpriteSetupAndDraw(uint32_t element);
// Adds the offsets of `player` that bits 0x20 (x) and 0x40 (y) of `hud_flags` select to the point at `point`.
void HudAdjustPosition(uint32_t point, uint32_t hud_flags, int32_t player);
void HudSetDrawStateCached(uint32_t value);
void HudSetSpriteOverride(uint32_t colour, uint32_t level);
// Draws the number at `number` as one batch; the x of its far end.
float HudDrawNumber(uint32_t number);
void HudSetupFixedSprite();
// Emits panel `index` at (x, y) into the open batch; its width, 0.0 for an index outside 0..25.
float HudDrawPanel(int32_t index, uint32_t panel_flags, float x, float y);
float HudDrawPanelSprite(int32_t index, uint32_t panel_flags, float x, float y);
// Draws an untextured rectangle over the whole frame in the colour at `colour`.
void HudDrawBackdrop(uint32_t colour);
