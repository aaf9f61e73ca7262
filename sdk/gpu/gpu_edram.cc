// Clears, resolves and predicated tiling: the work on the EDRAM surfaces' real
// pixel memory.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {
namespace {

// Fills every pixel of a surface's memory with one 32-bit pattern (stored big-endian).
void FillSurface(uint32_t surface, uint32_t pattern) {
  if (surface == 0) return;
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  const uint32_t bytes = s->pitch * s->height;
  const uint32_t filled_bytes = bytes & ~3u;
  if (filled_bytes == 0) return;
  uint8_t* pixels = rex::GuestPtr<uint8_t>(s->header.data);
  rex::StoreBigEndian<uint32_t>(pixels, pattern);
  // Each copy doubles the filled part.
  for (uint32_t filled = 4; filled < filled_bytes; filled *= 2) {
    std::memcpy(pixels + filled, pixels, std::min(filled, filled_bytes - filled));
  }
}

uint32_t ColourChannel(float value) {
  return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Four floats r, g, b, a as one A8R8G8B8 word.
uint32_t PackClearColour(uint32_t colour) {
  const auto channel = [&](uint32_t k) { return ColourChannel(rex::Load<float>(colour + 4 * k)); };
  return channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
}

struct Region {
  int32_t rect[4];   // left, top, right, bottom in the surface
  int32_t point[2];  // where the rectangle's top-left corner lands in the texture
};

void CopySurfaceToTexture(uint32_t surface, const GpuTexturePixels& t, const Region& region) {
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  // The columns whose pixel lands inside a texture row, the same for every row.
  const int64_t shift = int64_t{region.point[0]} - region.rect[0];
  const int64_t first_x = std::max<int64_t>({region.rect[0], 0, -shift});
  const int64_t end_x = std::min<int64_t>({region.rect[2], uint32_t{s->width}, t.pitch / 4 - shift});
  if (first_x >= end_x) return;
  for (int32_t y = std::max(region.rect[1], 0); y < std::min<int32_t>(region.rect[3], s->height); ++y) {
    const int32_t ty = region.point[1] + (y - region.rect[1]);
    if (ty < 0 || ty >= static_cast<int32_t>(t.height)) continue;
    std::memcpy(rex::GuestPtr<uint8_t>(t.data + ty * t.pitch + (first_x + shift) * 4),
                rex::GuestPtr<uint8_t>(s->header.data + y * s->pitch + first_x * 4),
                static_cast<size_t>(end_x - first_x) * 4);
  }
}

// Copies `region` of the colour (or, flags bit 2, depth) target into the texture and records it.
void Resolve(uint32_t device, uint32_t flags, const Region& region, bool has_rect, uint32_t texture) {
  const GpuDevice& d = DeviceRecord(device);
  const uint32_t surface = (flags & kResolveDepthFlag) != 0 ? d.depth_stencil : d.render_targets[0];
  // A texture, or a colour header over a texture's memory (a depth texture's colour alias), takes the pixels.
  GpuTexturePixels pixels{};
  if (GpuIsLiveObject(surface, GpuKind::kSurface) && GpuTexturePixelsOf(texture, pixels)) {
    CopySurfaceToTexture(surface, pixels, region);
  }
  GpuCommand command{.kind = GpuCommand::Kind::kResolve, .flags = flags, .target = texture, .has_rect = has_rect};
  if (has_rect) std::copy(region.rect, region.rect + 4, command.rect);
  std::copy(region.point, region.point + 2, command.point);
  RecordCommand(device, command);
}

void ClearColourTarget(uint32_t device, uint32_t colour) {
  if (colour != 0) FillSurface(DeviceRecord(device).render_targets[0], PackClearColour(colour));
}

}  // namespace

void GpuClear(uint32_t device, uint32_t, uint32_t, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  const GpuDevice& d = DeviceRecord(device);
  if (flags & 0xF) FillSurface(d.render_targets[0], colour);
  if (flags & 0x30) {
    const uint32_t depth24 = static_cast<uint32_t>(std::clamp(depth, 0.0f, 1.0f) * 0xFFFFFF);
    FillSurface(d.depth_stencil, depth24 << 8 | (stencil & 0xFF));
  }
  RecordCommand(device, {.kind = GpuCommand::Kind::kClear, .flags = flags});
}

void GpuResolve(uint32_t device, uint32_t flags, uint32_t source_rect, uint32_t texture, uint32_t point, uint32_t,
                uint32_t, uint32_t colour, float, uint32_t, uint32_t) {
  const GpuDevice& d = DeviceRecord(device);
  const uint32_t surface = (flags & kResolveDepthFlag) != 0 ? d.depth_stencil : d.render_targets[0];
  Region region{};
  if (surface != 0) {
    region.rect[2] = static_cast<int32_t>(uint32_t{rex::GuestPtr<GpuSurface>(surface)->width});
    region.rect[3] = static_cast<int32_t>(uint32_t{rex::GuestPtr<GpuSurface>(surface)->height});
  }
  if (source_rect != 0) {
    const auto* r = rex::GuestPtr<GpuRect>(source_rect);
    region.rect[0] = r->left, region.rect[1] = r->top, region.rect[2] = r->right, region.rect[3] = r->bottom;
  }
  if (point != 0) {
    region.point[0] = rex::Load<int32_t>(point);
    region.point[1] = rex::Load<int32_t>(point + 4);
  }
  Resolve(device, flags, region, source_rect != 0, texture);
  if ((flags & kResolveClearFlag) != 0) ClearColourTarget(device, colour);
}

void GpuBeginTiling(uint32_t device, uint32_t flags, uint32_t count, uint32_t rects, uint32_t colour, float, uint32_t) {
  GpuDevice& d = DeviceRecord(device);
  if (count > kMaxTiles) {
    rex::log::Get("gpu").error("GpuBeginTiling: {} tiles asked for, {} kept", count, kMaxTiles);
    count = kMaxTiles;
  }
  d.tile_count = count;
  for (uint32_t k = 0; k < count; ++k) d.tiles[k] = rex::GuestPtr<GpuRect>(rects)[k];
  if ((flags & 1) != 0) ClearColourTarget(device, colour);
  RecordCommand(device, {.kind = GpuCommand::Kind::kBeginTiling, .count = count, .flags = flags});
}

void GpuEndTiling(uint32_t device, uint32_t flags, uint32_t, uint32_t texture, uint32_t colour, float, uint32_t,
                  uint32_t) {
  GpuDevice& d = DeviceRecord(device);
  const uint32_t count = d.tile_count;
  RecordCommand(device, {.kind = GpuCommand::Kind::kEndTiling, .count = count, .flags = flags});
  for (uint32_t k = 0; k < count; ++k) {
    const GpuRect& tile = d.tiles[k];
    const Region region{{tile.left, tile.top, tile.right, tile.bottom}, {tile.left, tile.top}};
    Resolve(device, flags, region, true, texture);
  }
  if ((flags & kResolveClearFlag) != 0) ClearColourTarget(device, colour);
  d.tile_count = 0;
}

}  // namespace sdk::gpu
