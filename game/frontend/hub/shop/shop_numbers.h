// Sub-screen E's numbers: values drawn with the digit glyphs of a sprite set
// (image base + d is digit d; the first frames of images base to base + 5
// place the six digit places), the price task and the points counter that
// rolls the shown points toward the player's with a tick and a closing sound.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The work area of a number task and of the points counter (task +48).
struct ScreenENumberWork {
  uint8_t unused_0[20];
  rex::be<int32_t> value;     // +20 the value shown
  rex::be<uint32_t> element;  // +24 a price number's element task
  uint8_t unused_28[4];
  Vec4 offset;  // +32 added to every digit place
};
REX_CHECK_OFFSET(ScreenENumberWork, value, 20);
REX_CHECK_OFFSET(ScreenENumberWork, offset, 32);
REX_CHECK_SIZE(ScreenENumberWork, 48);

inline constexpr int32_t kScreenENumberLargest = 999999;  // larger values show as this

// Queues one draw of each digit of `value` (no leading zeros; 0 is one
// digit) from sprite set `set` with glyph base `base`, offset by the Vec4 at
// `offset`; set 2 is drawn in the tint. Values from 1,000,000 show as
// 999,999, negative ones as 0; a set whose sheet lacks a glyph or place
// image draws nothing (logged once per set).
void ScreenEDrawNumber(int32_t set, int32_t base, int32_t value, uint32_t offset);
// The price task: its value from sprite set 2, glyphs from image 24.
void ScreenENumberTask(uint32_t task);
// The points counter, once the points panel's driver loops: 33 points a
// frame toward the active player's points, a tick at once and then every 11
// frames while it counts, the closing sound when it arrives; drawn from set
// 3, glyphs from image 4.
void ScreenEPointsCounter(uint32_t task);
