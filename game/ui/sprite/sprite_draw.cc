/*
 * Runs the per-frame work of image and line elements, and the drawing that the draw list calls for
 * later. The task state of an image element evaluates its image into the slot's render object,
 * lays the overrides over it, posts a callback and then steps the playback; a line element just
 * posts its callback. Each callback receives the address of the task's work area and steps back
 * from it to the task record, so task and slot carry the data from posting to drawing. The clipped
 * callbacks wrap the same drawing between two viewport changes and share one rectangle.
 */
#include "game/ui/sprite/sprite_draw.h"

#include <algorithm>

#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/view/view_setup.h"
#include "game/scene/object_draw/object_draw.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/constants.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(SpriteViewRect, gSpriteViewRect, 0x82309CE0);

namespace {

// Draw flags of a line batch, and its two state words.
constexpr uint32_t kLineDrawFlags = 0x900;
constexpr uint64_t kLineStateB = 68;

SpriteTask& TaskAt(uint32_t task) { return *rex::GuestPtr<SpriteTask>(task); }

// Width, height and texture corners of a sized element.
void ApplySize(ShapeElement& object, float width, float height) {
  // The element starts at its position horizontally and is centred on it vertically: 100 x 40
  // gives corners (0, -20) and (100, 20), with texture corners (0, 0) and (100, 40), one texel per
  // layout unit before any scaling.
  object.corner0.x = 0.0f;
  object.corner0.y = height * kSpriteSizedLowerFactor;
  object.corner1.x = width;
  object.corner1.y = height * kSpriteTextureInset;
  object.tex_coord0.x = 0.0f;
  object.tex_coord0.y = 0.0f;
  object.tex_coord1.x = width;
  object.tex_coord1.y = height;
}

// Scales the corners about the element's own origin. With `position_too` the position is scaled as
// well, so the element also moves towards or away from the layout's origin.
void ApplyScale(ShapeElement& object, float sx, float sy, bool position_too) {
  object.corner0.x = object.corner0.x * sx;
  object.corner0.y = object.corner0.y * sy;
  object.corner1.x = object.corner1.x * sx;
  object.corner1.y = object.corner1.y * sy;
  if (!position_too) return;
  object.position.x = object.position.x * sx;
  object.position.y = object.position.y * sy;
}

void ApplyColour(ShapeElement& object, const SpriteSlot& slot, uint32_t flags) {
  rex::be<float>* colour = &object.colour.x;
  // The replacement comes before the tint. With both flags set the slot's colour is therefore
  // multiplied by itself: a component of 0.5 ends as 0.25.
  if (flags & kSpriteColour) std::copy(slot.colour, slot.colour + 4, colour);
  if (flags & kSpriteTint) {
    for (int i = 0; i < 4; ++i) colour[i] = colour[i] * slot.colour[i];
  }
}

// The overrides of the flag word, on the freshly evaluated object, in their fixed order.
void ApplyOverrides(const SpriteTask& work, SpriteSlot& slot) {
  ShapeElement& object = slot.object;
  const uint32_t flags = work.flags;
  // Size comes before the texture rectangle and the scale: the rectangle can then replace the
  // texture corners that the size wrote, and the scale acts on the sized corners.
  if (flags & kSpriteSized) ApplySize(object, work.width, work.height);
  if (flags & kSpriteTexRect) {
    object.tex_coord0.x = slot.tex_rect[0];
    object.tex_coord0.y = slot.tex_rect[1];
    object.tex_coord1.x = slot.tex_rect[2];
    object.tex_coord1.y = slot.tex_rect[3];
  }
  if (flags & kSpriteScale) ApplyScale(object, work.scale_x, work.scale_y, (flags & kSpriteScalePosition) != 0);
  // Set after the scale, so neither a fixed position nor an offset is scaled. A fixed position
  // wins when both flags are set.
  if (flags & kSpritePosition) {
    object.position.x = slot.position_x;
    object.position.y = slot.position_y;
  } else if (flags & kSpriteOffset) {
    object.position.x = object.position.x + slot.position_x;
    object.position.y = object.position.y + slot.position_y;
  }
  if (flags & kSpriteDepth) object.position.z = slot.depth;
  ApplyColour(object, slot, flags);
  if (flags & kSpriteTexture) object.texture_index = work.texture_index;
  // The inset comes last so that it applies to whichever texture corners were chosen above: a span
  // of 0 to 64 becomes 0.5 to 63.5.
  object.tex_coord0.x = object.tex_coord0.x + kSpriteTextureInset;
  object.tex_coord0.y = object.tex_coord0.y + kSpriteTextureInset;
  object.tex_coord1.x = object.tex_coord1.x - kSpriteTextureInset;
  object.tex_coord1.y = object.tex_coord1.y - kSpriteTextureInset;
}

// The element ends itself: its slot is emptied and its task killed.
void EndElement(uint32_t task, SpriteSlot& slot) {
  // Clearing the task field marks the slot as empty, so a later removal or replacement does not
  // kill the same task again.
  slot.task = 0;
  slot.state = kSpriteNone;
  TaskKill(task);
}

// Modes 2 to 4 at the end of their image: on to the next image in the follow-up
// mode. Without a next image of the sheet the element keeps its image (logged).
void SwitchToNextImage(SpriteTask& work, SpriteSlot& slot) {
  // Indexed by the distance from kSpriteNextThenHold, so the three modes must stay consecutive and
  // in the order of this table.
  static constexpr int32_t kFollowUp[] = {kSpritePlayOnceHold, kSpriteLoop, kSpritePlayOnceRemove};
  const uint32_t next = SpriteImageEntryOf(work.group, work.next_image, "an element's switch to its next image");
  if (next != 0) work.entry = next;
  // Time, state and mode change even when the lookup failed; the kept image then starts again from
  // 0 in the follow-up mode.
  work.time = 0.0f;
  slot.state = kSpriteSwitched;
  work.mode = kFollowUp[work.mode - kSpriteNextThenHold];
}

// Steps the time by one per call and treats the longer of the entry's two periods as the image's
// length. With periods 10 and 4, a looping element runs through times 0 to 9: the step to 10 is no
// longer below either period and returns it to 0. A holding element climbs to 9 and stays there.
void AdvancePlayback(uint32_t task, SpriteTask& work, SpriteSlot& slot) {
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(work.entry);
  const int32_t a_frames = entry.frame_period;
  const int32_t b_frames = entry.part_period;
  const float a = static_cast<float>(a_frames);
  const float b = static_cast<float>(b_frames);
  const int32_t mode = work.mode;
  const float t = work.time;
  if (mode == kSpritePlayOnceHold) {
    if ((b - 1.0f) > t || (a - 1.0f) > t) {
      work.time = t + 1.0f;
    } else {
      // Rests on the last frame, the longer period less one, since the time equal to the period
      // would already lie past the end.
      work.time = static_cast<float>(std::max(a_frames, b_frames)) - 1.0f;
      slot.state = kSpriteHolding;
    }
    return;
  }
  // A mode outside the handled ones leaves the time as it is. The range test also keeps the table
  // index in SwitchToNextImage within bounds.
  if (mode != kSpritePlayOnceRemove && mode != kSpriteLoop &&
      (mode < kSpriteNextThenHold || mode > kSpriteNextThenRemove)) {
    return;
  }
  const float stepped = t + 1.0f;
  work.time = stepped;
  // Playback goes on while either period still lies ahead, so the shorter one does not end it.
  if (b > stepped || a > stepped) return;
  if (mode == kSpritePlayOnceRemove) {
    EndElement(task, slot);
  } else if (mode == kSpriteLoop) {
    work.time = 0.0f;
  } else {
    SwitchToNextImage(work, slot);
  }
}

// Selects the element's texture set and draws its object by its kind in a batch of its own.
void DrawElement(uint32_t work_address) {
  const SpriteTask& work = TaskAt(work_address - kSpriteWorkOffset);
  // An element draws with its group's texture set unless its flag word asks for the one stored in
  // its own task.
  if (work.flags & kSpriteOwnTextureSet) {
    TaskSetCurrentData(work.texture_set, work.texture_param);
  } else {
    const SpriteGroup& group = *rex::GuestPtr<SpriteGroup>(work.group);
    TaskSetCurrentData(group.texture_set, group.texture_param);
  }
  ObjectDrawByKind(work.slot, 1);
}

void DrawLine(uint32_t work_address) {
  const uint32_t task = work_address - kSpriteWorkOffset;
  PrimBeginKind4(kLineDrawFlags, task + offsetof(SpriteLineTask, colour), -1, kLineStateB, 0);
  PrimVertex2(task + offsetof(SpriteLineTask, first), task + offsetof(SpriteLineTask, second));
  PrimFlush();
}

// Draws inside gSpriteViewRect, then returns to the full-screen rectangle.
template <void (*Draw)(uint32_t)>
void DrawClipped(uint32_t work_address) {
  // The rectangle is read when the list is drawn, not when the element was posted, so a change
  // made in between applies to elements already waiting.
  ViewSetViewport(rex::GuestAddressOf(&*gSpriteViewRect), 0);
  Draw(work_address);
  rex::GuestLocal<SpriteViewRect> full_screen;
  *full_screen = SpriteViewRect{{0.0f, 0.0f, kSpriteFullScreenWidth, kSpriteFullScreenHeight}};
  ViewSetViewport(full_screen.address(), 0);
}

}  // namespace

void SpriteEvaluateImage(uint32_t entry, uint32_t slot, float time) {
  rex::GuestLocal<ShapeBinding> binding;
  binding->entry = entry;
  binding->frame_values = slot + offsetof(SpriteSlot, frame_values);
  binding->part_values = slot + offsetof(SpriteSlot, part_values);
  // The slot's address doubles as the address of its render object, here and in ObjectDrawByKind,
  // so `object` must stay the first field of SpriteSlot.
  binding->element = slot;
  binding->apply_mask = kShapeApplyAll;
  ShapeDataEvaluate(binding.address(), time);
  ShapeApplyChannels(binding.address());
}

void SpriteDrawElement(uint32_t task) {
  SpriteTask& work = TaskAt(task);
  SpriteSlot& slot = SpriteSlotAt(work.slot);
  // Evaluation must come before the overrides: scale, offset and tint work on the object's present
  // values, and would build up from frame to frame without a fresh start.
  SpriteEvaluateImage(work.entry, work.slot, work.time);
  ApplyOverrides(work, slot);
  const uint32_t callback = (work.flags & kSpriteClipped) ? rex::GuestAddressOfFunction<&SpriteDrawCallbackClipped>()
                                                          : rex::GuestAddressOfFunction<&SpriteDrawCallback>();
  // The depth is read after the overrides, so a depth set through kSpriteDepth decides the
  // sorting.
  DrawListAdd(callback, task + kSpriteWorkOffset, 0, slot.object.position.z);
  // Stepping comes last: this frame shows the time before the step, and the step may kill the task
  // that `work` refers to.
  AdvancePlayback(task, work, slot);
}

void SpriteDrawCallback(uint32_t work, uint32_t /*unused*/) { DrawElement(work); }

void SpriteDrawCallbackClipped(uint32_t work, uint32_t /*unused*/) { DrawClipped<&DrawElement>(work); }

// A line has no playback: it posts itself again on every run of its task until that task is
// killed. The first point's z stands for the whole line in the sorting.
void SpriteLineState(uint32_t task) {
  const SpriteLineTask& line = *rex::GuestPtr<SpriteLineTask>(task);
  const uint32_t callback = (line.line_word & kSpriteLineClipped)
                                ? rex::GuestAddressOfFunction<&SpriteLineDrawCallbackClipped>()
                                : rex::GuestAddressOfFunction<&SpriteLineDrawCallback>();
  DrawListAdd(callback, task + kSpriteWorkOffset, 0, line.first.z);
}

void SpriteLineDrawCallback(uint32_t work, uint32_t /*unused*/) { DrawLine(work); }

void SpriteLineDrawCallbackClipped(uint32_t work, uint32_t /*unused*/) { DrawClipped<&DrawLine>(work); }

void SpriteSetViewRect(uint32_t rectangle) {
  const auto* values = rex::GuestPtr<rex::be<float>>(rectangle);
  std::copy(values, values + 4, gSpriteViewRect->values);
}

REX_FUNC_AT(SpriteSetViewRect, 0x821355D8);
REX_FUNC_AT(SpriteDrawCallback, 0x821356D8);
REX_FUNC_AT(SpriteDrawCallbackClipped, 0x82135738);
REX_FUNC_AT(SpriteLineDrawCallback, 0x82135820);
REX_FUNC_AT(SpriteLineDrawCallbackClipped, 0x82135870);
REX_FUNC_AT(SpriteDrawElement, 0x82135DB8);
REX_FUNC_AT(SpriteLineState, 0x821363A0);
