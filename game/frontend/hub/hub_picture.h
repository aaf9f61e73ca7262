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
// Adds the picture to the draw list at its depth - 1.0; false when the
// frame's draw scratch is full.
bool HubPictureAdd(const HubPicture& picture);
