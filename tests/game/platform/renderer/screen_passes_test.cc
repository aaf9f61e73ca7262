/*
 * Runs the renderer's screen passes on a device set up by the fixture and checks what they leave
 * behind: pixels in surfaces and textures, device states, and the recorded frame commands. The
 * blit is checked by pixels and by the states it must put back. The depth restore and depth copy
 * are checked by their sequence of predication masks and the targets bound afterwards. InitDevice
 * must come first in a test, because it sets up the renderer that the passes and the texture
 * helper use.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/platform/device_fixture.h"

namespace {

using qvr1::testing::RenderDeviceTest;
namespace gpu = sdk::gpu;
using Kind = gpu::GpuCommand::Kind;

class ScreenPassTest : public RenderDeviceTest {
 protected:
  // A new texture of `kind` in a shared reference; a render target with flags bit 2.
  uint32_t NewTexture(rex::GuestLocal<SharedRef>& ref, uint32_t kind, uint32_t size, uint32_t flags) {
    // The new texture is square, and its reference lives in the caller's local, so the caller must
    // release that reference's control before the test ends. The returned address is the bare
    // object and adds no use of its own.
    RenderCreateTexture(ref.address(), renderer_made_, kind, size, size, flags, 0);
    return ref->object;
  }
  // Collects the masks in recording order from the whole current frame, so a test clears the
  // frame's commands just before the pass it wants to look at.
  std::vector<uint32_t> PredicationMasks() {
    std::vector<uint32_t> masks;
    for (const auto& c : gpu::GpuFrameCommands(gpu())) {
      if (c.kind == Kind::kPredication) masks.push_back(c.flags);
    }
    return masks;
  }
};

TEST_F(ScreenPassTest, BlitDrawsTheTextureAtItsOffsetWithTheAskedFilterAndPutsTheStateBack) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  rex::GuestLocal<SharedRef> picture;
  rex::GuestLocal<SharedRef> canvas;
  rex::GuestLocal<SharedRef> none;
  const uint32_t source = NewTexture(picture, 0, 4, 0);
  NewTexture(canvas, 0, 8, kTextureFlagRenderTarget);
  const auto* texels = rex::GuestPtr<gpu::GpuTexture>(target(picture.address()).texture);
  for (uint32_t y = 0; y < 4; ++y) {
    // Each texel holds 10 * y + x, so a pixel read back later tells which texel landed there: 23
    // can only be column 3 of row 2. Rows are stepped by the texture's pitch, which need not equal
    // the 16 bytes of four texels.
    for (uint32_t x = 0; x < 4; ++x) rex::Store<uint32_t>(texels->header.data + y * texels->pitch + x * 4, 10 * y + x);
  }
  RenderSetTarget(renderer_made_, canvas.address(), none.address(), 0);
  // A colour that no texel holds, so pixels the blit leaves alone can be told from drawn ones.
  RenderClear(renderer_made_, 15, 0xEEEEEEEE, 1.0f, 0);
  // The renderer's shadows that the pass must restore: depth test off, blending on, culling off.
  rex::GuestVirtualCall(renderer_made_, kRenderSlotSetZEnable, 0u);
  rex::GuestVirtualCall(renderer_made_, kRenderSlotSetBlendEnable, 1u);
  rex::GuestVirtualCall(renderer_made_, kRenderSlotSetCullEnable, 0u);
  struct Case {
    uint32_t filter, field, anisotropic;
  } cases[] = {{kFilterNearest, 0, 0}, {kFilterLinear, 1, 0}, {kFilterAnisotropic, 1, 1}};
  // All three blits go to the same canvas at the same offset, so the pixel checks after the loop
  // see the result of the three together.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    RenderBlitTexture(renderer_made_, source, c.filter, -1, -1);
    // The filter fields are read from the words of fetch constant 0. The shift binds tighter than
    // the mask, so each expression takes the two bits starting at the given position.
    const uint32_t word3 = gpu_state().fetch_constants[0][3];
    const uint32_t word4 = gpu_state().fetch_constants[0][4];
    EXPECT_EQ(word3 >> 19 & 3, c.field);  // magnification
    EXPECT_EQ(word3 >> 21 & 3, c.field);  // minification
    EXPECT_EQ(word3 >> 23 & 3, 2u);       // no mip filtering
    // The anisotropic case expects both bits of the field set, the other two cases expect 0.
    EXPECT_EQ(word4 >> 10 & 3, c.anisotropic * 3);
    EXPECT_EQ(gpu_state().states[gpu::kStateZEnable], 0u);
    EXPECT_EQ(gpu_state().states[gpu::kStateAlphaBlendEnable], 1u);
    EXPECT_EQ(gpu_state().states[gpu::kStateCullMode], 0u);
    EXPECT_EQ(gpu_state().states[gpu::kStateViewportEnable], 1u);
  }
  const uint32_t surface = target(canvas.address()).surface;
  EXPECT_EQ(SurfacePixel(surface, 0, 0), 11u);  // texel (1, 1): the picture moved up and left
  // Pixel (2, 1) shows texel (3, 2), which holds 10 * 2 + 3 = 23.
  EXPECT_EQ(SurfacePixel(surface, 2, 1), 23u);
  EXPECT_EQ(SurfacePixel(surface, 3, 0), 0xEEEEEEEEu);  // right of the 3 columns left
  // This pixel would need texel (1, 4), one row below the picture's last, so the clear colour
  // stays.
  EXPECT_EQ(SurfacePixel(surface, 0, 3), 0xEEEEEEEEu);
  StdSharedRelease(picture->control);
  StdSharedRelease(canvas->control);
}

TEST_F(ScreenPassTest, DepthRestoreRunsTileByTileAndRebindsTheCurrentTargets) {
  struct Case {
    uint32_t aa_mode;
    // One mask for each tile, then 0 once the tiles are done. Tile k has bit 2k + 1, so three
    // tiles give 2, 8 and 32, while a picture that fits one tile gives just 2.
    std::vector<uint32_t> masks;
  } cases[] = {{3, {2, 0}}, {2, {2, 8, 32, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aa_mode);
    ASSERT_EQ(InitDevice("1280x720", c.aa_mode), 1u);
    // The restore has to bind these two again when it is finished, so they must be current before
    // it starts. Clearing the commands afterwards keeps earlier masks out of the comparison.
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
    gpu::GpuClearFrameCommands(gpu());
    const uint32_t packets = gpu_state().packets_written;
    RenderRestoreDepth(renderer_made_, rex::GuestPtr<SharedRef>(depth_slot())->object);
    EXPECT_EQ(PredicationMasks(), c.masks);
    EXPECT_EQ(gpu_state().render_targets[0], target(frame_slot(0)).surface);
    EXPECT_EQ(gpu_state().depth_stencil, target(depth_slot()).surface);
    EXPECT_EQ(gpu_state().states[gpu::kStateZFunc], render().z_func);
    EXPECT_EQ(gpu_state().states[gpu::kStateSoftFieldA], 2u);
    // The whole restore adds exactly one packet, however many tiles it runs over.
    EXPECT_EQ(gpu_state().packets_written, packets + 1);
    // Each mode needs a device set-up of its own, so this renderer goes before the next round, and
    // its address is zeroed so that the fixture does not keep a deleted object.
    RendererDelete(renderer_made_, 1);
    renderer_made_ = 0;
  }
}

TEST_F(ScreenPassTest, DepthCopyLeavesNoTargetBoundAndResolvesTheDestination) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  rex::GuestLocal<SharedRef> destination;
  const uint32_t copy = NewTexture(destination, 4, 256, kTextureFlagRenderTarget);
  RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
  gpu::GpuClearFrameCommands(gpu());
  RenderCopyDepth(renderer_made_, depth_slot(), destination.address());
  // The scene's targets were bound before the copy, so zeros here show that the pass itself
  // unbound them.
  EXPECT_EQ(render().current_color_target.object, 0u);
  EXPECT_EQ(gpu_state().depth_stencil, 0u);
  EXPECT_EQ(PredicationMasks(), (std::vector<uint32_t>{2, 0}));
  const std::vector<gpu::GpuCommand>& commands = gpu::GpuFrameCommands(gpu());
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back().kind, Kind::kResolve);
  // The resolve is recorded against the texture's alias header, not against its main texture.
  EXPECT_EQ(commands.back().target, rex::GuestPtr<RenderTexture>(copy)->alias_header);
  StdSharedRelease(destination->control);
}

TEST_F(ScreenPassTest, TheTablesDepthCopyCarriesTheSceneDepthIntoTheSmallerTarget) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  rex::GuestLocal<SharedRef> destination;
  // A depth target as the effects ask for one: kind 4, a render target at EDRAM tile 1300.
  RenderCreateTexture(destination.address(), renderer_made_, 4, 320, 240, kTextureFlagRenderTarget, 1300);
  const RenderTexture& copy = target(destination.address());
  // A known filling, so a copy that wrote nothing cannot pass the pixel checks.
  RenderTextureFill(destination->object, 0x11);
  RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
  RenderClear(renderer_made_, 0x30, 0, 0.5f, 0x7F);
  // Goes through the renderer's table slot, where the test above calls the function directly.
  rex::GuestVirtualCall(renderer_made_, kRenderSlotCopyDepth, depth_slot(), destination.address());
  // Depth fills the upper 24 bits and stencil the lower 8. Half of 0xFFFFFF is 8388607.5, which
  // the cast cuts to 0x7FFFFF, so the word is 0x7FFFFF7F.
  const uint32_t scene_depth = static_cast<uint32_t>(0.5f * 0xFFFFFF) << 8 | 0x7F;
  // The four corners and the centre, so a copy that covers only part of the 320 by 240 target is
  // noticed.
  for (const auto& [x, y] : {std::pair{0u, 0u}, {319u, 0u}, {160u, 120u}, {0u, 239u}, {319u, 239u}}) {
    EXPECT_EQ(TexturePixel(copy.texture, x, y), scene_depth) << x << "," << y;
  }
  StdSharedRelease(destination->control);
}

}  // namespace
