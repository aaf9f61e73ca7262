// The hub's description panel: one image of the panel package centred at a
// fixed point, faded out when the cursor leaves an entry and in when the next
// entry's image is set. The hub steers it only through its work area.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// The work area of the panel task.
struct HubPanelWork {
  rex::be<uint32_t> package;        // +0 the package holding the images
  rex::be<uint32_t> package_param;  // +4
  rex::be<int32_t> image;           // +8 shown, -1 none
  rex::be<int32_t> next_image;      // +12 shown once the current one has faded out; drawn while image is -1
  rex::be<int32_t> fade;            // +16 0 steady, 15..1 fading in, -1..-15 fading out
  Vec4 centre;                      // +20 x and y of the image's centre
};
REX_CHECK_OFFSET(HubPanelWork, fade, 16);
REX_CHECK_OFFSET(HubPanelWork, centre, 20);
REX_CHECK_SIZE(HubPanelWork, 36);

HubPanelWork& HubPanelWorkOf(uint32_t task);

// [HubPanelDraw] One frame of the panel: steps the fade and draws the image
// with the primitive batch at its alpha. An image whose record lies outside
// its package is not drawn (logged once).
void HubPanelDraw(uint32_t task);

// The cursor leaves an entry: the image fades out and nothing follows it.
void HubPanelLeave();
// The cursor settles on `entry`: its image fades in.
void HubPanelShow(int32_t entry);

// The width and height of image `image` of the texture package at `package`;
// false when the package's table or the image's record lies outside the file.
bool HubPackageImageSize(uint32_t package, int32_t image, int16_t& width, int16_t& height);
