/*
 * Keeps the graphics device's state in a record in guest memory and a host-side list of the
 * commands issued per frame. State setters mostly just store into the record; draws go to the
 * active back end and are then recorded together with the shaders, textures, streams and target
 * bound at that moment. Each present swaps the recording frame with the presented one, and readers
 * get copies of either. One lock guards the frame records; the guest-side device record is read
 * and written without it.
 */
#include "sdk/gpu/gpu_device.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/sys/memory.h"

namespace sdk::gpu {
namespace {

// A frame's record: its commands, and the user vertices of its draws in one
// buffer (a recorded command's own `vertices` stay empty until a reader asks
// for the commands). The buffers keep their room from frame to frame, so that
// recording allocates nothing once they have held a frame.
class FrameRecord {
 public:
  // Stores an offset rather than a pointer, because the shared buffer may move as it grows. A draw
  // of 36 bytes followed by one of 24 gives entries at 0 and 36.
  void Add(const GpuCommand& command, std::span<const uint8_t> vertices) {
    entries_.push_back({command, vertex_bytes_.size(), vertices.size()});
    vertex_bytes_.insert(vertex_bytes_.end(), vertices.begin(), vertices.end());
  }
  // Both are emptied together: the offsets in the entries mean something only for the bytes they
  // were added with.
  void Clear() {
    entries_.clear();
    vertex_bytes_.clear();
  }
  // The commands with their vertices.
  std::vector<GpuCommand> Commands() const {
    // Builds full copies, so the result stays valid after the caller drops the lock and the record
    // is cleared or swapped.
    std::vector<GpuCommand> commands;
    commands.reserve(entries_.size());
    for (const Entry& entry : entries_) {
      GpuCommand& command = commands.emplace_back(entry.command);
      const auto first = vertex_bytes_.begin() + static_cast<std::ptrdiff_t>(entry.vertices_at);
      command.vertices.assign(first, first + static_cast<std::ptrdiff_t>(entry.vertices_size));
    }
    return commands;
  }

 private:
  struct Entry {
    GpuCommand command;
    size_t vertices_at, vertices_size;
  };
  std::vector<Entry> entries_;
  std::vector<uint8_t> vertex_bytes_;
};

// A device's records: the frame being recorded and the one last presented,
// which trade places (and storage) at each present.
struct DeviceRecords {
  FrameRecord recording, presented;
};

// Held around every access to Records() and to the frames inside it, including the copying out of
// commands.
std::mutex& RecordLock() {
  static std::mutex lock;
  return lock;
}
std::map<uint32_t, DeviceRecords>& Records() {
  static std::map<uint32_t, DeviceRecords> records;
  return records;
}

GpuDevice& Device(uint32_t device) { return DeviceRecord(device); }

// The value is stored as given, without a range check and without marking anything dirty.
void SetState(uint32_t device, GpuState state, uint32_t value) { Device(device).states[state] = value; }

// The applied rectangle derives from both the scissor and its enable state, so whichever setter
// changes one of them must call this. While disabled it is an empty rectangle, and d.scissor keeps
// the requested one for the next enable.
void ApplyScissor(GpuDevice& d) { d.applied_scissor = d.states[kStateScissorEnable] != 0 ? d.scissor : GpuRect{}; }

// Compares as a float, not as bits: negative zero (0x80000000) counts as zero.
bool NonZero(const rex::be<uint32_t>& bits) { return std::bit_cast<float>(uint32_t{bits}) != 0.0f; }

// The polygon offset of a face is on while its scale or offset is non-zero.
void UpdatePolygonOffset(GpuDevice& d) {
  // Slots 0 and 1 hold the front face's scale and offset, slots 2 and 3 the back face's.
  d.polygon_offset_front = NonZero(d.polygon_offset[0]) || NonZero(d.polygon_offset[1]);
  d.polygon_offset_back = NonZero(d.polygon_offset[2]) || NonZero(d.polygon_offset[3]);
}

void SetConstants(rex::be<float> (*registers)[4], uint32_t start, uint32_t data, uint32_t count) {
  // This test comes first so that the subtraction below cannot wrap. A range running past the end
  // is cut: starting two registers before the end with a count of 5 writes two.
  if (start >= kConstantRegisters) return;
  count = std::min(count, kConstantRegisters - start);
  for (uint32_t r = 0; r < count; ++r) {
    // A register is four consecutive floats, 16 bytes in guest memory.
    for (uint32_t k = 0; k < 4; ++k) registers[start + r][k] = rex::Load<float>(data + 16 * r + 4 * k);
  }
}

// The bytes of a draw's user vertices; none, with a logged error, when they do
// not all lie in committed guest memory.
std::span<const uint8_t> UserVertices(uint32_t data, uint32_t count, uint32_t stride) {
  // Multiplied in 64 bits: 65536 vertices of 65536 bytes would wrap to 0 in 32 bits and pass for
  // an empty draw.
  const uint64_t size = uint64_t{count} * stride;
  if (size == 0) return {};
  // The size test precedes the commit check, so the cast to 32 bits loses nothing and the range
  // cannot wrap past the top of the address space. At 0xFFFFFF00 at most 0xFF bytes pass.
  if (data == 0 || size > uint64_t{0xFFFFFFFFu} - data ||
      !rex::memory::GuestMemory::Instance().IsCommitted(data, static_cast<uint32_t>(size))) {
    rex::log::Get("gpu").error(
        "GpuDrawVerticesUP: {} vertices of {} bytes at 0x{:08X} are not in committed guest "
        "memory; the draw is recorded without them",
        count, stride, data);
    return {};
  }
  // A view of guest memory, not a copy; the bytes must stay unchanged until FrameRecord::Add has
  // copied them.
  return {rex::GuestPtr<uint8_t>(data), static_cast<size_t>(size)};
}

}  // namespace

// The device handle is itself the guest address of its GpuDevice, so the reference aliases guest
// memory and ends with GpuDestroyDevice.
GpuDevice& DeviceRecord(uint32_t device) { return *rex::GuestPtr<GpuDevice>(device); }

// Takes the command by value and fills in the current bindings, so later setter calls do not alter
// what was recorded. Callers supply only what the record cannot tell, such as kind and counts.
void RecordCommand(uint32_t device, GpuCommand command, std::span<const uint8_t> vertices) {
  const GpuDevice& d = DeviceRecord(device);
  command.vertex_shader = d.vertex_shader;
  command.pixel_shader = d.pixel_shader;
  std::copy(std::begin(d.textures), std::end(d.textures), command.textures.begin());
  std::copy(std::begin(d.streams), std::end(d.streams), command.streams.begin());
  // A resolve keeps the target its caller put in the command; the others take render target 0.
  if (command.kind != GpuCommand::Kind::kResolve) command.target = d.render_targets[0];
  std::lock_guard guard(RecordLock());
  Records()[device].recording.Add(command, vertices);
}

// Swapping before clearing keeps the finished frame readable as presented until the next present.
// What gets cleared is the frame presented before it, whose storage then serves the new recording.
void EndFrameRecord(uint32_t device) {
  std::lock_guard guard(RecordLock());
  DeviceRecords& records = Records()[device];
  std::swap(records.recording, records.presented);
  records.recording.Clear();
}

std::vector<GpuCommand> PresentedFrameCommands(uint32_t device) {
  std::lock_guard guard(RecordLock());
  // Looks up with find, since indexing the map would create records for a device that has none.
  const auto found = Records().find(device);
  return found == Records().end() ? std::vector<GpuCommand>{} : found->second.presented.Commands();
}

uint32_t GpuCreateDevice() {
  const uint32_t device = sys::SysMemAllocDefault(sizeof(GpuDevice), 0);
  if (device == 0) {
    rex::log::Get("gpu").error("no memory for the graphics device");
    return 0;
  }
  GpuDevice& d = Device(device);
  // Starting values of the states that begin non-zero, written directly rather than through the
  // setters.
  d.states[kStateZEnable] = 1;
  d.states[kStateZFunc] = 3;
  d.states[kStateZWriteEnable] = 1;
  d.states[kStateCullMode] = 6;
  d.states[kStateColorWriteEnable] = 0xF;
  d.states[kStateStencilMask] = 0xFF;
  d.states[kStateStencilWriteMask] = 0xFF;
  d.states[kStateViewportEnable] = 1;
  for (uint32_t i = 0; i < 256; ++i) {
    // A linear ramp in the high byte of 16 bits: entry 128 is 0x8000 and entry 255 is 0xFF00. It
    // does not count in gamma_applied.
    for (auto& channel : d.gamma_ramp) channel[i] = static_cast<uint16_t>(i << 8);
  }
  return device;
}

void GpuDestroyDevice(uint32_t device) {
  {
    // The records go before the memory does. Once freed, the address may be handed to a new
    // device, whose own records a late erase would remove.
    std::lock_guard guard(RecordLock());
    Records().erase(device);
  }
  sys::SysMemFreeDefault(device, 0);
}

// Copies the frame still being recorded and leaves it in place; an unknown device gives an empty
// list.
std::vector<GpuCommand> GpuFrameCommands(uint32_t device) {
  std::lock_guard guard(RecordLock());
  const auto found = Records().find(device);
  return found == Records().end() ? std::vector<GpuCommand>{} : found->second.recording.Commands();
}

void GpuClearFrameCommands(uint32_t device) {
  std::lock_guard guard(RecordLock());
  // The presented frame is left as it is.
  Records()[device].recording.Clear();
}

std::vector<GpuCommand> GpuTakeFrameCommands(uint32_t device) {
  // Copy and clear happen under one lock, so a command recorded by another thread cannot fall
  // between them and be lost, as it could with GpuFrameCommands followed by GpuClearFrameCommands.
  std::lock_guard guard(RecordLock());
  FrameRecord& recording = Records()[device].recording;
  std::vector<GpuCommand> frame = recording.Commands();
  recording.Clear();
  return frame;
}

// Each use defines one public setter that stores its value in one state slot; setters that mask,
// normalise or derive something are written out below.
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
QVR1_GPU_STATE_SETTER(GpuSetViewportEnable, kStateViewportEnable)
QVR1_GPU_STATE_SETTER(GpuSetSoftStateField, kStateSoftFieldA)
QVR1_GPU_STATE_SETTER(GpuSetSoftStateFieldB, kStateSoftFieldB)
QVR1_GPU_STATE_SETTER(GpuSetSoftStateFieldC, kStateSoftFieldC)
QVR1_GPU_STATE_SETTER(GpuSetRegisterFlagA, kStateRegisterFlagA)
QVR1_GPU_STATE_SETTER(GpuSetRegisterFlagB, kStateRegisterFlagB)
#undef QVR1_GPU_STATE_SETTER

void GpuSetDeviceFlagBit(uint32_t device, uint32_t bit) {
  GpuDevice& d = Device(device);
  // Shifting a 32-bit value by 32 or more is undefined, so higher bit numbers are ignored. Bits
  // accumulate: 0 and then 5 leave 0x21.
  if (bit < 32) d.option_bits = d.option_bits | (1u << bit);
}

// The packet itself is dropped; just the count of calls is kept.
void GpuWritePacket(uint32_t device, uint32_t) { Device(device).packets_written += 1; }

void GpuSetStencilWriteMask(uint32_t device, uint32_t mask) {
  GpuDevice& d = Device(device);
  d.states[kStateStencilWriteMask] = mask & 0xFF;
  // The constant is widened first because bit 36 lies beyond a 32-bit integer.
  d.dirty[kDirtyFirst] = d.dirty[kDirtyFirst] | (uint64_t{1} << 36);
}

// The argument is a float's bit pattern, stored unchanged as the offset of both faces.
void GpuSetDepthBias(uint32_t device, uint32_t value_bits) {
  GpuDevice& d = Device(device);
  d.polygon_offset[1] = value_bits;
  d.polygon_offset[3] = value_bits;
  UpdatePolygonOffset(d);
}

void GpuSetSlopeScaleDepthBias(uint32_t device, uint32_t value_bits) {
  GpuDevice& d = Device(device);
  // Unlike the depth bias, the value is decoded, multiplied and encoded again, so the record holds
  // the scaled factor and not the caller's number.
  const uint32_t scale = std::bit_cast<uint32_t>(std::bit_cast<float>(value_bits) * kSlopeScaleFactor);
  d.polygon_offset[0] = scale;
  d.polygon_offset[2] = scale;
  UpdatePolygonOffset(d);
}

void GpuSetScissorRect(uint32_t device, uint32_t rect) {
  GpuDevice& d = Device(device);
  // Copied by value, so the caller may reuse its rectangle afterwards.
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
  // Rejected before anything is written, so a bad index leaves both the streams and the dirty bits
  // alone.
  if (stream >= kStreamCount) {
    rex::log::Get("gpu").error("GpuSetStreamSource: stream {} out of range", stream);
    return;
  }
  GpuDevice& d = Device(device);
  d.streams[stream] = {buffer, offset, stride};
  // The caller's mask is merged in; bits already pending stay set.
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
// The value lands in the vblank_callback field, whatever the setter's name suggests.
void GpuSetDeviceWordB(uint32_t device, uint32_t callback) { Device(device).vblank_callback = callback; }

void GpuSetVertexShaderConstantF(uint32_t device, uint32_t start, uint32_t data, uint32_t count, uint64_t dirty) {
  GpuDevice& d = Device(device);
  SetConstants(d.vertex_constants, start, data, count);
  // The mask is taken as the caller computed it, not derived from start and count.
  d.dirty[kDirtyVertexConstants] = d.dirty[kDirtyVertexConstants] | dirty;
}

void GpuSetPixelShaderConstantF(uint32_t device, uint32_t start, uint32_t data, uint32_t count, uint64_t dirty) {
  GpuDevice& d = Device(device);
  SetConstants(d.pixel_constants, start, data, count);
  d.dirty[kDirtyPixelConstants] = d.dirty[kDirtyPixelConstants] | dirty;
}

void GpuSetRenderTarget(uint32_t device, uint32_t index, uint32_t surface) {
  // An index above 3 is ignored without a log message.
  if (index < 4) Device(device).render_targets[index] = surface;
}
void GpuSetDepthStencil(uint32_t device, uint32_t surface) { Device(device).depth_stencil = surface; }

void GpuDrawVerticesUP(uint32_t device, uint32_t primitive, uint32_t vertex_count, uint32_t data, uint32_t stride) {
  // The back end gets the guest address and reads the vertices itself; the record takes its own
  // copy, which outlives the caller's buffer.
  GpuActiveBackend().DrawVertices(device, primitive, vertex_count, data, stride);
  RecordCommand(device,
                {.kind = GpuCommand::Kind::kDraw, .primitive = primitive, .count = vertex_count, .stride = stride},
                UserVertices(data, vertex_count, stride));
}

void GpuDrawIndexedVertices(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t index_count) {
  // The start and base go to the back end but are not kept in the recorded command.
  GpuActiveBackend().DrawIndexed(device, primitive, start, base, index_count);
  RecordCommand(device, {.kind = GpuCommand::Kind::kDrawIndexed, .primitive = primitive, .count = index_count});
}

void GpuSetPredication(uint32_t device, uint32_t mask) {
  // Besides setting the field, the change is recorded as a command, so readers see its place among
  // the draws.
  Device(device).predication = mask;
  RecordCommand(device, {.kind = GpuCommand::Kind::kPredication, .flags = mask});
}

void GpuSetGammaRamp(uint32_t device, uint32_t, uint32_t ramp) {
  GpuDevice& d = Device(device);
  // Setting a ramp with identical bytes is no change, so gamma_applied counts real changes: the
  // same new ramp set twice adds 1.
  if (std::memcmp(d.gamma_ramp, rex::GuestPtr(ramp), kGammaRampBytes) == 0) return;
  std::memcpy(d.gamma_ramp, rex::GuestPtr(ramp), kGammaRampBytes);
  d.gamma_applied += 1;
}

void GpuPerspectiveOffCenterRH(uint32_t out, float l, float r, float b, float t, float n, float f) {
  // Laid out for row vectors, looking down negative z, with depth from 0 to 1. With n = 1 and f =
  // 101, z = -1 gives depth 0, and z = -101 gives 101 over w = 101, which is 1. The bounds of each
  // pair must differ, or a division by zero results.
  const float m[16] = {2.0f * n / (r - l), 0,           0,     0, 0, 2.0f * n / (t - b), 0, 0, (l + r) / (r - l),
                       (t + b) / (t - b),  f / (n - f), -1.0f, 0, 0, n * f / (n - f),    0};
  for (uint32_t k = 0; k < 16; ++k) rex::Store<float>(out + 4 * k, m[k]);
}

void GpuOrthoOffCenterRH(uint32_t out, float l, float r, float b, float t, float n, float f) {
  // Same layout and depth range, but w stays 1. With l = 0, r = 1280, b = 720 and t = 0, the point
  // (0, 0) maps to (-1, 1) and (1280, 720) to (1, -1).
  const float m[16] = {
      2.0f / (r - l),    0,           0,   0, 0, 2.0f / (t - b), 0, 0, 0, 0, 1.0f / (n - f), 0, (l + r) / (l - r),
      (t + b) / (b - t), n / (n - f), 1.0f};
  for (uint32_t k = 0; k < 16; ++k) rex::Store<float>(out + 4 * k, m[k]);
}

}  // namespace sdk::gpu
