// Sub-screen E's caption: one image of the caption pack at a time, drawn in
// black from the draw list with the fade's alpha. A positive fade counter
// fades in as it counts down to 0 (shown); a negative one fades out down to
// -15, where the next line takes over and fades in from 15 (or nothing is
// shown when there is none). A line of -1 shows the next line.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The caption task's work area (task +48).
struct ScreenECaptionWork {
  rex::be<int16_t> fade;  // +0 15..1 fading in, 0 shown, -1..-15 fading out
  uint8_t unused_2[2];
  rex::be<uint32_t> package;  // +4 the caption pack (file 912)
  rex::be<uint32_t> param;    // +8 made current with the pack
  rex::be<int16_t> line;      // +12 the image shown, -1 none
  rex::be<int16_t> next;      // +14 the image that follows, -1 none
  Vec4 position;              // +16 the centre and the depth
};
REX_CHECK_OFFSET(ScreenECaptionWork, package, 4);
REX_CHECK_OFFSET(ScreenECaptionWork, next, 14);
REX_CHECK_OFFSET(ScreenECaptionWork, position, 16);
REX_CHECK_SIZE(ScreenECaptionWork, 32);

// Queues the caption's draw at its depth - 1.0.
void ScreenECaptionUpdate(uint32_t task);
// Draws the caption's line at the fade's alpha, then steps the fade.
void ScreenECaptionDraw(uint32_t task, uint32_t unused);
