// The animated sprite: a task that shows one image of a sprite sheet at a fixed
// screen position and changes to another image by cross-fading, the outgoing
// image fading out while the incoming one fades in over it. Its owner only says
// which image comes next: an image index, -1 (fade out and rest) or -2 (fade
// out and end the task; later requests are ignored). Any other negative index
// is an image that draws nothing.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr int32_t kAnimSpriteNone = -1;  // pending image: fade out and rest
inline constexpr int32_t kAnimSpriteEnd = -2;   // pending image: fade out and end

enum AnimSpriteState : int32_t {
  kAnimSpriteIdle = 0,
  kAnimSpriteShowing = 1,
  kAnimSpriteFading = 2,
};

// The work area of the task (task +48).
struct AnimSpriteWork {
  rex::be<int32_t> state;          // +0 AnimSpriteState
  rex::be<uint32_t> sheet;         // +4 data block made current before drawing
  rex::be<uint32_t> sheet_param;   // +8
  rex::be<float> fade;             // +12 0.0 at rest, grows while fading
  rex::be<int32_t> current_image;  // +16 -1 = none
  rex::be<int32_t> pending_image;  // +20 -1 = none, -2 = end
  rex::be<float> brightness;       // +24 red, green and blue of the quad
  uint8_t unused_28[4];            //
  rex::be<float> x;                // +32 centre of the image
  rex::be<float> y;                // +36
  rex::be<float> z;                // +40 depth in the draw list and of the quad
  rex::be<float> scale;            // +44 1.0, not read
};
REX_CHECK_OFFSET(AnimSpriteWork, fade, 12);
REX_CHECK_OFFSET(AnimSpriteWork, brightness, 24);
REX_CHECK_OFFSET(AnimSpriteWork, x, 32);
REX_CHECK_SIZE(AnimSpriteWork, 48);

// Creates the sprite, idle and drawing nothing, at priority (priority & 0xFFFF)
// over the sheet with parameter (param & 0xFFFF), its centre at the three
// floats at `position`; the task, or 0 (logged) when none could be made.
uint32_t AnimSpriteCreate(uint32_t priority, uint32_t sheet, uint32_t param, uint32_t position, float brightness);
// Fades to `image` from the image shown; a fade under way ends at once in its
// incoming image, which becomes the outgoing one. Ignored once -2 was asked.
void AnimSpritePlay(uint32_t task, int32_t image);
// The task states: fading (two requests a frame, the incoming one nearer) and showing (one request).
void AnimSpriteStateFade(uint32_t task);
void AnimSpriteStateShow(uint32_t task);
// The draw-list callback: `work` is the task's work area, selector 0 the
// current image at opacity 1 - fade, otherwise the pending image at opacity
// fade and one unit nearer.
void AnimSpriteDraw(uint32_t work, uint32_t selector);
