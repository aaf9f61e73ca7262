// What the front-end effect module and screen A share for drawing: the size of
// a sheet's image, looked up inside the sheet, and the two corners of one
// rectangle of an open kind-4 batch, with the batch's colour or their own.
#pragma once

#include <cstdint>

struct FrontCorner {
  float x, y, z;
  float u, v;
};

// The width and height of image `image` of a loaded sheet; false (and nothing drawn by the callers) when the
// sheet is 0 or has no such image inside its block.
bool FrontImageSize(uint32_t sheet, int32_t image, float& width, float& height);
// The rectangle from `first` to `second` through PrimVertexUV (w = 1.0), coloured by the batch.
void FrontRectUV(const FrontCorner& first, const FrontCorner& second);
// The same through PrimVertexColorUV, both corners in `rgba`.
void FrontRectColorUV(const FrontCorner& first, const FrontCorner& second, const float (&rgba)[4]);
