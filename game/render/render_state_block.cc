#include "game/render/render_state_block.h"

#include <algorithm>

#include "rex/memory/guest_access.h"

namespace {
constexpr uint32_t kFlags = 0;
constexpr uint32_t kDepthWrite = 52;
constexpr uint32_t kStencilWriteMask = 60;
constexpr uint32_t kStencilMask = 76;
constexpr uint32_t kFlagNoDepthWrite = 0x80000000u;
}  // namespace

// The block of a draw with no draw-state settings in force: the flags as
// given, every state off, depth writes unless the flags turn them off, and
// full stencil masks. The settings of the draw-state interface (flag
// resolution, blending, stencil modes, alpha test, depth test, texture stages,
// effect, lighting and level) join when that interface exists.
uint32_t RenderStateBuild(uint32_t out, uint32_t draw_flags, uint64_t, uint64_t, uint32_t, uint32_t) {
  std::fill_n(rex::GuestPtr(out), kRenderStateBlockSize, uint8_t{0});
  rex::Store<uint32_t>(out + kFlags, draw_flags);
  rex::Store<uint8_t>(out + kDepthWrite, (draw_flags & kFlagNoDepthWrite) == 0 ? 1 : 0);
  rex::Store<uint32_t>(out + kStencilWriteMask, 255);
  rex::Store<uint32_t>(out + kStencilMask, 255);
  return out;
}
