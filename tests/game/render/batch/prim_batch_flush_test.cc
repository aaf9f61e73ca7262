/*
 * Opens batches of kinds 2 to 7, flushes them and checks the one recorded draw together with the
 * constants and states the flush leaves on the device. Globals that feed a flush (colours,
 * matrices, the front effect's textures) are set first; then DrawSix begins, adds vertices,
 * flushes and takes the commands, so looped cases do not see each other's draws. The kind's parity
 * decides the transform: even kinds map frame pixels through a fixed matrix, odd kinds go through
 * the camera. Nothing is rasterised here.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"

namespace {

namespace gpu = sdk::gpu;
using Float4 = std::array<float, 4>;

constexpr uint32_t kColourConstant = 0x8000;
constexpr uint32_t kBlend = 0x800;
// In the table below this flag selects pixel program 5 for kinds 4 to 6, but for kind 7 only
// together with kLit.
constexpr uint32_t kTexturedFlag = 0x20;
// Has an effect only along with the texture flag; alone it leaves the plain programs in place.
constexpr uint32_t kDualTexture = 0x2000;
constexpr uint32_t kLit = 0x4;

class PrimBatchFlushTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // Room for four floats. All six vertices of a batch use this one point, which is enough
    // because the tests look at counts, programs and constants, not at pixels.
    points_ = MemAlloc(16);
    *rex::GuestPtr<std::array<rex::be<float>, 4>>(points_) = {8.0f, 16.0f, 0.0f, 1.0f};
  }
  // Opens a batch, gives six vertices and flushes; returns the one draw.
  gpu::GpuCommand DrawSix(int32_t kind, uint32_t draw_flags) {
    // The texture index is -1 even when the flags ask for a texture, so the expected programs
    // follow from the flags alone.
    PrimBatchBegin(work_, 0, kind, draw_flags, 0, -1, kDrawBlendModeDefault, 0);
    for (int i = 0; i < 6; ++i) PrimVertex(points_);
    PrimFlush();
    const std::vector<gpu::GpuCommand> commands = gpu::GpuTakeFrameCommands(device_);
    EXPECT_EQ(commands.size(), 1u);
    // The expectation above does not stop the function, so a missing draw returns an empty command
    // instead of indexing an empty vector.
    return commands.empty() ? gpu::GpuCommand{} : commands[0];
  }
  // Where a vertex lands through the flush's constants, as the batch programs
  // transform it: the layout kinds' through the world matrix (c8-c11) and then
  // c0-c3, the world kinds' through c0-c3 alone.
  std::array<float, 4> ClipOf(int32_t kind, const std::array<float, 4>& p) {
    // Multiplies a row vector by a matrix whose rows are four consecutive constants, so a
    // translation sits in the fourth row.
    auto transform = [&](const std::array<float, 4>& v, uint32_t first) {
      std::array<float, 4> out{};
      for (uint32_t row = 0; row < 4; ++row) {
        const Float4 r = VertexConstant(first + row);
        for (int j = 0; j < 4; ++j) out[j] += v[row] * r[j];
      }
      return out;
    };
    // Even kinds apply c8-c11 first. The point (8, 16, -4) under a world that moves by (1, 2, 3)
    // becomes (9, 18, -1), and c0-c3 then take it to clip space.
    return transform(kind % 2 == 0 ? transform(p, 8) : p, 0);
  }
  uint32_t points_ = 0;
};

struct FlushCase {
  const char* what;
  int32_t kind;
  uint32_t draw_flags;
  // Expected.
  uint32_t vertex_program;
  uint32_t pixel_program;
  uint32_t vertices_drawn;  // from six vertices given
  bool screen;              // screen matrix in c0-c3, else world x view x projection
  Float4 colour;            // pixel constant 2
  uint32_t depth_write;
  uint32_t blend;
};

// Each row names the flags and the complete result expected of them. The rows run one after
// another on the same device, so a state left over from one row would show in the next.
TEST_F(PrimBatchFlushTest, KindAndFlagsSelectProgramsAndConstants) {
  *gDrawColorA = 0x0000FF00u;  // screen kinds: green
  *gDrawAlphaA = 0x00;         // alpha 255 - 0
  *gDrawColorB = 0x00FF0000u;  // world kinds: red in bits 24-31, green in 16-23
  *gDrawAlphaB = 0x80;
  // World kinds use the alpha as it is, 0x80 giving 128/255, while screen kinds use 255 minus it,
  // so 0 gives 1. The two colours are both green but packed differently, so a row that unpacked
  // one with the other's layout would not come out green.
  const float half = 128.0f / 255.0f;
  // Rectangles turn each pair of corners into two triangles, so six vertices make three pairs and
  // 18 drawn vertices. The other kinds draw the six they were given.
  const FlushCase cases[] = {
      {"world lines", 2, 0, 6, 27, 6, true, {0, 0, 0, 0}, 1, 0},
      {"world lines, colour constant", 2, kColourConstant, 6, 27, 6, true, {0, 1, 0, half}, 1, 0},
      {"screen lines", 3, 0, 4, 27, 6, false, {0, 0, 0, 0}, 1, 0},
      {"screen lines, colour constant, blended", 3, kColourConstant | kBlend, 4, 27, 6, false, {0, 1, 0, 1}, 1, 1},
      {"screen lines with normals", 3, 0x1, 9, 27, 6, false, {0, 0, 0, 0}, 1, 0},
      {"world rectangles: three pairs, eighteen vertices", 4, 0, 6, 27, 18, true, {0, 0, 0, 0}, 1, 0},
      {"textured world rectangles", 4, kTexturedFlag, 5, 5, 18, true, {0, 0, 0, 0}, 1, 0},
      {"screen boxes", 5, 0, 4, 27, 6, false, {0, 0, 0, 0}, 1, 0},
      {"textured screen boxes, colour constant",
       5,
       kTexturedFlag | kColourConstant,
       3,
       5,
       6,
       false,
       {0, 1, 0, 1},
       1,
       0},
      {"world triangles without depth writes", 6, kDrawFlagNoDepthWrite, 6, 27, 6, true, {0, 0, 0, 0}, 0, 0},
      {"textured world triangles", 6, kTexturedFlag, 5, 5, 6, true, {0, 0, 0, 0}, 1, 0},
      {"lit screen triangles", 7, kLit, 8, 27, 6, false, {0, 0, 0, 0}, 1, 0},
      {"lit textured screen triangles", 7, kLit | kTexturedFlag, 8, 5, 6, false, {0, 0, 0, 0}, 1, 0},
      {"unlit textured screen triangles", 7, kTexturedFlag, 8, 27, 6, false, {0, 0, 0, 0}, 1, 0},
      {"dual-textured screen triangles without the texture", 7, kDualTexture, 8, 27, 6, false, {0, 0, 0, 0}, 1, 0},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.what);
    const gpu::GpuCommand draw = DrawSix(c.kind, c.draw_flags);
    EXPECT_EQ(*gPrimBatchKind, kPrimBatchNone);
    EXPECT_EQ(draw.count, c.vertices_drawn);
    EXPECT_EQ(ProgramOf(draw.vertex_shader), c.vertex_program);
    EXPECT_EQ(ProgramOf(draw.pixel_shader), c.pixel_program);
    // The fixed matrix maps x from 0 to the frame width onto -1 to 1, and y from 0 to the frame
    // height onto 1 down to -1. Rows for the camera kinds are not checked here; the next test
    // covers them.
    if (c.screen) {
      EXPECT_EQ(VertexConstant(0), (Float4{2.0f / kFrameWidth, 0, 0, 0}));
      EXPECT_EQ(VertexConstant(1), (Float4{0, -2.0f / kFrameHeight, 0, 0}));
      EXPECT_EQ(VertexConstant(3), (Float4{-1, 1, 0, 1}));
    }
    // Both limits are 1, so the fog factor is clamped to 1 at any distance, which means no fog.
    EXPECT_EQ(VertexConstant(12), (Float4{0.0f, 0.0f, 1.0f, 1.0f})) << "the fog parameters, fog off";
    EXPECT_EQ(PixelConstant(2), c.colour);
    EXPECT_EQ(device().states[gpu::kStateZWriteEnable], c.depth_write);
    EXPECT_EQ(device().states[gpu::kStateAlphaBlendEnable], c.blend);
    // Read from the device after the flush, not from the recorded draw: no texture may stay bound
    // for the next batch.
    for (int stage = 0; stage < 3; ++stage) EXPECT_EQ(device().textures[stage], 0u) << stage;
  }
}

TEST_F(PrimBatchFlushTest, LayoutKindsMapTheFrameAndWorldKindsTheCamerasView) {
  // The batch's world moves by (1, 2, 3); the camera scales by 2 and projects with w = -z.
  Matrix44& current = *gMatrixCurrent;
  // Indices divisible by 5 are the diagonal of a 4x4 matrix, so this is the identity; elements 12
  // to 14 then hold the translation.
  for (int i = 0; i < 16; ++i) current.m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  current.m[12] = 1.0f, current.m[13] = 2.0f, current.m[14] = 3.0f;
  // The last diagonal element stays 1, so the view scales x, y and z by 2 but leaves w alone.
  for (int i = 0; i < 16; ++i) render().view.m[i] = i % 5 == 0 ? (i == 15 ? 1.0f : 2.0f) : 0.0f;
  for (int i = 0; i < 16; ++i) render().projection.m[i] = 0.0f;
  render().projection.m[0] = render().projection.m[5] = render().projection.m[10] = 1.0f;
  render().projection.m[11] = -1.0f;
  // With element 11 at -1, w becomes -z, and this element subtracts 1 from z. The seen point (18,
  // 36, -2, 1) therefore projects to (18, 36, -3, 2).
  render().projection.m[14] = -1.0f;
  const std::array<float, 4> point{8.0f, 16.0f, -4.0f, 1.0f};
  // The layout kinds: the frame pixel (9, 18) of the moved point, whatever the camera.
  const std::array<float, 4> pixel{2.0f * 9.0f / kFrameWidth - 1.0f, 1.0f - 2.0f * 18.0f / kFrameHeight, -1.0f, 1.0f};
  // The world kinds: the moved point (9, 18, -1) seen by the camera (18, 36, -2), then projected.
  const std::array<float, 4> seen{18.0f, 36.0f, -3.0f, 2.0f};
  for (int32_t kind = 2; kind <= 7; ++kind) {
    SCOPED_TRACE(kind);
    // Only the constants left on the device matter here, so the returned draw is ignored.
    DrawSix(kind, 0);
    const std::array<float, 4> clip = ClipOf(kind, point);
    const std::array<float, 4>& expected = kind % 2 == 0 ? pixel : seen;
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(clip[j], expected[j], 1e-5f) << j;
  }
}

TEST_F(PrimBatchFlushTest, DualTextureBindsTheFrontEffectTexturesAndItsConstant) {
  // Different marker values for the two stages, so swapped bindings would show.
  SystemWorkAt(work_).front.texture_stage1 = TextureObject(0x11);
  SystemWorkAt(work_).front.texture_stage2 = TextureObject(0x22);
  SystemWorkAt(work_).front.dual_constant = {1.0f, 2.0f, 3.0f, 4.0f};
  for (int32_t kind : {4, 5, 6}) {
    SCOPED_TRACE(kind);
    const gpu::GpuCommand draw = DrawSix(kind, kTexturedFlag | kDualTexture);
    EXPECT_EQ(ProgramOf(draw.vertex_shader), 5u);
    EXPECT_EQ(ProgramOf(draw.pixel_shader), 25u);
    // The bindings are read from the recorded draw, because the flush has already cleared them on
    // the device.
    EXPECT_EQ(draw.textures[1], 0x11u);
    EXPECT_EQ(draw.textures[2], 0x22u);
    EXPECT_EQ(PixelConstant(15), (Float4{1, 2, 3, 4}));
    EXPECT_EQ(device().textures[1], 0u);  // unbound after the draw
  }
}

TEST_F(PrimBatchFlushTest, LitDualTexturedScreenKindLoadsTheEyeTheDualScalarAndTheLightDirection) {
  Matrix44& view = render().view;
  view.m[12] = -1.0f, view.m[13] = -2.0f, view.m[14] = -3.0f;  // the eye at (1, 2, 3)
  *gDrawDualScalar = 0.75f;
  // Each element holds its own index, so the expected (0, 4, 8, 0) shows which ones are loaded: 0,
  // 4 and 8, with a fourth component of 0.
  for (int i = 0; i < 16; ++i) gDrawContext->light_dir_matrix.m[i] = static_cast<float>(i);
  const gpu::GpuCommand draw = DrawSix(7, kDualTexture | kTexturedFlag | kLit);
  EXPECT_EQ(ProgramOf(draw.vertex_shader), 7u);
  EXPECT_EQ(ProgramOf(draw.pixel_shader), 23u);
  EXPECT_EQ(VertexConstant(39)[0], 1.0f);
  EXPECT_EQ(PixelConstant(14), (Float4{1, 2, 3, 1}));
  EXPECT_EQ(PixelConstant(1), (Float4{0.75f, 0, 0, 0}));
  EXPECT_EQ(PixelConstant(4), (Float4{0, 4, 8, 0}));
}

// A flush without vertices must still close the batch, but must not record a draw of zero
// vertices.
TEST_F(PrimBatchFlushTest, EmptyBatchDrawsNothingAndCloses) {
  PrimBatchBegin(work_, 0, 3, 0, 0, -1, kDrawBlendModeDefault, 0);
  PrimFlush();
  EXPECT_EQ(*gPrimBatchKind, kPrimBatchNone);
  EXPECT_TRUE(gpu::GpuTakeFrameCommands(device_).empty());
}

}  // namespace
