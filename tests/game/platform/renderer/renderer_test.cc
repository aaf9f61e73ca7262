/*
 * Checks the renderer's state setters and helper sums against the values they leave behind. Most
 * setters are called through the renderer's table, as guest code would, and the tests then compare
 * the renderer's shadow fields with the device's states, fetch constants and dirty bits. The two
 * sides can differ on purpose: a value set while its feature is off may be kept in the shadow and
 * sent to the device later. Other tests cover the frame arena, the pair of frame slots, vertex
 * counts, EDRAM sizes and the projection matrix.
 */
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "game/platform/renderer/renderer_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/platform/renderer_fixture.h"

namespace {

using qvr1::testing::RendererTest;
namespace gpu = sdk::gpu;

TEST_F(RendererTest, ConstructionGivesIdentityMatricesFogOffAndTheDefaultShadows) {
  for (const Matrix44* m : {&render().world, &render().view, &render().projection}) {
    // The diagonal of a 4x4 matrix stored as 16 floats lies at 0, 5, 10 and 15, the multiples of
    // 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<float>(m->m[i]), i % 5 == 0 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(render().fog_params[0], 0.0f);
  EXPECT_EQ(render().fog_params[2], 1.0f);
  EXPECT_EQ(render().fog_params[3], 1.0f);
  EXPECT_EQ(render().z_func, 3u);
  EXPECT_EQ(render().cull_mode, 6u);
  // Summing three flags of 0 or 1 to 3 means that each one is set; the sum of 0 below means that
  // each one is clear.
  EXPECT_EQ(render().z_enable + render().z_write_enable + render().cull_enable, 3);
  EXPECT_EQ(render().alpha_blend_enable + render().alpha_test_enable + render().stencil_enable, 0);
  // Construction starts no threads, so the worker handles are still empty.
  EXPECT_EQ(render().decompress_worker.thread, kNoHandle);
  EXPECT_EQ(render().texture_pool.workers[4].thread, kNoHandle);
}

TEST_F(RendererTest, FrameArenaAllocatesUpToItsEndAndAlignsItsTop) {
  // An arena of 0x100 bytes from 0x1000, with its top at the start, so it ends at 0x1100.
  render().frame_arena[0] = {0x1000, 0x100, 0x1000};
  EXPECT_EQ(RenderFrameAlloc(renderer_, 1, 0x10), 0x1000u);
  EXPECT_EQ(RenderFrameAlign(renderer_, 16), 0x1010u);
  // One byte too many: 0x1010 + 0xF1 = 0x1101 lies past the end. The call returns 0 and leaves the
  // top in place, so the 0xF0 bytes asked for next still fit exactly.
  EXPECT_EQ(RenderFrameAlloc(renderer_, 1, 0xF1), 0u);
  EXPECT_EQ(render().frame_arena[0].top, 0x1010u);
  EXPECT_EQ(RenderFrameAlloc(renderer_, 1, 0xF0), 0x1010u);
  EXPECT_EQ(render().frame_arena[0].top, 0x1100u);
  EXPECT_EQ(RenderFrameAlign(renderer_, 4), 0x1100u);
}

TEST_F(RendererTest, FrameSlotsSwapWithTheFrameIndex) {
  const uint32_t first = renderer_ + offsetof(Renderer, frame_color_target);
  EXPECT_EQ(RenderFrameSlot(renderer_), first);
  // The two references lie side by side, 8 bytes each, and the frame index picks which one is
  // current.
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(renderer_, kRenderSlotOtherFrameSlot), first + 8);
  render().frame_index = 1;
  EXPECT_EQ(RenderFrameSlot(renderer_), first + 8);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(renderer_, kRenderSlotOtherFrameSlot), first);
}

TEST_F(RendererTest, CullZAndColourMaskStatesThroughTheirSlots) {
  auto call = [&](RenderSlot slot, uint32_t value) { rex::GuestVirtualCall(renderer_, slot, value); };
  call(kRenderSlotSetCullEnable, 0);
  EXPECT_EQ(device().states[gpu::kStateCullMode], 0u);
  // Turning culling off sends 0 to the device but keeps the chosen mode, which would otherwise be
  // lost for the next enable.
  EXPECT_EQ(render().cull_mode, 6u);
  call(kRenderSlotSetCullMode, 1);
  EXPECT_EQ(device().states[gpu::kStateCullMode], 0u);
  // Set while culling is off, the mode changes in the shadow alone; argument 1 is stored as 2. The
  // enable that follows sends it to the device.
  EXPECT_EQ(render().cull_mode, 2u);
  call(kRenderSlotSetCullEnable, 1);
  EXPECT_EQ(device().states[gpu::kStateCullMode], 2u);
  call(kRenderSlotSetZFunc, 7);
  EXPECT_EQ(render().z_func, 7u);
  EXPECT_EQ(device().states[gpu::kStateZFunc], 7u);
  // The device gets the mask shifted right by one: 30 becomes 15 and 14 becomes 7. Bit 0 drops
  // out, so a mask of 1 writes no channel.
  for (auto [mask, expected] : {std::pair{1u, 0u}, {30u, 15u}, {14u, 7u}, {0u, 0u}}) {
    call(kRenderSlotSetColorWriteMask, mask);
    EXPECT_EQ(device().states[gpu::kStateColorWriteEnable], expected) << mask;
  }
  call(kRenderSlotSetStencilWriteMask, 255);
  EXPECT_EQ(device().states[gpu::kStateStencilWriteMask], 255u);
  EXPECT_NE(device().dirty[gpu::kDirtyFirst] & (uint64_t{1} << 36), 0u);
}

TEST_F(RendererTest, FogRangeOnlyWhileFogIsOn) {
  rex::GuestVirtualCall(renderer_, kRenderSlotSetFogEnable, 0u);
  rex::GuestVirtualCall(renderer_, kRenderSlotSetFogRange, 10.0f, 20.0f, 0.5f, 1.0f);
  // With fog off the range call is ignored and the values from construction remain.
  EXPECT_EQ(render().fog_params[0], 0.0f);
  EXPECT_EQ(render().fog_params[2], 1.0f);
  rex::GuestVirtualCall(renderer_, kRenderSlotSetFogEnable, 1u);
  rex::GuestVirtualCall(renderer_, kRenderSlotSetFogRange, 10.0f, 20.0f, 0.5f, 1.0f);
  EXPECT_EQ(render().fog_params[0], 20.0f);
  // The second value is 1 / (end - start), here 1 / (20 - 10) = 0.1; the end itself is stored
  // first.
  EXPECT_FLOAT_EQ(render().fog_params[1], 0.1f);
  EXPECT_EQ(render().fog_params[2], 0.5f);
  EXPECT_EQ(render().fog_params[3], 1.0f);
}

TEST_F(RendererTest, DrawsSendVertexCountsOfTheirPrimitiveType) {
  struct Case {
    // For n primitives, types 5 and 6 take n + 2 vertices, type 4 takes 3n, type 2 takes 2n and
    // type 3 takes n + 1.
    uint32_t type, primitives, vertices;
  } cases[] = {{6, 2, 4}, {4, 2, 6}, {5, 3, 5}, {2, 3, 6}, {3, 3, 4}};
  for (const Case& c : cases) {
    rex::GuestVirtualCall(renderer_, kRenderSlotDrawUser, c.type, c.primitives, 0x1000u, 16u, 0u);
  }
  const auto& commands = gpu::GpuFrameCommands(device_);
  ASSERT_EQ(commands.size(), std::size(cases));
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i].count, cases[i].vertices) << i;
  EXPECT_EQ(device().states[gpu::kStateControlFlag], 1u);
}

TEST_F(RendererTest, DirtyMasksOfStreamsSamplersAndConstantGroups) {
  EXPECT_EQ(RenderStreamDirtyBit(0), uint64_t{1});
  // Three streams share one bit, so streams 0 to 2 give bit 0 and stream 3 moves on to bit 1.
  EXPECT_EQ(RenderStreamDirtyBit(2), uint64_t{1});
  EXPECT_EQ(RenderStreamDirtyBit(3), uint64_t{2});
  EXPECT_EQ(RenderSamplerDirtyBit(0), uint64_t{0x80000000});
  // One bit covers four constants, counted down from bit 63: constant 8 is in group 2, hence bit
  // 61. Five constants from 0 touch two groups, and 256 fill all 64 bits. A start of 0x100 is past
  // the last group and gives no bit.
  EXPECT_EQ(RenderConstantsDirtyMask(8, 4), uint64_t{1} << 61);
  EXPECT_EQ(RenderConstantsDirtyMask(0, 5), uint64_t{3} << 62);
  EXPECT_EQ(RenderConstantsDirtyMask(0x100, 4), 0u);
  EXPECT_EQ(RenderConstantsDirtyMask(0, 256), ~uint64_t{0});
}

TEST_F(RendererTest, EdramTilesOfASurface) {
  // Matches tiles of 80 by 16 samples: 1280 / 80 = 16 across and 720 / 16 = 45 down make 720.
  // Format 21 doubles that, and multisample 2 makes it four times as much.
  EXPECT_EQ(RenderEdramTiles(1280, 720, 6, 0), 720u);
  EXPECT_EQ(RenderEdramTiles(1280, 720, 21, 0), 1440u);
  EXPECT_EQ(RenderEdramTiles(1280, 720, 6, 2), 2880u);
}

TEST_F(RendererTest, TextureAddressAndFilterRewriteTheFetchConstant) {
  // All bits start set so that cleared ones show. The three modes go into three-bit fields at bits
  // 10, 13 and 16; with 1, 2 and 0, bits 10 and 14 are the ones left set in that range.
  device().fetch_constants[2][0] = 0xFFFFFFFF;
  rex::GuestVirtualCall(renderer_, kRenderSlotSetTextureAddress, 2u, 1u, 2u, 0u);
  EXPECT_EQ(device().fetch_constants[2][0], 0xFFF807FFu | (1u << 10) | (2u << 13));
  EXPECT_NE(device().dirty[gpu::kDirtyFirst] & RenderSamplerDirtyBit(2), 0u);
  device().sampler_flags[2] = 0xFF;
  rex::GuestVirtualCall(renderer_, kRenderSlotSetTextureFilter, 2u, 2u, 1u);
  const uint32_t word3 = device().fetch_constants[2][3];
  EXPECT_EQ((word3 >> 21) & 3, 1u);  // anisotropic minification uses linear
  EXPECT_EQ((word3 >> 19) & 3, 1u);
  EXPECT_EQ((word3 >> 23) & 3, 2u);
  // Looks at bits 0, 1, 10 and 11 alone; of these, bit 10 must be clear.
  EXPECT_EQ(device().fetch_constants[2][4] & 0xC03u, (1u << 11) | 3u);
  EXPECT_EQ(device().changed_samplers[2], 1);
  // Starting from 0xFF, the call clears the bit of value 4 and keeps the others.
  EXPECT_EQ(device().sampler_flags[2], 0xFB);
}

TEST_F(RendererTest, ProjectionMatchesGlmTransposedForRowVectors) {
  rex::GuestLocal<Matrix44> out;
  // The planes are off centre on purpose: l + r = 0.2 and b + t = 0.05. With a symmetric volume
  // those terms would be 0, and a misplaced one would go unnoticed.
  const float l = -0.4f, r = 0.6f, b = -0.3f, t = 0.35f, n = 0.5f, f = 1000.0f;
  rex::GuestVirtualCall(renderer_, kRenderSlotBuildProjection, out.address(), l, r, b, t, n, f);
  const glm::mat4 expected = glm::frustumRH_ZO(l, r, b, t, n, f);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // glm takes the column as its first index, so reading it as [row][column] gives the
      // transposed matrix that row vectors need.
      EXPECT_NEAR(static_cast<float>(out->m[row * 4 + column]), expected[row][column], 1e-4f) << row << column;
    }
  }
}

}  // namespace
