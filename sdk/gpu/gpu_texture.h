// Textures and EDRAM surfaces of the graphics stand-in. A texture keeps its
// levels in guest memory after its record: level 0 at the data address (rows of
// `pitch` bytes; block formats keep rows of 4x4 blocks), the smaller levels from
// the next 4 KiB boundary on (`mip_data`), each at a 4 KiB boundary of its own
// with rows aligned like level 0's. A surface is a piece of EDRAM with real
// pixel memory of its own, which clears write and resolves copy into textures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/gpu/gpu_objects.h"

namespace sdk::gpu {

// Texture formats the stand-in knows; the low six bits choose the layout.
inline constexpr uint32_t kFormatBc1 = 0x12;
inline constexpr uint32_t kFormatBc2 = 0x13;
inline constexpr uint32_t kFormatBc3 = 0x14;
inline constexpr uint32_t kFormatArgb8 = 0x18280186;  // low bits 6: 32-bit colour
inline constexpr uint32_t kDepthFormat24S8 = 0x2D200196;
inline constexpr uint32_t kDepthFormat24FS8 = 0x2DA00196;
inline constexpr uint32_t kAliasColourFormat = 0x1A200186;
inline constexpr uint32_t kEdramTileBytes = 5120;

struct GpuTexture {
  GpuObjectHeader header;
  rex::be<uint32_t> width;
  rex::be<uint32_t> height;
  rex::be<uint32_t> levels;
  rex::be<uint32_t> format;
  rex::be<uint32_t> pitch;  // bytes per row of level 0 (per row of blocks for block formats)
  rex::be<uint32_t> flushes;
  rex::be<uint32_t> mip_data;  // level 1's memory; 0 for a texture of one level
};

// The surface header: the twelfth word holds the EDRAM byte offset of the surface.
struct GpuSurface {
  GpuObjectHeader header;
  rex::be<uint32_t> width;
  rex::be<uint32_t> height;
  rex::be<uint32_t> format;
  rex::be<uint32_t> multisample;
  rex::be<uint32_t> hiz_base;
  rex::be<uint32_t> exponent_bias;
  rex::be<uint32_t> pitch;
  rex::be<uint32_t> size;          // bytes of pixel memory
  rex::be<uint32_t> edram_offset;  // word 12: base tile x 5120
};
REX_CHECK_OFFSET(GpuSurface, edram_offset, 44);

// {EDRAM base tile, HiZ base, exponent bias}.
struct GpuSurfaceParameters {
  rex::be<uint32_t> edram_base;
  rex::be<uint32_t> hiz_base;
  rex::be<int32_t> exponent_bias;
};

// The level description GpuGetLevelDesc fills: width at word 7, height at word 8.
struct GpuLevelDesc {
  rex::be<uint32_t> type;
  rex::be<uint32_t> format;
  rex::be<uint32_t> resource_type;
  rex::be<uint32_t> usage;
  rex::be<uint32_t> pool;
  rex::be<uint32_t> multisample;
  rex::be<uint32_t> width;
  rex::be<uint32_t> height;
};
REX_CHECK_OFFSET(GpuLevelDesc, width, 24);

struct GpuLockedRect {
  rex::be<int32_t> pitch;
  rex::be<uint32_t> bits;
};

// The bytes of one row of level 0 (of one row of blocks) and the number of such rows.
uint32_t GpuRowBytes(uint32_t format, uint32_t width);
uint32_t GpuRowCount(uint32_t format, uint32_t height);
bool GpuIsBlockFormat(uint32_t format);

// The levels from `width` x `height` down to 1 x 1.
uint32_t GpuFullLevelCount(uint32_t width, uint32_t height);
// Where a level lies in a texture's memory: its size, the bytes between its rows
// and its offset from the texture's data address.
struct GpuLevelLayout {
  uint32_t width, height, pitch, offset;
};
GpuLevelLayout GpuLevelLayoutOf(uint32_t format, uint32_t width, uint32_t height, uint32_t level);
// The bytes the texture's levels 0 to levels - 1 take.
uint32_t GpuLevelsBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t levels);

// 0 for a zero size, more levels than the size has (logged) or no memory; 0 levels make one.
uint32_t GpuCreateTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                          uint32_t format, uint32_t pool, uint32_t resource_type);
// Returns 0 and fills the description; a negative value for a level the texture lacks.
int32_t GpuGetLevelDesc(uint32_t texture, uint32_t level, uint32_t desc);
// Fills {pitch, bits} of the level; negative for a level the texture lacks.
int32_t GpuLockRect(uint32_t texture, uint32_t level, uint32_t locked, uint32_t rect, uint32_t flags);
void GpuTextureFlush(uint32_t texture, uint32_t level);

// An EDRAM surface; `parameters` may be 0 (base tile 0).
uint32_t GpuCreatePhysicalResource(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                   uint32_t parameters);

// Marks a surface as one of the frame's colour or depth targets, which the
// back end may draw with more samples than the record's (the video setting's
// 2x multisampling); every read of it sees its samples resolved.
void GpuMarkFrameSurface(uint32_t surface);

// The layout of a texture's level, as the texture conversion helpers exchange it.
struct GpuTextureLayout {
  rex::be<uint32_t> width;
  rex::be<uint32_t> height;
  rex::be<uint32_t> format;
  rex::be<uint32_t> pitch;
  rex::be<uint32_t> data;
};
inline constexpr uint32_t kTextureHeaderWords = 13;

// The texture header GpuXgHelper writes: a second view of a texture's memory in another format.
struct GpuTextureHeader {
  rex::be<GpuKind> kind;  // kTexture
  rex::be<uint32_t> width;
  rex::be<uint32_t> height;
  rex::be<uint32_t> levels;
  rex::be<uint32_t> format;
  rex::be<uint32_t> pitch;
  rex::be<uint32_t> data;
  rex::be<uint32_t> unused[kTextureHeaderWords - 7];
};
REX_CHECK_SIZE(GpuTextureHeader, kTextureHeaderWords * 4);

// Level 0 of something bound or resolved as a texture.
struct GpuTexturePixels {
  uint32_t width, height, format, pitch, data;
};
// The pixels of a live texture, or of a header GpuXgHelper wrote over the memory
// of a live texture (a depth texture read as colour); false for anything else.
bool GpuTexturePixelsOf(uint32_t texture, GpuTexturePixels& pixels);

// Fills `layout` with level `level` of the texture; negative when there is none.
int32_t GpuXgTextureLayout(uint32_t texture, uint32_t level, uint32_t layout);
// Converts the level of the texture that `layout` describes to the layout the
// device reads. Every level of the stand-in already lies in the linear rows the
// device reads, so a level converts by staying as it is: 0. A layout that is
// none of the texture's levels is refused (logged): negative.
int32_t GpuXgConvertTexture(uint32_t texture, uint32_t layout);
// Writes a 13-word texture header of `format` over the memory that `layout` describes.
void GpuXgHelper(uint32_t header, uint32_t layout, uint32_t format);

}  // namespace sdk::gpu
