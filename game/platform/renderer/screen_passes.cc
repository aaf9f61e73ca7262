/*
 * Draws screen-aligned rectangles that move a picture between a texture and render target memory,
 * either as one blit or once per tile of a target. A pass binds shaders and a texture, overrides
 * the device's fixed state, draws, and then restores that state from the fields in Renderer. The
 * overrides go straight to the device, so those fields still hold the renderer's own values when
 * the restore reads them. The tiled passes share one loop that selects the tile by predication,
 * and they end with a wider restore that also covers predication and the depth function and
 * writes.
 */
#include "game/platform/renderer/screen_passes.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"

namespace gpu = sdk::gpu;

namespace {

constexpr uint32_t kCullCounterClockwise = 6;
constexpr uint32_t kZFuncNever = 0;
constexpr uint32_t kSampler0Bit = 0x80000000;
constexpr uint32_t kFourSamples = 2;
constexpr uint32_t kDepthBoundState = 2;

using ScreenRectangle = gpu::ScreenVertex[3];  // top-left, top-right, bottom-left

// Right and bottom are exclusive, since a tile's width is right - left: a whole 1280x720 picture
// is {0, 0, 1280, 720}.
struct Tile {
  int32_t left, top, right, bottom;
};

struct Size {
  int32_t width, height;
};

Size TextureSize(uint32_t texture) {
  const auto* desc = rex::GuestPtr<TextureDescription>(rex::GuestVirtualCall<uint32_t>(texture, kTextureGetDesc));
  return {desc->width, desc->height};
}

// Four at most, held in place: the passes run every frame.
struct Tiles {
  std::array<Tile, 4> tile;
  uint32_t count;
};

// A texture's tiles, or one tile over its whole size when it has none.
Tiles TilesOf(uint32_t texture) {
  const RenderTexture* t = RenderTextureAt(texture);
  Tiles tiles{};
  // The count is clamped to the array, so rectangles after the fourth are ignored.
  tiles.count = std::min<uint32_t>(t->rect_count, static_cast<uint32_t>(tiles.tile.size()));
  for (uint32_t k = 0; k < tiles.count; ++k) {
    tiles.tile[k] = {t->rects[k].left, t->rects[k].top, t->rects[k].right, t->rects[k].bottom};
  }
  // With this fallback the count is at least 1, so ForEachTile draws even for a texture without
  // tiles.
  if (tiles.count == 0) {
    const Size size = TextureSize(texture);
    tiles.tile[0] = {0, 0, size.width, size.height};
    tiles.count = 1;
  }
  return tiles;
}

// The rectangle (x, y)-(x + w, y + h); sums are formed as integers, then made floats.
void FillRectangle(ScreenRectangle& r, int32_t x, int32_t y, int32_t w, int32_t h, float u1, float v1) {
  // Three corners are enough for a rectangle list, where the device derives the fourth. With x =
  // 10, y = 20, w = 100, h = 50 and both ends 1 they are (10, 20), (110, 20) and (10, 70), with
  // texture coordinates (0, 0), (1, 0) and (0, 1).
  r[0] = {static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f};
  r[1] = {static_cast<float>(x + w), static_cast<float>(y), u1, 0.0f};
  r[2] = {static_cast<float>(x), static_cast<float>(y + h), 0.0f, v1};
}

// Disabled culling is expressed as mode 0, whatever mode the renderer remembers: enable 0 with
// mode 6 gives 0.
uint32_t RestoredCull(const Renderer* r) { return r->cull_enable != 0 ? uint32_t{r->cull_mode} : 0; }

// Sets the seven states that ShortRestore puts back; RestoreAfterTiles covers the same seven among
// others. A state added here has to be added to both, or it leaks into later draws.
void SetPassState(uint32_t device) {
  gpu::GpuSetViewportEnable(device, 0);
  gpu::GpuSetControlFlag(device, 1);
  gpu::GpuSetZEnable(device, 0);
  gpu::GpuSetCullMode(device, kCullCounterClockwise);
  gpu::GpuSetAlphaTestEnable(device, 0);
  gpu::GpuSetAlphaBlendEnable(device, 0);
  gpu::GpuSetStencilEnable(device, 0);
}

void Draw(uint32_t device, const rex::GuestLocal<ScreenRectangle>& rectangle) {
  gpu::GpuDrawVerticesUP(device, gpu::kPrimitiveRectList, 3, rectangle.address(), sizeof(gpu::ScreenVertex));
}

void ShortRestore(uint32_t renderer) {
  const Renderer* r = RendererAt(renderer);
  const uint32_t device = r->device;
  gpu::GpuSetViewportEnable(device, 1);
  gpu::GpuSetControlFlag(device, 0);
  gpu::GpuSetZEnable(device, r->z_enable);
  gpu::GpuSetCullMode(device, RestoredCull(r));
  gpu::GpuSetAlphaTestEnable(device, r->alpha_test_enable);
  gpu::GpuSetAlphaBlendEnable(device, r->alpha_blend_enable);
  gpu::GpuSetStencilEnable(device, r->stencil_enable);
}

void SetPixelConstant0(uint32_t renderer, float a, float b, float c, float d) {
  rex::GuestLocal<rex::be<float>[4]> constant;
  (*constant)[0] = a, (*constant)[1] = b, (*constant)[2] = c, (*constant)[3] = d;
  RenderSetPixelConstants(renderer, 0, 1, constant.address());
}

// Runs `pass` once for each tile of the texture, with predication choosing the
// tile and the rectangle covering it from the origin, its texture coordinates
// reaching (uv_end, uv_end); predication is left on the last tile.
template <typename Pass>
void ForEachTile(uint32_t device, uint32_t texture, float uv_end, Pass pass) {
  const Tiles tiles = TilesOf(texture);
  rex::GuestLocal<ScreenRectangle> rectangle;
  for (uint32_t k = 0; k < tiles.count; ++k) {
    const Tile& tile = tiles.tile[k];
    // The mask moves up two bits per tile: tiles 0 to 3 give 2, 8, 32 and 128.
    gpu::GpuSetPredication(device, 2u << (2 * k));
    // Only the tile's size is used here, not its position: a tile {0, 256, 1280, 512} gives a
    // 1280x256 rectangle at the origin. A pass that needs the position takes it from its tile
    // argument.
    FillRectangle(*rectangle, 0, 0, tile.right - tile.left, tile.bottom - tile.top, uv_end, uv_end);
    pass(tile, rectangle);
  }
}

// Binds the colour view of a target and the source's picture, point-sampled, for a colour draw with no depth target.
void BindColourCopy(uint32_t renderer, uint32_t colour_surface, uint32_t source_header) {
  const uint32_t device = RendererAt(renderer)->device;
  // In RenderRestoreDepth each tile ends with the depth surface bound, so from the second tile on
  // this call is what unbinds it before the colour draw.
  gpu::GpuSetDepthStencil(device, 0);
  gpu::GpuSetRenderTarget(device, 0, colour_surface);
  gpu::GpuSetTexture(device, 0, source_header, kSampler0Bit);
  RenderWriteSamplerFilter(renderer, 0, kFilterNearest, kFilterNearest);
}

// After a tiled pass: predication off, so that every tile is drawn again, and
// the renderer's own tests, blending, depth, stencil, viewport and culling back.
void RestoreAfterTiles(const Renderer* r) {
  const uint32_t device = r->device;
  gpu::GpuSetPredication(device, 0);
  gpu::GpuSetAlphaTestEnable(device, r->alpha_test_enable);
  gpu::GpuSetAlphaBlendEnable(device, r->alpha_blend_enable);
  gpu::GpuSetZEnable(device, r->z_enable);
  gpu::GpuSetZWriteEnable(device, r->z_write_enable);
  gpu::GpuSetZFunc(device, r->z_func);
  gpu::GpuSetStencilEnable(device, r->stencil_enable);
  gpu::GpuSetViewportEnable(device, 1);
  gpu::GpuSetControlFlag(device, 0);
  gpu::GpuSetCullMode(device, RestoredCull(r));
}

// Expects the caller to have bound the shaders. The state overrides are undone on return, while
// the texture and the sampler 0 filter stay as set here.
void Blit(uint32_t renderer, uint32_t texture, uint32_t filter, int32_t x, int32_t y, Size size) {
  const uint32_t device = RendererAt(renderer)->device;
  rex::GuestVirtualCall(renderer, kRenderSlotSetTexture, texture, 0u);
  rex::GuestLocal<ScreenRectangle> rectangle;
  FillRectangle(*rectangle, x, y, size.width, size.height, 1.0f, 1.0f);
  RenderWriteSamplerFilter(renderer, 0, filter, filter);
  SetPassState(device);
  Draw(device, rectangle);
  ShortRestore(renderer);
}

}  // namespace

void RenderBlitTexture(uint32_t renderer, uint32_t texture, uint32_t filter, int32_t x, int32_t y) {
  RenderBindShader(renderer, 0, 0, 0);
  Blit(renderer, texture, filter, x, y, TextureSize(texture));
}
REX_FUNC(RenderBlitTexture);

void RenderBlitTextureFiltered(uint32_t renderer, uint32_t texture, int32_t x, int32_t y) {
  const Size size = TextureSize(texture);
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  RenderBindShader(renderer, 2, 3, 0);
  rex::GuestLocal<rex::be<float>[4]> texel_scale;
  (*texel_scale)[0] = kFilteredBlitTexelScale / w;
  (*texel_scale)[1] = kFilteredBlitTexelScale / h;
  rex::GuestVirtualCall(renderer, kRenderSlotSetVertexConstants, 0u, 1u, texel_scale.address());
  // For a 1280x720 texture the vertex constant is about (0.00039, 0.00069), and this pixel
  // constant is twice that, one whole texel in each direction.
  SetPixelConstant0(renderer, 1.0f / w, 1.0f / h, 0.0f, 0.0f);
  Blit(renderer, texture, kFilterLinear, x, y, size);
}
REX_FUNC(RenderBlitTextureFiltered);

void RenderRestoreDepth(uint32_t renderer, uint32_t depth_texture) {
  const Renderer* r = RendererAt(renderer);
  const uint32_t device = r->device;
  const RenderTexture* t = RenderTextureAt(depth_texture);
  // The end coordinate 0 makes the texture coordinates zero at every corner, so the tile's left
  // and top are passed in pixel constant 0 instead. A four-sample target uses pixel shader slot 2,
  // others slot 1.
  ForEachTile(device, depth_texture, 0.0f, [&](const Tile& tile, const rex::GuestLocal<ScreenRectangle>& rectangle) {
    // The depth picture, read as colour, is drawn into the colour view of the depth EDRAM.
    RenderBindShader(renderer, 1, t->multisample == kFourSamples ? 2 : 1, 0);
    SetPixelConstant0(renderer, static_cast<float>(tile.left), static_cast<float>(tile.top), 0.0f, 0.0f);
    BindColourCopy(renderer, t->colour_surface, t->alias_header);
    SetPassState(device);
    gpu::GpuSetSoftStateFieldB(device, 0);
    gpu::GpuSetSoftStateField(device, 0);
    gpu::GpuSetRegisterFlagA(device, 0);
    gpu::GpuSetRegisterFlagB(device, 0);
    Draw(device, rectangle);
    // A depth-only draw of the same rectangle brings the depth surface up to date.
    gpu::GpuSetRenderTarget(device, 0, 0);
    gpu::GpuSetDepthStencil(device, t->depth_surface);
    RenderBindShader(renderer, 1, kNoPixelShader, 0);
    // SetPassState switched the depth test off for the first draw, so it is enabled again here.
    // With the never function and writes off, this draw stores no depth of its own.
    gpu::GpuSetZEnable(device, 1);
    gpu::GpuSetZFunc(device, kZFuncNever);
    gpu::GpuSetZWriteEnable(device, 0);
    gpu::GpuSetSoftStateFieldB(device, 0);
    gpu::GpuSetSoftStateField(device, 1);
    gpu::GpuSetStencilEnable(device, 0);
    gpu::GpuSetRegisterFlagA(device, 0);
    Draw(device, rectangle);
  });
  RestoreAfterTiles(r);
  gpu::GpuSetSoftStateFieldB(device, kDepthBoundState);
  gpu::GpuSetSoftStateField(device, kDepthBoundState);
  gpu::GpuSetRegisterFlagB(device, 0);
  const uint32_t depth = r->current_depth_target.object;
  // The last tile leaves the restored texture's depth surface bound and no colour target. Depth is
  // therefore set even when the renderer has none, while an absent colour target needs no call.
  gpu::GpuSetDepthStencil(device, depth != 0 ? uint32_t{RenderTextureAt(depth)->surface} : 0);
  const uint32_t colour = r->current_color_target.object;
  if (colour != 0) gpu::GpuSetRenderTarget(device, 0, RenderTextureAt(colour)->surface);
  gpu::GpuWritePacket(device, 0);
}
REX_FUNC(RenderRestoreDepth);

void RenderCopyDepth(uint32_t renderer, uint32_t source, uint32_t destination) {
  const Renderer* r = RendererAt(renderer);
  const uint32_t device = r->device;
  {
    rex::GuestLocal<SharedRef> no_colour;
    rex::GuestLocal<SharedRef> no_depth;
    RenderSetTarget(renderer, no_colour.address(), no_depth.address(), 0);
    StdSharedRelease(no_colour->control);
    StdSharedRelease(no_depth->control);
  }
  // Both arguments are addresses of SharedRef records, unlike RenderRestoreDepth, which takes the
  // texture object itself.
  const RenderTexture* s = RenderTextureAt(rex::GuestPtr<SharedRef>(source)->object);
  const uint32_t destination_object = rex::GuestPtr<SharedRef>(destination)->object;
  const RenderTexture* d = RenderTextureAt(destination_object);
  ForEachTile(device, destination_object, 1.0f, [&](const Tile&, const rex::GuestLocal<ScreenRectangle>& rectangle) {
    RenderBindShader(renderer, 0, 0, 0);
    BindColourCopy(renderer, d->colour_surface, s->alias_header);
    SetPassState(device);
    Draw(device, rectangle);
    ShortRestore(renderer);
  });
  RestoreAfterTiles(r);
  // This follows RestoreAfterTiles because that turns predication off; before it, the resolve
  // would be issued under the last tile's predication.
  gpu::GpuResolve(device, d->multisample != 0 ? kResolveMultisampled : 0, 0, d->alias_header, 0, 0, 0, 0, 0.0f, 0, 0);
}
REX_FUNC(RenderCopyDepth);
