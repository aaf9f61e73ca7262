// A real renderer over the stand-in device with the start-up programs
// registered, the vertex builder as the primitive buffer and a system work
// block. The device's record of the frame keeps every draw of user vertices
// with its vertices and bindings, so tests see what reached the device. The
// render targets the start-up resources made are released at the end of each
// test, as the system work block's destructor releases them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sdk/gpu/gpu_device.h"
#include "tests/game/platform/renderer_fixture.h"

namespace qvr1::testing {

struct DrawnVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;  // 0 when the vertices have no texture coordinates
  bool operator==(const DrawnVertex&) const = default;
};

struct DrawnBatch {
  uint32_t primitive;
  uint32_t stride;
  std::vector<DrawnVertex> vertices;
  uint32_t textures[3];  // the device's stages 0-2 as the draw was issued
};

// The draws of user vertices among a frame's commands, in order, with their vertices decoded.
std::vector<DrawnBatch> DrawnBatches(const std::vector<sdk::gpu::GpuCommand>& commands);

class BatchTest : public RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The draws of user vertices since the frame's record was last taken; takes the record.
  std::vector<DrawnBatch> TakeDrawnBatches();
  // Forgets the frame's record undecoded, as a present does (a bench's timed frames).
  void DropFrameCommands();
  // The program number a bound shader was made from.
  static uint32_t ProgramOf(uint32_t shader);
  std::array<float, 4> VertexConstant(uint32_t r);
  std::array<float, 4> PixelConstant(uint32_t r);
  // A loaded texture object of the renderer whose device texture is `id`.
  uint32_t TextureObject(uint32_t id);
  // Makes the texture object entry 0 of a new current texture set, which
  // texture index 0 of the draws from now on binds.
  void UseTextureSet(uint32_t texture_object);
  void SetScreen(float scale_x, float scale_y, float offset_x, float offset_y);

  static constexpr float kFrameWidth = 640.0f;
  static constexpr float kFrameHeight = 480.0f;
  uint32_t builder_ = 0;
  uint32_t work_ = 0;
};

}  // namespace qvr1::testing
