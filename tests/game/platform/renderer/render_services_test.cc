// The renderer's services to the render core: its draw value and shader
// vector, the viewport, and a texture's description through its table.
#include <gtest/gtest.h>

#include <array>

#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/texture_desc.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/platform/renderer_fixture.h"

namespace {

using qvr1::testing::RendererTest;

TEST_F(RendererTest, DrawValueAndShaderVectorLiveInTheRenderer) {
  EXPECT_EQ(render().draw_value, kDrawValueInitial);
  RenderSetDrawValue(renderer_, 14);
  EXPECT_EQ(render().draw_value, 14);
  const uint32_t vector = RenderGetShaderVector(renderer_);
  // The result is an address within the renderer and not a copy, so a caller writing through it
  // changes the renderer's own vector.
  EXPECT_EQ(vector, renderer_ + offsetof(Renderer, shader_vector));
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(rex::Load<float>(vector + 4 * k), 0.0f);
}

TEST_F(RendererTest, ViewportFromFourFloatsAndBackToTheFullFrame) {
  rex::GuestLocal<std::array<rex::be<float>, 4>> rectangle;
  *rectangle = {10.0f, 20.0f, 300.0f, 200.0f};
  RenderSetViewport(renderer_, rectangle.address());
  const sdk::gpu::GpuViewport& viewport = device().viewport;
  EXPECT_EQ(viewport.custom, 1u);
  // The four floats are position and size, not two corners: 300 arrives as the width, not as the
  // right edge.
  EXPECT_EQ((std::array<float, 4>{viewport.x, viewport.y, viewport.width, viewport.height}),
            (std::array<float, 4>{10.0f, 20.0f, 300.0f, 200.0f}));
  // An address of 0 stands for the full frame and clears the custom mark that the call before had
  // set.
  RenderSetViewport(renderer_, 0);
  EXPECT_EQ(device().viewport.custom, 0u);
}

TEST_F(RendererTest, TextureDescriptionComesFromTheTexturesTable) {
  // Built in plain heap memory with no control block, so it is freed at the end with MemHeapFree
  // and not through a shared release.
  const uint32_t texture = RenderTextureInit(MemAlloc(sizeof(RenderTexture)));
  rex::GuestPtr<RenderTexture>(texture)->desc.width = 128;
  rex::GuestPtr<RenderTexture>(texture)->desc.height = 64;
  // Fetches the description by way of the object's table, which RenderTextureInit must have set up
  // before this call.
  const auto* desc = rex::GuestPtr<TextureDescription>(TextureGetDesc(texture));
  EXPECT_EQ(desc->width, 128);
  EXPECT_EQ(desc->height, 64);
  MemHeapFree(texture);
}

}  // namespace
