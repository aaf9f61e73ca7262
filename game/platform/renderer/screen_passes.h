// The screen passes: one screen-aligned rectangle drawn to move a picture
// between a target's texture and EDRAM. Each sets the device state it needs,
// draws, and puts the state back from the renderer's shadows.
#pragma once

#include <cstdint>

// Sampler filters of the blit (the device's numbering).
inline constexpr uint32_t kFilterNearest = 0;
inline constexpr uint32_t kFilterLinear = 1;
inline constexpr uint32_t kFilterAnisotropic = 4;
// K of the filtered blit's vertex constant (K / w, K / h): half a texel.
inline constexpr float kFilteredBlitTexelScale = 0.5f;

// Draws the texture's picture at its own size with its top-left corner at pixel (x, y) of the bound target.
void RenderBlitTexture(uint32_t renderer, uint32_t texture, uint32_t filter, int32_t x, int32_t y);
// The same through the filtering shader pair with texel-size constants and linear sampling.
void RenderBlitTextureFiltered(uint32_t renderer, uint32_t texture, int32_t x, int32_t y);
// Writes a depth target's texture back into its EDRAM depth surface, tile by tile.
void RenderRestoreDepth(uint32_t renderer, uint32_t depth_texture);
// Copies the depth picture of one depth target (shared reference at `source`)
// into another (at `destination`) and resolves it; leaves no target bound.
void RenderCopyDepth(uint32_t renderer, uint32_t source, uint32_t destination);
