/*
 * Draws one caption image per frame and only then steps its fade counter, so the alpha drawn
 * belongs to the counter as it stood before the step. All state sits in the task's work area, and
 * an image that the package check refuses is skipped while the fade runs on.
 */
#include "game/frontend/hub/hub_caption.h"

#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/widgets/flat_quad.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// Ramps in fifteenths on both sides of 0: 15 gives 0, 5 and -5 both give 10/15, and -15 gives 0
// again.
float HubCaptionAlpha(int32_t fade) {
  constexpr float kFull = static_cast<float>(kHubCaptionFade);
  if (fade > 0) return static_cast<float>(kHubCaptionFade - fade) / kFull;
  if (fade == 0) return 1.0f;
  return static_cast<float>(kHubCaptionFade + fade) / kFull;
}

void HubCaptionState(uint32_t task) {
  HubCaptionWork& c = *rex::GuestPtr<HubCaptionWork>(task + kSpriteTaskWorkOffset);
  const int32_t image = c.shown != -1 ? c.shown.Get() : c.next.Get();
  int16_t width = 0, height = 0;
  if (image != -1 && c.data != 0) {
    if (HubPackageImageSize(c.data, image, width, height)) {
      FlatQuadDraw(FlatQuad{.data = c.data,
                            .data_param = c.data_param,
                            .image = image,
                            .colour = Vec4{1.0f, 1.0f, 1.0f, HubCaptionAlpha(c.fade)},
                            .x = c.centre.x,
                            .y = c.centre.y,
                            .z = c.centre.z,
                            .width = static_cast<float>(width),
                            .height = static_cast<float>(height),
                            .centred = true});
    } else if (static bool logged = false; !logged) {
      rex::log::Get("frontend").error("caption: image {} lies outside its data block; it is not drawn", image);
      logged = true;
    }
  }
  const int32_t fade = c.fade;
  if (fade > 0) c.fade = fade - 1;
  if (fade < 0 && fade > -kHubCaptionFade) c.fade = fade - 1;
  // The swap happens in the same frame that steps -14 to -15. With next at -1 the counter rests at
  // -15 and this branch runs again every frame, so an image put into next later fades in by
  // itself.
  if (c.fade == -kHubCaptionFade) {
    c.shown = c.next;
    if (c.next != -1) c.fade = kHubCaptionFade;
  }
}

REX_FUNC(HubCaptionState);
