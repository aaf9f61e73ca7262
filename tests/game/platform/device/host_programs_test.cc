// The host program table: every shader object the device set-up makes resolves
// by its kind and number to a registered definition; the numbers the batch,
// the models and the screen passes select have one, and those without a
// picture of their own fall back to their family's program.
#include <gtest/gtest.h>

#include <optional>

#include "game/platform/device/device_holders.h"
#include "game/platform/device/render_device.h"
#include "game/platform/renderer/res_table.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"
#include "tests/game/platform/device_fixture.h"

namespace {

using qvr1::testing::RenderDeviceTest;
namespace gpu = sdk::gpu;
using gpu::GpuProgramTable;

class HostProgramsTest : public RenderDeviceTest {};

TEST_F(HostProgramsTest, TheBuiltInShaderObjectsResolveToTheScreenPassPrograms) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  const RenderResTable& table = render().res_table;
  for (uint32_t slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    const uint32_t shader = rex::GuestPtr<RenderPixelShader>(table.pixel_shaders[slot].object)->shader;
    ASSERT_TRUE(gpu::GpuIsLiveObject(shader, gpu::GpuKind::kPixelShader));
    EXPECT_EQ(gpu::GpuShaderProgramNumber(shader), slot);
    EXPECT_TRUE(gpu::GpuFindProgram(GpuProgramTable::kPixel, slot));
  }
  for (uint32_t slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(rex::Load<uint32_t>(table.vertex_code[slot] + 4), slot);
    EXPECT_TRUE(gpu::GpuFindProgram(GpuProgramTable::kVertex, slot));
  }
}

TEST_F(HostProgramsTest, EveryProgramOfTheBatchAndThePassesHasADefinitionOrANamedFallback) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  struct Case {
    GpuProgramTable table;
    uint32_t number, drawn_as;
  };
  const Case cases[] = {
      {GpuProgramTable::kVertex, 0, 0},   {GpuProgramTable::kVertex, 3, 3},  {GpuProgramTable::kVertex, 4, 4},
      {GpuProgramTable::kVertex, 5, 5},   {GpuProgramTable::kVertex, 6, 6},  {GpuProgramTable::kVertex, 7, 7},
      {GpuProgramTable::kVertex, 8, 8},   {GpuProgramTable::kVertex, 9, 9},  {GpuProgramTable::kPixel, 0, 0},
      {GpuProgramTable::kPixel, 3, 3},    {GpuProgramTable::kPixel, 5, 5},   {GpuProgramTable::kPixel, 23, 23},
      {GpuProgramTable::kPixel, 25, 25},  {GpuProgramTable::kPixel, 26, 26}, {GpuProgramTable::kPixel, 27, 27},
      {GpuProgramTable::kPixel, 52, 52},  {GpuProgramTable::kPixel, 53, 53}, {GpuProgramTable::kPixel, 4, 27},
      {GpuProgramTable::kPixel, 45, 27},  {GpuProgramTable::kPixel, 47, 27}, {GpuProgramTable::kPixel, 48, 27},
      {GpuProgramTable::kPixel, 50, 27},  {GpuProgramTable::kVertex, 10, 6}, {GpuProgramTable::kVertex, 39, 30},
      {GpuProgramTable::kVertex, 25, 25}, {GpuProgramTable::kPixel, 44, 44}, {GpuProgramTable::kPixel, 51, 51},
      {GpuProgramTable::kVertex, 41, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const std::optional<gpu::GpuProgramDefinition> found = gpu::GpuFindProgram(c.table, c.number);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->drawn_as, c.drawn_as);
    EXPECT_FALSE(found->source.empty());
  }
  // The two tables are apart: pixel 41 is a lit model program, vertex 41 the effects' quad.
  const std::optional<gpu::GpuProgramDefinition> pixel = gpu::GpuFindProgram(GpuProgramTable::kPixel, 41);
  const std::optional<gpu::GpuProgramDefinition> vertex = gpu::GpuFindProgram(GpuProgramTable::kVertex, 41);
  ASSERT_TRUE(pixel && vertex);
  EXPECT_NE(pixel->source, vertex->source);
  // Every pixel program of the post effects is its own.
  for (uint32_t number = 54; number <= 63; ++number) {
    const std::optional<gpu::GpuProgramDefinition> effect = gpu::GpuFindProgram(GpuProgramTable::kPixel, number);
    ASSERT_TRUE(effect) << number;
    EXPECT_EQ(effect->drawn_as, number);
  }
}

}  // namespace
