/*
 * Maps a level in 24-bit depth units to a depth and passes it to the renderer's clear, after
 * turning away any non-zero mode.
 */
#include "game/render/view/screen_fade.h"

#include "game/core/math/guest_float.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

void ScreenFadeSet(int32_t mode, int32_t level) {
  if (mode != 0) {
    rex::log::Get("render").error("screen fade with colour mode 0x{:08X} refused: the renderer's fade clears no colour",
                                  static_cast<uint32_t>(mode));
    return;
  }
  // Level 0 gives 1.0 and 0x800000 about 0.5; the level is not clamped here.
  const float depth = qvr1::gf::Fma(-static_cast<float>(level), kScreenFadeLevelScale, 1.0f);
  rex::GuestVirtualCall(PlatformRenderer(), kRenderSlotClearDepthStencil, depth);
}

REX_FUNC(ScreenFadeSet);
