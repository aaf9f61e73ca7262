// The device of the graphics stand-in: a guest record that models the state
// the game writes (render states, the 32 texture fetch constants, the dirty
// masks, the polygon-offset group, sampler tables, scissor, predication, bound
// shaders, streams, textures and targets, shader constants, the gamma ramp),
// plus a host-side record of this frame's draws (with the textures and streams
// bound and a draw's user vertices), clears and resolves that tests and the
// debug overlay read; recording a frame allocates nothing once the record has
// held one. Clears and resolves work on the surfaces' real pixel memory;
// rasterising draws is not done here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rex/base/byte_order.h"

namespace sdk::gpu {

enum GpuState : uint32_t {
  kStateCullMode,
  kStateZEnable,
  kStateZFunc,
  kStateZWriteEnable,
  kStateAlphaBlendEnable,
  kStateSeparateAlphaBlendEnable,
  kStateBlendOp,
  kStateSrcBlend,
  kStateDestBlend,
  kStateSrcBlendAlpha,
  kStateDestBlendAlpha,
  kStateAlphaTestEnable,
  kStateAlphaRef,
  kStateAlphaFunc,
  kStateStencilEnable,
  kStateStencilFunc,
  kStateStencilRef,
  kStateStencilMask,
  kStateStencilFail,
  kStateStencilZFail,
  kStateStencilPass,
  kStateStencilWriteMask,
  kStateColorWriteEnable,
  kStateScissorEnable,
  kStateControlFlag,
  kStateViewportEnable,  // 0 while screen passes draw in pixels of the target
  kStateSoftFieldA,      // GpuSetSoftStateField
  kStateSoftFieldB,      // GpuSetSoftStateFieldB
  kStateSoftFieldC,      // GpuSetSoftStateFieldC
  kStateRegisterFlagA,
  kStateRegisterFlagB,
  kStateCount,
};

inline constexpr uint32_t kSamplerCount = 32;
inline constexpr uint32_t kStreamCount = 16;
inline constexpr uint32_t kConstantRegisters = 256;
// Dirty masks: 0 is the first (fetch constants and render state), 1 vertex and 2 pixel constants.
inline constexpr uint32_t kDirtyFirst = 0;
inline constexpr uint32_t kDirtyVertexConstants = 1;
inline constexpr uint32_t kDirtyPixelConstants = 2;
inline constexpr uint32_t kGammaRampBytes = 1536;
inline constexpr uint32_t kMaxTiles = 4;
// The primitive of the screen passes: a rectangle given by three corners.
inline constexpr uint32_t kPrimitiveRectList = 8;
// Resolve flags: bit 2 reads the depth target; 0x100 also clears the colour target after the copy.
inline constexpr uint32_t kResolveDepthFlag = 4;
inline constexpr uint32_t kResolveClearFlag = 0x100;

// A corner of a screen pass's rectangle: a position in pixels of the target
// and the texture coordinate there.
struct ScreenVertex {
  rex::be<float> x, y, u, v;
};
REX_CHECK_SIZE(ScreenVertex, 16);

struct GpuStream {
  rex::be<uint32_t> buffer;
  rex::be<uint32_t> offset;
  rex::be<uint32_t> stride;
};

struct GpuRect {
  rex::be<int32_t> left;
  rex::be<int32_t> top;
  rex::be<int32_t> right;
  rex::be<int32_t> bottom;
};

// The viewport in pixels of the render target; `custom` 0 is the whole target.
struct GpuViewport {
  rex::be<uint32_t> custom;
  rex::be<float> x;
  rex::be<float> y;
  rex::be<float> width;
  rex::be<float> height;
};

struct GpuDevice {
  rex::be<uint32_t> states[kStateCount];
  rex::be<uint64_t> dirty[3];
  // Front scale, front offset, back scale, back offset (float bit patterns).
  rex::be<uint32_t> polygon_offset[4];
  uint8_t polygon_offset_front;
  uint8_t polygon_offset_back;
  uint8_t padding[2];
  rex::be<uint32_t> fetch_constants[kSamplerCount][6];
  uint8_t changed_samplers[kSamplerCount];
  uint8_t sampler_flags[kSamplerCount];
  GpuRect scissor;
  GpuRect applied_scissor;  // the rectangle in force: the scissor when enabled, else none (all zero)
  rex::be<uint32_t> predication;
  rex::be<uint32_t> textures[kSamplerCount];
  GpuStream streams[kStreamCount];
  rex::be<uint32_t> indices;
  rex::be<uint32_t> vertex_shader;
  rex::be<uint32_t> pixel_shader;
  rex::be<uint32_t> render_targets[4];
  rex::be<uint32_t> depth_stencil;
  rex::be<float> vertex_constants[kConstantRegisters][4];
  rex::be<float> pixel_constants[kConstantRegisters][4];
  rex::be<uint16_t> gamma_ramp[3][256];
  rex::be<uint32_t> gamma_applied;  // times a different ramp was applied
  rex::be<uint32_t> device_word;
  rex::be<uint32_t> vblank_callback;
  rex::be<uint32_t> option_bits;  // bits set by GpuSetDeviceFlagBit
  rex::be<uint32_t> back_buffer;  // the surface presented; the device holds one reference
  rex::be<uint32_t> packets_written;
  rex::be<uint32_t> presents;
  // The tiles of the colour target while tiling runs (GpuBeginTiling to GpuEndTiling).
  rex::be<uint32_t> tile_count;
  GpuRect tiles[kMaxTiles];
  GpuViewport viewport;
  rex::be<uint32_t> bound_object;  // GpuSetBoundObject
};

// What the device did this frame, in order.
struct GpuCommand {
  enum class Kind {
    kDraw,
    kDrawIndexed,
    kClear,
    kResolve,
    kPredication,
    kBeginTiling,
    kEndTiling,
    kIdle,
    kPresent
  } kind;
  uint32_t primitive = 0;
  uint32_t count = 0;  // vertices or indices
  uint32_t flags = 0;  // clear and resolve flags, predication mask
  uint32_t vertex_shader = 0;
  uint32_t pixel_shader = 0;
  uint32_t target = 0;  // resolve destination; bound colour target for draws
  bool has_rect = false;
  int32_t rect[4] = {};
  int32_t point[2] = {};
  // The textures and streams bound as the command was issued.
  std::array<uint32_t, kSamplerCount> textures = {};
  std::array<GpuStream, kStreamCount> streams = {};
  // A draw of user vertices: the vertices it was given, bytes as in guest memory (big-endian), `stride` apart.
  uint32_t stride = 0;
  std::vector<uint8_t> vertices = {};
};

// A new device with the default state, or 0 when there is no memory.
uint32_t GpuCreateDevice();
void GpuDestroyDevice(uint32_t device);
// This frame's record so far, as a copy: the commands after it do not change it.
std::vector<GpuCommand> GpuFrameCommands(uint32_t device);
void GpuClearFrameCommands(uint32_t device);
// Hands out this frame's record and starts an empty one.
std::vector<GpuCommand> GpuTakeFrameCommands(uint32_t device);

// Render states.
void GpuSetCullMode(uint32_t device, uint32_t value);
void GpuSetZEnable(uint32_t device, uint32_t value);
void GpuSetZFunc(uint32_t device, uint32_t value);
void GpuSetZWriteEnable(uint32_t device, uint32_t value);
void GpuSetAlphaBlendEnable(uint32_t device, uint32_t value);
void GpuSetSeparateAlphaBlendEnable(uint32_t device, uint32_t value);
void GpuSetBlendOp(uint32_t device, uint32_t value);
void GpuSetSrcBlend(uint32_t device, uint32_t value);
void GpuSetDestBlend(uint32_t device, uint32_t value);
void GpuSetSrcBlendAlpha(uint32_t device, uint32_t value);
void GpuSetDestBlendAlpha(uint32_t device, uint32_t value);
void GpuSetAlphaTestEnable(uint32_t device, uint32_t value);
void GpuSetAlphaRef(uint32_t device, uint32_t value);
void GpuSetAlphaFunc(uint32_t device, uint32_t value);
void GpuSetStencilEnable(uint32_t device, uint32_t value);
void GpuSetStencilFunc(uint32_t device, uint32_t value);
void GpuSetStencilRef(uint32_t device, uint32_t value);
void GpuSetStencilMask(uint32_t device, uint32_t value);
void GpuSetStencilFail(uint32_t device, uint32_t value);
void GpuSetStencilZFail(uint32_t device, uint32_t value);
void GpuSetStencilPass(uint32_t device, uint32_t value);
void GpuSetColorWriteEnable(uint32_t device, uint32_t value);
void GpuSetControlFlag(uint32_t device, uint32_t value);
void GpuSetViewportEnable(uint32_t device, uint32_t value);
void GpuSetSoftStateField(uint32_t device, uint32_t value);
void GpuSetSoftStateFieldB(uint32_t device, uint32_t value);
void GpuSetSoftStateFieldC(uint32_t device, uint32_t value);
void GpuSetRegisterFlagA(uint32_t device, uint32_t value);
void GpuSetRegisterFlagB(uint32_t device, uint32_t value);
// Sets one of the device's option bits.
void GpuSetDeviceFlagBit(uint32_t device, uint32_t bit);
// A command-buffer packet; the stand-in executes at once and only counts it.
void GpuWritePacket(uint32_t device, uint32_t value);
// Stores the byte and sets bit 36 of the first dirty mask.
void GpuSetStencilWriteMask(uint32_t device, uint32_t mask);
// The scale of the slope-scaled bias is the value times this factor.
inline constexpr float kSlopeScaleFactor = 16.0f;
void GpuSetDepthBias(uint32_t device, uint32_t value_bits);
void GpuSetSlopeScaleDepthBias(uint32_t device, uint32_t value_bits);
void GpuSetScissorRect(uint32_t device, uint32_t rect);
void GpuSetScissorEnable(uint32_t device, uint32_t enable);

// Binding.
void GpuSetStreamSource(uint32_t device, uint32_t stream, uint32_t buffer, uint32_t offset, uint32_t stride,
                        uint64_t dirty);
void GpuSetIndices(uint32_t device, uint32_t buffer);
void GpuSetTexture(uint32_t device, uint32_t sampler, uint32_t texture, uint64_t dirty);
void GpuSetVertexShader(uint32_t device, uint32_t shader);
void GpuSetPixelShader(uint32_t device, uint32_t shader);
void GpuSetDeviceWord(uint32_t device, uint32_t value);
void GpuSetDeviceWordB(uint32_t device, uint32_t callback);
void GpuSetVertexShaderConstantF(uint32_t device, uint32_t start, uint32_t data, uint32_t count, uint64_t dirty);
void GpuSetPixelShaderConstantF(uint32_t device, uint32_t start, uint32_t data, uint32_t count, uint64_t dirty);
void GpuSetRenderTarget(uint32_t device, uint32_t index, uint32_t surface);
void GpuSetDepthStencil(uint32_t device, uint32_t surface);

// Drawing, clearing, EDRAM. A rectangle list drawn with the viewport off
// copies the texture of sampler 0 onto render target 0 (the screen passes);
// other draws are only recorded.
void GpuDrawVerticesUP(uint32_t device, uint32_t primitive, uint32_t vertex_count, uint32_t data, uint32_t stride);
void GpuDrawIndexedVertices(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t index_count);
// flags: 1-4 colour channels (15 all), 16 depth, 32 stencil; rects (count, array) are ignored.
void GpuClear(uint32_t device, uint32_t count, uint32_t rects, uint32_t flags, uint32_t colour, float depth,
              uint32_t stencil);
void GpuSetPredication(uint32_t device, uint32_t mask);
// Copies the bound depth (flags bit 2) or colour target into the texture; with
// flag 0x100 and a clear colour (four floats r, g, b, a) the colour target is
// cleared to it afterwards.
void GpuResolve(uint32_t device, uint32_t flags, uint32_t source_rect, uint32_t texture, uint32_t point, uint32_t level,
                uint32_t slice, uint32_t colour, float depth, uint32_t stencil, uint32_t parameters);
// Predicated tiling of the colour target: begin stores the tiles (at most four)
// and, with flags bit 0 and a clear colour, clears the target; end resolves each
// tile into the texture at its own place, clears when given a colour, and stops.
void GpuBeginTiling(uint32_t device, uint32_t flags, uint32_t count, uint32_t rects, uint32_t colour, float depth,
                    uint32_t stencil);
void GpuEndTiling(uint32_t device, uint32_t flags, uint32_t rects, uint32_t texture, uint32_t colour, float depth,
                  uint32_t stencil, uint32_t parameters);
// Applies the 1,536-byte ramp when it differs from the current one.
void GpuSetGammaRamp(uint32_t device, uint32_t flags, uint32_t ramp);

// The right-handed off-centre perspective projection, rows for row vectors.
void GpuPerspectiveOffCenterRH(uint32_t out, float left, float right, float bottom, float top, float near_plane,
                               float far_plane);
// The right-handed off-centre orthographic projection, rows for row vectors:
// the box maps to x, y in -1..1 and z from 0 at the near plane to 1 at the far one.
void GpuOrthoOffCenterRH(uint32_t out, float left, float right, float bottom, float top, float near_plane,
                         float far_plane);

}  // namespace sdk::gpu
