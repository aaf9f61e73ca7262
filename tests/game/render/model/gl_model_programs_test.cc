// Every program pair the model tables can select, and the region pass's
// depth-only pairs, compiles and links on both GL paths, with the alpha test
// and without.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "game/platform/device/host_programs.h"
#include "game/render/model/model_part_draw_programs.h"
#include "sdk/gpu/gl/gl_functions.h"
#include "sdk/gpu/gl/gl_programs.h"
#include "sdk/gpu/gl/gl_state.h"
#include "tests/support/gl/gl_context.h"

namespace {

namespace gpu = sdk::gpu;

// The pairs of both tables over every combination of their inputs.
std::set<std::pair<int32_t, int32_t>> SelectablePairs() {
  // The set drops repeats, so the many input combinations that select the same programs cost one
  // link check per distinct pair.
  std::set<std::pair<int32_t, int32_t>> pairs;
  constexpr uint32_t kFlagBits[] = {0x20, 0x40, 0x2000};
  // Bits 0 to 2 choose the part flags and bits 3 to 13 drive eleven booleans, giving 16384
  // combinations. With bits = 5, part_flags gets 0x20 | 0x2000 = 0x2020. A new input needs its own
  // bit and a wider shift here, or its pairs go untested.
  for (uint32_t bits = 0; bits < (1u << 14); ++bits) {
    const auto bit = [&](int k) { return (bits >> k & 1) != 0; };
    ModelProgramInputs in;
    for (int k = 0; k < 3; ++k) in.part_flags |= bit(k) ? kFlagBits[k] : 0;
    in.world_variant = bit(3);
    in.stage0_in_use = bit(4);
    in.screen_texture = bit(5);
    in.lighting = bit(6);
    in.light_colours = bit(7);
    in.second_light = bit(8);
    in.region = bit(9);
    in.four_lights = bit(10);
    in.override_a = bit(11);
    in.override_b = bit(12);
    in.override_default = bit(13);
    // Both pairs in the braces are computed before the body runs, so neither sees the
    // override_program = true set below.
    for (const ModelProgramPair pair : {ModelProgramPairOneStream(in), ModelProgramPairTwoStreams(in)}) {
      pairs.insert({pair.vertex, pair.pixel});
      in.override_program = true;
      const ModelProgramPair with_override = ModelProgramPairOneStream(in);
      pairs.insert({with_override.vertex, with_override.pixel});
      in.override_program = false;
    }
  }
  return pairs;
}

class GlModelProgramsTest : public ::testing::TestWithParam<bool> {};

TEST_P(GlModelProgramsTest, EveryPairTheModelTablesSelectLinks) {
  QVR1_REQUIRE_GL_OR_SKIP();
  std::string error;
  // Declared before gl, state and programs, so it is destroyed after them and outlives everything
  // built on it.
  std::unique_ptr<rex::ui::GuestGlContext> context = rex::ui::CreateHeadlessGuestGlContext(&error);
  ASSERT_NE(context, nullptr) << error;
  ASSERT_TRUE(context->MakeCurrent());
  gpu::GlFunctions gl;
  ASSERT_TRUE(gl.Load(*context, &error)) << error;
  gpu::GlStateShadow state(gl);
  gpu::GlPrograms programs(gl, state, GetParam());
  ASSERT_TRUE(programs.Init(&error)) << error;
  RegisterHostPrograms();
  std::set<std::pair<int32_t, int32_t>> pairs = SelectablePairs();
  // A pixel number of -1 means no pixel program. The set absorbs these two if the tables already
  // gave them.
  pairs.insert({27, -1});  // the region pass
  pairs.insert({40, -1});
  // Guards against an enumeration that collapses to a few pairs and lets the loop pass having
  // checked little; 41 pairs is the least accepted.
  EXPECT_GT(pairs.size(), 40u);
  for (const auto& [vertex, pixel] : pairs) {
    // The sign is tested before the cast, since -1 as uint32_t would become 4294967295 and be
    // looked up as a real program.
    const std::optional<uint32_t> pixel_number =
        pixel < 0 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(pixel));
    for (const bool alpha_test : {false, true}) {
      // EXPECT rather than ASSERT, so one run reports each pair that fails instead of stopping at
      // the first.
      EXPECT_NE(programs.Get(static_cast<uint32_t>(vertex), pixel_number, {.alpha_test = alpha_test}), 0u)
          << vertex << " with " << pixel << (alpha_test ? " alpha test" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, GlModelProgramsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Core45" : "Core33"; });

}  // namespace
