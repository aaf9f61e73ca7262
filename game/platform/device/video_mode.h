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

struct VideoModeRecord {
  rex::be<uint32_t> display_width;
  rex::be<uint32_t> display_height;
  rex::be<uint32_t> interlaced;
  rex::be<uint32_t> widescreen;  // +12
  rex::be<uint32_t> high_definition;  // +16
  rex::be<uint32_t> unread[7];
};
REX_CHECK_OFFSET(VideoModeRecord, widescreen, 12);
REX_CHECK_OFFSET(VideoModeRecord, high_definition, 16);
REX_CHECK_SIZE(VideoModeRecord, 48);

struct PresentParams {
  rex::be<uint32_t> back_buffer_width;
  rex::be<uint32_t> back_buffer_height;
  rex::be<uint32_t> back_buffer_format;
  rex::be<uint32_t> zero_a[7];  // count, multisample type and quality, swap effect, window, windowed, auto depth
  rex::be<uint32_t> depth_stencil_format;  // +40
  rex::be<uint32_t> flags;
  rex::be<uint32_t> refresh_rate;
  rex::be<uint32_t> presentation_interval;  // +52
  rex::be<uint32_t> zero_b[5];
  rex::be<uint32_t> primary_ring_size;  // +76
  rex::be<uint32_t> primary_ring_address;
  rex::be<uint32_t> secondary_ring_size;
  rex::be<uint32_t> secondary_ring_address;
  rex::be<uint32_t> ring_segments;  // +92
  rex::be<uint32_t> scaler_source[4];
  rex::be<uint32_t> scaler_output_width;  // +112
  rex::be<uint32_t> scaler_output_height;
  rex::be<uint32_t> scaler_filter;
};
REX_CHECK_OFFSET(PresentParams, depth_stencil_format, 40);
REX_CHECK_OFFSET(PresentParams, presentation_interval, 52);
REX_CHECK_OFFSET(PresentParams, primary_ring_size, 76);
REX_CHECK_OFFSET(PresentParams, ring_segments, 92);
REX_CHECK_OFFSET(PresentParams, scaler_output_width, 112);
REX_CHECK_SIZE(PresentParams, 124);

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
