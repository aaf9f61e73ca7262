/*
 * Creates textures through the renderer and checks what comes back: the format, level count and
 * surface chosen by kind and flags, the way locked texels reach the texture's memory, and the
 * refusal of a kind outside the range. A texture arrives as a SharedRef in guest memory, an object
 * address beside a control address, and a test that creates one gives it back with
 * StdSharedRelease on the control.
 */
#include <utility>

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
  // Kind 4 appears both ways: flags 4 and 5 make it a target, flags 0 a plain texture, with the
  // same format. Kind 2 with flags 1 stays plain, so in these rows the bit of value 4 makes the
  // target.
  struct Case {
    uint32_t kind, flags, edram_base;
    bool target;
    uint32_t format;
  } cases[] = {
      {4, 5, 0, true, 0x2D200196},   {4, 4, 1300, true, 0x2D200196},  // the effects' depth targets
      {0, 4, 512, true, 0x18280186}, {1, 0, 0, false, 0x18280086},    // the noise texture
      {4, 0, 0, false, 0x2D200196},  {2, 1, 0, false, 0x28000002},   {6, 0, 0, false, 0x2D200199},
  };
  for (const Case& c : cases) {
    rex::GuestLocal<SharedRef> out;
    // The address for the result goes ahead of the renderer in the argument list, so the function
    // is looked up in the table first and then called with its arguments spelled out.
    rex::GuestCall(rex::GuestVirtualFunction(renderer_, kRenderSlotCreateTexture), out.address(), renderer_, c.kind,
                   64u, 32u, c.flags, c.edram_base);
    // Stops the test here, since the next line turns this address into a pointer.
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

TEST_F(RenderCreateTextureTest, TexelsWrittenThroughTheTexturesOperationsAreItsPicture) {
  constexpr uint32_t kWidth = 64, kHeight = 3;
  rex::GuestLocal<SharedRef> out;
  rex::GuestCall(rex::GuestVirtualFunction(renderer_, kRenderSlotCreateTexture), out.address(), renderer_, 1u, kWidth,
                 kHeight, 0u, 0u);
  const uint32_t object = out->object;
  const auto& texture = *rex::GuestPtr<gpu::GpuTexture>(rex::GuestPtr<RenderTexture>(object)->texture);
  // Counted before the lock, so that the check after the unlock sees what this one pair adds: a
  // single flush.
  const uint32_t flushes = texture.flushes;
  // Rows width x 4 bytes apart, as the writer of a plain 32-bit texture lays them out.
  const uint32_t texels = rex::GuestVirtualCall<uint32_t>(object, kTextureLockTexels);
  for (uint32_t y = 0; y < kHeight; ++y) {
    // Each texel holds its own position, row in the upper half and column in the lower: (17, 2)
    // becomes 0x00020011. A swapped or shifted row therefore reads back wrong.
    for (uint32_t x = 0; x < kWidth; ++x) rex::Store<uint32_t>(texels + (y * kWidth + x) * 4, y << 16 | x);
  }
  rex::GuestVirtualCall(object, kTextureUnlockTexels);
  EXPECT_EQ(texture.flushes, flushes + 1);
  for (const auto& [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 1u}, {17u, 2u}, {63u, 2u}}) {
    // Steps by the texture's own pitch, which may be larger than the 256 bytes per row used by the
    // writer.
    EXPECT_EQ(rex::Load<uint32_t>(texture.header.data + y * texture.pitch + x * 4), y << 16 | x) << x << "," << y;
  }
  StdSharedRelease(out->control);
}

TEST_F(RenderCreateTextureTest, AnUnknownKindIsRefusedWithAnEmptyReference) {
  rex::GuestLocal<SharedRef> out;
  // A non-zero object beforehand shows that the refusal overwrites the reference instead of
  // leaving it as it was.
  out->object = 0xDEAD;
  out->control = 0;
  RenderCreateTexture(out.address(), renderer_, kTextureKindCount, 64, 64, 0, 0);
  EXPECT_EQ(out->object, 0u);
  EXPECT_EQ(out->control, 0u);
}

}  // namespace
