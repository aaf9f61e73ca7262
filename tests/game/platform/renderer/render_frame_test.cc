/*
 * Drives the renderer through whole frames and reads the outcome from three places: the list of
 * recorded GPU commands, the pixels held by surfaces and textures, and the renderer's own fields.
 * BeginFrame binds and clears the frame's target, and RenderEndFrame resolves it to its texture,
 * draws that to the back buffer and presents. InitDevice must succeed first, as its arguments set
 * the screen size and the anti-aliasing mode, on which tiling and the choice of final pass depend.
 * Further tests switch targets within a frame, where leaving a target resolves it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_presentation.h"
#include "tests/game/platform/device_fixture.h"

namespace {

using qvr1::testing::RenderDeviceTest;
namespace gpu = sdk::gpu;
using Kind = gpu::GpuCommand::Kind;

constexpr uint32_t kRed = 0xFFC02010;
constexpr uint32_t kBlue = 0xFF1020C0;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

class RenderFrameTest : public RenderDeviceTest {
 protected:
  // The system update's binding: the current frame target with the depth target, then a clear.
  void BeginFrame(uint32_t colour) {
    // The bind comes before the clear, because the clear works on whatever is bound at that
    // moment.
    RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
    RenderClear(renderer_made_, 15, colour, 1.0f, 0);
  }
  // Keeps one entry per command in the same order, so a position found in the kinds is also the
  // position of the full command.
  std::vector<Kind> Kinds(const std::vector<gpu::GpuCommand>& commands) {
    std::vector<Kind> kinds;
    for (const auto& c : commands) kinds.push_back(c.kind);
    return kinds;
  }
  // Writes the pixels straight into the surface's memory and so adds no command to the frame's
  // list. The loop counts in bytes, four to a pixel, up to the surface's size.
  static void FillSurface(uint32_t surface, uint32_t pixel) {
    const auto* s = rex::GuestPtr<gpu::GpuSurface>(surface);
    for (uint32_t at = 0; at < s->size; at += 4) rex::Store<uint32_t>(s->header.data + at, pixel);
  }
  static const uint8_t* Rgb(const rex::ui::FrameImage& image, int x, int y) { return image.Pixel(x, y); }
};

TEST_F(RenderFrameTest, EndFrameResolvesDrawsPresentsResetsTheArenaAndFlipsTheFrame) {
  ASSERT_EQ(InitDevice("1280x720", 3), 1u);
  // Three frames use the slots 0, 1 and 0. The third one comes back to the first slot and so shows
  // that a finished frame leaves its target and arena fit for reuse.
  for (uint32_t frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const uint32_t index = frame % 2;
    ASSERT_EQ(render().frame_index, index);
    const uint32_t frame_texture = target(frame_slot(index)).texture;
    BeginFrame(kRed);
    // Moves the arena's top away from its base. Without this allocation the check after the frame
    // would hold even if nothing had been reset.
    ASSERT_NE(RenderFrameAlloc(renderer_made_, 1, 4096), 0u);
    RenderEndFrame(renderer_made_);

    const std::vector<gpu::GpuCommand> commands = gpu::GpuLastPresentedCommands(gpu());
    const std::vector<Kind> kinds = Kinds(commands);
    const auto resolve = std::find(kinds.begin(), kinds.end(), Kind::kResolve);
    // Guards the index arithmetic below, which needs a resolve that was really found.
    ASSERT_NE(resolve, kinds.end());
    const gpu::GpuCommand& resolved = commands[resolve - kinds.begin()];
    EXPECT_EQ(resolved.flags, gpu::kResolveClearFlag);
    EXPECT_EQ(resolved.target, frame_texture);
    EXPECT_EQ(*(resolve + 1), Kind::kDraw);
    EXPECT_EQ(commands[resolve - kinds.begin() + 1].primitive, gpu::kPrimitiveRectList);
    EXPECT_EQ(kinds.back(), Kind::kPresent);
    EXPECT_EQ(gpu_state().presents, frame + 1);
    // The frame went through its texture onto the back buffer; the target was cleared after the resolve.
    EXPECT_EQ(TexturePixel(frame_texture, 640, 360), kRed);
    // The resolve carries the clear flag, so the surface is already black while its texture still
    // holds the red picture.
    EXPECT_EQ(SurfacePixel(target(frame_slot(index)).surface, 640, 360), kOpaqueBlack);
    const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
    ASSERT_EQ(shown.width, 1280);
    ASSERT_EQ(shown.height, 720);
    // The image stores red first and blue third: 0xFFC02010 gives 0xC0 at byte 0 and 0x10 at byte
    // 2.
    EXPECT_EQ(Rgb(shown, 640, 360)[0], 0xC0);
    EXPECT_EQ(Rgb(shown, 640, 360)[2], 0x10);
    // The arena of the frame just finished is empty again; no target stays bound.
    EXPECT_EQ(render().frame_arena[index].top, render().frame_arena[index].base);
    EXPECT_EQ(render().current_color_target.object, 0u);
    EXPECT_EQ(render().current_depth_target.object, 0u);
    // At anti-aliasing mode 3 the final pass is the filtered one, with its texel-size constant.
    EXPECT_FLOAT_EQ(gpu_state().pixel_constants[0][0], 1.0f / 1280.0f);
  }
}

TEST_F(RenderFrameTest, FinalPassOffsetShiftsThePictureOnTheBackBuffer) {
  ASSERT_EQ(InitDevice("640x480", 0), 1u);
  rex::GuestVirtualCall(renderer_made_, kRenderSlotSetFinalPassArgs, 3, -2);
  BeginFrame(kRed);
  RenderEndFrame(renderer_made_);
  const rex::ui::FrameImage shown = gpu::GpuLastPresentedFrame(gpu());
  ASSERT_EQ(shown.width, 640);
  EXPECT_EQ(Rgb(shown, 3, 0)[0], 0xC0);
  EXPECT_EQ(Rgb(shown, 2, 0)[0], 0x00);  // left of the picture
  EXPECT_EQ(Rgb(shown, 3, 477)[0], 0xC0);
  EXPECT_EQ(Rgb(shown, 3, 478)[0], 0x00);  // the picture moved two lines up
}

TEST_F(RenderFrameTest, TiledFrameTargetIsTiledFromItsBindingToTheEndOfTheFrame) {
  ASSERT_EQ(InitDevice("1280x720", 2), 1u);
  // Empties the list so that its front is the first command issued by the bind itself.
  gpu::GpuClearFrameCommands(gpu());
  BeginFrame(kRed);
  // A reference to the running frame's list, so it is read before RenderEndFrame; the finished
  // frame's commands are fetched separately afterwards.
  const std::vector<gpu::GpuCommand>& begun = gpu::GpuFrameCommands(gpu());
  ASSERT_FALSE(begun.empty());
  EXPECT_EQ(begun.front().kind, Kind::kBeginTiling);
  EXPECT_EQ(begun.front().count, 3u);
  RenderEndFrame(renderer_made_);
  const std::vector<gpu::GpuCommand> commands = gpu::GpuLastPresentedCommands(gpu());
  const auto end =
      std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c.kind == Kind::kEndTiling; });
  ASSERT_NE(end, commands.end());
  EXPECT_EQ(end->flags, gpu::kResolveClearFlag);
  // Left, top, right and bottom of the third tile, which takes the remaining 720 - 512 = 208
  // lines. The third command after the end of tiling carries it, and its point has y = 512 so that
  // the tile lands at its own height in the texture.
  const int32_t last_tile[4] = {0, 512, 1280, 720};
  EXPECT_TRUE(std::equal(last_tile, last_tile + 4, (end + 3)->rect));
  EXPECT_EQ((end + 3)->point[1], 512);
  EXPECT_EQ(TexturePixel(target(frame_slot(0)).texture, 10, 100), kRed);
  // Other modes take the plain blit, which writes no texel-size constant.
  EXPECT_EQ(gpu_state().pixel_constants[0][0], 0.0f);
}

TEST_F(RenderFrameTest, LeavingATargetResolvesItAndFlagBitZeroRestoresItsPicture) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  rex::GuestLocal<SharedRef> other;
  RenderCreateTexture(other.address(), renderer_made_, 0, 640, 480, kTextureFlagRenderTarget, 0);
  // Stays empty throughout the test; passing it as the depth reference unbinds the depth-stencil
  // surface.
  rex::GuestLocal<SharedRef> none;
  const uint32_t frame = frame_slot(0);
  BeginFrame(kRed);
  RenderSetTarget(renderer_made_, other.address(), none.address(), 0);
  EXPECT_EQ(TexturePixel(target(frame).texture, 5, 5), kRed);  // left, so resolved
  EXPECT_EQ(gpu_state().depth_stencil, 0u);
  // Both colour targets sit at EDRAM base 0: drawing the other one overwrites the frame's picture.
  FillSurface(target(frame).surface, kBlue);
  // Gives the second target a picture of its own, so that the switch back can be seen to resolve
  // it as well.
  RenderClear(renderer_made_, 15, kBlue, 1.0f, 0);
  // Two things happen here: the target being left is resolved to its texture, then the frame's
  // picture is drawn back from the texture filled at the first switch. The surface holds blue
  // before the call, so red afterwards can come from that texture alone.
  RenderSetTarget(renderer_made_, frame, depth_slot(), kSetTargetRestoreColour);
  EXPECT_EQ(TexturePixel(target(other.address()).texture, 5, 5), kBlue);
  EXPECT_EQ(SurfacePixel(target(frame).surface, 5, 5), kRed);  // restored from its texture
  EXPECT_EQ(gpu_state().render_targets[0], target(frame).surface);
  EXPECT_EQ(gpu_state().depth_stencil, target(depth_slot()).surface);
  EXPECT_EQ(gpu_state().states[gpu::kStateZEnable], 1u);  // the pass put the renderer's states back
  EXPECT_EQ(gpu_state().states[gpu::kStateViewportEnable], 1u);
  // Binding the bound target again resolves it but neither restores nor tiles it.
  gpu::GpuClearFrameCommands(gpu());
  RenderSetTarget(renderer_made_, frame, depth_slot(), kSetTargetRestoreColour);
  // The resolve still runs on a repeated bind, so callers can use one to bring the texture up to
  // date in mid-frame.
  const std::vector<Kind> kinds = Kinds(gpu::GpuFrameCommands(gpu()));
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), Kind::kResolve), kinds.end());
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), Kind::kDraw), kinds.end());
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), Kind::kBeginTiling), kinds.end());
  // Two empty references leave render target 0 and the depth-stencil surface unbound.
  RenderSetTarget(renderer_made_, none.address(), none.address(), 0);
  EXPECT_EQ(gpu_state().render_targets[0], 0u);
  EXPECT_EQ(gpu_state().depth_stencil, 0u);
  EXPECT_EQ(render().current_color_target.object, 0u);
  // Released after the last bind has left the renderer with no current colour target.
  StdSharedRelease(other->control);
}

TEST_F(RenderFrameTest, TheTargetSwitchIsSlot52OfTheRenderersTable) {
  ASSERT_EQ(InitDevice("640x480", 3), 1u);
  // Goes through the guest table rather than the direct function, so a wrong entry in the table
  // fails here even when RenderSetTarget itself works.
  rex::GuestVirtualCall(renderer_made_, kRenderSlotSetTarget, RenderFrameSlot(renderer_made_), depth_slot(), 0u);
  EXPECT_EQ(render().current_color_target.object, rex::GuestPtr<SharedRef>(frame_slot(0))->object);
  EXPECT_EQ(gpu_state().states[gpu::kStateSoftFieldA], 2u);
}

}  // namespace
