// The images of a picture's texture set, read only inside the set: the set
// lies in a loaded file (a file of its own or a chunk of a package), and its
// image offset table and image records must lie in that file from the set on.
#pragma once

#include <cstdint>

struct PictureImageSize {
  float width;
  float height;
};

// The size of image `index` of the texture set into `size`; false (logged
// with the caller's name) when there is no set or the set does not hold the image.
bool PictureImageSizeOf(uint32_t set, int32_t index, const char* caller, PictureImageSize& size);
// Whether the set holds image `index` (logged with the caller's name when not).
bool PictureSetHoldsImage(uint32_t set, int32_t index, const char* caller);
// The image a script asks for, corrected for the one set that names its
// images one past their place: its word +28 is 0xFBB71BB4 and it has 11
// images, and image 11 is image 10.
int32_t PictureImageCorrected(uint32_t set, int32_t index);
