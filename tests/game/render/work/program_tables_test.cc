// The start-up programs reach the device's two tables by the kind of shader
// object made from them, whatever the tag their records carry: RenderResCreate's
// records say 'V' and become pixel shaders, RenderResSetSlot's say 'P' and
// become vertex shaders, each resolving to the host program of its number.
#include <gtest/gtest.h>

#include "game/platform/device/device_holders.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/res_table.h"
#include "game/render/work/render_resources.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_program_library.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::testing {
namespace {

namespace gpu = sdk::gpu;

class ProgramTablesTest : public BatchTest {};

TEST_F(ProgramTablesTest, RecordsLandInTheTableOfTheirShaderKindWhateverTheirTag) {
  RegisterHostPrograms();
  const RenderResTable& table = render().res_table;
  // Pixel programs: 27 the vertex colour, 5 textured, 23 environment.
  for (const uint32_t number : {5u, 23u, 27u}) {
    SCOPED_TRACE(number);
    const uint32_t shader = rex::GuestPtr<RenderPixelShader>(table.pixel_shaders[number].object)->shader;
    ASSERT_TRUE(gpu::GpuIsLiveObject(shader, gpu::GpuKind::kPixelShader));
    const uint32_t record = rex::GuestPtr<gpu::GpuShader>(shader)->microcode;
    EXPECT_EQ(rex::Load<uint32_t>(record) >> 24, uint32_t{'V'});
    EXPECT_EQ(gpu::GpuShaderProgramNumber(shader), number);
    EXPECT_TRUE(gpu::GpuFindProgram(gpu::GpuProgramTable::kPixel, number));
  }
  // Vertex code 6 (world kinds) with pixel 27 and declaration 1, as the untextured world batch binds them.
  RenderBindShader(renderer_, 6, 27, 1);
  const uint32_t vertex_shader = device().vertex_shader;
  ASSERT_TRUE(gpu::GpuIsLiveObject(vertex_shader, gpu::GpuKind::kVertexShader));
  EXPECT_EQ(rex::Load<uint32_t>(rex::GuestPtr<gpu::GpuShader>(vertex_shader)->microcode) >> 24, uint32_t{'P'});
  EXPECT_EQ(gpu::GpuShaderProgramNumber(vertex_shader), 6u);
  EXPECT_TRUE(gpu::GpuFindProgram(gpu::GpuProgramTable::kVertex, 6));
  EXPECT_EQ(gpu::GpuShaderProgramNumber(device().pixel_shader), 27u);
}

}  // namespace
}  // namespace qvr1::testing
