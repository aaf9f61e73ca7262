// The 2D side of sub-screen E: its sprite elements (drawn with the board's
// scale and tint when linked to it), their animation drivers, the card
// picture of the special row, the cursor lines and the board's scale and
// tint animation.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The work area of the card picture task (task +48).
struct ScreenEPictureWork {
  rex::be<uint32_t> flags;    // +0 bit 0: centred horizontally
  rex::be<uint32_t> package;  // +4
  rex::be<uint32_t> param;    // +8
  rex::be<int16_t> image;     // +12
  uint8_t unused_14[2];
  rex::be<float> x, y, z;  // +16
};
REX_CHECK_OFFSET(ScreenEPictureWork, x, 16);
REX_CHECK_SIZE(ScreenEPictureWork, 28);

inline constexpr uint32_t kScreenEPictureCentred = 0x1;

// E's sprite descriptor set-up and animation driver over E's sprite-set
// table; the driver lets the longer track decide when a run ends.
void ScreenESpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenEElementAnimate(uint32_t task);
// Posts an element; one whose link word (the descriptor's +2) is not 0xFFFF
// is scaled by the board scale and tinted with the tint.
void ScreenEElementDraw(uint32_t task);
// The card picture, drawn in the tint on the special row once its indicator loops.
void ScreenEPictureDraw(uint32_t task);
// Queues the cursor lines; the draw list calls ScreenECursorDraw with the task.
void ScreenECursorTask(uint32_t task);
void ScreenECursorDraw(uint32_t task, uint32_t unused);
// Samples the board background's two tracks at their clocks into the board
// scale (x, y) and the tint. A time past a track's last key holds the last
// key; a time in the last frame of a looping track blends toward the first.
void ScreenEAnimateBoard();
