// Static-picture detection: whether a P- or B-picture's coded data only
// repeats its reference, its first slice covering the picture with the first
// and last macroblocks predicted with a zero vector and no coefficients and
// every macroblock between them skipped. Nothing is decoded.
#pragma once

#include <cstdint>

// 1 when the B-picture whose first slice starts at `slice` (with `size` bytes from there) is static.
uint32_t MediaStaticBPicture(uint32_t slice, int32_t size, int32_t macroblocks);
// The same for a P-picture, which is also static only when the pictures that follow up to the next
// closed GOP or sequence end are B-pictures.
uint32_t MediaStaticPPicture(uint32_t slice, int32_t size, int32_t macroblocks);
