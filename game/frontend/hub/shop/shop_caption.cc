/*
 * Draws one caption image, centred and in black, and runs its fade. ScreenECaptionUpdate puts
 * ScreenECaptionDraw on the draw list, and the draw both renders the line and moves the fade
 * counter on, so the fade advances per draw carried out and not per update. Both reach the same
 * work area through the task's address.
 */
#include "game/frontend/hub/shop/shop_caption.h"

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_caption.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

ScreenECaptionWork& ScreenECaptionOf(uint32_t task) {
  return *rex::GuestPtr<ScreenECaptionWork>(task + kSpriteTaskWorkOffset);
}

// The fade's next value; at -15 the next line takes over.
void ScreenECaptionStep(ScreenECaptionWork& c) {
  const int32_t fade = c.fade;
  if (fade > 0 || (fade < 0 && fade > -kHubCaptionFade)) {
    c.fade = static_cast<int16_t>(fade - 1);
  } else if (fade <= -kHubCaptionFade) {
    // With no next line the counter stays at -15, so this branch runs again on later draws and
    // picks up a line once next is set.
    c.line = c.next;
    if (c.line != shop::kCaptionNone) c.fade = static_cast<int16_t>(kHubCaptionFade);
  }
}

}  // namespace

void ScreenECaptionUpdate(uint32_t task) {
  DrawListAdd(rex::GuestAddressOfFunction<&ScreenECaptionDraw>(), task, 0, ScreenECaptionOf(task).position.z - 1.0f);
}

void ScreenECaptionDraw(uint32_t task, uint32_t /*unused*/) {
  ScreenECaptionWork& c = ScreenECaptionOf(task);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, HubCaptionAlpha(c.fade)};
  // The colour above used the counter before this step, while the line below is read after it, so
  // the draw that takes over at -15 already shows the new image.
  ScreenECaptionStep(c);
  const int32_t line = c.line != shop::kCaptionNone ? c.line.Get() : c.next.Get();
  if (line == shop::kCaptionNone) return;
  int16_t width = 0, height = 0;
  if (!HubPackageImageSize(c.package, line, width, height)) {
    rex::log::Get("frontend").error("shop: caption line {} lies outside its pack; the caption is stopped", line);
    // With the update replaced, the draw is no longer queued, so the error is not logged again on
    // later frames.
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&StubNoOp>();
    return;
  }
  TaskSetCurrentData(c.package, c.param);
  PrimBeginKind4(shop::kCaptionDrawFlags, colour.address(), line, shop::kCaptionStateB, shop::kCaptionStateC);
  const float w = static_cast<float>(width) * shop::kCaptionHalf;
  const float h = static_cast<float>(height) * shop::kCaptionHalf;
  const float z = c.position.z - 1.0f;
  rex::GuestLocal<Vec4> at;
  rex::GuestLocal<Vec4> uv;
  *at = Vec4{c.position.x - w, c.position.y - h, z, 1.0f};
  *uv = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
  PrimVertexUV(at.address(), uv.address());
  *at = Vec4{c.position.x + w, c.position.y + h, z, 1.0f};
  *uv = Vec4{static_cast<float>(width), static_cast<float>(height), 1.0f, 0.0f};
  PrimVertexUV(at.address(), uv.address());
  PrimFlush();
}

REX_FUNC(ScreenECaptionUpdate);
REX_FUNC(ScreenECaptionDraw);
