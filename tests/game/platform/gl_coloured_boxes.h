// Flat boxes in pixels of a target drawn through the device with the batch's
// screen program (vertex 3) and the vertex-colour program (pixel 27), for the
// GL read-back tests of states and targets. The host programs must be registered.
#pragma once

#include <cstdint>
#include <vector>

#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/sys/memory.h"

namespace qvr1::testing {

// A vertex declaration's element: its offset in the vertex, its type and its usage.
inline sdk::gpu::GpuVertexElement VertexElement(uint16_t offset, uint32_t type, uint8_t usage) {
  sdk::gpu::GpuVertexElement e{};
  e.offset = offset;
  e.type = type;
  e.usage = usage;
  return e;
}

// The device's shaders of two host programs, named by their numbers in records of their own, which the shaders
// read from as long as they live; released with it.
class HostShaders {
 public:
  HostShaders(uint32_t vertex_program, uint32_t pixel_program) : records_(sdk::sys::SysMemAllocDefault(16, 0)) {
    rex::Store<uint32_t>(records_, 'V' << 24);
    rex::Store<uint32_t>(records_ + 4, vertex_program);
    rex::Store<uint32_t>(records_ + 8, 'P' << 24);
    rex::Store<uint32_t>(records_ + 12, pixel_program);
    vertex_ = sdk::gpu::GpuCreateVertexShader(records_);
    pixel_ = sdk::gpu::GpuCreatePixelShader(records_ + 8);
  }
  ~HostShaders() {
    sdk::gpu::GpuRelease(vertex_);
    sdk::gpu::GpuRelease(pixel_);
    sdk::sys::SysMemFreeDefault(records_, 0);
  }
  HostShaders(const HostShaders&) = delete;
  HostShaders& operator=(const HostShaders&) = delete;

  uint32_t vertex() const { return vertex_; }
  uint32_t pixel() const { return pixel_; }

 private:
  uint32_t records_;
  uint32_t vertex_ = 0, pixel_ = 0;
};

struct BoxVertex {
  float x, y, z;  // pixels of the target, depth
  uint32_t colour;
};

// A rectangle in pixels (left, top, right, bottom) and whether a pixel centre lies in it.
struct Box {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class ColouredBoxes {
 public:
  ColouredBoxes(uint32_t device, uint32_t width, uint32_t height) : device_(device) {
    rex::GuestLocal<sdk::gpu::GpuVertexElement[4]> elements;
    (*elements)[0] = VertexElement(0, kFloat3, kUsagePosition);
    (*elements)[1] = VertexElement(12, kColour, kUsageColour);
    (*elements)[2] = VertexElement(16, kFloat2, kUsageTexCoord);
    (*elements)[3] = VertexElement(0, 0xFFFFFFFF, 0);
    (*elements)[3].stream = sdk::gpu::kDeclarationEndStream;
    declaration_ = sdk::gpu::GpuCreateVertexDeclaration(elements.address());
    rex::GuestLocal<rex::be<uint32_t>[6]> strides;
    (*strides)[0] = sizeof(BoxVertex);
    sdk::gpu::GpuBindVertexShader(shaders_.vertex(), 0, declaration_, strides.address(), shaders_.pixel());
    // The screen matrix: pixels of the target to clip space, row vectors.
    const float rows[16] = {2.0f / static_cast<float>(width),
                            0,
                            0,
                            0,
                            0,
                            -2.0f / static_cast<float>(height),
                            0,
                            0,
                            0,
                            0,
                            1,
                            0,
                            -1,
                            1,
                            0,
                            1};
    matrix_ = sdk::sys::SysMemAllocDefault(sizeof(rows), 0);
    for (int k = 0; k < 16; ++k) rex::Store<float>(matrix_ + 4 * k, rows[k]);
  }
  ~ColouredBoxes() {
    sdk::gpu::GpuRelease(declaration_);
    sdk::sys::SysMemFreeDefault(matrix_, 0);
  }
  ColouredBoxes(const ColouredBoxes&) = delete;
  ColouredBoxes& operator=(const ColouredBoxes&) = delete;

  // Binds the programs and loads the screen matrix into c0-c3.
  void Bind() {
    sdk::gpu::GpuSetVertexShaderConstantF(device_, 0, matrix_, 4, 0);
    sdk::gpu::GpuSetVertexShader(device_, shaders_.vertex());
    sdk::gpu::GpuSetPixelShader(device_, shaders_.pixel());
  }
  void Draw(uint32_t primitive, const std::vector<BoxVertex>& vertices) {
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(BoxVertex));
    const uint32_t data = sdk::sys::SysMemAllocDefault(bytes, 0);
    for (size_t k = 0; k < vertices.size(); ++k) {
      const uint32_t at = data + static_cast<uint32_t>(k * sizeof(BoxVertex));
      rex::Store<float>(at, vertices[k].x);
      rex::Store<float>(at + 4, vertices[k].y);
      rex::Store<float>(at + 8, vertices[k].z);
      rex::Store<uint32_t>(at + 12, vertices[k].colour);
    }
    sdk::gpu::GpuDrawVerticesUP(device_, primitive, static_cast<uint32_t>(vertices.size()), data, sizeof(BoxVertex));
    sdk::sys::SysMemFreeDefault(data, 0);
  }
  // A rectangle list's three corners: top-left, top-right, bottom-left.
  void DrawBox(const Box& b, uint32_t colour, float z = 0.5f) {
    const auto l = static_cast<float>(b.left), t = static_cast<float>(b.top);
    const auto r = static_cast<float>(b.right), u = static_cast<float>(b.bottom);
    Draw(sdk::gpu::kPrimitiveRectList, {{l, t, z, colour}, {r, t, z, colour}, {l, u, z, colour}});
  }
  uint32_t vertex_shader() const { return shaders_.vertex(); }
  uint32_t pixel_shader() const { return shaders_.pixel(); }

 private:
  static constexpr uint32_t kFloat3 = 0x2A23B9, kFloat2 = 0x2C23A5, kColour = 0x182886;
  static constexpr uint8_t kUsagePosition = 0, kUsageTexCoord = 5, kUsageColour = 10;
  static constexpr uint32_t kScreenBatchVertex = 3, kColourPixel = 27;

  uint32_t device_;
  HostShaders shaders_{kScreenBatchVertex, kColourPixel};
  uint32_t matrix_ = 0, declaration_ = 0;
};

}  // namespace qvr1::testing
