// Clears, resolves and predicated tiling: the device's record of them, carried
// out by the back end in force.
#include <algorithm>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_texture.h"

namespace sdk::gpu {
namespace {

// Copies `region` of the colour (or, flags bit 2, depth) target into the texture and records it.
void Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, bool has_rect, uint32_t texture) {
  // The back end copies first and the record follows, so in GpuEndTiling the commands of the tiles
  // stand in the order of their copies.
  GpuActiveBackend().Resolve(device, flags, region, texture);
  GpuCommand command{.kind = GpuCommand::Kind::kResolve, .flags = flags, .target = texture, .has_rect = has_rect};
  // Without a rectangle the command's rect stays all zero and has_rect false, though the back end
  // was still given the whole surface as its region.
  if (has_rect) std::copy(region.rect, region.rect + 4, command.rect);
  std::copy(region.point, region.point + 2, command.point);
  RecordCommand(device, command);
}

void ClearColourTarget(uint32_t device, uint32_t colour) {
  // The colour is a guest address, and 0 means that the caller gave none: a clear flag without a
  // colour leaves the target as it is.
  if (colour != 0) GpuActiveBackend().ClearColourTarget(device, colour);
}

}  // namespace

void GpuClear(uint32_t device, uint32_t, uint32_t, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  GpuActiveBackend().Clear(device, flags, colour, depth, stencil);
  // Just the flags go into the record; the colour, depth and stencil values reach the back end
  // alone.
  RecordCommand(device, {.kind = GpuCommand::Kind::kClear, .flags = flags});
}

void GpuResolve(uint32_t device, uint32_t flags, uint32_t source_rect, uint32_t texture, uint32_t point, uint32_t,
                uint32_t, uint32_t colour, float, uint32_t, uint32_t) {
  const GpuDevice& d = DeviceRecord(device);
  const uint32_t surface = (flags & kResolveDepthFlag) != 0 ? d.depth_stencil : d.render_targets[0];
  GpuResolveRegion region{};
  // The default region is the whole bound surface: a 1280x720 target gives {0, 0, 1280, 720}. With
  // nothing bound it stays empty unless the caller passes a rectangle.
  if (surface != 0) {
    region.rect[2] = static_cast<int32_t>(uint32_t{rex::GuestPtr<GpuSurface>(surface)->width});
    region.rect[3] = static_cast<int32_t>(uint32_t{rex::GuestPtr<GpuSurface>(surface)->height});
  }
  if (source_rect != 0) {
    const auto* r = rex::GuestPtr<GpuRect>(source_rect);
    // The caller's rectangle replaces all four edges and is not clipped to the surface here.
    region.rect[0] = r->left, region.rect[1] = r->top, region.rect[2] = r->right, region.rect[3] = r->bottom;
  }
  if (point != 0) {
    region.point[0] = rex::Load<int32_t>(point);
    region.point[1] = rex::Load<int32_t>(point + 4);
  }
  Resolve(device, flags, region, source_rect != 0, texture);
  // The clear has to come after the copy, or the texture would receive the clear colour instead of
  // the picture.
  if ((flags & kResolveClearFlag) != 0) ClearColourTarget(device, colour);
}

void GpuBeginTiling(uint32_t device, uint32_t flags, uint32_t count, uint32_t rects, uint32_t colour, float, uint32_t) {
  GpuDevice& d = DeviceRecord(device);
  if (count > kMaxTiles) {
    rex::log::Get("gpu").error("GpuBeginTiling: {} tiles asked for, {} kept", count, kMaxTiles);
    // The clamp comes before the count is stored, because GpuEndTiling trusts tile_count as its
    // bound on the tiles array: 6 tiles asked for become 4.
    count = kMaxTiles;
  }
  d.tile_count = count;
  for (uint32_t k = 0; k < count; ++k) d.tiles[k] = rex::GuestPtr<GpuRect>(rects)[k];
  if ((flags & 1) != 0) ClearColourTarget(device, colour);
  RecordCommand(device, {.kind = GpuCommand::Kind::kBeginTiling, .count = count, .flags = flags});
}

// The draws between begin and end ran once on the whole target, so each tile's
// resolve copies its own part of one picture.
void GpuEndTiling(uint32_t device, uint32_t flags, uint32_t, uint32_t texture, uint32_t colour, float, uint32_t,
                  uint32_t) {
  GpuDevice& d = DeviceRecord(device);
  const uint32_t count = d.tile_count;
  // Recorded ahead of the loop, so the frame's record reads end of tiling, then one resolve per
  // tile.
  RecordCommand(device, {.kind = GpuCommand::Kind::kEndTiling, .count = count, .flags = flags});
  for (uint32_t k = 0; k < count; ++k) {
    const GpuRect& tile = d.tiles[k];
    // The tile's top-left corner is also the destination point: {0, 360, 1280, 720} lands at (0,
    // 360).
    const GpuResolveRegion region{{tile.left, tile.top, tile.right, tile.bottom}, {tile.left, tile.top}};
    Resolve(device, flags, region, true, texture);
  }
  // Clearing inside the loop would wipe the parts that later tiles still have to copy.
  if ((flags & kResolveClearFlag) != 0) ClearColourTarget(device, colour);
  // With the count back at 0, another end without a begin resolves nothing.
  d.tile_count = 0;
}

}  // namespace sdk::gpu
