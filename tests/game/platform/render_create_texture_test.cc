/*
 * Creates textures through the renderer and reads the resulting objects back from guest memory.
 * The first test calls the renderer's virtual slot for a table of kinds and flags, the second
 * calls the function directly with a refused kind.
 */
#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/platform/renderer_fixture.h"

namespace {

using qvr1::testing::RendererTest;
namespace gpu = sdk::gpu;

using RenderCreateTextureTest = RendererTest;

TEST_F(RenderCreateTextureTest, KindsAndFlagsChooseTargetOrPlainTexture) {
  struct Case {
    // Bit 4 of flags decides the target: 5 and 4 have it, 0 and 1 do not. Kind 4 keeps one format
    // either way.
    uint32_t kind, flags, edram_base;
    bool target;
    uint32_t format;
  } cases[] = {
      {4, 5, 0, true, 0x2D200196},
      {0, 4, 512, true, 0x18280186},
      {4, 0, 0, false, 0x2D200196},
      {2, 1, 0, false, 0x28000002},
      {6, 0, 0, false, 0x2D200199},
  };
  for (const Case& c : cases) {
    rex::GuestLocal<SharedRef> out;
    rex::GuestCall(rex::GuestVirtualFunction(renderer_, kRenderSlotCreateTexture), out.address(), renderer_, c.kind,
                   64u, 32u, c.flags, c.edram_base);
    // Stops before a null reference is followed below.
    ASSERT_NE(out->object, 0u) << c.kind;
    const RenderTexture& t = *rex::GuestPtr<RenderTexture>(out->object);
    ASSERT_NE(t.texture, 0u) << c.kind;
    const auto& texture = *rex::GuestPtr<gpu::GpuTexture>(t.texture);
    EXPECT_EQ(texture.format, c.format) << c.kind;
    EXPECT_EQ(texture.levels, 1u) << c.kind;
    EXPECT_EQ(t.rect_count, 0u);
    EXPECT_EQ(t.surface != 0, c.target) << c.kind;
    if (c.target) {
      EXPECT_EQ(t.edram_tile, c.edram_base) << c.kind;
    }
    StdSharedRelease(out->control);
  }
}

TEST_F(RenderCreateTextureTest, AnUnknownKindIsRefusedWithAnEmptyReference) {
  rex::GuestLocal<SharedRef> out;
  // Starts nonzero, so the zero expected below must have been written by the refused call.
  out->object = 0xDEAD;
  out->control = 0;
  RenderCreateTexture(out.address(), renderer_, kTextureKindCount, 64, 64, 0, 0);
  EXPECT_EQ(out->object, 0u);
  EXPECT_EQ(out->control, 0u);
}

}  // namespace
