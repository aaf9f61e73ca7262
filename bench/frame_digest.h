// The check a bench makes of its work before it times it: an FNV-1a digest of
// what the work made (guest records, the draws a recording renderer kept, the
// samples it wrote), compared with the digest of the result the bench was last
// verified with. A digest that differs fails the bench: its work no longer
// gives the result it was verified to give, and the digest found is printed
// for the one who checks the new result and records it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

#include "bench/digest_check.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_texture.h"

namespace qvr1::bench {

class Digest {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
  }
  template <typename Value>
  requires std::is_arithmetic_v<Value>
  void Add(Value value) { Bytes(&value, sizeof(value)); }
  template <typename Value, size_t kCount>
  void Add(const std::array<Value, kCount>& values) {
    for (const Value& value : values) Add(value);
  }
  // `size` bytes of guest memory as they lie there (big-endian records as the game keeps them).
  void Guest(uint32_t address, uint32_t size) { Bytes(rex::GuestPtr<uint8_t>(address), size); }
  uint64_t value() const { return value_; }

 private:
  static constexpr uint64_t kPrime = 0x100000001B3ull;
  uint64_t value_ = 0xCBF29CE484222325ull;
};

// The device objects a frame's commands name (shaders, targets, textures, vertex buffers), numbered in the order
// the commands first name them: objects made on the renderer's worker threads lie at addresses that change from
// run to run, the frame's use of them does not. A texture is known by its number and its size.
class FrameObjects {
 public:
  uint32_t Number(uint32_t object) {
    if (object == 0) return 0;
    const auto [at, added] = numbers_.try_emplace(object, static_cast<uint32_t>(numbers_.size() + 1));
    return at->second;
  }
  void AddTexture(Digest& digest, uint32_t texture) {
    digest.Add(Number(texture));
    if (texture == 0) return;
    const sdk::gpu::GpuTexture& t = *rex::GuestPtr<sdk::gpu::GpuTexture>(texture);
    digest.Add(static_cast<uint32_t>(t.width));
    digest.Add(static_cast<uint32_t>(t.height));
  }

 private:
  std::map<uint32_t, uint32_t> numbers_;
};

// The commands a device recorded in a frame (sdk/gpu/gpu_device.h): each one's kind and counts, the shaders,
// target, rectangle, textures and vertex streams bound, and the vertices of a draw of user vertices.
inline void AddFrameCommands(Digest& digest, FrameObjects& objects, const std::vector<sdk::gpu::GpuCommand>& commands) {
  digest.Add(commands.size());
  for (const sdk::gpu::GpuCommand& command : commands) {
    digest.Add(static_cast<uint32_t>(command.kind));
    for (const uint32_t word : {command.primitive, command.count, command.flags, command.stride}) digest.Add(word);
    for (const uint32_t object : {command.vertex_shader, command.pixel_shader, command.target}) {
      digest.Add(objects.Number(object));
    }
    digest.Add(command.has_rect);
    for (const int32_t word : command.rect) digest.Add(word);
    for (const int32_t word : command.point) digest.Add(word);
    for (const uint32_t texture : command.textures) objects.AddTexture(digest, texture);
    for (const sdk::gpu::GpuStream& stream : command.streams) {
      digest.Add(objects.Number(stream.buffer));
      digest.Add(static_cast<uint32_t>(stream.offset));
      digest.Add(static_cast<uint32_t>(stream.stride));
    }
    digest.Add(command.vertices.size());
    digest.Bytes(command.vertices.data(), command.vertices.size());
  }
}

// The parts a model drawing renderer recorded (tests/game/model/draw/draw_fixture.h DrawnPart): each one's batch,
// world matrix and the draw state it kept.
template <typename Part>
void AddDrawnParts(Digest& digest, const std::vector<Part>& parts) {
  digest.Add(parts.size());
  for (const Part& part : parts) {
    digest.Add(part.id);
    digest.Add(part.world);
    for (const uint32_t word : {part.flag_mask, part.fog, part.task_data, part.task_param, part.fog_colour}) {
      digest.Add(word);
    }
    for (const float f : {part.fog_aux_a, part.fog_aux_b, part.scroll_u, part.scroll_v}) digest.Add(f);
    digest.Add(part.light_colour_switch);
    digest.Add(part.region_global_switch);
    digest.Add(part.global_colour);
    digest.Add(part.light_mode);
    digest.Add(part.first_light_colour);
  }
}

}  // namespace qvr1::bench
