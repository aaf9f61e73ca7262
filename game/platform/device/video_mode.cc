/*
 * Turns a console video mode into the sizes and presentation parameters kept in the renderer, and
 * an anti-aliasing mode into the tiles a frame is drawn in. The tiling result then feeds the depth
 * base, which is measured back from the end of EDRAM.
 */
#include "game/platform/device/video_mode.h"

#include <cstring>
#include <numeric>

#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kScaledDisplayWidth = 640;
constexpr uint32_t kScalerOutputWidth = 597;
constexpr uint32_t kScalerOutputHeight = 448;

void FillPresentParams(sdk::gpu::PresentParams& p, uint32_t width, uint32_t height, uint32_t display_width) {
  // Zeroing first leaves the scaler output at 0 for displays that are not 640 wide.
  std::memset(static_cast<void*>(&p), 0, sizeof(p));
  p.back_buffer_width = width;
  p.back_buffer_height = height;
  p.back_buffer_format = kBackBufferFormat;
  p.depth_stencil_format = kDepthTargetFormat;
  p.presentation_interval = 1;
  p.primary_ring_size = 0x8000;
  p.secondary_ring_size = 0x200000;
  p.ring_segments = 32;
  if (display_width == kScaledDisplayWidth) {
    p.scaler_output_width = kScalerOutputWidth;
    p.scaler_output_height = kScalerOutputHeight;
  }
}

sdk::gpu::GpuRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  sdk::gpu::GpuRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

}  // namespace

void RenderApplyVideoMode(uint32_t renderer, uint32_t video_mode) {
  const auto* mode = rex::GuestPtr<sdk::sys::VideoModeRecord>(video_mode);
  Renderer* r = rex::GuestPtr<Renderer>(renderer);
  const bool high_definition = mode->high_definition != 0;
  const uint32_t width = high_definition ? 1280 : 640;
  const uint32_t height = high_definition ? 720 : 480;
  // Only the logical display shrinks to 640 x 360 here; the back buffer below is still 640 x 480.
  if (mode->widescreen != 0 && width == kScaledDisplayWidth) {
    r->display_width = 640;
    r->display_height = 360;
    r->aspect_x = 16;
    r->aspect_y = 9;
  } else {
    // For 1280 x 720 the divisor is 80, giving 16:9; for 640 x 480 it is 160, giving 4:3.
    const uint32_t divisor = std::gcd(width, height);
    r->display_width = width;
    r->display_height = height;
    r->aspect_x = width / divisor;
    r->aspect_y = height / divisor;
  }
  FillPresentParams(r->present_params, width, height, r->display_width);
}

// Each tile must fit EDRAM with both colour and depth. At 4 bytes a pixel, 1280 x 720 with
// multisample 1 needs 1,440 EDRAM tiles per target, 2,880 for two, over the 2,048 there are; a
// 640-wide half needs 720 per target. With multisample 2 a 1280 x 256 strip needs 1,024 per
// target, exactly filling it.
bool RenderTargetTiling(uint32_t aa_mode, uint32_t width, uint32_t height, TargetTiling* tiling) {
  *tiling = TargetTiling{};
  const bool high_definition = width == 1280;
  switch (aa_mode) {
    case 0:
    // Modes 0 and 3 leave the count at 0, which means no tiling.
    case 3:
      return true;
    case 1:
      tiling->multisample = 1;
      if (high_definition) {
        tiling->rects[0] = Rect(0, 0, 640, 720);
        tiling->rects[1] = Rect(640, 0, 1280, 720);
        tiling->count = 2;
      } else {
        tiling->rects[0] = Rect(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
        tiling->count = 1;
      }
      return true;
    case 2:
      tiling->multisample = 2;
      if (high_definition) {
        tiling->rects[0] = Rect(0, 0, 1280, 256);
        tiling->rects[1] = Rect(0, 256, 1280, 512);
        tiling->rects[2] = Rect(0, 512, 1280, 720);
        tiling->count = 3;
      } else {
        tiling->rects[0] = Rect(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
        tiling->count = 1;
      }
      return true;
    default:
      return false;
  }
}

uint32_t RenderDepthEdramBase(uint32_t width, uint32_t height, const TargetTiling& tiling) {
  rex::GuestLocal<rex::be<uint32_t>> extent_width;
  rex::GuestLocal<rex::be<uint32_t>> extent_height;
  rex::GuestLocal<sdk::gpu::GpuRect[kMaxTargetTiles]> rects;
  *extent_width = width;
  *extent_height = height;
  // The extent call takes guest addresses, so the host-side rectangles are copied to the guest
  // stack first.
  std::memcpy(static_cast<void*>(rex::GuestPtr<uint8_t>(rects.address())), tiling.rects, sizeof(tiling.rects));
  RenderTextureEdramExtent(extent_width.address(), extent_height.address(), rects.address(), tiling.count,
                           tiling.multisample);
  // The extents are read back after the call, not taken from width and height.
  return kEdramTiles - RenderEdramTiles(*extent_width, *extent_height, kDepthTargetFormat, tiling.multisample);
}
