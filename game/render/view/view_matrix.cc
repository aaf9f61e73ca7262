// The view matrix and the viewport of a 3D or 2D pass.
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The output size at which the virtual layout's vertical scale grows by kLayoutWidthScale.
constexpr int32_t kScaledOutputWidth = 640;
constexpr int32_t kScaledOutputHeight = 360;
// The display_flags bit under which ViewSetViewport scales x about the middle of the screen.
constexpr uint32_t kDisplayLayoutSqueeze = 0x2;

struct Rect {
  float x0, y0, x1, y1;
};

float OutputWidth(uint32_t renderer) {
  return static_cast<float>(rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayWidth));
}
float OutputHeight(uint32_t renderer) {
  return static_cast<float>(rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayHeight));
}

// The rectangle in output pixels; the renderer is asked for its size once per coordinate.
Rect ToOutputPixels(Rect r, uint32_t renderer) {
  // Takes effect in the virtual-size branch of y alone; display-size coordinates ignore it.
  float y_factor = 1.0f;
  if (rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayWidth) == kScaledOutputWidth &&
      rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayHeight) == kScaledOutputHeight) {
    y_factor = kLayoutWidthScale;
  }
  // Selects the units the rectangle is measured in, for both axes. With a frame width of 640 and
  // an output 1280 wide, x = 320 becomes 1280 x (320 / 640) = 640.
  const bool virtual_size = gScreenState->use_virtual_size != 0;
  const float width = virtual_size ? *gFrameWidth : *gFrameDisplayWidth;
  const auto x = [&](float v) { return OutputWidth(renderer) * (v / width); };
  const auto y = [&](float v) {
    if (virtual_size) return (OutputHeight(renderer) * (y_factor / *gFrameHeight)) * v;
    return OutputHeight(renderer) * (v / *gFrameDisplayHeight);
  };
  r.x0 = x(r.x0);
  r.y0 = y(r.y0);
  r.x1 = x(r.x1);
  r.y1 = y(r.y1);
  return r;
}

}  // namespace

void ViewSetMatrix(uint32_t matrix) {
  // The matrix is copied to a local in guest memory first, so the caller may pass gViewMatrix
  // itself, and the renderer and both products read the same values.
  rex::GuestLocal<Matrix44> view;
  if (matrix != 0) {
    *view = *rex::GuestPtr<Matrix44>(matrix);
  } else {
    MatrixGetCurrent(view.address());
  }
  *gViewMatrix = *view;
  rex::GuestVirtualCall(PlatformRenderer(), kRenderSlotSetView, view.address());
  // The products use the projections stored at this moment. The projection set-up does not refresh
  // them, so it must run before this call or be followed by another one.
  MatrixMultiplyTo(gViewProjPlatform.address(), view.address(), gPlatformProjMatrix.address());
  MatrixMultiplyTo(gViewProj.address(), view.address(), gProjMatrix.address());
}

void ViewSetViewport(uint32_t rectangle, int32_t raw) {
  const uint32_t renderer = PlatformRenderer();
  // The viewport is realised as a scissor rectangle, so returning to the default just switches the
  // scissor off and leaves the old rectangle unused.
  if (rectangle == 0) {
    rex::GuestVirtualCall(renderer, kRenderSlotSetScissorEnable, 0u);
    return;
  }
  const auto* corners = rex::GuestPtr<rex::be<float>>(rectangle);
  Rect r{corners[0], corners[1], corners[2], corners[3]};
  if (raw == 0) {
    // The offset is in the rectangle's own units, so it has to be added before the scaling to
    // output pixels.
    const ScreenTransform& screen = SystemWorkAt(SystemWorkBlock()).screen;
    const float ox = screen.offset_x;
    const float oy = screen.offset_y;
    r = {r.x0 + ox, r.y0 + oy, r.x1 + ox, r.y1 + oy};
    r = ToOutputPixels(r, renderer);
    if ((gScreenState->display_flags & kDisplayLayoutSqueeze) != 0) {
      // The centre c is in output pixels, hence this step follows the scaling. A point at c stays
      // put and others move in proportion: with c = 640, a factor of 0.75 would take x = 0 to 160.
      // The y coordinates are left alone.
      const float c = static_cast<float>(static_cast<int32_t>(gScreenState->width_int)) * 0.5f;
      r.x0 = qvr1::gf::Fma(r.x0 - c, kLayoutAspect, c);
      r.x1 = qvr1::gf::Fma(r.x1 - c, kLayoutAspect, c);
    }
  }
  using qvr1::gf::ToInt32Saturating;
  rex::GuestVirtualCall(renderer, kRenderSlotSetScissorEnable, 1u);
  // A plain cast of a float beyond the int range is undefined in C++, so the corners go through
  // the saturating conversion.
  rex::GuestVirtualCall(renderer, kRenderSlotSetScissorRect, ToInt32Saturating(r.x0), ToInt32Saturating(r.y0),
                        ToInt32Saturating(r.x1), ToInt32Saturating(r.y1));
}

REX_FUNC(ViewSetMatrix);
REX_FUNC(ViewSetViewport);
