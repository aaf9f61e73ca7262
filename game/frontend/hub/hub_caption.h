// The caption task of the menu screens: one image of its data block drawn as
// a quad centred on its point, cross-fading from one image to the next. A
// positive fade counter fades in as it counts down to 0, 0 is full strength,
// a negative counter fades out as it counts down to -15; at -15 the next
// image becomes the one shown and, unless it is -1, fades in from 15.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The caption task's work area (task +48).
struct HubCaptionWork {
  rex::be<uint32_t> data;        // +48 data block of the images
  rex::be<uint32_t> data_param;  // +52
  rex::be<int32_t> shown;        // +56 the image shown, -1 = none
  rex::be<int32_t> next;         // +60 the image that follows, -1 = none
  rex::be<int32_t> fade;         // +64 fade counter
  uint8_t unused_20[12];
  Vec4 centre;  // +80
};
REX_CHECK_OFFSET(HubCaptionWork, shown, 8);
REX_CHECK_OFFSET(HubCaptionWork, fade, 16);
REX_CHECK_OFFSET(HubCaptionWork, centre, 32);
REX_CHECK_SIZE(HubCaptionWork, 48);

inline constexpr int32_t kHubCaptionFade = 15;

// The caption task's state: draws the image shown (or the next one while none
// is shown) at the fade's alpha, at once (the task runs after its screen's
// draw-list passes), then steps the fade.
void HubCaptionState(uint32_t task);
// The caption's alpha at fade counter `fade`.
float HubCaptionAlpha(int32_t fade);
