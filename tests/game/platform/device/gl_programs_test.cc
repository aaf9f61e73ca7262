// Every pair of the batch's, the screen passes' and the post effects' host
// programs compiles and links on both GL paths for every kind of draw (with and
// without the alpha test, into a colour target and into a depth view; a pixel
// program left out draws depth only).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/platform/device/host_programs.h"
#include "sdk/gpu/gl/gl_functions.h"
#include "sdk/gpu/gl/gl_programs.h"
#include "sdk/gpu/gl/gl_state.h"
#include "tests/support/gl/gl_context.h"

namespace {

namespace gpu = sdk::gpu;

class GlProgramsTest : public ::testing::TestWithParam<bool> {};

TEST_P(GlProgramsTest, EveryPairOfTheBatchAndThePassesLinks) {
  QVR1_REQUIRE_GL_OR_SKIP();
  std::string error;
  std::unique_ptr<rex::ui::GuestGlContext> context = rex::ui::CreateHeadlessGuestGlContext(&error);
  ASSERT_NE(context, nullptr) << error;
  ASSERT_TRUE(context->MakeCurrent());
  gpu::GlFunctions gl;
  ASSERT_TRUE(gl.Load(*context, &error)) << error;
  const bool core45 = GetParam();
  gpu::GlStateShadow state(gl);
  gpu::GlPrograms programs(gl, state, core45);
  ASSERT_TRUE(programs.Init(&error)) << error;
  RegisterHostPrograms();
  const uint32_t vertex_numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::optional<uint32_t> pixel_numbers[] = {std::nullopt, 0, 1, 2, 3, 4, 5, 23, 25, 26, 27, 45, 52, 53};
  for (const bool alpha_test : {false, true}) {
    for (const bool depth_view : {false, true}) {
      const gpu::GlDrawKind kind{.alpha_test = alpha_test, .depth_view = depth_view};
      const std::string named = std::string(alpha_test ? " alpha test" : "") + (depth_view ? " depth view" : "");
      for (const uint32_t vertex : vertex_numbers) {
        for (const std::optional<uint32_t>& pixel : pixel_numbers) {
          EXPECT_NE(programs.Get(vertex, pixel, kind), 0u) << vertex << " with " << pixel.value_or(~0u) << named;
        }
      }
      // The post effects' quad with the effects' programs.
      for (uint32_t pixel = 54; pixel <= 63; ++pixel) {
        EXPECT_NE(programs.Get(41, pixel, kind), 0u) << "41 with " << pixel << named;
      }
    }
  }
  // A number without a definition draws nothing.
  EXPECT_EQ(programs.Get(42, 27, {}), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, GlProgramsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Core45" : "Core33"; });

}  // namespace
