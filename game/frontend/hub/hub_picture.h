// Pictures of the menu hub's sub-screens: one image of a loaded texture
// package, drawn through the draw list as a positioned draw record from the
// frame's draw scratch.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// What a picture task draws: the image's source is its whole record (0 to
// its width and height); the quad is x0..x1, y0..y1 around the position.
struct HubPicture {
  uint32_t package;
  uint32_t param;  // made current with the package
  int32_t image;
  uint32_t flags;
  uint32_t colour;  // the address of its colour, 0 for (0, 0, 0, 1)
  Vec4 position;    // x, y, depth, 1.0
  float x0, x1, y0, y1;
  int16_t width, height;
};

// The width and height of image `image` of the texture package: one of its
// counted images (the count at +16) whose record lies in the file; false otherwise.
bool HubPictureSize(uint32_t package, int32_t image, int16_t& width, int16_t& height);
// The whole image of `width` x `height` at `position`: horizontally 0 to the
// width, or centred on the position; vertically `k` times the height each side.
HubPicture HubPictureWhole(uint32_t package, uint32_t param, int32_t image, uint32_t flags, uint32_t colour,
                           const Vec4& position, bool centred, int16_t width, int16_t height, float k);
// The stock badge of skill `skill` of the player record beside a picture:
// image 63 + the skill's stock byte of the texture package (made current with
// 0x20000) at `at`, 0 to its width and `half_height` each side. Nothing for
// no record or package and a skill outside 0-279; false, with `image` the
// badge's image, when the package does not hold it.
bool HubStockBadgeAdd(uint32_t package, uint32_t record, int32_t skill, const Vec4& at, float half_height,
                      int32_t& image);
// Adds the picture to the draw list at its depth - 1.0; false when the
// frame's draw scratch is full.
bool HubPictureAdd(const HubPicture& picture);
