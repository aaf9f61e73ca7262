/*
 * Works out where a texture's levels lie in guest memory and builds textures, surfaces and texture
 * headers on that arithmetic. GpuLevelLayoutOf is the one source of level positions: creation
 * sizes the memory with it, and locking, layout queries and conversion compute it again, so a
 * change there moves them all together. GpuTexturePixelsOf leads back from a texture or a header
 * to the pixels of level 0.
 */
#include "sdk/gpu/gpu_texture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"

namespace sdk::gpu {
namespace {

constexpr uint32_t kPitchAlignment = 128;
constexpr uint32_t kLevelAlignment = 4096;

// The alignment must be a power of two for the mask to work: 130 aligned to 128 gives 257 & ~127 =
// 256, and a value already aligned stays as it is.
uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

// Meaningful for block formats alone, as any layout other than BC1 gives 16; callers ask
// GpuIsBlockFormat first.
uint32_t BlockBytes(uint32_t format) { return (format & 0x3F) == kFormatBc1 ? 8 : 16; }

// The 8-bit layout keeps one byte a texel; the 64-bit layouts eight; the rest four.
constexpr uint32_t kLayoutEightBit = 2;

uint32_t PixelBytes(uint32_t format) {
  const uint32_t layout = format & 0x3F;
  if (layout == kLayoutEightBit) return 1;
  return layout == 21 || layout == 32 || layout == 37 ? 8 : 4;
}

}  // namespace

bool GpuIsBlockFormat(uint32_t format) {
  const uint32_t layout = format & 0x3F;
  return layout == kFormatBc1 || layout == kFormatBc2 || layout == kFormatBc3;
}

// Block formats round the width up to whole blocks: 10 texels of BC1 are 3 blocks of 8 bytes, so
// 24, while 10 texels of a 32-bit format take 40.
uint32_t GpuRowBytes(uint32_t format, uint32_t width) {
  return GpuIsBlockFormat(format) ? (width + 3) / 4 * BlockBytes(format) : width * PixelBytes(format);
}

uint32_t GpuRowCount(uint32_t format, uint32_t height) { return GpuIsBlockFormat(format) ? (height + 3) / 4 : height; }

// The bit width of the larger side counts its halvings down to 1: 256 gives 9 levels. The 1u makes
// a zero size count as one level.
uint32_t GpuFullLevelCount(uint32_t width, uint32_t height) {
  return static_cast<uint32_t>(std::bit_width(std::max({width, height, 1u})));
}

GpuLevelLayout GpuLevelLayoutOf(uint32_t format, uint32_t width, uint32_t height, uint32_t level) {
  GpuLevelLayout layout{width, height, AlignUp(GpuRowBytes(format, width), kPitchAlignment), 0};
  // Each offset depends on the sizes of the levels before it, so the loop walks through them,
  // taking the end of a level before its size is halved. For 100x100 at 4 bytes a texel, level 0
  // has pitch 512 and ends at 51200, so level 1 (50x50, pitch 256) starts at 53248; it ends at
  // 66048, and level 2 starts at 69632.
  for (uint32_t k = 1; k <= level; ++k) {
    const uint32_t end = layout.offset + layout.pitch * GpuRowCount(format, layout.height);
    layout.width = std::max(1u, layout.width / 2);
    layout.height = std::max(1u, layout.height / 2);
    layout.pitch = AlignUp(GpuRowBytes(format, layout.width), kPitchAlignment);
    layout.offset = AlignUp(end, kLevelAlignment);
  }
  return layout;
}

// `levels` must be at least 1, since 0 would wrap around in the subtraction; GpuCreateTexture
// raises 0 to 1 beforehand. The last level's end is not padded: 100x100 at 4 bytes with two levels
// takes 53248 + 50 * 256 = 66048 bytes.
uint32_t GpuLevelsBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t levels) {
  const GpuLevelLayout last = GpuLevelLayoutOf(format, width, height, levels - 1);
  return last.offset + last.pitch * GpuRowCount(format, last.height);
}

uint32_t GpuCreateTexture(uint32_t width, uint32_t height, uint32_t, uint32_t levels, uint32_t, uint32_t format,
                          uint32_t, uint32_t) {
  // The limit also keeps the byte counts within 32 bits: 8192 rows of 8192 texels at 8 bytes are
  // 536870912 bytes, and the smaller levels add about a third.
  if (width == 0 || height == 0 || width > 8192 || height > 8192) return 0;
  if (levels == 0) levels = 1;
  if (levels > GpuFullLevelCount(width, height)) {
    rex::log::Get("gpu").error("GpuCreateTexture: a {}x{} texture has at most {} levels, not {}", width, height,
                               GpuFullLevelCount(width, height), levels);
    return 0;
  }
  const uint32_t texture =
      GpuAllocateObject(GpuKind::kTexture, sizeof(GpuTexture), GpuLevelsBytes(format, width, height, levels));
  if (texture == 0) return 0;
  auto* record = rex::GuestPtr<GpuTexture>(texture);
  record->width = width;
  record->height = height;
  record->levels = levels;
  record->format = format;
  record->pitch = GpuLevelLayoutOf(format, width, height, 0).pitch;
  record->mip_data = levels > 1 ? record->header.data + GpuLevelLayoutOf(format, width, height, 1).offset : 0;
  return texture;
}

int32_t GpuGetLevelDesc(uint32_t texture, uint32_t level, uint32_t desc) {
  const auto* record = rex::GuestPtr<GpuTexture>(texture);
  if (level >= record->levels) return -1;
  auto* out = rex::GuestPtr<GpuLevelDesc>(desc);
  *out = GpuLevelDesc{};
  out->type = 3;
  out->format = record->format;
  out->resource_type = 3;
  // The shift equals the repeated halving in GpuLevelLayoutOf. A narrow side reaches 0 first and
  // is held at 1: level 4 of 256x4 is 16x1.
  out->width = std::max<uint32_t>(1, record->width >> level);
  out->height = std::max<uint32_t>(1, record->height >> level);
  return 0;
}

int32_t GpuLockRect(uint32_t texture, uint32_t level, uint32_t locked, uint32_t, uint32_t) {
  const auto* record = rex::GuestPtr<GpuTexture>(texture);
  if (level >= record->levels) return -1;
  const GpuLevelLayout layout = GpuLevelLayoutOf(record->format, record->width, record->height, level);
  auto* out = rex::GuestPtr<GpuLockedRect>(locked);
  out->pitch = static_cast<int32_t>(layout.pitch);
  // The address points straight into the texture's memory, so writes land in place with no copy
  // back. The rectangle argument is not used: the address is that of the level's first row.
  out->bits = record->header.data + layout.offset;
  return 0;
}

void GpuTextureFlush(uint32_t texture, uint32_t) {
  GpuBackendFinishHeldWork(texture);
  rex::GuestPtr<GpuTexture>(texture)->flushes += 1;
}

uint32_t GpuCreatePhysicalResource(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                   uint32_t parameters) {
  if (width == 0 || height == 0 || width > 8192 || height > 8192) return 0;
  // Surface rows are packed, without the 128-byte alignment of texture rows: 100 pixels of 4 bytes
  // give a pitch of 400, not 512.
  const uint32_t pitch = width * PixelBytes(format);
  const uint32_t surface = GpuAllocateObject(GpuKind::kSurface, sizeof(GpuSurface), pitch * height);
  if (surface == 0) return 0;
  auto* record = rex::GuestPtr<GpuSurface>(surface);
  record->width = width;
  record->height = height;
  record->format = format;
  record->multisample = multisample;
  record->pitch = pitch;
  record->size = pitch * height;
  if (parameters != 0) {
    const auto* given = rex::GuestPtr<GpuSurfaceParameters>(parameters);
    // The offset is only recorded, as the pixels lie in the surface's own memory; base tile 2
    // gives 10240.
    record->edram_offset = given->edram_base * kEdramTileBytes;
    record->hiz_base = given->hiz_base;
    // The signed value keeps its bit pattern in the unsigned field, so -1 is stored as 0xFFFFFFFF.
    record->exponent_bias = static_cast<uint32_t>(static_cast<int32_t>(given->exponent_bias));
  }
  return surface;
}

void GpuMarkFrameSurface(uint32_t surface) {
  if (surface != 0) GpuBackendFrameSurfaceMarked(surface);
}

int32_t GpuXgTextureLayout(uint32_t texture, uint32_t level, uint32_t layout) {
  const auto* record = rex::GuestPtr<GpuTexture>(texture);
  if (level >= record->levels) return -1;
  const GpuLevelLayout level_layout = GpuLevelLayoutOf(record->format, record->width, record->height, level);
  auto* out = rex::GuestPtr<GpuTextureLayout>(layout);
  out->width = level_layout.width;
  out->height = level_layout.height;
  out->format = record->format;
  out->pitch = level_layout.pitch;
  // A full address rather than an offset, which is what GpuXgConvertTexture compares, so a layout
  // filled here is accepted there unchanged.
  out->data = record->header.data + level_layout.offset;
  return 0;
}

int32_t GpuXgConvertTexture(uint32_t texture, uint32_t layout) {
  const auto* record = rex::GuestPtr<GpuTexture>(texture);
  const auto* given = rex::GuestPtr<GpuTextureLayout>(layout);
  for (uint32_t level = 0; level < record->levels; ++level) {
    const GpuLevelLayout own = GpuLevelLayoutOf(record->format, record->width, record->height, level);
    // The address picks the level, as no two levels share one; the other fields refuse a layout
    // whose size, row length or format differs from that level's.
    if (given->data == record->header.data + own.offset && given->width == own.width && given->height == own.height &&
        given->pitch == own.pitch && given->format == record->format) {
      return 0;  // already in linear rows: nothing moves
    }
  }
  rex::log::Get("gpu").error(
      "GpuXgConvertTexture: the layout of {}x{} texels of format 0x{:08X}, {} bytes a row at 0x{:08X}, is no level "
      "of texture 0x{:08X}",
      uint32_t{given->width}, uint32_t{given->height}, uint32_t{given->format}, uint32_t{given->pitch},
      uint32_t{given->data}, texture);
  return -1;
}

// The header borrows the memory and takes no reference, so it counts only while the owning texture
// lives. The format comes from the argument, not from the layout, which is what makes a second
// view possible. All 13 words are cleared before the layout is read, so the two must not overlap.
void GpuXgHelper(uint32_t header, uint32_t layout, uint32_t format) {
  const auto* given = rex::GuestPtr<GpuTextureLayout>(layout);
  auto* out = rex::GuestPtr<GpuTextureHeader>(header);
  *out = GpuTextureHeader{};
  out->kind = GpuKind::kTexture;
  out->width = given->width;
  out->height = given->height;
  out->levels = 1;
  out->format = format;
  out->pitch = given->pitch;
  out->data = given->data;
}

bool GpuTexturePixelsOf(uint32_t texture, GpuTexturePixels& pixels) {
  if (texture == 0) return false;
  // This test must come first: a texture object also starts with the kind word, and read as a
  // header its reference count would pass for the width.
  if (GpuIsLiveObject(texture, GpuKind::kTexture)) {
    const auto* t = rex::GuestPtr<GpuTexture>(texture);
    pixels = {t->width, t->height, t->format, t->pitch, t->header.data};
    return true;
  }
  // A header counts only over the memory of a live texture that holds all of its rows.
  const auto* h = rex::GuestPtr<GpuTextureHeader>(texture);
  if (h->kind != GpuKind::kTexture) return false;
  // Only the start of a texture's memory matches, so a header over a smaller level finds no owner.
  const uint32_t owner = GpuFindObjectByData(GpuKind::kTexture, h->data);
  if (owner == 0) return false;
  const auto* t = rex::GuestPtr<GpuTexture>(owner);
  // An equal pitch makes the header's rows fall on the owner's rows. Over a 32-bit texture 640
  // wide (pitch 2560), a 32-bit view of 640 fits, but a 64-bit one needs 5120 bytes a row and is
  // refused.
  if (h->pitch != t->pitch || h->height > t->height || GpuRowBytes(h->format, h->width) > t->pitch) return false;
  pixels = {h->width, h->height, h->format, h->pitch, h->data};
  return true;
}

}  // namespace sdk::gpu
