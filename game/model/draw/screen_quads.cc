/*
 * Both drawings describe the screen by two opposite corners and send them as the two vertices of
 * one batch: begin, two vertices, flush. The corners and texture coordinates are locals on the
 * guest stack, passed by address. What differs is the state around the batch: the fill switches a
 * mode in the work block on and back, while the copy suspends the screen offset and brings in a
 * platform record first.
 */
#include "game/model/draw/screen_quads.h"

#include "game/core/math/math_types.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kRectangleKind = 4;
constexpr uint32_t kNoTexture = 0;

// The screen's two corners at depth z.
struct ScreenCorners {
  // The frame size is read here, at each drawing: a frame of 1280 by 720 gives the second corner
  // (1280, 720, z, 1).
  explicit ScreenCorners(float z) {
    *top_left = Vec4{0.0f, 0.0f, z, 1.0f};
    *bottom_right = Vec4{*gFrameWidth, *gFrameHeight, z, 1.0f};
  }
  rex::GuestLocal<Vec4> top_left;
  rex::GuestLocal<Vec4> bottom_right;
};

}  // namespace

void ScreenFillQuad(uint32_t /*draw_flags*/, uint32_t colour, int32_t /*texture_index*/, uint32_t state_b,
                    uint32_t state_c, float z) {
  const uint32_t work = *gSystemWork;
  uint8_t& quad_mode = SystemWorkAt(work).switches.stencil_switch;
  // The earlier value is kept rather than assumed to be 0, so a caller that already had the mode
  // on finds it on afterwards.
  const uint8_t kept_mode = quad_mode;
  quad_mode = 1;
  PrimBatchBegin(work, kNoTexture, kRectangleKind, kScreenFillDrawFlags, colour, kNoTextureIndex, state_b, state_c);
  const ScreenCorners corners(z);
  PrimBatchVertex(work, corners.top_left.address());
  PrimBatchVertex(work, corners.bottom_right.address());
  PrimBatchFlush(work);
  // Put back only after the flush, so that the mode covers the batch from its begin to its
  // drawing.
  quad_mode = kept_mode;
}
REX_FUNC(ScreenFillQuad);

void DrawScreenCopy(uint32_t colour) {
  const uint32_t work = *gSystemWork;
  // Lives to the end of the function and so covers the vertices and the flush; with an offset in
  // force the rectangle would not line up with the screen.
  const ScreenOffsetScope no_offset(0.0f, 0.0f);
  RenderCopyPlatformRecord(work, RenderQueryPlatformWordB(work));
  PrimBatchBegin(work, kNoTexture, kRectangleKind, kScreenCopyDrawFlags, colour, kNoTextureIndex, kScreenCopyStateB, 0);
  const ScreenCorners corners(0.0f);
  // Running from (0, 0) to (1, 1) over the two corners shows the whole image exactly once.
  rex::GuestLocal<Vec4> uv_first;
  rex::GuestLocal<Vec4> uv_second;
  *uv_first = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  *uv_second = Vec4{1.0f, 1.0f, 0.0f, 0.0f};
  PrimBatchVertexUV(work, corners.top_left.address(), uv_first.address());
  PrimBatchVertexUV(work, corners.bottom_right.address(), uv_second.address());
  PrimBatchFlush(work);
}
REX_FUNC(DrawScreenCopy);
