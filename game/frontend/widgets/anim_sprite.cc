/*
 * Cross-fades between images of a sprite sheet by switching a task's update function between idle,
 * fading and showing. A play request stores the next image and enters the fading state, which
 * advances the fade on each run and at the end rests, shows the new image or kills the task. The
 * states only queue a draw-list callback with the address of the task's work area, so the callback
 * takes image, fade and position from there when it runs.
 */
#include "game/frontend/widgets/anim_sprite.h"

#include <optional>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

AnimSpriteWork& AnimSpriteWorkOf(uint32_t task) { return *rex::GuestPtr<AnimSpriteWork>(task + kSpriteTaskWorkOffset); }

void AnimSpriteSetState(uint32_t task, uint32_t update) { rex::GuestPtr<TaskRecord>(task)->update = update; }

void AnimSpriteQueue(uint32_t task, uint32_t selector) {
  const AnimSpriteWork& w = AnimSpriteWorkOf(task);
  // The nearer request is the incoming image: with z at 10, selector 0 is queued at depth 10 and
  // selector 1 at 9.
  DrawListAdd(rex::GuestAddressOfFunction<&AnimSpriteDraw>(), task + kSpriteTaskWorkOffset, selector,
              w.z - static_cast<float>(selector));
}

}  // namespace

uint32_t AnimSpriteCreate(uint32_t priority, uint32_t sheet, uint32_t param, uint32_t position, float brightness) {
  const uint32_t task = TaskCreateNamed(kTaskIdle, 0, priority & 0xFFFF, widgets::kAnimSpriteGroupBits,
                                        widgets::kAnimSpriteClassBits, widgets::kAnimSpriteName);
  if (task == 0) return 0;
  AnimSpriteWork& w = AnimSpriteWorkOf(task);
  const auto* xyz = rex::GuestPtr<rex::be<float>>(position);
  w.state = kAnimSpriteIdle;
  w.sheet = sheet;
  w.sheet_param = param & 0xFFFF;
  w.fade = 0.0f;
  w.current_image = kAnimSpriteNone;
  w.pending_image = kAnimSpriteNone;
  w.brightness = brightness;
  w.x = xyz[0];
  w.y = xyz[1];
  w.z = xyz[2];
  w.scale = 1.0f;
  return task;
}

void AnimSpritePlay(uint32_t task, int32_t image) {
  AnimSpriteWork& w = AnimSpriteWorkOf(task);
  // A pending -2 is final, so a later request cannot cancel the coming kill.
  if (w.pending_image == kAnimSpriteEnd) return;
  w.fade = 0.0f;
  // Asking for 7 during a fade from 3 to 5 makes 5 the outgoing image; 3 vanishes at once and 5
  // starts again at full opacity.
  if (w.state == kAnimSpriteFading) w.current_image = w.pending_image;
  w.pending_image = image;
  w.state = kAnimSpriteFading;
  AnimSpriteSetState(task, rex::GuestAddressOfFunction<&AnimSpriteStateFade>());
}

void AnimSpriteStateFade(uint32_t task) {
  AnimSpriteWork& w = AnimSpriteWorkOf(task);
  const float fade = w.fade + widgets::kAnimSpriteFadeStep;
  w.fade = fade;
  // Steps of 0.0625 reach exactly 1.0 on the sixteenth run, so fifteen runs queue both images and
  // the sixteenth settles the result.
  if (fade < 1.0f) {
    AnimSpriteQueue(task, 0);
    AnimSpriteQueue(task, 1);
    return;
  }
  // The fade is complete (also when the position is not a number).
  if (w.pending_image == kAnimSpriteEnd) {
    TaskKill(task);
    return;
  }
  // Selector 0 draws at 1 - fade, so a fade left at 1.0 would give the newly shown image opacity
  // 0.
  w.fade = 0.0f;
  if (w.pending_image == kAnimSpriteNone) {
    w.state = kAnimSpriteIdle;
    w.current_image = kAnimSpriteNone;
    AnimSpriteSetState(task, kTaskIdle);
    return;
  }
  w.state = kAnimSpriteShowing;
  w.current_image = w.pending_image;
  w.pending_image = kAnimSpriteNone;
  // Queued here too, because setting the update function does not run it, and this run would
  // otherwise draw nothing.
  AnimSpriteQueue(task, 0);
  AnimSpriteSetState(task, rex::GuestAddressOfFunction<&AnimSpriteStateShow>());
}

void AnimSpriteStateShow(uint32_t task) { AnimSpriteQueue(task, 0); }

void AnimSpriteDraw(uint32_t work, uint32_t selector) {
  const AnimSpriteWork& w = *rex::GuestPtr<AnimSpriteWork>(work);
  const int32_t image = selector == 0 ? w.current_image : w.pending_image;
  const float fade = w.fade;
  const float opacity = selector == 0 ? 1.0f - fade : fade;
  // Covers -1 on either side of a fade, as when the first image fades in from nothing.
  if (image < 0) return;
  const std::optional<SpriteImageSize> size = SpriteSheetImageSizeOf(w.sheet, image);
  if (!size) return;  // an image the sheet does not hold is left out
  TaskSetCurrentData(w.sheet, w.sheet_param);
  // The position is the centre: a 64-texel-wide image at x 320 spans 288 to 352.
  const float half_w = size->width / 2.0f, half_h = size->height / 2.0f;
  const float z = w.z - static_cast<float>(static_cast<int32_t>(selector));
  PrimBeginKind4(widgets::kAnimSpriteDrawFlags, 0, image, widgets::kAnimSpriteStateB, 0);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{w.brightness, w.brightness, w.brightness, opacity};
  rex::GuestLocal<Vec4> corner;
  rex::GuestLocal<Vec4> texel;
  *corner = Vec4{w.x - half_w, w.y - half_h, z, 1.0f};
  *texel = Vec4{widgets::kAnimSpriteTexelInset, widgets::kAnimSpriteTexelInset, 1.0f, 0.0f};
  PrimVertexColorUV(corner.address(), colour.address(), texel.address());
  *corner = Vec4{w.x + half_w, w.y + half_h, z, 1.0f};
  *texel = Vec4{size->width - 1.0f, size->height - 1.0f, 1.0f, 0.0f};
  PrimVertexColorUV(corner.address(), colour.address(), texel.address());
  PrimFlush();
}

REX_FUNC(AnimSpriteCreate);
REX_FUNC(AnimSpritePlay);
REX_FUNC(AnimSpriteStateFade);
REX_FUNC(AnimSpriteStateShow);
REX_FUNC(AnimSpriteDraw);
