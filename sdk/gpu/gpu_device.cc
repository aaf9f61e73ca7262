#include "sdk/gpu/gpu_device.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"

namespace sdk::gpu {
namespace {

std::mutex& CommandLock() {
  static std::mutex lock;
  return lock;
}
std::map<uint32_t, std::vector<GpuCommand>>& Commands() {
  static std::map<uint32_t, std::vector<GpuCommand>> commands;
  return commands;
}

GpuDevice& Device(uint32_t device) { return *rex::GuestPtr<GpuDevice>(device); }

void SetState(uint32_t device, GpuState state, uint32_t value) { Device(device).states[state] = value; }

void Record(uint32_t device, GpuCommand command) {
  const GpuDevice& d = Device(device);
  command.vertex_shader = d.vertex_shader;
  command.pixel_shader = d.pixel_shader;
  command.texture0 = d.textures[0];
  if (command.kind != GpuCommand::Kind::kResolve) command.target = d.render_targets[0];
  std::lock_guard guard(CommandLock());
  Commands()[device].push_back(command);
}

void ApplyScissor(GpuDevice& d) {
  d.applied_scissor = d.states[kStateScissorEnable] != 0 ? d.scissor : GpuRect{};
}

bool NonZero(const rex::be<uint32_t>& bits) { return std::bit_cast<float>(uint32_t{bits}) != 0.0f; }

// The polygon offset of a face is on while its scale or offset is non-zero.
void UpdatePolygonOffset(GpuDevice& d) {
  d.polygon_offset_front = NonZero(d.polygon_offset[0]) || NonZero(d.polygon_offset[1]);
  d.polygon_offset_back = NonZero(d.polygon_offset[2]) || NonZero(d.polygon_offset[3]);
}

void SetConstants(rex::be<float> (*registers)[4], uint32_t start, uint32_t data, uint32_t count) {
  if (start >= kConstantRegisters) return;
  count = std::min(count, kConstantRegisters - start);
  for (uint32_t r = 0; r < count; ++r) {
    for (uint32_t k = 0; k < 4; ++k) registers[start + r][k] = rex::Load<float>(data + 16 * r + 4 * k);
  }
}

// Fills every pixel of a surface's memory with one 32- or 64-bit pattern.
void FillSurface(uint32_t surface, uint32_t pattern) {
  if (surface == 0) return;
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  const uint32_t bytes = s->pitch * s->height;
  for (uint32_t at = 0; at < bytes; at += 4) rex::Store<uint32_t>(s->header.data + at, pattern);
}

}  // namespace

uint32_t GpuCreateDevice() {
  const uint32_t device = sys::SysMemAllocDefault(sizeof(GpuDevice), 0);
  if (device == 0) {
    rex::log::Get("gpu").error("no memory for the graphics device");
    return 0;
  }
  GpuDevice& d = Device(device);
  d.states[kStateZEnable] = 1;
  d.states[kStateZFunc] = 3;
  d.states[kStateZWriteEnable] = 1;
  d.states[kStateCullMode] = 6;
  d.states[kStateColorWriteEnable] = 0xF;
  d.states[kStateStencilMask] = 0xFF;
  d.states[kStateStencilWriteMask] = 0xFF;
  for (uint32_t i = 0; i < 256; ++i) {
    for (auto& channel : d.gamma_ramp) channel[i] = static_cast<uint16_t>(i << 8);
  }
  return device;
}

void GpuDestroyDevice(uint32_t device) {
  {
    std::lock_guard guard(CommandLock());
    Commands().erase(device);
  }
  sys::SysMemFreeDefault(device, 0);
}

const std::vector<GpuCommand>& GpuFrameCommands(uint32_t device) {
  std::lock_guard guard(CommandLock());
  return Commands()[device];
}

void GpuClearFrameCommands(uint32_t device) {
  std::lock_guard guard(CommandLock());
  Commands()[device].clear();
}

#define QVR1_GPU_STATE_SETTER(Name, State) \
  void Name(uint32_t device, uint32_t value) { SetState(device, State, value); }
QVR1_GPU_STATE_SETTER(GpuSetCullMode, kStateCullMode)
QVR1_GPU_STATE_SETTER(GpuSetZEnable, kStateZEnable)
QVR1_GPU_STATE_SETTER(GpuSetZFunc, kStateZFunc)
QVR1_GPU_STATE_SETTER(GpuSetZWriteEnable, kStateZWriteEnable)
QVR1_GPU_STATE_SETTER(GpuSetAlphaBlendEnable, kStateAlphaBlendEnable)
QVR1_GPU_STATE_SETTER(GpuSetSeparateAlphaBlendEnable, kStateSeparateAlphaBlendEnable)
QVR1_GPU_STATE_SETTER(GpuSetBlendOp, kStateBlendOp)
QVR1_GPU_STATE_SETTER(GpuSetSrcBlend, kStateSrcBlend)
QVR1_GPU_STATE_SETTER(GpuSetDestBlend, kStateDestBlend)
QVR1_GPU_STATE_SETTER(GpuSetSrcBlendAlpha, kStateSrcBlendAlpha)
QVR1_GPU_STATE_SETTER(GpuSetDestBlendAlpha, kStateDestBlendAlpha)
QVR1_GPU_STATE_SETTER(GpuSetAlphaTestEnable, kStateAlphaTestEnable)
QVR1_GPU_STATE_SETTER(GpuSetAlphaRef, kStateAlphaRef)
QVR1_GPU_STATE_SETTER(GpuSetAlphaFunc, kStateAlphaFunc)
QVR1_GPU_STATE_SETTER(GpuSetStencilEnable, kStateStencilEnable)
QVR1_GPU_STATE_SETTER(GpuSetStencilFunc, kStateStencilFunc)
QVR1_GPU_STATE_SETTER(GpuSetStencilRef, kStateStencilRef)
QVR1_GPU_STATE_SETTER(GpuSetStencilMask, kStateStencilMask)
QVR1_GPU_STATE_SETTER(GpuSetStencilFail, kStateStencilFail)
QVR1_GPU_STATE_SETTER(GpuSetStencilZFail, kStateStencilZFail)
QVR1_GPU_STATE_SETTER(GpuSetStencilPass, kStateStencilPass)
QVR1_GPU_STATE_SETTER(GpuSetColorWriteEnable, kStateColorWriteEnable)
QVR1_GPU_STATE_SETTER(GpuSetControlFlag, kStateControlFlag)
#undef QVR1_GPU_STATE_SETTER

void GpuSetStencilWriteMask(uint32_t device, uint32_t mask) {
  GpuDevice& d = Device(device);
  d.states[kStateStencilWriteMask] = mask & 0xFF;
  d.dirty[kDirtyFirst] = d.dirty[kDirtyFirst] | (uint64_t{1} << 36);
}

void GpuSetDepthBias(uint32_t device, uint32_t value_bits) {
  GpuDevice& d = Device(device);
  d.polygon_offset[1] = value_bits;
  d.polygon_offset[3] = value_bits;
  UpdatePolygonOffset(d);
}

void GpuSetSlopeScaleDepthBias(uint32_t device, uint32_t value_bits) {
  GpuDevice& d = Device(device);
  const uint32_t scale = std::bit_cast<uint32_t>(std::bit_cast<float>(value_bits) * kSlopeScaleFactor);
  d.polygon_offset[0] = scale;
  d.polygon_offset[2] = scale;
  UpdatePolygonOffset(d);
}

void GpuSetScissorRect(uint32_t device, uint32_t rect) {
  GpuDevice& d = Device(device);
  d.scissor = *rex::GuestPtr<GpuRect>(rect);
  ApplyScissor(d);
}

void GpuSetScissorEnable(uint32_t device, uint32_t enable) {
  GpuDevice& d = Device(device);
  d.states[kStateScissorEnable] = enable != 0 ? 1 : 0;
  ApplyScissor(d);
}

void GpuSetStreamSource(uint32_t device, uint32_t stream, uint32_t buffer, uint32_t offset, uint32_t stride,
                        uint64_t dirty) {
  if (stream >= kStreamCount) {
    rex::log::Get("gpu").error("GpuSetStreamSource: stream {} out of range", stream);
    return;
  }
  GpuDevice& d = Device(device);
  d.streams[stream] = {buffer, offset, stride};
  d.dirty[kDirtyFirst] = d.dirty[kDirtyFirst] | dirty;
}

void GpuSetIndices(uint32_t device, uint32_t buffer) { Device(device).indices = buffer; }

void GpuSetTexture(uint32_t device, uint32_t sampler, uint32_t texture, uint64_t dirty) {
  if (sampler >= kSamplerCount) {
    rex::log::Get("gpu").error("GpuSetTexture: sampler {} out of range", sampler);
    return;
  }
  GpuDevice& d = Device(device);
  d.textures[sampler] = texture;
  d.dirty[kDirtyFirst] = d.dirty[kDirtyFirst] | dirty;
}

void GpuSetVertexShader(uint32_t device, uint32_t shader) { Device(device).vertex_shader = shader; }
void GpuSetPixelShader(uint32_t device, uint32_t shader) { Device(device).pixel_shader = shader; }
void GpuSetDeviceWord(uint32_t device, uint32_t value) { Device(device).device_word = value; }
void GpuSetDeviceWordB(uint32_t device, uint32_t callback) { Device(device).vblank_callback = callback; }

void GpuSetVertexShaderConstantF(uint32_t device, uint32_t start, uint32_t data, uint32_t count, uint64_t dirty) {
  GpuDevice& d = Device(device);
  SetConstants(d.vertex_constants, start, data, count);
  d.dirty[kDirtyVertexConstants] = d.dirty[kDirtyVertexConstants] | dirty;
}

void GpuSetPixelShaderConstantF(uint32_t device, uint32_t start, uint32_t data, uint32_t count, uint64_t dirty) {
  GpuDevice& d = Device(device);
  SetConstants(d.pixel_constants, start, data, count);
  d.dirty[kDirtyPixelConstants] = d.dirty[kDirtyPixelConstants] | dirty;
}

void GpuSetRenderTarget(uint32_t device, uint32_t index, uint32_t surface) {
  if (index < 4) Device(device).render_targets[index] = surface;
}
void GpuSetDepthStencil(uint32_t device, uint32_t surface) { Device(device).depth_stencil = surface; }

void GpuDrawVerticesUP(uint32_t device, uint32_t primitive, uint32_t vertex_count, uint32_t, uint32_t) {
  Record(device, {.kind = GpuCommand::Kind::kDraw, .primitive = primitive, .count = vertex_count});
}

void GpuDrawIndexedVertices(uint32_t device, uint32_t primitive, uint32_t, uint32_t, uint32_t index_count) {
  Record(device, {.kind = GpuCommand::Kind::kDrawIndexed, .primitive = primitive, .count = index_count});
}

void GpuClear(uint32_t device, uint32_t, uint32_t, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  const GpuDevice& d = Device(device);
  if (flags & 0xF) FillSurface(d.render_targets[0], colour);
  if (flags & 0x30) {
    const uint32_t depth24 = static_cast<uint32_t>(std::clamp(depth, 0.0f, 1.0f) * 0xFFFFFF);
    FillSurface(d.depth_stencil, depth24 << 8 | (stencil & 0xFF));
  }
  Record(device, {.kind = GpuCommand::Kind::kClear, .flags = flags});
}

void GpuSetPredication(uint32_t device, uint32_t mask) {
  Device(device).predication = mask;
  Record(device, {.kind = GpuCommand::Kind::kPredication, .flags = mask});
}

void GpuResolve(uint32_t device, uint32_t flags, uint32_t source_rect, uint32_t texture, uint32_t point, uint32_t,
                uint32_t, uint32_t, float, uint32_t, uint32_t) {
  const GpuDevice& d = Device(device);
  GpuCommand command{.kind = GpuCommand::Kind::kResolve, .flags = flags, .target = texture};
  const uint32_t surface = (flags & 4) != 0 ? d.depth_stencil : d.render_targets[0];
  int32_t rect[4] = {0, 0, 0, 0};
  if (surface != 0) {
    rect[2] = static_cast<int32_t>(uint32_t{rex::GuestPtr<GpuSurface>(surface)->width});
    rect[3] = static_cast<int32_t>(uint32_t{rex::GuestPtr<GpuSurface>(surface)->height});
  }
  if (source_rect != 0) {
    const auto* r = rex::GuestPtr<GpuRect>(source_rect);
    command.has_rect = true;
    rect[0] = r->left, rect[1] = r->top, rect[2] = r->right, rect[3] = r->bottom;
    std::copy(rect, rect + 4, command.rect);
  }
  if (point != 0) {
    command.point[0] = rex::Load<int32_t>(point);
    command.point[1] = rex::Load<int32_t>(point + 4);
  }
  if (surface != 0 && texture != 0) {
    const auto* s = rex::GuestPtr<GpuSurface>(surface);
    const auto* t = rex::GuestPtr<GpuTexture>(texture);
    for (int32_t y = std::max(rect[1], 0); y < std::min<int32_t>(rect[3], s->height); ++y) {
      const int32_t ty = command.point[1] + (y - rect[1]);
      if (ty < 0 || ty >= static_cast<int32_t>(uint32_t{t->height})) continue;
      for (int32_t x = std::max(rect[0], 0); x < std::min<int32_t>(rect[2], s->width); ++x) {
        const int32_t tx = command.point[0] + (x - rect[0]);
        if (tx < 0 || static_cast<uint32_t>(tx + 1) * 4 > t->pitch) continue;
        rex::Store<uint32_t>(t->header.data + ty * t->pitch + tx * 4,
                             rex::Load<uint32_t>(s->header.data + y * s->pitch + x * 4));
      }
    }
  }
  Record(device, command);
}

void GpuSetGammaRamp(uint32_t device, uint32_t, uint32_t ramp) {
  GpuDevice& d = Device(device);
  if (std::memcmp(d.gamma_ramp, rex::GuestPtr(ramp), kGammaRampBytes) == 0) return;
  std::memcpy(d.gamma_ramp, rex::GuestPtr(ramp), kGammaRampBytes);
  d.gamma_applied += 1;
}

void GpuPerspectiveOffCenterRH(uint32_t out, float l, float r, float b, float t, float n, float f) {
  const float m[16] = {2.0f * n / (r - l), 0, 0, 0,
                       0, 2.0f * n / (t - b), 0, 0,
                       (l + r) / (r - l), (t + b) / (t - b), f / (n - f), -1.0f,
                       0, 0, n * f / (n - f), 0};
  for (uint32_t k = 0; k < 16; ++k) rex::Store<float>(out + 4 * k, m[k]);
}

}  // namespace sdk::gpu
