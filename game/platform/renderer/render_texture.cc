/*
 * Creates, fills and frees the device objects behind a RenderTexture, which can be a plain
 * texture, a decoded image or a render target. RenderTextureInit must come first, because it
 * zeroes the fields that later calls test and installs the operation table. Texel writes lock
 * level 0, write through the address returned and finish with RenderTextureUnlock. ReleaseObjects
 * frees what the creators stored and zeroes those fields, so a release followed by destruction
 * frees nothing twice.
 */
#include "game/platform/renderer/render_texture.h"

#include <algorithm>
#include <cstring>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_image.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"

namespace gpu = sdk::gpu;

namespace {

constexpr uint32_t kResourceTypeTexture = 3;

// Rounds up by integer division, so multiple must not be zero: 500 to a multiple of 16 is 515 / 16
// * 16 = 512.
uint32_t RoundUp(uint32_t value, uint32_t multiple) { return (value + multiple - 1) / multiple * multiple; }

// Releases one device object field and clears it.
void ReleaseField(rex::be<uint32_t>& field) {
  if (field == 0) return;
  gpu::GpuRelease(field);
  field = 0;
}

// The alias header is heap memory from MemAlloc, not a device object, so it goes back through
// MemHeapFree.
void ReleaseObjects(uint32_t texture) {
  RenderTexture* t = RenderTextureAt(texture);
  ReleaseField(t->surface);
  ReleaseField(t->texture);
  ReleaseField(t->colour_surface);
  ReleaseField(t->depth_surface);
  if (t->alias_header != 0) {
    MemHeapFree(t->alias_header);
    t->alias_header = 0;
  }
}

// Locks level 0: {pitch, bits}.
gpu::GpuLockedRect LockLevel0(uint32_t texture) {
  // The device writes into guest memory, so the result is received in a guest stack local and
  // returned as a copy that outlives it.
  rex::GuestLocal<gpu::GpuLockedRect> locked;
  gpu::GpuLockRect(RenderTextureAt(texture)->texture, 0, locked.address(), 0, 0);
  return *locked;
}

// The depth target's extra surfaces and its colour alias header.
bool CreateDepthSurfaces(uint32_t texture, uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                         uint32_t parameters) {
  // Stops at the first failure. Whatever was made by then stays in its field until ReleaseObjects
  // frees it.
  RenderTexture* t = RenderTextureAt(texture);
  t->surface = gpu::GpuCreatePhysicalResource(width, height, format, multisample, parameters);
  if (t->surface == 0) return false;
  t->colour_surface = gpu::GpuCreatePhysicalResource(width, height, gpu::kAliasColourFormat, multisample, parameters);
  if (t->colour_surface == 0) return false;
  rex::GuestLocal<gpu::GpuTextureLayout> layout;
  // The layout must be filled here first, as both the conversion and the alias header work from
  // it.
  if (gpu::GpuXgTextureLayout(t->texture, 0, layout.address()) < 0) return false;
  if (gpu::GpuXgConvertTexture(t->texture, layout.address()) < 0) return false;
  t->alias_header = MemAlloc(gpu::kTextureHeaderWords * 4);
  if (t->alias_header == 0) return false;
  gpu::GpuXgHelper(t->alias_header, layout.address(), gpu::kAliasColourFormat);
  // This surface uses kDepthTargetFormat even when the target itself has the float format.
  t->depth_surface = gpu::GpuCreatePhysicalResource(width, height, kDepthTargetFormat, multisample, parameters);
  return t->depth_surface != 0;
}

}  // namespace

REX_FUNC(RenderTextureDelete);
REX_FUNC(RenderTextureGetDesc);
REX_FUNC(RenderTextureRelease);
REX_FUNC(RenderTextureLock);
REX_FUNC(RenderTextureUnlock);
REX_GLOBAL(rex::OperationTable<kTextureOperationCount>, gRenderTextureTable);

// Overwrites the object without releasing anything, so it is meant for fresh memory and not for a
// texture that still holds device objects.
uint32_t RenderTextureInit(uint32_t texture) {
  using rex::Operation;
  *RenderTextureAt(texture) = {};
  RenderTextureAt(texture)->table =
      rex::FillOperationTable(gRenderTextureTable, {
                                                       Operation<&RenderTextureDelete>(0),
                                                       Operation<&RenderTextureGetDesc>(kTextureGetDesc),
                                                       Operation<&RenderTextureRelease>(kTextureRelease),
                                                       Operation<&RenderTextureLock>(kTextureLockTexels),
                                                       Operation<&RenderTextureUnlock>(kTextureUnlockTexels),
                                                   });
  return texture;
}

// If the allocation fails, PlatformShare is still called, with a zero object.
void RenderTextureNew(uint32_t out) {
  const uint32_t texture = MemAlloc(sizeof(RenderTexture));
  if (texture != 0) RenderTextureInit(texture);
  PlatformShare(out, texture);
}

uint32_t RenderTextureCreate(uint32_t texture, uint32_t width, uint32_t height, uint32_t levels, uint32_t format) {
  RenderTexture* t = RenderTextureAt(texture);
  // Refusing a second creation keeps the existing texture from being overwritten and lost. The
  // size is recorded only after success.
  if (t->texture != 0) return 0;
  t->texture = gpu::GpuCreateTexture(width, height, 1, levels, 0, format, 0, kResourceTypeTexture);
  if (t->texture == 0) return 0;
  t->desc.width = static_cast<uint16_t>(width);
  t->desc.height = static_cast<uint16_t>(height);
  return 1;
}

// Finds the surface size that fits the largest tile and stores it at the guest addresses width and
// height. With no rectangles it returns early, and the caller's full size stands.
void RenderTextureEdramExtent(uint32_t width, uint32_t height, uint32_t rects, uint32_t rect_count,
                              uint32_t multisample) {
  if (rect_count == 0) return;
  uint32_t w = 0;
  uint32_t h = 0;
  for (uint32_t i = 0; i < rect_count; ++i) {
    const auto* r = rex::GuestPtr<gpu::GpuRect>(rects + i * sizeof(gpu::GpuRect));
    // Widest and tallest are tracked separately, so they may come from different rectangles.
    w = std::max(w, static_cast<uint32_t>(r->right - r->left));
    h = std::max(h, static_cast<uint32_t>(r->bottom - r->top));
  }
  // The alignment depends on the multisample mode. Two tiles of 1280 by 360 in mode 0 become 1280
  // by 368 here, and the step for several tiles then raises the height to 384.
  switch (multisample) {
    case 0:
      w = RoundUp(w, 80);
      h = RoundUp(h, 16);
      break;
    case 1:
      w = RoundUp(w, 80);
      h = RoundUp(h, 8);
      break;
    case 2:
      w = RoundUp(w, 40);
      h = RoundUp(h, 8);
      break;
    default:
      break;
  }
  if (rect_count > 1) {
    w = RoundUp(w, 32);
    h = RoundUp(h, 32);
  }
  rex::Store<uint32_t>(width, w);
  rex::Store<uint32_t>(height, h);
}

// The texture has the full width and height, while the surfaces have only the tile extent. Returns
// 1 on success and 0 on failure or if a texture is already present.
uint32_t RenderTextureCreateTarget(uint32_t texture, uint32_t width, uint32_t height, uint32_t texture_format,
                                   uint32_t surface_format, uint32_t multisample, uint32_t rects, uint32_t rect_count,
                                   uint32_t parameters) {
  RenderTexture* t = RenderTextureAt(texture);
  if (t->texture != 0) return 0;
  const bool depth = texture_format == kDepthTargetFormat || texture_format == kDepthTargetFloatFormat;
  t->texture = gpu::GpuCreateTexture(width, height, 1, 1, 0, texture_format, 0, kResourceTypeTexture);
  if (t->texture == 0) return 0;
  rex::GuestLocal<rex::be<uint32_t>[2]> extent;
  (*extent)[0] = width;
  (*extent)[1] = height;
  RenderTextureEdramExtent(extent.address(), extent.address() + 4, rects, rect_count, multisample);
  const uint32_t stored = std::min<uint32_t>(rect_count, 4);
  if (stored != 0) std::memcpy(t->rects, rex::GuestPtr(rects), stored * sizeof(gpu::GpuRect));
  t->rect_count = rect_count;
  if (depth) {
    // A depth target takes its surface format from texture_format; surface_format is used only for
    // colour.
    if (!CreateDepthSurfaces(texture, (*extent)[0], (*extent)[1], texture_format, multisample, parameters)) return 0;
  } else {
    t->surface = gpu::GpuCreatePhysicalResource((*extent)[0], (*extent)[1], surface_format, multisample, parameters);
    if (t->surface == 0) return 0;
  }
  t->desc.width = static_cast<uint16_t>(width);
  t->desc.height = static_cast<uint16_t>(height);
  t->multisample = multisample;
  // Turns the surface's byte offset into a tile index, so an offset of three tile sizes gives 3.
  t->edram_tile = rex::GuestPtr<gpu::GpuSurface>(t->surface)->edram_offset / gpu::kEdramTileBytes;
  return 1;
}

// The size comes from level 0 of the created texture, since the caller passes only the image's
// byte count. A negative device result returns 0 and leaves the fields unchanged.
uint32_t RenderTextureDecode(uint32_t texture, uint32_t owner, uint32_t image, uint32_t size) {
  RenderTexture* t = RenderTextureAt(texture);
  rex::GuestLocal<rex::be<uint32_t>> created;
  if (gpu::GpuCreateTextureFromFileInMemory(RendererDevice(owner), image, size, created.address()) < 0) return 0;
  t->texture = *created;
  rex::GuestLocal<gpu::GpuLevelDesc> desc;
  gpu::GpuGetLevelDesc(t->texture, 0, desc.address());
  t->desc.width = static_cast<uint16_t>(desc->width);
  t->desc.height = static_cast<uint16_t>(desc->height);
  return 1;
}

// The address points into the texture object itself, so it must not be used after the object is
// freed.
uint32_t RenderTextureGetDesc(uint32_t texture) { return rex::GuestAddressOf(&RenderTextureAt(texture)->desc); }

// Returns only the address and drops the pitch; callers that step through rows in this code use
// LockLevel0 directly.
uint32_t RenderTextureLock(uint32_t texture) { return LockLevel0(texture).bits; }

void RenderTextureUnlock(uint32_t texture) { gpu::GpuTextureFlush(RenderTextureAt(texture)->texture, 0); }

// The source rows are tightly packed, while the texture's rows lie a pitch apart. With 100-byte
// rows and a pitch of 256, row 2 is read at source + 200 and written at bits + 512. The caller
// must keep the rows within the level.
void RenderTextureCopyRows(uint32_t texture, uint32_t row_bytes, uint32_t row_count, uint32_t source) {
  const gpu::GpuLockedRect locked = LockLevel0(texture);
  uint32_t destination = locked.bits;
  for (uint32_t row = 0; row < row_count; ++row) {
    std::memmove(rex::GuestPtr(destination), rex::GuestPtr(source), row_bytes);
    destination += locked.pitch;
    source += row_bytes;
  }
  RenderTextureUnlock(texture);
}

void RenderTextureFill(uint32_t texture, uint32_t value) {
  const gpu::GpuLockedRect locked = LockLevel0(texture);
  // Only the low byte counts, so 0x1234 fills with 0x34. The padding between a row's end and the
  // pitch is filled too.
  std::memset(rex::GuestPtr(locked.bits), static_cast<int>(value & 0xFF),
              static_cast<size_t>(locked.pitch) * RenderTextureAt(texture)->desc.height);
  RenderTextureUnlock(texture);
}

// The object keeps its table and description, and its zeroed texture field lets a creator run on
// it again.
void RenderTextureRelease(uint32_t texture) { ReleaseObjects(texture); }

// The objects are freed first; the table is then replaced by the one from GpuObjectTable, so the
// texture operations are no longer reached through this object.
void RenderTextureDestroy(uint32_t texture) {
  ReleaseObjects(texture);
  RenderTextureAt(texture)->table = GpuObjectTable();
}

uint32_t RenderTextureDelete(uint32_t texture, uint32_t flags) {
  return DeletingDestructor(texture, flags, RenderTextureDestroy);
}
