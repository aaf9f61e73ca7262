// The renderer: the back end of the game's drawing over the graphics device.
// It owns the device, the two per-frame GPU arenas and colour targets, the
// depth target and the current targets, the world, view and projection
// matrices, the shadows of the render states that other operations read back,
// the fog parameters, the display size, and its embedded resource table,
// texture worker pool, decompression worker and gamma ramp. Callers reach its
// operations through its table (renderer_slots.h); a few are called directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/decompress/decompress_worker.h"
#include "game/platform/device/gamma_ramp.h"
#include "game/platform/renderer/res_table_records.h"
#include "game/platform/renderer/texture_pool_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/sys/threads.h"

struct RenderFrameArena {
  rex::be<uint32_t> base;
  rex::be<uint32_t> capacity;
  rex::be<uint32_t> top;  // base <= top <= base + capacity
};
REX_CHECK_SIZE(RenderFrameArena, 12);

struct Renderer {
  rex::be<uint32_t> table;
  rex::be<uint32_t> device_ready;
  rex::be<uint32_t> device;
  sdk::gpu::PresentParams present_params;
  RenderFrameArena frame_arena[2];
  SharedRef frame_color_target[2];
  SharedRef depth_target;
  SharedRef current_color_target;
  SharedRef current_depth_target;
  rex::be<uint32_t> back_buffer;
  rex::be<uint32_t> frame_index;
  rex::be<uint32_t> gpu_heap_block;
  rex::be<uint32_t> aa_mode;
  Matrix44 world;
  Matrix44 view;
  Matrix44 projection;
  RenderResTable res_table;
  TextureWorkerPool texture_pool;
  DecompressWorker decompress_worker;
  rex::be<uint32_t> z_func;
  uint8_t z_enable;
  uint8_t z_write_enable;
  uint8_t alpha_test_enable;
  uint8_t stencil_enable;
  uint8_t alpha_blend_enable;
  uint8_t unused_3389[3];
  rex::be<uint32_t> cull_mode;
  uint8_t cull_enable;
  uint8_t unused_3397[3];
  rex::be<uint32_t> xui_context;
  rex::be<uint32_t> xui_object;
  rex::be<uint32_t> display_width;
  rex::be<uint32_t> display_height;
  rex::be<uint32_t> aspect_x;
  rex::be<uint32_t> aspect_y;
  uint8_t fog_enable;
  uint8_t unused_3425[3];
  rex::be<float> fog_params[4];  // end, 1 / (end - start), low, high
  GammaRamp gamma_ramp;
  rex::be<int32_t> final_pass_args[2];
  rex::be<int32_t> draw_value;      // RenderSetDrawValue: one integer render setting of the draws
  rex::be<float> shader_vector[4];  // loaded into vertex constant 12 of every draw of the render core
};

// The resolve flag that resolves a multisampled target.
inline constexpr uint32_t kResolveMultisampled = 16;

// The renderer record at `renderer`, and the guest address of its field at
// `offset` (offsetof(Renderer, ...)).
inline Renderer* RendererAt(uint32_t renderer) { return rex::GuestPtr<Renderer>(renderer); }
inline uint32_t RendererField(uint32_t renderer, size_t offset) { return renderer + static_cast<uint32_t>(offset); }
// The device of a renderer, which the objects it owns bind and create through.
inline uint32_t RendererDevice(uint32_t renderer) { return RendererAt(renderer)->device; }
REX_CHECK_OFFSET(Renderer, device, 8);
REX_CHECK_OFFSET(Renderer, present_params, 12);
REX_CHECK_OFFSET(Renderer, frame_arena, 136);
REX_CHECK_OFFSET(Renderer, world, 216);
REX_CHECK_OFFSET(Renderer, res_table, 408);

REX_DECLARE_GLOBAL(rex::be<uint32_t>, gVblankEvent);
// How long a texture bind waits for the texture's load. The renderer's construction sets
// kTextureLoadWaitMs, no time-out: a bind blocks the main thread until its texture is decoded. A
// harness whose texture workers never run sets a bound, after which the bind gives up with a
// logged error and leaves the sampler empty.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gTextureLoadWaitMs);

inline constexpr uint32_t kFrameArenaBytes = 0x100000;
inline constexpr uint32_t kFrameArenaAlignment = 128;
inline constexpr uint32_t kTextureLoadWaitMs = sdk::sys::kWaitForever;
// The draw value of a new renderer: the one the model drawing leaves between its parts.
inline constexpr int32_t kDrawValueInitial = 30;

uint32_t RenderFrameSlot(uint32_t renderer);
uint32_t RenderFrameAlign(uint32_t renderer, uint32_t alignment);
uint32_t RenderFrameAlloc(uint32_t renderer, uint32_t ignored, uint32_t size);
void RenderVblankCallback();

// Members called directly.
void RenderClear(uint32_t renderer, uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
void RenderResSetSlot(uint32_t renderer, uint32_t slot, uint32_t code);
void RenderResCreate(uint32_t renderer, uint32_t slot, uint32_t code);
void RenderResCreateDecl(uint32_t renderer, uint32_t slot, uint32_t elements, uint32_t stride);
void RenderResCreateDeclB(uint32_t renderer, uint32_t slot, uint32_t elements, uint32_t strides, uint32_t stream_count);
void RenderSetPixelConstants(uint32_t renderer, uint32_t start, uint32_t count, uint32_t data);
void RenderTextureCancel(uint32_t renderer, uint32_t texture);
void RenderTexturePoolHint(uint32_t renderer, uint32_t flag);
void RenderResolveDepthTarget(uint32_t renderer);
void RenderBindShader(uint32_t renderer, int32_t vertex_slot, int32_t pixel_slot, int32_t decl_slot);
// Keeps one integer render setting of the draws in the renderer (draw_value).
void RenderSetDrawValue(uint32_t renderer, int32_t value);
// The renderer's float4 for vertex constant 12 (shader_vector).
uint32_t RenderGetShaderVector(uint32_t renderer);
// Sets the device's viewport from four floats x, y, width, height in pixels; null restores the full frame.
void RenderSetViewport(uint32_t renderer, uint32_t rectangle);
// Writes the minification (a) and magnification (b) filters of a sampler in the
// device's numbering (4 = linear with anisotropy), with no mip filtering.
void RenderWriteSamplerFilter(uint32_t renderer, uint32_t stage, uint32_t a, uint32_t b);
// The 5,120-byte EDRAM tiles a surface takes.
uint32_t RenderEdramTiles(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample);

// Dirty masks the renderer computes for the device.
uint64_t RenderStreamDirtyBit(uint32_t stream);
uint64_t RenderSamplerDirtyBit(uint32_t sampler);
uint64_t RenderConstantsDirtyMask(uint32_t start, uint32_t count);

// The table's address (filled on first use).
uint32_t RendererTable();
