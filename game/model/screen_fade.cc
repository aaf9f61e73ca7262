/*
 * Carries out a fade as a depth clear, through a virtual call on the renderer object, after
 * refusing colour modes other than 0.
 */
#include "game/model/screen_fade.h"

#include "game/core/math/guest_float.h"
#include "game/core/resources/platform_objects.h"
#include "game/platform/renderer_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

void ScreenFadeSet(int32_t mode, int32_t level) {
  if (mode != 0) {
    rex::log::Get("render").error("screen fade with colour mode 0x{:08X} refused: the renderer's fade clears no colour",
                                  static_cast<uint32_t>(mode));
    return;
  }
  // Computes 1 - level * scale, so level 0 gives a depth of 1.0; the level is not clamped here.
  const float depth = qvr1::gf::Fma(-static_cast<float>(level), kScreenFadeLevelScale, 1.0f);
  rex::GuestVirtualCall(qvr1::core::Renderer(), kRenderSlotClearDepthStencil, depth);
}

REX_FUNC(ScreenFadeSet);
