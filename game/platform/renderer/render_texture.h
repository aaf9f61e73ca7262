// The platform layer's texture: a device texture created plain, as a render
// target with its EDRAM surfaces, or decoded from an image file in memory by a
// texture worker. Held through shared references; `load_state` follows the
// texture worker pool's job.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/platform/renderer/texture_desc.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"

enum TextureLoadState : uint32_t {
  kTextureLoadNone = 0,
  kTextureLoadQueued = 1,
  kTextureLoadReady = 2,
  kTextureLoadAbandoned = 3,
};

struct RenderTexture {
  rex::be<uint32_t> table;
  TextureDescription desc;         // handed out by operation kTextureGetDesc
  rex::be<uint32_t> texture;       // 0 = not created
  rex::be<uint32_t> surface;       // colour surface, or the depth surface of a depth format
  rex::be<uint32_t> alias_header;  // 13-word colour header over a depth target's texture
  rex::be<uint32_t> colour_surface;
  rex::be<uint32_t> depth_surface;
  rex::be<uint32_t> multisample;
  rex::be<uint32_t> edram_tile;
  rex::be<uint32_t> rect_count;
  sdk::gpu::GpuRect rects[4];
  rex::be<TextureLoadState> load_state;
};

// The texture record at `texture`.
inline RenderTexture* RenderTextureAt(uint32_t texture) { return rex::GuestPtr<RenderTexture>(texture); }
REX_CHECK_OFFSET(RenderTexture, desc, 4);
REX_CHECK_OFFSET(RenderTexture, texture, 32);
REX_CHECK_OFFSET(RenderTexture, rects, 64);
REX_CHECK_SIZE(RenderTexture, 132);

// Operations by slot; slots 3 and 4 hold no operation.
inline constexpr uint32_t kTextureGetDesc = 1;
inline constexpr uint32_t kTextureRelease = 2;
inline constexpr uint32_t kTextureLockTexels = 5;    // RenderTextureLock: the address of level 0 for writing
inline constexpr uint32_t kTextureUnlockTexels = 6;  // RenderTextureUnlock: the writing ends
inline constexpr uint32_t kTextureOperationCount = 7;

inline constexpr uint32_t kDepthTargetFormat = 0x2D200196;
inline constexpr uint32_t kDepthTargetFloatFormat = 0x2DA00196;

uint32_t RenderTextureInit(uint32_t texture);
uint32_t RenderTextureCreate(uint32_t texture, uint32_t width, uint32_t height, uint32_t levels, uint32_t format);
uint32_t RenderTextureCreateTarget(uint32_t texture, uint32_t width, uint32_t height, uint32_t texture_format,
                                   uint32_t surface_format, uint32_t multisample, uint32_t rects, uint32_t rect_count,
                                   uint32_t parameters);
// Decodes an image file held in memory with the owner renderer's device; 0 when it is no image.
uint32_t RenderTextureDecode(uint32_t texture, uint32_t owner, uint32_t image, uint32_t size);
uint32_t RenderTextureGetDesc(uint32_t texture);
// Level 0's memory for writing; rows are the texture's pitch apart, which is
// width x 4 bytes for a 32-bit texture whose width is a multiple of 32.
uint32_t RenderTextureLock(uint32_t texture);
void RenderTextureUnlock(uint32_t texture);
void RenderTextureCopyRows(uint32_t texture, uint32_t row_bytes, uint32_t row_count, uint32_t source);
void RenderTextureFill(uint32_t texture, uint32_t value);
void RenderTextureRelease(uint32_t texture);
void RenderTextureDestroy(uint32_t texture);
uint32_t RenderTextureDelete(uint32_t texture, uint32_t flags);
// The EDRAM size of a target over the rectangles (width and height are in/out words).
void RenderTextureEdramExtent(uint32_t width, uint32_t height, uint32_t rects, uint32_t rect_count,
                              uint32_t multisample);
// A new texture object in a fresh shared reference at `out` (empty when there is no memory).
void RenderTextureNew(uint32_t out);
