/*
 * Sends primitive batches through a real renderer and checks what one flush hands to the test
 * device: shader programs, constants, vertex count, and the depth and blend states. A batch runs
 * from PrimBatchBegin through the PrimVertex calls to PrimFlush, which issues the draw and sets
 * the global batch kind back to none. These functions find the renderer, vertex builder, work
 * block and scratch memory through globals, so the fixture fills those before any batch begins.
 * Taking the frame commands also empties the record, so each case sees its own draw alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/resources/platform_objects.h"
#include "game/model/draw_setup.h"
#include "game/model/render_settings.h"
#include "game/platform/object_tables.h"
#include "game/platform/renderer.h"
#include "game/platform/system_object.h"
#include "game/platform/vertex_builder.h"
#include "game/render/draw_state.h"
#include "game/render/prim_batch.h"
#include "game/render/prim_vertex.h"
#include "game/render/render_resources.h"
#include "game/render/system_work.h"
#include "game/render/system_work_block.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "tests/game/platform/renderer_fixture.h"

namespace {

namespace gpu = sdk::gpu;

constexpr uint32_t kScratchBytes = 0x100;
constexpr uint32_t kArenaBytes = 0x4000;
constexpr float kFrameWidth = 640.0f;
constexpr float kFrameHeight = 480.0f;
// Flag bit that puts the batch colour into pixel constant 2; the cases without it expect zeros
// there.
constexpr uint32_t kColourConstant = 0x8000;
constexpr uint32_t kBlend = 0x800;

// A real renderer over the stand-in device with the start-up programs
// registered, the vertex builder as the primitive buffer and a system work block.
class PrimBatchFlushTest : public qvr1::testing::RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    // The system object is cleared before the renderer and the builder are entered in it; clearing
    // it later would drop them.
    SystemObjectClear(gSystem.address());
    gSystem->renderer.object = renderer_;
    const uint32_t renderer_ref = MemAlloc(sizeof(SharedRef));
    PlatformShare(renderer_ref, renderer_);
    builder_ = VertexBuilderInit(MemAlloc(sizeof(VertexBuilder)), renderer_ref);
    gSystem->component_1.object = builder_;
    const uint32_t arena = MemAlloc(kArenaBytes);
    // The low bit of the frame index picks one of two arenas, and memory is given just to the one
    // in use now, so the tests have to stay within this frame.
    render().frame_arena[render().frame_index & 1] = {arena, kArenaBytes, arena};
    work_ = MemAlloc(kSystemWorkSize);
    std::fill_n(rex::GuestPtr(work_), kSystemWorkSize, uint8_t{0});
    *gSystemWork = work_;
    const uint32_t scratch = MemAlloc(kScratchBytes);
    *gDrawScratch = {scratch, scratch + kScratchBytes, 0, 0};
    DrawStateDataInit();
    DrawStateReset();
    *gFrameWidth = kFrameWidth;
    *gFrameHeight = kFrameHeight;
    // At a scale of 1 the screen matrix depends on the frame size alone, which keeps the expected
    // values at 2 / 640 and -2 / 480.
    rex::Store(work_ + kWorkScreenScaleX, 1.0f);
    rex::Store(work_ + kWorkScreenScaleY, 1.0f);
    // A fatal failure in SetUp keeps the test body from running, so no batch is drawn without its
    // registered programs.
    ASSERT_EQ(RenderResourcesBuild(work_, renderer_), 1u);
    const float shader_vector[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    std::copy_n(shader_vector, 4, render().shader_vector);
    points_ = MemAlloc(16);
    *rex::GuestPtr<std::array<rex::be<float>, 4>>(points_) = {8.0f, 16.0f, 0.0f, 1.0f};
    // Drops whatever was recorded during set-up, so that the first case counts its own draw and
    // nothing else.
    gpu::GpuClearFrameCommands(device_);
  }
  void TearDown() override {
    // The builder was given a shared reference to the renderer, so it goes before the base class
    // takes the renderer down.
    VertexBuilderDelete(builder_, 1);
    SystemObjectClear(gSystem.address());
    RendererTest::TearDown();
  }
  // The program number a bound shader was made from.
  static uint32_t ProgramOf(uint32_t shader) {
    // A shader keeps the address of its microcode, and the program's number is stored there.
    // Comparing numbers frees the cases from handles that depend on allocation.
    const uint32_t code = rex::GuestPtr<gpu::GpuShader>(shader)->microcode;
    return rex::GuestPtr<ProgramCode>(code)->number;
  }
  std::array<float, 4> VertexConstant(uint32_t r) {
    const auto& c = device().vertex_constants[r];
    return {c[0], c[1], c[2], c[3]};
  }
  std::array<float, 4> PixelConstant(uint32_t r) {
    const auto& c = device().pixel_constants[r];
    return {c[0], c[1], c[2], c[3]};
  }
  uint32_t builder_ = 0;
  uint32_t work_ = 0;
  uint32_t points_ = 0;
};

struct FlushCase {
  const char* what;
  int32_t kind;
  uint32_t draw_flags;
  // Expected.
  uint32_t vertex_program;
  uint32_t pixel_program;
  // Six for the line and triangle kinds. Rectangles take their corners in pairs and turn each pair
  // into six vertices, so 3 x 6 = 18.
  uint32_t vertices_drawn;  // from six vertices given
  bool screen;              // screen matrix in c0-c3, else view x projection
  std::array<float, 4> colour;  // pixel constant 2
  uint32_t depth_write;
  uint32_t blend;
};

TEST_F(PrimBatchFlushTest, KindAndFlagsSelectProgramsAndConstants) {
  *gDrawColorA = 0x0000FF00u;        // screen kinds: green
  *gDrawAlphaA = 0x00;               // alpha 255 - 0
  *gDrawColorB = 0x00FF0000u;        // world kinds: red in bits 24-31, green in 16-23
  *gDrawAlphaB = 0x80;
  // Both colours come out as pure green, so alpha tells which one was used: 1 for the screen
  // kinds, from 255 - 0, and 128 / 255 for the world kinds, from 0x80.
  const float half = 128.0f / 255.0f;
  const FlushCase cases[] = {
      {"world lines", 2, 0, 6, 27, 6, false, {0, 0, 0, 0}, 1, 0},
      {"world lines, colour constant", 2, kColourConstant, 6, 27, 6, false, {0, 1, 0, half}, 1, 0},
      {"screen lines", 3, 0, 4, 27, 6, true, {0, 0, 0, 0}, 1, 0},
      {"screen lines, colour constant, blended", 3, kColourConstant | kBlend, 4, 27, 6, true, {0, 1, 0, 1}, 1, 1},
      {"screen lines with normals", 3, 0x1, 9, 27, 6, true, {0, 0, 0, 0}, 1, 0},
      {"world rectangles: three pairs, eighteen vertices", 4, 0, 6, 27, 18, false, {0, 0, 0, 0}, 1, 0},
      {"world triangles without depth writes", 6, kDrawFlagNoDepthWrite, 6, 27, 6, false, {0, 0, 0, 0}, 0, 0},
      {"lit screen triangles", 7, 0x4, 8, 27, 6, true, {0, 0, 0, 0}, 1, 0},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.what);
    PrimBatchBegin(work_, 0, c.kind, c.draw_flags, 0, -1, kDrawBlendModeDefault, 0);
    // The same point is given six times. The shapes have no area, but the count and the state are
    // all that is checked.
    for (int i = 0; i < 6; ++i) PrimVertex(points_);
    PrimFlush();
    EXPECT_EQ(*gPrimBatchKind, kPrimBatchNone);
    const std::vector<gpu::GpuCommand> commands = gpu::GpuTakeFrameCommands(device_);
    // Ends the test here when the draw is missing, because commands[0] below needs an element.
    ASSERT_EQ(commands.size(), 1u);
    const gpu::GpuCommand& draw = commands[0];
    EXPECT_EQ(draw.count, c.vertices_drawn);
    EXPECT_EQ(ProgramOf(draw.vertex_shader), c.vertex_program);
    EXPECT_EQ(ProgramOf(draw.pixel_shader), c.pixel_program);
    if (c.screen) {
      // Maps pixels to clip space: x = 640 gives 640 x 2 / 640 - 1 = 1, y = 0 gives 1 and y = 480
      // gives -1. The y scale is negative because screen y runs downwards.
      EXPECT_EQ(VertexConstant(0), (std::array<float, 4>{2.0f / kFrameWidth, 0, 0, 0}));
      EXPECT_EQ(VertexConstant(1), (std::array<float, 4>{0, -2.0f / kFrameHeight, 0, 0}));
      EXPECT_EQ(VertexConstant(3), (std::array<float, 4>{-1, 1, 0, 1}));
    }
    EXPECT_EQ(VertexConstant(12), (std::array<float, 4>{0.5f, 0.25f, 0.125f, 1.0f}));
    // A coloured case is followed by one without colour, so the zeros also show that a flush
    // overwrites the previous batch's colour.
    EXPECT_EQ(PixelConstant(2), c.colour);
    EXPECT_EQ(device().states[gpu::kStateZWriteEnable], c.depth_write);
    EXPECT_EQ(device().states[gpu::kStateAlphaBlendEnable], c.blend);
  }
}

// A flush without vertices must still close the batch, although no command is recorded.
TEST_F(PrimBatchFlushTest, EmptyBatchDrawsNothingAndCloses) {
  PrimBatchBegin(work_, 0, 3, 0, 0, -1, kDrawBlendModeDefault, 0);
  PrimFlush();
  EXPECT_EQ(*gPrimBatchKind, kPrimBatchNone);
  EXPECT_TRUE(gpu::GpuTakeFrameCommands(device_).empty());
}

}  // namespace
