/*
 * Draws one picture record as a batch of corner pairs. The draw method finds the record through
 * the object's work, makes the texture set current, checks the image, then opens a batch, lets
 * DrawCopies submit the rectangle and its optional copies, and flushes. DrawCopies takes the
 * vertex routine as a parameter, so textured and plain pictures share the same copy logic.
 */
#include "game/script/picture/picture_draw.h"

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/picture/picture_images.h"
#include "game/script/picture/picture_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kDrawStateWhich = 2;
constexpr uint32_t kDrawFlagsAlwaysSet = 0x402;
constexpr uint32_t kUntexturedClearedFlags = 0x04 | 0x20;
constexpr int32_t kNoImage = -1;

// Draws one copy of the rectangle: its two corners, textured or plain.
using CornerPairDraw = void (*)(const PictureRecord& picture, uint32_t corner0, uint32_t corner1, uint32_t colour);

void TexturedPair(const PictureRecord& picture, uint32_t corner0, uint32_t corner1, uint32_t colour) {
  PrimVertexColorUV(corner0, colour, rex::GuestAddressOf(&picture.tex_corner0));
  PrimVertexColorUV(corner1, colour, rex::GuestAddressOf(&picture.tex_corner1));
}

void PlainPair(const PictureRecord&, uint32_t corner0, uint32_t corner1, uint32_t colour) {
  PrimVertexColor2(corner0, colour, corner1, colour);
}

// The rectangle, then, with the copies flag, one copy a unit higher and one
// the copy step below that, both with their alpha reduced.
void DrawCopies(const PictureRecord& picture, CornerPairDraw draw) {
  // The vertex calls take guest addresses, so changed values need guest stack storage. Working on
  // a local also keeps the reduced alpha out of the record, where it would fade further each
  // frame.
  rex::GuestLocal<Vec4> colour;
  *colour = picture.colour;
  draw(picture, rex::GuestAddressOf(&picture.corner0), rex::GuestAddressOf(&picture.corner1), colour.address());
  if ((picture.flags & kPictureCopies) == 0) return;
  // Reduced once, before both copies, so they share the same alpha.
  colour->w = colour->w * rex::Load<float>(kPictureCopyAlphaAddress);
  rex::GuestLocal<Vec4> copy0;
  rex::GuestLocal<Vec4> copy1;
  *copy0 = picture.corner0;
  *copy1 = picture.corner1;
  const float one = qvr1::core::ImageOne();
  copy0->y = copy0->y - one;
  copy1->y = copy1->y - one;
  draw(picture, copy0.address(), copy1.address(), colour.address());
  const float step = rex::Load<float>(kPictureCopyStepAddress);
  // The step is added to the already raised corners: a y of 100 gives copies at 99 and at 99 plus
  // the step.
  copy0->y = copy0->y + step;
  copy1->y = copy1->y + step;
  draw(picture, copy0.address(), copy1.address(), colour.address());
}

}  // namespace

void EventObjPictureDraw(uint32_t object) {
  const ScriptTaskWork& work = ScriptWorkAt(rex::GuestPtr<EventObject>(object)->work);
  const int32_t slot = rex::GuestPtr<ScriptContext>(work.context)->slot;
  PictureRecord* found = PictureRecordOf(slot, work.object_slot, "EventObjPictureDraw");
  if (found == nullptr) return;
  PictureRecord& picture = *found;
  const bool textured = picture.handle != 0 && picture.image_index != kNoImage;
  if (picture.image != 0) TaskSetCurrentData(picture.image, picture.data_param);
  // Tests gTaskCurData and not picture.image, so it has to stay after the call that sets the
  // current data. Returning here also comes before the state flag is touched, which leaves nothing
  // to restore.
  if (textured && !PictureSetHoldsImage(*gTaskCurData, picture.image_index, "EventObjPictureDraw")) return;
  DrawSwapStateFlag(kDrawStateWhich, (picture.flags & kPictureStateFlag) != 0 ? 1 : 0);
  // Written back to the record, so these bits persist; EventCmdPictureSetFlags clears other bits
  // and leaves them alone.
  picture.draw_flags = picture.draw_flags | kDrawFlagsAlwaysSet;
  const uint32_t draw_flags = picture.draw_flags;
  if (textured) {
    PrimBeginKind4(draw_flags, 0, picture.image_index, picture.state_b, picture.state_c);
    DrawCopies(picture, TexturedPair);
  } else {
    // The cleared bits are dropped from the batch's argument only. Draw flags of 0xC26 are passed
    // as 0xC02 while the record keeps 0xC26.
    PrimBeginKind4(draw_flags & ~kUntexturedClearedFlags, 0, kNoImage, picture.state_b, 0);
    DrawCopies(picture, PlainPair);
  }
  PrimFlush();
  // Goes back to 0 after the flush, so the picture's setting does not carry over into later
  // drawing.
  DrawSwapStateFlag(kDrawStateWhich, 0);
}
REX_FUNC_AT(EventObjPictureDraw, 0x8214DC00);
