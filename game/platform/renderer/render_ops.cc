// The renderer's operations in its table: state setters that translate the
// game's enumerations through the lookup tables and keep the shadows, draws,
// clears, matrices, fog, gamma, textures and the resource factories.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "game/core/memory/mem_heap.h"
#include "game/platform/device/device_holders.h"
#include "game/platform/renderer/render_buffer.h"
#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/render_state_tables.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/render_worker.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/res_table.h"
#include "game/platform/renderer/screen_passes.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_bindings.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/sys/threads.h"

namespace gpu = sdk::gpu;
namespace tables = render_tables;

namespace {

// The device is read from the renderer at each call, so a changed device word is seen at once.
uint32_t Device(uint32_t renderer) { return RendererAt(renderer)->device; }
// Gives direct access to the device's state, for the sampler words that are edited in place rather
// than through a GPU call.
gpu::GpuDevice* DeviceState(uint32_t renderer) { return rex::GuestPtr<gpu::GpuDevice>(Device(renderer)); }

// The whole 4 x 4 matrix is copied, so the caller may reuse its own afterwards.
void CopyMatrix(uint32_t destination, uint32_t source) {
  std::memcpy(rex::GuestPtr(destination), rex::GuestPtr(source), sizeof(Matrix44));
}

// Keeps the float's bit pattern instead of converting its value: 1.0f becomes 0x3F800000, not 1.
uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

// Writes `bits` into the field of `width` bits at `shift` of a big-endian word.
void SetBits(rex::be<uint32_t>& word, uint32_t shift, uint32_t width, uint32_t bits) {
  // A width of 3 at shift 10 gives the mask 0x1C00. Bits of the value beyond the width are cut off
  // and the rest of the word is kept. The width must be below 32.
  const uint32_t mask = ((1u << width) - 1) << shift;
  word = (word & ~mask) | ((bits << shift) & mask);
}

// Needed after each direct edit of a sampler's fetch constant: the edit passes by the GPU calls,
// so the change has to be flagged here by hand.
void MarkFetchConstantDirty(uint32_t renderer, uint32_t stage) {
  gpu::GpuDevice* device = DeviceState(renderer);
  device->dirty[gpu::kDirtyFirst] = device->dirty[gpu::kDirtyFirst] | RenderSamplerDirtyBit(stage);
}

// Makes `result` the first reference to a new object built by `build`, or empty without memory.
template <typename Build>
void Factory(uint32_t result, uint32_t size, const char* what, Build build) {
  // Without memory the build step is skipped and the result is shared from 0, so the caller gets
  // an empty reference and a logged error.
  const uint32_t object = MemAlloc(size);
  if (object == 0)
    rex::log::Get("render").error("no memory for a new {}", what);
  else
    build(object);
  PlatformShare(result, object);
}

}  // namespace

// Three streams share one bit, counted up from bit 0: streams 0 to 2 give shift 63 and bit 0,
// stream 3 gives shift 62 and bit 1, stream 95 gives bit 31. Past 95 the unsigned subtraction
// wraps, the shift reaches 64 or more and the result is 0.
uint64_t RenderStreamDirtyBit(uint32_t stream) {
  const uint32_t shift = 32 + (95 - stream) / 3;
  return shift >= 64 ? 0 : (uint64_t{1} << 63) >> shift;
}

// Samplers count down from bit 31: sampler 0 is bit 31 and sampler 31 is bit 0. The sampler must
// be below 32, since a shift by 64 is undefined.
uint64_t RenderSamplerDirtyBit(uint32_t sampler) { return (uint64_t{1} << 63) >> (32 + sampler); }

// One bit stands for four constants, with the top bit for constants 0 to 3. Start 6 and count 4
// touch constants 6 to 9, so groups 1 and 2: the run is 2, the ones are 0xC000000000000000 and the
// mask is 0x6000000000000000.
uint64_t RenderConstantsDirtyMask(uint32_t start, uint32_t count) {
  // An empty range has no last constant, and start + count - 1 would name the one before it.
  if ((start & 0x100) != 0 || count == 0) return 0;
  const uint32_t first = start / 4;
  const uint32_t last = (start + count - 1) / 4;
  const uint32_t run = std::min<uint32_t>(last - first + 1, 64);
  // A full run of 64 is handled apart because shifting a 64-bit value by 64 is undefined.
  const uint64_t ones = run == 64 ? ~uint64_t{0} : ~(~uint64_t{0} >> run);
  // The same limit applies to the first group: start 512 passes the test above but gives group
  // 128, so the mask is 0.
  return first >= 64 ? 0 : ones >> first;
}

// An EDRAM tile is 80 x 16 samples of 4 bytes, 5,120 bytes, and partial tiles are rounded up. 640
// x 480 without multisampling is 8 tiles across and 30 down, 240 in all; at 8 bytes a pixel it is
// 480.
uint32_t RenderEdramTiles(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample) {
  const uint32_t layout = format & 0x3F;
  const uint32_t bytes_per_pixel = (layout == 21 || layout == 32 || layout == 37) ? 8 : 4;
  // Multisample 1 doubles the height only; 2 doubles both width and height, for four samples a
  // pixel.
  if (multisample == 2) width *= 2;
  if (multisample > 0) height *= 2;
  const uint32_t size = (width + 79) / 80 * ((height + 15) & ~15u) * 80 * bytes_per_pixel;
  return size / 5120;
}

// The timeout is the infinite one, so this returns only when the vblank event is signalled or the
// wait fails.
void RenderWaitVblank(uint32_t) { sdk::sys::SysWaitForSingleObject(*gVblankEvent, 0xFFFFFFFF); }
float RenderGetAspectX(uint32_t renderer) {
  // The inner cast reads the big-endian word as a number; the outer one converts it to float.
  return static_cast<float>(static_cast<uint32_t>(RendererAt(renderer)->aspect_x));
}
float RenderGetAspectY(uint32_t renderer) {
  return static_cast<float>(static_cast<uint32_t>(RendererAt(renderer)->aspect_y));
}
uint32_t RenderGetDisplayWidth(uint32_t renderer) { return RendererAt(renderer)->display_width; }
uint32_t RenderGetDisplayHeight(uint32_t renderer) { return RendererAt(renderer)->display_height; }
// The slot passes alignment before size, while the heap takes size first; the two are swapped
// here.
uint32_t RenderGpuAlloc(uint32_t, uint32_t alignment, uint32_t size) { return MemGpuHeapAlloc(size, alignment); }
void RenderGpuFree(uint32_t, uint32_t block) { MemHeapFree(block); }

void RenderBuildProjection(uint32_t, uint32_t out, float left, float right, float bottom, float top, float near_plane,
                           float far_plane) {
  // The result goes to the caller's matrix only; RenderSetProjection is what stores one in the
  // renderer.
  gpu::GpuPerspectiveOffCenterRH(out, left, right, bottom, top, near_plane, far_plane);
}
void RenderSetProjection(uint32_t renderer, uint32_t matrix) {
  CopyMatrix(RendererField(renderer, offsetof(Renderer, projection)), matrix);
}
// Returns the address of the renderer's own matrix, not a copy, so a later set shows through it.
// The view and world getters do the same.
uint32_t RenderGetProjection(uint32_t renderer) { return RendererField(renderer, offsetof(Renderer, projection)); }
void RenderSetView(uint32_t renderer, uint32_t matrix) {
  CopyMatrix(RendererField(renderer, offsetof(Renderer, view)), matrix);
}
uint32_t RenderGetView(uint32_t renderer) { return RendererField(renderer, offsetof(Renderer, view)); }
void RenderSetWorld(uint32_t renderer, uint32_t matrix) {
  CopyMatrix(RendererField(renderer, offsetof(Renderer, world)), matrix);
}
uint32_t RenderGetWorld(uint32_t renderer) { return RendererField(renderer, offsetof(Renderer, world)); }

void RenderClear(uint32_t renderer, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  // The caller picks the flags here, while the three clears below fix them. Only the low 8 bits of
  // the stencil value are used.
  gpu::GpuClear(Device(renderer), 0, 0, flags, colour, depth, stencil & 0xFF);
}
void RenderClearColor(uint32_t renderer, uint32_t colour) {
  // Flags 15 clear colour and leave depth and stencil alone.
  gpu::GpuClear(Device(renderer), 0, 0, 15, colour, 0.0f, 0);
}
// Flag 32 is the stencil, as in the next function; 48 adds 16, the depth. The stencil is cleared
// to 0.
void RenderClearDepthStencil(uint32_t renderer, float depth) { gpu::GpuClear(Device(renderer), 0, 0, 48, 0, depth, 0); }
void RenderClearStencil(uint32_t renderer) { gpu::GpuClear(Device(renderer), 0, 0, 32, 0, 0.0f, 0); }

uint32_t RenderTexturePoll(uint32_t renderer, uint32_t texture, uint32_t timeout) {
  return TextureWorkerPoolPoll(RendererField(renderer, offsetof(Renderer, texture_pool)), texture, timeout);
}

void RenderSetColorWriteMask(uint32_t renderer, uint32_t mask) {
  // The lowest bit is dropped and the others move down one: 0x1E becomes 0xF, and 1 becomes 0,
  // which writes no channel.
  gpu::GpuSetColorWriteEnable(Device(renderer), mask == 1 ? 0 : mask >> 1);
}

// The buffer is shared even when its GPU object could not be made. It is then an empty buffer,
// whose lock is refused with a logged error.
void RenderCreateBuffer(uint32_t result, uint32_t, uint32_t length) {
  Factory(result, sizeof(RenderBuffer), "buffer", [&](uint32_t buffer) {
    RenderBufferInit(buffer);
    RenderBufferCreate(buffer, length);
  });
}
void RenderCreateIndexBuffer(uint32_t result, uint32_t renderer, uint32_t length, uint32_t index_size) {
  Factory(result, sizeof(RenderIndexBuffer), "index buffer", [&](uint32_t buffer) {
    RenderIndexBufferInit(buffer);
    RenderIndexBufferCreate(buffer, renderer, length, index_size);
  });
}
void RenderCreateMatrixRing(uint32_t result, uint32_t renderer, uint32_t) {
  Factory(result, sizeof(RenderMatrixRing), "matrix ring", [&](uint32_t ring) {
    RenderMatrixRingInit(ring);
    // The ring asks the renderer's table for its four buffers, so this leads back into
    // RenderCreateBuffer and the renderer must already have its table.
    RenderMatrixRingCreate(ring, renderer);
  });
}

// This getter and the other target getters return the address of a shared reference inside the
// renderer. They take no share, and what is found there changes as targets are switched.
uint32_t RenderGetCurrentDepthTarget(uint32_t renderer) {
  return RendererField(renderer, offsetof(Renderer, current_depth_target));
}
uint32_t RenderGetCurrentColorTarget(uint32_t renderer) {
  return RendererField(renderer, offsetof(Renderer, current_color_target));
}
uint32_t RenderGetDepthTarget(uint32_t renderer) { return RendererField(renderer, offsetof(Renderer, depth_target)); }
uint32_t RenderOtherFrameSlot(uint32_t renderer) {
  // With frame index 0 this picks entry 1, and with 1 entry 0: the colour target of the frame not
  // being drawn.
  const uint32_t other = (RendererAt(renderer)->frame_index % 2 == 0) ? 1 : 0;
  return RendererField(renderer, offsetof(Renderer, frame_color_target)) + other * sizeof(SharedRef);
}
uint32_t RenderGetFogParams(uint32_t renderer) { return RendererField(renderer, offsetof(Renderer, fog_params)); }

void RenderSetStreamSource(uint32_t renderer, uint32_t holder, uint32_t stride, uint32_t stream) {
  // A zero holder unbinds the stream. The stream's dirty bit is passed along in either case.
  const uint32_t buffer = holder == 0 ? 0 : uint32_t{rex::GuestPtr<RenderBuffer>(holder)->buffer};
  gpu::GpuSetStreamSource(Device(renderer), stream, buffer, 0, stride, RenderStreamDirtyBit(stream));
}

void RenderDrawUser(uint32_t renderer, uint32_t type, uint32_t count, uint32_t data, uint32_t stride, uint32_t) {
  // User draws set this control flag to 1 and indexed draws set it to 0, so each draw states its
  // own value instead of relying on the draw before it.
  gpu::GpuSetControlFlag(Device(renderer), 1);
  // The count is turned into a vertex count for the primitive type. The vertices come straight
  // from the caller's data, not from a bound stream.
  gpu::GpuDrawVerticesUP(Device(renderer), type, tables::VertexCount(type, count), data, stride);
}

void RenderDrawIndexed(uint32_t renderer, uint32_t type, uint32_t holder, uint32_t start, uint32_t base,
                       uint32_t count) {
  gpu::GpuSetControlFlag(Device(renderer), 0);
  // The index buffer is bound anew for each draw; a zero holder binds none.
  gpu::GpuSetIndices(Device(renderer), holder == 0 ? 0 : uint32_t{rex::GuestPtr<RenderIndexBuffer>(holder)->buffer});
  gpu::GpuDrawIndexedVertices(Device(renderer), type, start, base, tables::VertexCount(type, count));
}

float RenderGetGamma(uint32_t renderer) {
  return GammaGetExponent(RendererField(renderer, offsetof(Renderer, gamma_ramp)));
}
void RenderSetGamma(uint32_t renderer, float value) {
  const uint32_t ramp = RendererField(renderer, offsetof(Renderer, gamma_ramp));
  // The exponent has to be set before the ramp is filled from it, and the filled ramp is then
  // handed to the device.
  GammaSetExponent(ramp, value * kGammaBrightnessScale);
  GammaRampFill(ramp, 3);
  GammaRampApply(ramp, Device(renderer));
}

// The chosen mode stays in the renderer while culling is off, so turning it on again brings that
// mode back without another RenderSetCullMode.
void RenderSetCullEnable(uint32_t renderer, uint32_t flag) {
  RendererAt(renderer)->cull_enable = static_cast<uint8_t>(flag);
  gpu::GpuSetCullMode(Device(renderer),
                      (flag & 0xFF) != 0 ? static_cast<uint32_t>(RendererAt(renderer)->cull_mode) : 0);
}
void RenderSetCullMode(uint32_t renderer, uint32_t mode) {
  // The mode is an index into the table and must lie within it. The shadow keeps the translated
  // device value, which RenderSetCullEnable sends as it is.
  const uint32_t value = tables::kCull[mode];
  // With culling off the device gets 0, yet the new mode is still remembered below.
  gpu::GpuSetCullMode(Device(renderer), RendererAt(renderer)->cull_enable != 0 ? value : 0);
  RendererAt(renderer)->cull_mode = value;
}
void RenderSetZEnable(uint32_t renderer, uint32_t flag) {
  RendererAt(renderer)->z_enable = static_cast<uint8_t>(flag);
  // Flags count by their low byte, in the shadow and on the device alike: 0x100 is off.
  gpu::GpuSetZEnable(Device(renderer), flag & 0xFF);
}
void RenderSetZFunc(uint32_t renderer, uint32_t index) {
  const uint32_t value = tables::kDepthComparison[index];
  gpu::GpuSetZFunc(Device(renderer), value);
  // The shadow holds the device's comparison value, not the game's index.
  RendererAt(renderer)->z_func = value;
}
void RenderSetZWriteEnable(uint32_t renderer, uint32_t flag) {
  gpu::GpuSetZWriteEnable(Device(renderer), flag & 0xFF);
  RendererAt(renderer)->z_write_enable = static_cast<uint8_t>(flag);
}

void RenderSetTextureAddress(uint32_t renderer, uint32_t stage, uint32_t u, uint32_t v, uint32_t) {
  // Each sampler has its own fetch constant; the address modes are three-bit fields of its first
  // word, u at bits 10 to 12 and v at 13 to 15. The third, at 16 to 18, is set to 0, as the last
  // argument is not used.
  rex::be<uint32_t>& word = DeviceState(renderer)->fetch_constants[stage][0];
  SetBits(word, 10, 3, tables::kTextureAddress[u] & 7);
  SetBits(word, 13, 3, tables::kTextureAddress[v] & 7);
  SetBits(word, 16, 3, 0);
  MarkFetchConstantDirty(renderer, stage);
}

void RenderSetTextureFilter(uint32_t renderer, uint32_t stage, uint32_t first, uint32_t second) {
  // Only the lookup is done here; RenderWriteSamplerFilter takes device values, so a caller that
  // already has them can skip the tables.
  RenderWriteSamplerFilter(renderer, stage, tables::kTextureFilter[first], tables::kTextureFilter[second]);
}

// Takes the minifying filter first, then the magnifying one. Anisotropic does not go into the
// two-bit filter fields: it is written there as 1 and gets a bit of its own in word 4. With a
// anisotropic and b 0, the fields hold 1 and 0, bits 1 and 11 of word 4 are set, and bits 0 and 10
// are clear.
void RenderWriteSamplerFilter(uint32_t renderer, uint32_t stage, uint32_t a, uint32_t b) {
  const uint32_t min_filter = a == tables::kFilterAnisotropic ? 1 : a;
  const uint32_t mag_filter = b == tables::kFilterAnisotropic ? 1 : b;
  gpu::GpuDevice* device = DeviceState(renderer);
  rex::be<uint32_t>& word3 = device->fetch_constants[stage][3];
  SetBits(word3, 21, 2, min_filter);
  SetBits(word3, 19, 2, mag_filter);
  SetBits(word3, 23, 2, 2);
  SetBits(word3, 25, 3, 0);
  rex::be<uint32_t>& word4 = device->fetch_constants[stage][4];
  // Bits 0 and 1 repeat the lowest bit of the magnifying and minifying filter, so they must be
  // rewritten whenever word 3 changes.
  SetBits(word4, 0, 1, mag_filter & 1);
  SetBits(word4, 1, 1, min_filter & 1);
  SetBits(word4, 10, 1, b == tables::kFilterAnisotropic ? 1 : 0);
  SetBits(word4, 11, 1, a == tables::kFilterAnisotropic ? 1 : 0);
  device->changed_samplers[stage] = 1;
  // Clears bit 2 and keeps the other flags: 7 becomes 3.
  device->sampler_flags[stage] = static_cast<uint8_t>(device->sampler_flags[stage] & ~4u);
  MarkFetchConstantDirty(renderer, stage);
}

void RenderSetBlendEnable(uint32_t renderer, uint32_t flag) {
  gpu::GpuSetAlphaBlendEnable(Device(renderer), flag & 0xFF);
  // Separate alpha blending follows the same flag, so the alpha factors from RenderSetBlendFactors
  // count whenever blending is on.
  gpu::GpuSetSeparateAlphaBlendEnable(Device(renderer), flag & 0xFF);
  RendererAt(renderer)->alpha_blend_enable = static_cast<uint8_t>(flag);
}
void RenderSetBlendOp(uint32_t renderer, uint32_t index, uint32_t) {
  // The last argument is not used; one operation is set for the blend.
  gpu::GpuSetBlendOp(Device(renderer), tables::kBlendOp[index]);
}
void RenderSetBlendFactors(uint32_t renderer, uint32_t source, uint32_t destination, uint32_t source_alpha,
                           uint32_t destination_alpha) {
  // All four arguments are indices into the same factor table: colour source and destination, then
  // alpha source and destination.
  const uint32_t device = Device(renderer);
  gpu::GpuSetSrcBlend(device, tables::kBlendFactor[source]);
  gpu::GpuSetDestBlend(device, tables::kBlendFactor[destination]);
  gpu::GpuSetSrcBlendAlpha(device, tables::kBlendFactor[source_alpha]);
  gpu::GpuSetDestBlendAlpha(device, tables::kBlendFactor[destination_alpha]);
}
void RenderSetAlphaTestEnable(uint32_t renderer, uint32_t flag) {
  gpu::GpuSetAlphaTestEnable(Device(renderer), flag & 0xFF);
  RendererAt(renderer)->alpha_test_enable = static_cast<uint8_t>(flag);
}
void RenderSetAlphaFunc(uint32_t renderer, uint32_t reference, uint32_t index) {
  // The reference is passed on as given; only the comparison is looked up.
  gpu::GpuSetAlphaRef(Device(renderer), reference);
  gpu::GpuSetAlphaFunc(Device(renderer), tables::kAlphaComparison[index]);
}

// Stored in the renderer only; no GPU call is made here.
void RenderSetDrawValue(uint32_t renderer, int32_t value) { RendererAt(renderer)->draw_value = value; }
uint32_t RenderGetShaderVector(uint32_t renderer) { return RendererField(renderer, offsetof(Renderer, shader_vector)); }
void RenderSetViewport(uint32_t renderer, uint32_t rectangle) { gpu::GpuSetViewport(Device(renderer), rectangle); }

void RenderBindShaderPair(uint32_t, uint32_t first, uint32_t second) {
  // Each argument is the address of a word holding a shader object, and the object's own bind
  // operation does the work. The first is bound before the second.
  rex::GuestVirtualCall(rex::Load<uint32_t>(first), kShaderBind);
  rex::GuestVirtualCall(rex::Load<uint32_t>(second), kShaderBind);
}

void RenderSetVertexConstants(uint32_t renderer, uint32_t start, uint32_t count, uint32_t data) {
  // The mask is worked out from the same start and count as the data, so the groups of constants
  // flagged are those being written. Pixel constants use the same rule.
  gpu::GpuSetVertexShaderConstantF(Device(renderer), start, data, count, RenderConstantsDirtyMask(start, count));
}
void RenderSetPixelConstants(uint32_t renderer, uint32_t start, uint32_t count, uint32_t data) {
  gpu::GpuSetPixelShaderConstantF(Device(renderer), start, data, count, RenderConstantsDirtyMask(start, count));
}

void RenderResSetSlot(uint32_t renderer, uint32_t slot, uint32_t code) {
  // The resource table lies inside the renderer, so its address is passed on; the slot here is an
  // entry of that table, not of the operation table.
  RenderResTableSetVertexCode(RendererField(renderer, offsetof(Renderer, res_table)), slot, code);
}
void RenderResCreate(uint32_t renderer, uint32_t slot, uint32_t code) {
  RenderResTableCreatePixelShader(RendererField(renderer, offsetof(Renderer, res_table)), slot, code);
}
void RenderResCreateDeclB(uint32_t renderer, uint32_t slot, uint32_t elements, uint32_t strides,
                          uint32_t stream_count) {
  RenderResTableCreateDecl(RendererField(renderer, offsetof(Renderer, res_table)), slot, elements, strides,
                           stream_count);
}
void RenderResCreateDecl(uint32_t renderer, uint32_t slot, uint32_t elements, uint32_t stride) {
  // The table takes an array of strides by guest address, so the single stride becomes a
  // one-element array on the guest stack.
  rex::GuestLocal<rex::be<uint32_t>> strides;
  *strides = stride;
  RenderResCreateDeclB(renderer, slot, elements, strides.address(), 1);
}

void RenderLoadTexture(uint32_t result, uint32_t renderer, uint32_t image, uint32_t, uint32_t size) {
  // Loading is handed to the worker pool, so the texture in the result may not be ready yet;
  // RenderSetTexture polls for that before binding.
  TextureWorkerPoolSubmit(result, RendererField(renderer, offsetof(Renderer, texture_pool)), image, size);
}

// Waits up to the configured time for a texture that is still loading. If it is not ready by then,
// the sampler is bound to nothing, so the draw does not pick up the texture bound before it. A
// zero texture empties the sampler without a wait.
void RenderSetTexture(uint32_t renderer, uint32_t texture, uint32_t sampler) {
  uint32_t device_texture = 0;
  if (texture != 0) {
    if (RenderTexturePoll(renderer, texture, *gTextureLoadWaitMs) == 0) {
      rex::log::Get("render").error("the texture 0x{:08X} is still loading after {} ms; sampler {} left empty", texture,
                                    static_cast<uint32_t>(*gTextureLoadWaitMs), sampler);
    } else {
      device_texture = rex::GuestPtr<RenderTexture>(texture)->texture;
    }
  }
  gpu::GpuSetTexture(Device(renderer), sampler, device_texture, RenderSamplerDirtyBit(sampler));
}

void RenderTextureCancel(uint32_t renderer, uint32_t texture) {
  TextureWorkerPoolCancel(RendererField(renderer, offsetof(Renderer, texture_pool)), texture);
}
// Cancels the resource's pending work in the texture pool and returns 0; nothing is queued.
uint32_t RenderWorkerSubmit(uint32_t renderer, uint32_t resource) {
  RenderTextureCancel(renderer, resource);
  return 0;
}
// Does nothing, but keeps the slot filled so that a call through the table finds a function.
void RenderTexturePoolHint(uint32_t, uint32_t) {}

void RenderSetScissorRect(uint32_t renderer, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The device takes the rectangle by guest address, so it is built on the guest stack.
  rex::GuestLocal<gpu::GpuRect> rect;
  *rect = {left, top, right, bottom};
  gpu::GpuSetScissorRect(Device(renderer), rect.address());
}
void RenderSetScissorEnable(uint32_t renderer, uint32_t flag) {
  gpu::GpuSetScissorEnable(Device(renderer), flag & 0xFF);
}
// The render core passes its batch's flag here; no back-end state depends on it.
void RenderBatchFlag(uint32_t, uint32_t) {}
// The device call takes the float's bits in an integer register, so the value is reinterpreted,
// not rounded: a bias of 0.5 is sent as 0x3F000000.
void RenderSetDepthBias(uint32_t renderer, float value) { gpu::GpuSetDepthBias(Device(renderer), FloatBits(value)); }
void RenderSetSlopeScaleDepthBias(uint32_t renderer, float value) {
  gpu::GpuSetSlopeScaleDepthBias(Device(renderer), FloatBits(value));
}
// The two values wait in the renderer until RenderEndFrame passes them to the blit onto the back
// buffer.
void RenderSetFinalPassArgs(uint32_t renderer, int32_t x, int32_t y) {
  RendererAt(renderer)->final_pass_args[0] = x;
  RendererAt(renderer)->final_pass_args[1] = y;
}

void RenderSetStencilEnable(uint32_t renderer, uint32_t flag) {
  gpu::GpuSetStencilEnable(Device(renderer), flag & 0xFF);
  RendererAt(renderer)->stencil_enable = static_cast<uint8_t>(flag);
}
// The reference and mask go through whole, while the write mask below is cut to 8 bits.
void RenderSetStencilFunc(uint32_t renderer, uint32_t index, uint32_t reference, uint32_t mask) {
  gpu::GpuSetStencilFunc(Device(renderer), tables::kStencilComparison[index]);
  gpu::GpuSetStencilRef(Device(renderer), reference);
  gpu::GpuSetStencilMask(Device(renderer), mask);
}
void RenderSetStencilWriteMask(uint32_t renderer, uint32_t mask) {
  gpu::GpuSetStencilWriteMask(Device(renderer), mask & 0xFF);
}
// The three indices share one operation table: stencil test failed, stencil passed but depth
// failed, and both passed.
void RenderSetStencilOps(uint32_t renderer, uint32_t fail, uint32_t depth_fail, uint32_t pass) {
  gpu::GpuSetStencilFail(Device(renderer), tables::kStencilOp[fail]);
  gpu::GpuSetStencilZFail(Device(renderer), tables::kStencilOp[depth_fail]);
  gpu::GpuSetStencilPass(Device(renderer), tables::kStencilOp[pass]);
}

namespace {
// Uses the layout of RenderSetFogRange: end, 1 / (end - start), low, high. Off means a scale of 0
// with low and high both at 1, so the distance has no effect.
void SetFogOff(Renderer* r) {
  r->fog_params[0] = 0.0f;
  r->fog_params[1] = 0.0f;
  r->fog_params[2] = 1.0f;
  r->fog_params[3] = 1.0f;
}
}  // namespace

// Turning fog off resets the parameters at once. Turning it on leaves them as they are, so a range
// has to be set after the enable.
void RenderSetFogEnable(uint32_t renderer, uint32_t flag) {
  RendererAt(renderer)->fog_enable = static_cast<uint8_t>(flag);
  if ((flag & 0xFF) == 0) SetFogOff(RendererAt(renderer));
}
void RenderSetFogRange(uint32_t renderer, float start, float end, float low, float high) {
  Renderer* r = RendererAt(renderer);
  // A range given while fog is off is dropped, not kept for later.
  if (r->fog_enable == 0) {
    SetFogOff(r);
    return;
  }
  r->fog_params[0] = end;
  // The reciprocal is stored ready for use: start 10 and end 50 give 50 and 0.025. Start and end
  // must differ, or the division gives infinity.
  r->fog_params[1] = 1.0f / (end - start);
  r->fog_params[2] = low;
  r->fog_params[3] = high;
}

// The slot table; the positions left 0 have no operation.
REX_FUNC(RenderWaitVblank);
REX_FUNC(RenderGetAspectX);
REX_FUNC(RenderGetAspectY);
REX_FUNC(RenderGetDisplayWidth);
REX_FUNC(RenderGetDisplayHeight);
REX_FUNC(RenderGpuAlloc);
REX_FUNC(RenderGpuFree);
REX_FUNC(RenderBuildProjection);
REX_FUNC(RenderSetProjection);
REX_FUNC(RenderGetProjection);
REX_FUNC(RenderSetView);
REX_FUNC(RenderGetView);
REX_FUNC(RenderClearStencil);
REX_FUNC(RenderSetWorld);
REX_FUNC(RenderGetWorld);
REX_FUNC(RenderClearColor);
REX_FUNC(RenderClearDepthStencil);
REX_FUNC(RenderTexturePoll);
REX_FUNC(RenderSetColorWriteMask);
REX_FUNC(RenderCreateBuffer);
REX_FUNC(RenderCreateIndexBuffer);
REX_FUNC(RenderCreateMatrixRing);
REX_FUNC(RenderGetCurrentDepthTarget);
REX_FUNC(RenderSetStreamSource);
REX_FUNC(RenderDrawUser);
REX_FUNC(RenderGetGamma);
REX_FUNC(RenderDrawIndexed);
REX_FUNC(RenderSetCullEnable);
REX_FUNC(RenderSetCullMode);
REX_FUNC(RenderSetZEnable);
REX_FUNC(RenderSetZFunc);
REX_FUNC(RenderSetZWriteEnable);
REX_FUNC(RenderSetTextureAddress);
REX_FUNC(RenderSetTextureFilter);
REX_FUNC(RenderSetBlendEnable);
REX_FUNC(RenderSetBlendOp);
REX_FUNC(RenderSetBlendFactors);
REX_FUNC(RenderSetAlphaTestEnable);
REX_FUNC(RenderSetAlphaFunc);
REX_FUNC(RenderBindShaderPair);
REX_FUNC(RenderSetVertexConstants);
REX_FUNC(RenderLoadTexture);
REX_FUNC(RenderSetTexture);
REX_FUNC(RenderGetCurrentColorTarget);
REX_FUNC(RenderOtherFrameSlot);
REX_FUNC(RenderGetDepthTarget);
REX_FUNC(RenderSetScissorRect);
REX_FUNC(RenderSetScissorEnable);
REX_FUNC(RenderBatchFlag);
REX_FUNC(RenderSetDepthBias);
REX_FUNC(RenderSetSlopeScaleDepthBias);
REX_FUNC(RenderSetFinalPassArgs);
REX_FUNC(RenderSetGamma);
REX_FUNC(RenderSetStencilEnable);
REX_FUNC(RenderSetStencilFunc);
REX_FUNC(RenderSetStencilWriteMask);
REX_FUNC(RenderSetStencilOps);
REX_FUNC(RenderSetFogEnable);
REX_FUNC(RenderSetFogRange);
REX_FUNC(RenderGetFogParams);
REX_FUNC(RenderTextureCancel);
REX_FUNC(RenderWorkerSubmit);
REX_FUNC(RenderTexturePoolHint);
REX_FUNC(RenderClear);
REX_FUNC(RenderSetPixelConstants);
REX_FUNC(RenderResSetSlot);
REX_FUNC(RenderResCreate);
REX_FUNC(RenderResCreateDecl);
REX_FUNC(RenderResCreateDeclB);
REX_FUNC(RenderSetDrawValue);
REX_FUNC(RenderGetShaderVector);
REX_FUNC(RenderSetViewport);

// One table serves all renderers; its size is the slot count, not the number of operations listed
// below.
REX_GLOBAL(rex::OperationTable<kRenderSlotCount>, gRendererTable);

// Fills the shared table and returns what a renderer stores as its table word. Each call writes
// the same entries again.
uint32_t RendererTable() {
  using rex::Operation;
  // Each entry names its slot, so the order here is free, but a slot constant must match the
  // arguments its callers pass. RenderSetTexture stands in two slots, so binding a depth texture
  // follows the same wait and binding as any other texture.
  const rex::OperationSlots operations = {
      Operation<&RendererDelete>(kRenderSlotDelete),
      Operation<&RenderWaitVblank>(kRenderSlotWaitVblank),
      Operation<&RenderGetAspectX>(kRenderSlotGetAspectX),
      Operation<&RenderGetAspectY>(kRenderSlotGetAspectY),
      Operation<&RenderGetDisplayWidth>(kRenderSlotGetDisplayWidth),
      Operation<&RenderGetDisplayHeight>(kRenderSlotGetDisplayHeight),
      Operation<&RenderGpuAlloc>(kRenderSlotGpuAlloc),
      Operation<&RenderGpuFree>(kRenderSlotGpuFree),
      Operation<&RenderBuildProjection>(kRenderSlotBuildProjection),
      Operation<&RenderSetProjection>(kRenderSlotSetProjection),
      Operation<&RenderGetProjection>(kRenderSlotGetProjection),
      Operation<&RenderSetView>(kRenderSlotSetView),
      Operation<&RenderGetView>(kRenderSlotGetView),
      Operation<&RenderClearStencil>(kRenderSlotClearStencil),
      Operation<&RenderSetWorld>(kRenderSlotSetWorld),
      Operation<&RenderGetWorld>(kRenderSlotGetWorld),
      Operation<&RenderClearColor>(kRenderSlotClearColor),
      Operation<&RenderClearDepthStencil>(kRenderSlotClearDepthStencil),
      Operation<&RenderTexturePoll>(kRenderSlotTexturePoll),
      Operation<&RenderSetColorWriteMask>(kRenderSlotSetColorWriteMask),
      Operation<&RenderCreateBuffer>(kRenderSlotCreateBuffer),
      Operation<&RenderCreateIndexBuffer>(kRenderSlotCreateIndexBuffer),
      Operation<&RenderCreateMatrixRing>(kRenderSlotCreateMatrixRing),
      Operation<&RenderGetCurrentDepthTarget>(kRenderSlotGetCurrentDepthTarget),
      rex::Operation(kRenderSetStreamSource),
      rex::Operation(kRenderDrawUser),
      Operation<&RenderGetGamma>(kRenderSlotGetGamma),
      rex::Operation(kRenderDrawIndexed),
      Operation<&RenderSetCullEnable>(kRenderSlotSetCullEnable),
      Operation<&RenderSetCullMode>(kRenderSlotSetCullMode),
      Operation<&RenderSetZEnable>(kRenderSlotSetZEnable),
      Operation<&RenderSetZFunc>(kRenderSlotSetZFunc),
      Operation<&RenderSetZWriteEnable>(kRenderSlotSetZWriteEnable),
      Operation<&RenderSetTextureAddress>(kRenderSlotSetTextureAddress),
      Operation<&RenderSetTextureFilter>(kRenderSlotSetTextureFilter),
      Operation<&RenderSetBlendEnable>(kRenderSlotSetBlendEnable),
      Operation<&RenderSetBlendOp>(kRenderSlotSetBlendOp),
      Operation<&RenderSetBlendFactors>(kRenderSlotSetBlendFactors),
      Operation<&RenderSetAlphaTestEnable>(kRenderSlotSetAlphaTestEnable),
      Operation<&RenderSetAlphaFunc>(kRenderSlotSetAlphaFunc),
      Operation<&RenderBindShaderPair>(kRenderSlotBindShaderPair),
      Operation<&RenderSetVertexConstants>(kRenderSlotSetVertexConstants),
      Operation<&RenderCreateTexture>(kRenderSlotCreateTexture),
      Operation<&RenderLoadTexture>(kRenderSlotLoadTexture),
      Operation<&RenderSetTexture>(kRenderSlotSetTexture),
      Operation<&RenderGetCurrentColorTarget>(kRenderSlotGetCurrentColorTarget),
      Operation<&RenderOtherFrameSlot>(kRenderSlotOtherFrameSlot),
      Operation<&RenderGetDepthTarget>(kRenderSlotGetDepthTarget),
      Operation<&RenderSetTarget>(kRenderSlotSetTarget),
      Operation<&RenderSetScissorRect>(kRenderSlotSetScissorRect),
      Operation<&RenderSetScissorEnable>(kRenderSlotSetScissorEnable),
      Operation<&RenderBatchFlag>(kRenderSlotBatchFlag),
      Operation<&RenderSetDepthBias>(kRenderSlotSetDepthBias),
      Operation<&RenderSetSlopeScaleDepthBias>(kRenderSlotSetSlopeScaleDepthBias),
      Operation<&RenderCopyDepth>(kRenderSlotCopyDepth),
      Operation<&RenderSetFinalPassArgs>(kRenderSlotSetFinalPassArgs),
      Operation<&RenderSetGamma>(kRenderSlotSetGamma),
      Operation<&RenderSetStencilEnable>(kRenderSlotSetStencilEnable),
      Operation<&RenderSetStencilFunc>(kRenderSlotSetStencilFunc),
      Operation<&RenderSetStencilWriteMask>(kRenderSlotSetStencilWriteMask),
      Operation<&RenderSetStencilOps>(kRenderSlotSetStencilOps),
      Operation<&RenderSetFogEnable>(kRenderSlotSetFogEnable),
      Operation<&RenderSetFogRange>(kRenderSlotSetFogRange),
      Operation<&RenderGetFogParams>(kRenderSlotGetFogParams),
      Operation<&RenderSetTexture>(kRenderSlotBindDepthTexture),
  };
  return rex::FillOperationTable(gRendererTable, operations);
}
