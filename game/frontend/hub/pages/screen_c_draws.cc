/*
 * Draws the page number and the pages as flat quads, one quad per task update. Each draw takes
 * package, image and parameter from its task's work area, looks up the image's size and queues the
 * quad only when that succeeds. Page draws also read the turn progress, which the main task
 * advances, to set their alpha.
 */
#include "game/frontend/hub/pages/screen_c_draws.h"

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/widgets/flat_quad.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The size of image `image` of `package`; false (logged once per drawing kind) when it lies outside its file.
bool ScreenCImageSize(uint32_t package, int32_t image, float& width, float& height, bool& logged) {
  int16_t w = 0, h = 0;
  if (!HubPackageImageSize(package, image, w, h)) {
    // The flag is a static of the calling draw function, so an image that keeps failing is
    // reported once and not every frame.
    if (!logged) rex::log::Get("frontend").error("page viewer: image {} lies outside its package", image);
    logged = true;
    return false;
  }
  width = static_cast<float>(w);
  height = static_cast<float>(h);
  return true;
}

// The two fades add up to 1: at progress 0.25 the incoming page has alpha 0.25 and the outgoing
// one 0.75. A steady page ignores the progress.
float ScreenCPageAlpha(uint16_t role) {
  if (role == kPageFadingIn) return *ScreenCTurnProgress;
  if (role == kPageFadingOut) return 1.0f - *ScreenCTurnProgress;
  return 1.0f;
}

}  // namespace

void ScreenCPageNumberDraw(uint32_t task) {
  const ScreenCPageNumberWork& number = ScreenCPageNumberWorkOf(task);
  if (number.visible == 0 || number.package == 0) return;
  static bool logged = false;
  // The scale comes to 2 x 0.5 = 1, so the centred quad keeps the image's own size. Width and
  // height stay 0 until the size lookup below fills them.
  FlatQuad quad{.data = number.package,
                .data_param = number.package_param,
                .image = number.image,
                .colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f},
                .x = number.placement.x,
                .y = number.placement.y,
                .z = number.placement.z - 1.0f,
                .width = 0.0f,
                .height = 0.0f,
                .scale_x = 2.0f * pages::kPageNumberSize,
                .scale_y = 2.0f * pages::kPageNumberSize,
                .centred = (number.flags & pages::kPageNumberCentred) != 0,
                .record_flags = pages::kPageNumberDrawFlags};
  if (!ScreenCImageSize(number.package, number.image, quad.width, quad.height, logged)) return;
  FlatQuadQueue(quad);
}

void ScreenCPageDraw(uint32_t task) {
  const ScreenCPageWork& page = ScreenCPageWorkOf(task);
  // Tested before the empty-package check, so an incoming page whose file failed to load still
  // ends its task.
  if (page.role == kPageFadingIn && *ScreenCTurnProgress == 1.0f) {
    TaskKill(task);
    return;
  }
  if (page.package == 0) return;
  static bool logged = false;
  const float depth = page.role == kPageFadingIn ? pages::kIncomingPageDepth : pages::kPageDepth;
  FlatQuad quad{.data = page.package,
                .data_param = page.package_param,
                .image = page.image,
                .colour = Vec4{1.0f, 1.0f, 1.0f, ScreenCPageAlpha(page.role)},
                .x = pages::kPageX,
                .y = pages::kPageY,
                .z = depth,
                .width = 0.0f,
                .height = 0.0f,
                .record_flags = pages::kPageDrawFlags};
  if (!ScreenCImageSize(page.package, page.image, quad.width, quad.height, logged)) return;
  FlatQuadQueue(quad);
}

uint32_t ScreenCPageTaskCreate(ScreenCPageRole role, uint32_t package) {
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenCPageDraw>(), 0, pages::kPagePriority,
                                        hub::kGroupBits, hub::kSubScreenClassBits, pages::kPageName);
  if (task == 0) return 0;
  ScreenCPageWork& page = ScreenCPageWorkOf(task);
  page.role = role;
  page.package = package;
  // ScreenCPage already holds the new page when a turn creates its task: going from page 2 to page
  // 3, the incoming page draws with 0x110003 while the outgoing one keeps 0x110002.
  page.package_param = pages::kPageParamBase + static_cast<uint32_t>(*ScreenCPage);
  page.image = 0;
  return task;
}

REX_FUNC(ScreenCPageNumberDraw);
REX_FUNC(ScreenCPageDraw);
