// Pictures stored as the GPU's 4x4 block-compressed DDS images, a fraction of
// their 32-bit size: DXT1 (8 bytes a block) for an opaque picture, DXT5 (16
// bytes a block, alpha kept in eight steps a block) for one with any
// see-through pixel. A picture whose sides are not multiples of four is
// padded with copies of its last column and row; the texture loader reads the
// size from the header and the renderer draws only those texels. A block of
// nearly one colour (within 4 steps of 255 in each channel) is stored as its
// mean colour, so that a slow gradient shows no bands.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qvr1::testing {

// `rgba` holds width x height pixels, four bytes each (R, G, B, A), row by row from the top.
std::vector<uint8_t> BlockCompressedDds(int width, int height, std::span<const uint8_t> rgba);

}  // namespace qvr1::testing
