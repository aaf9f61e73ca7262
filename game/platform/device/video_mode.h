// The renderer's choices from the console's video mode and anti-aliasing
// mode: the back-buffer size (1280 x 720 in high definition, else 640 x 480),
// the logical display size and aspect (a wide standard-definition display
// shows 640 x 360 at 16:9), the presentation parameters with the video
// scaler's output for 640-wide displays, the multisampling and tile
// rectangles of the frame targets, and where the depth target sits in EDRAM
// (at its top; the colour targets take its bottom).
#pragma once

#include <cstdint>

#include "game/platform/renderer/render_texture.h"
#include "rex/base/byte_order.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/sys/system_info.h"

inline constexpr uint32_t kBackBufferFormat = 0x28280186;
inline constexpr uint32_t kColorTargetFormat = 0x18280186;
inline constexpr uint32_t kEdramTiles = 2048;
inline constexpr uint32_t kMaxTargetTiles = 3;

// Writes the display size and aspect and the presentation parameters of the video mode into the renderer.
void RenderApplyVideoMode(uint32_t renderer, uint32_t video_mode);

// Multisampling and the tiles of the frame targets for an anti-aliasing mode.
struct TargetTiling {
  uint32_t multisample = 0;
  uint32_t count = 0;
  sdk::gpu::GpuRect rects[kMaxTargetTiles];
};
// The tiling of a back buffer of width x height; false for a mode above 3.
bool RenderTargetTiling(uint32_t aa_mode, uint32_t width, uint32_t height, TargetTiling* tiling);
// The EDRAM base of the depth target: 2048 less the tiles of the largest tile at the multisampling.
uint32_t RenderDepthEdramBase(uint32_t width, uint32_t height, const TargetTiling& tiling);
