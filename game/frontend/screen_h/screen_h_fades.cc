// Screen H's fades and row tasks: the detail frame and the entry picture
// cross-fade over ten frames, and the list rows rest, fade at the edges of
// the visible band, unfold, fold and slide to their row slots.
#include "game/core/math/math_types.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_h/constants.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The halves of a fade task's descriptor word +0: the signed value at +48 and the countdown at +50.
rex::be<int16_t>& ScreenHFadeValue(uint32_t task) { return *rex::GuestPtr<rex::be<int16_t>>(task + 48); }
rex::be<uint16_t>& ScreenHFadeCount(uint32_t task) { return *rex::GuestPtr<rex::be<uint16_t>>(task + 50); }

// This takes the draw task, not the animation task that drives it; from a row task, pass its
// target word.
SpriteDesc& ScreenHDescOf(uint32_t draw) { return *rex::GuestPtr<SpriteDesc>(draw + kSpriteTaskWorkOffset); }
Vec4& ScreenHPositionOf(uint32_t draw) {
  return rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset)->position;
}
// Both helpers return the record the descriptor points at, not a copy. A scale or alpha written
// through them stays in that record until something writes it again.
ShapeFrameKey& ScreenHFirstFrame(const SpriteDesc& desc) { return *rex::GuestPtr<ShapeFrameKey>(desc.track_a); }
ShapePartKey& ScreenHFirstPart(const SpriteDesc& desc) { return *rex::GuestPtr<ShapePartKey>(desc.track_b); }

// Posts the draw task's element with its alpha multiplied by `alpha`.
void ScreenHPostFaded(uint32_t task, float alpha) {
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{1.0f, 1.0f, 1.0f, alpha};
  SpriteDescPost(task, colour.address(), 0);
}

// One step of a fade's countdown; true when it has run out.
bool ScreenHFadeStep(uint32_t task) {
  // The count is read for the alpha before this step, so a fade that starts at 10 draws with 10
  // down to 1 and ends on the tenth frame. It must start at 1 or more: 0 would wrap to 65535 and
  // the fade would run on.
  rex::be<uint16_t>& count = ScreenHFadeCount(task);
  count = static_cast<uint16_t>(count - 1);
  return count == 0;
}

// The alpha of a row at height y: full inside the band, falling to 0 over the row pitch outside it.
float ScreenHBandAlpha(float y) {
  const float top = *gScreenHClipTop;
  const float bottom = *gScreenHClipBottom;
  // With the band's top at 100 the zone above it begins at 64: a row at 82 gets 18/36 = 0.5, and
  // one at 64 or higher up gets 0.0. The zone below the bottom mirrors this.
  if (y < top) return y > top - screen_h::kRowPitch ? screen_h::kFadeSlope * (y - (top - screen_h::kRowPitch)) : 0.0f;
  if (y > bottom) {
    return y < bottom + screen_h::kRowPitch ? screen_h::kFadeSlope * ((bottom + screen_h::kRowPitch) - y) : 0.0f;
  }
  return 1.0f;
}

// The slot a row's element slides to for the current window.
float ScreenHSlideTarget(const ScreenHRowWork& w) {
  const SpriteDesc& desc = ScreenHDescOf(w.target);
  // Row 4 with the window's top at 2 belongs 72 units below the list's origin. The frame's own y
  // is subtracted because drawing height is position plus frame y, as ScreenHRowTask adds them.
  return static_cast<float>(w.row - *gScreenHTop) * screen_h::kRowPitch + ScreenHImageY(screen_h::kLabelImageBase) -
         ScreenHFirstFrame(desc).position.y;
}

// Unfold and fold: the row's first frame is scaled vertically by `scale`, then the row rests or goes on.
void ScreenHRowScaleStep(uint32_t task, float scale) {
  ScreenHRowWork& w = ScreenHRowWorkOf(task);
  ScreenHFirstFrame(ScreenHDescOf(w.target)).scale_y = scale;
  // The counter must be at least 1 on entry, since 0 would step to -1 and never meet the test. The
  // last step only changes the update, so clock and edge alpha keep their values until
  // ScreenHRowTask next runs.
  w.counter = w.counter - 1;
  if (w.counter != 0) {
    ScreenHRowTask(task);
  } else {
    ScreenHGoTo<&ScreenHRowTask>(task);
  }
}

}  // namespace

void ScreenHDetailFadeOut(uint32_t task) {
  const float n = static_cast<float>(ScreenHFadeCount(task).Get());
  ScreenHPostFaded(task, n * screen_h::kFadeStep);
  if (!ScreenHFadeStep(task)) return;
  // The resident detail's animation task and this draw task are parked, not killed. Their handles
  // stay valid, and ScreenHDetailFadeIn sets both running again when it hands over its frame.
  ScreenHSetUpdate((*gScreenHElements)[screen_h::kDetailElement], ScreenHNoOp());
  ScreenHSetUpdate(task, ScreenHNoOp());
}

void ScreenHDetailFadeIn(uint32_t task) {
  const float n = static_cast<float>(ScreenHFadeCount(task).Get());
  // The alpha rises from 0.0 at count 10 to 0.9 at count 1; after that the resident element takes
  // over at its normal alpha.
  ScreenHPostFaded(task, (static_cast<float>(screen_h::kSteps) - n) * screen_h::kFadeStep);
  if (!ScreenHFadeStep(task)) return;
  const float frame = static_cast<float>(ScreenHFadeValue(task).Get());
  const uint32_t detail = (*gScreenHElements)[screen_h::kDetailElement];
  const uint32_t draw = ScreenHDrawOf(detail);
  if (draw != 0) {
    ScreenHSpriteDescInit(draw + kSpriteTaskWorkOffset, 0, screen_h::kDetailImage);
    ScreenHAnimDefaults(detail, screen_h::kDetailImage);
    // The image's defaults have just set clocks to 0.0 and steps to 1.0, so these writes must
    // follow them. Zero steps hold the element on the chosen frame; otherwise it would play
    // through the details of other entries.
    ScreenHRowWork& w = ScreenHRowWorkOf(detail);
    w.clock_a = frame;
    w.clock_b = frame;
    w.step_a = 0.0f;
    w.step_b = 0.0f;
    SpriteDesc& desc = ScreenHDescOf(draw);
    desc.clock_a = frame;
    desc.clock_b = frame;
    ScreenHGoTo<&ScreenHSpriteAnimTask>(detail);
    ScreenHGoTo<&SpriteDescDrawTask>(draw);
  }
  // The temporary task ends even when there is no resident to take the frame, and its table slot
  // is emptied so that nobody uses the ended task.
  TaskKill(task);
  (*gScreenHElements)[screen_h::kIncomingDetailElement] = 0u;
}

void ScreenHPictureFadeIn(uint32_t task) {
  const SpriteDesc& desc = ScreenHDescOf(task);
  const float n = static_cast<float>(ScreenHFadeCount(task).Get());
  const uint32_t record_address = DrawScratchAlloc(sizeof(PositionedDrawRecord));
  // Without a record the picture is missing for this frame only; the countdown below still
  // advances, so the fade keeps its length.
  if (record_address != 0) {
    const ShapeFrameKey& frame = ScreenHFirstFrame(desc);
    const ShapePartKey& part = ScreenHFirstPart(desc);
    const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(desc.entry);
    PositionedDrawRecord& record = *rex::GuestPtr<PositionedDrawRecord>(record_address);
    record.data = *gTaskCurData;
    record.parameter = *gTaskCurParam;
    record.texture_index = part.texture_index;
    record.flags = 0u;
    record.angle = frame.angle;
    record.render_state = 68u;
    record.colour = part.colour;
    // The fade is applied to the record's copy of the colour, leaving the part's own alpha as the
    // base for the next frame.
    record.colour.w = part.colour.w * ((static_cast<float>(screen_h::kSteps) - n) * screen_h::kFadeStep);
    record.position = frame.position;
    record.position.z = frame.position.z - 1.0f;
    PositionedDrawSetQuad(record, entry, part);
    DrawListAdd(rex::GuestAddressOfFunction<&DrawListPositionedDraw>(), record_address, 0, record.position.z);
  }
  if (!ScreenHFadeStep(task)) return;
  rex::be<int16_t>& value = ScreenHFadeValue(task);
  // The sign says who keeps the picture. A value of 5 gives the resident image 35 and ends this
  // task; -6 is turned back into 5 and this task stays as an ordinary draw task. The picture slot
  // holds a draw task directly, not an animation task.
  if (value >= 0) {
    const uint32_t resident = (*gScreenHElements)[screen_h::kPictureElement];
    if (resident != 0) {
      ScreenHSpriteDescInit(resident + kSpriteTaskWorkOffset, 0, screen_h::kPictureImageBase + value);
    }
    TaskKill(task);
    return;
  }
  value = static_cast<int16_t>(~value);
  ScreenHGoTo<&SpriteDescDrawTask>(task);
}

void ScreenHRowTask(uint32_t task) {
  ScreenHRowWork& w = ScreenHRowWorkOf(task);
  SpriteDesc& desc = ScreenHDescOf(w.target);
  float y = ScreenHPositionOf(w.target).y;
  // The mark is judged by its element position alone; every other row element adds the y of its
  // first frame.
  if (task != (*gScreenHElements)[screen_h::kMarkElement]) y += ScreenHFirstFrame(desc).position.y;
  const float alpha = ScreenHBandAlpha(y);

  float t = w.clock_a + w.step_a;
  // At the end of the frames, -2 or less holds the last frame and -1 to 1 loops. A length of 20
  // wraps time 20 to 1, not 0. From 2 up the number is an image to switch to, after which the word
  // is 0 and the new image loops.
  if (!(w.length_a > t)) {
    if (w.next_image <= screen_h::kRowHoldLast) {
      t = w.length_a - 1.0f;
    } else if (w.next_image < 2) {
      t = t - (w.length_a - 1.0f);
    } else {
      const int32_t image = w.next_image;
      ScreenHAnimDefaults(task, image);
      ScreenHSpriteDescInit(w.target + kSpriteTaskWorkOffset, 0, image);
      w.next_image = 0;
      t = 0.0f;
    }
  }
  // This must come after a possible image switch, which points the descriptor at other records;
  // set earlier, the alpha would land on the old image.
  ScreenHFirstPart(desc).colour.w = alpha;
  desc.flags = 2u;
  w.clock_a = t;
  desc.clock_a = t;
}

void ScreenHRowUnfold(uint32_t task) {
  const float n = static_cast<float>(ScreenHRowWorkOf(task).counter.Get());
  // Counter 10 gives scale 0.0 and counter 5 gives 0.5, so the row opens from nothing.
  ScreenHRowScaleStep(task, (static_cast<float>(screen_h::kSteps) - n) * screen_h::kFadeStep);
}

void ScreenHRowFold(uint32_t task) {
  const float n = static_cast<float>(ScreenHRowWorkOf(task).counter.Get());
  // This is the reverse of the unfold: counter 10 gives 1.0 and counter 5 gives 0.5.
  ScreenHRowScaleStep(task, n * screen_h::kFadeStep);
}

void ScreenHRowSlide(uint32_t task) {
  ScreenHRowWork& w = ScreenHRowWorkOf(task);
  Vec4& position = ScreenHPositionOf(w.target);
  const int32_t n = w.counter;
  // Dividing what is left by the frames left gives an even speed: 36 units over 10 frames move
  // 3.6, then 32.4 / 9 is 3.6 again. The target is worked out anew each frame, so a changed window
  // top is followed. The counter must not start at 0, as it is the divisor.
  position.y = position.y + (ScreenHSlideTarget(w) - position.y) / static_cast<float>(n);
  w.counter = n - 1;
  if (n - 1 != 0) {
    ScreenHRowTask(task);
    return;
  }
  // The exact slot is written at the end so that rounding from the steps cannot build up over many
  // slides.
  position.y = ScreenHSlideTarget(w);
  ScreenHGoTo<&ScreenHRowTask>(task);
}

REX_FUNC(ScreenHDetailFadeOut);
REX_FUNC(ScreenHDetailFadeIn);
REX_FUNC(ScreenHPictureFadeIn);
REX_FUNC(ScreenHRowTask);
REX_FUNC(ScreenHRowUnfold);
REX_FUNC(ScreenHRowFold);
REX_FUNC(ScreenHRowSlide);
