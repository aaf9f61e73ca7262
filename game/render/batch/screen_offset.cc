/*
 * Keeps the 2D offset that EmitVertices adds to each vertex, and draws the bars beside the centred
 * layout. RenderUpdateScreenOffset copies the side-bar request into the mode and sets the offset
 * to match; ScreenModeOverlayDraw later reads that mode, so a request changed in between has no
 * effect until the next update.
 */
#include "game/render/batch/screen_offset.h"

#include <array>

#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/screen_fade.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using Float4 = std::array<rex::be<float>, 4>;

constexpr uint32_t kTexturedBarFlags = 0x40000926;
constexpr uint32_t kBlackBarFlags = 0x100;
constexpr uint64_t kBarState = 0x44;

// The margin on one side: a frame 1280 wide gives (1280 - 960) * 0.5 = 160.
float Band() { return (*gFrameWidth - kScreenLayoutWidth) * kScreenCentreFactor; }

}  // namespace

void RenderSetScreenOffset(uint32_t work, float x, float y) {
  ScreenTransform& screen = SystemWorkAt(work).screen;
  screen.offset_x = x;
  screen.offset_y = y;
}

void RenderGetScreenOffset(uint32_t work, uint32_t out_x, uint32_t out_y) {
  const ScreenTransform& screen = SystemWorkAt(work).screen;
  *rex::GuestPtr<rex::be<float>>(out_x) = screen.offset_x;
  *rex::GuestPtr<rex::be<float>>(out_y) = screen.offset_y;
}

void RenderUpdateScreenOffset(uint32_t work) {
  DrawSwitches& switches = SystemWorkAt(work).switches;
  const uint8_t mode = switches.side_bar_request;
  switches.side_bar_mode = mode;
  RenderSetScreenOffset(work, mode != 0 ? Band() : 0.0f, 0.0f);
}

void ScreenModeOverlayDraw(uint32_t work) {
  const DrawSwitches& switches = SystemWorkAt(work).switches;
  if (switches.side_bar_mode == 0) return;
  RenderSetViewport(PlatformRenderer(), 0);
  // The corners below are in full-frame coordinates, so the centring offset must go first. It is
  // not put back here; later 2D drawing starts from (0, 0) until someone sets it again.
  RenderSetScreenOffset(work, 0.0f, 0.0f);
  ScreenFadeSet(0, 0);
  const float w = Band() * switches.side_bar_width;
  const float frame_w = *gFrameWidth;
  const float frame_h = *gFrameHeight;
  // Two corner pairs, left bar then right. For a 1280 by 720 frame and a width factor of 1 they
  // span x 0 to 160 and 1120 to 1280.
  const float corners[4][2] = {{0.0f, 0.0f}, {w, frame_h}, {frame_w - w, 0.0f}, {frame_w, frame_h}};
  rex::GuestLocal<Float4> colour;
  rex::GuestLocal<Float4> position;
  const uint32_t package = switches.side_bar_package;
  if (switches.side_bar_textured != 0 && package != 0) {
    TaskSetCurrentData(package, 0);
    *colour = {1.0f, 1.0f, 1.0f, 1.0f};
    PrimBeginKind4(kTexturedBarFlags, colour.address(), switches.side_bar_texture, kBarState, 0);
    // The second pair runs u from 160 down to 0, so the right bar mirrors the left.
    const float uv[4][2] = {{0.0f, 0.0f}, {kSideBarTexU, kSideBarTexV}, {kSideBarTexU, 0.0f}, {0.0f, kSideBarTexV}};
    rex::GuestLocal<Float4> tex_coord;
    // One position and one coordinate block serve all four vertices, since RectangleCorner copies
    // what it must keep.
    for (int i = 0; i < 4; ++i) {
      *position = {corners[i][0], corners[i][1], 0.0f, 1.0f};
      *tex_coord = {uv[i][0], uv[i][1], 0.0f, 0.0f};
      PrimVertexUV(position.address(), tex_coord.address());
    }
  } else {
    *colour = {0.0f, 0.0f, 0.0f, 1.0f};
    PrimBeginKind4(kBlackBarFlags, colour.address(), -1, kBarState, 0);
    for (const auto& corner : corners) {
      *position = {corner[0], corner[1], 0.0f, 1.0f};
      PrimVertex(position.address());
    }
  }
  PrimFlush();
}

REX_FUNC(RenderSetScreenOffset);
REX_FUNC(RenderGetScreenOffset);
REX_FUNC(RenderUpdateScreenOffset);
REX_FUNC(ScreenModeOverlayDraw);
