/*
 * Opens an untextured batch and hands it two opposite corners at one depth.
 */
#include "game/model/screen_fill_quad.h"

#include "game/core/math/math_types.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {
constexpr int32_t kNoTextureIndex = -1;
}  // namespace

void ScreenFillQuad(uint32_t /*unused_a*/, uint32_t colour, uint32_t /*unused_b*/, uint32_t state_b,
                    uint32_t /*unused_c*/, float depth) {
  PrimBeginKind4(kScreenFillDrawFlags, colour, kNoTextureIndex, state_b, 0);
  // The corners are passed by guest address, so they need guest stack storage. The frame size is
  // read on each call, so the rectangle follows a change of it.
  rex::GuestLocal<Vec4> top_left;
  rex::GuestLocal<Vec4> bottom_right;
  *top_left = Vec4{0.0f, 0.0f, depth, 1.0f};
  *bottom_right = Vec4{*gFrameWidth, *gFrameHeight, depth, 1.0f};
  PrimVertex2(top_left.address(), bottom_right.address());
}

REX_FUNC(ScreenFillQuad);
