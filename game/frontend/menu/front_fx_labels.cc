// The label tasks of the front-end effect module: each slot's label slides in
// along the path of two key frames of the menu's sheet, holds, cross-fades on
// a change of selection and slides out pushing one of the menu's elements.
// Slot 0's label is placed by its left edge, slot 1's by its right edge. The
// labels draw in their task states, after the draw list.

#include <cstddef>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_draw.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace gf = qvr1::gf;
namespace k = front_fx;

struct LabelPlace {
  float x, y, z;
};
struct LabelSize {
  float w, h;
};

int32_t LabelSlot(const FrontFxLabelWork& work) { return static_cast<int32_t>(work.slot) & 1; }
FrontFxSlot& LabelSlotOf(const FrontFxLabelWork& work) { return gFrontFx->slots[LabelSlot(work)]; }

// The label image of an id: its own for an id with a picture of its own, else the plain label.
int32_t LabelImage(int32_t id) {
  if (!FrontFxHasOwnPicture(id) || id < 0 || id >= k::kIds) return k::kPlainLabelImage;
  return k::kLabelImages[static_cast<size_t>(id)];
}

LabelSize LabelSizeOf(int32_t id) {
  LabelSize size{0.0f, 0.0f};
  FrontImageSize(gFrontFx->label_sheet, LabelImage(id), size.w, size.h);
  return size;
}

// Where a label of `size` is drawn for the anchor (ax, ay, az).
LabelPlace LabelPlaceAt(const FrontFxLabelWork& work, float ax, float ay, float az, LabelSize size) {
  const float x = LabelSlot(work) == 0 ? ax : ax - size.w;
  return {x, ay - size.h * k::kCentreFactor, az};
}

void LabelDraw(int32_t id, const LabelPlace& at, float r, float g, float b, float a) {
  const uint32_t sheet = gFrontFx->label_sheet;
  const int32_t image = LabelImage(id);
  float w = 0.0f, h = 0.0f;
  if (!FrontImageSize(sheet, image, w, h)) return;
  TaskSetCurrentData(sheet, k::kLabelSetParam);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{r, g, b, a};
  PrimBeginKind4(k::kLabelFlags, colour.address(), image, k::kBatchStateB, 0);
  FrontRectUV({at.x, at.y, at.z, 1.0f, 1.0f}, {at.x + w, at.y + h, at.z, w - 1.0f, h - 1.0f});
  PrimFlush();
}

// Reads key frames 0 and 1 of the slot's path image into the work area; false when the menu's sheet has no such
// path (the label then rests where it is).
bool LabelPathRead(FrontFxLabelWork& work) {
  const uint32_t entry = SpriteSheetImageEntryOf(gFrontMenu->sheet_data, k::kLabelPathImage + LabelSlot(work));
  if (entry == 0 || rex::GuestPtr<ShapeEntry>(entry)->frame_key_count < 2) {
    rex::log::Get("frontend")
        .error("front-end effects: the menu's sheet has no label path for slot {}", LabelSlot(work));
    return false;
  }
  const ShapeFrameKey* keys = rex::GuestPtr<ShapeFrameKey>(rex::GuestPtr<ShapeEntry>(entry)->frame_keys);
  work.start_time = static_cast<float>(keys[0].frame.Get());
  work.start[0] = keys[0].position.x;
  work.start[1] = keys[0].position.y;
  work.start[2] = keys[0].position.z;
  work.end_time = static_cast<float>(keys[1].frame.Get());
  work.end[0] = keys[1].position.x;
  work.end[1] = keys[1].position.y;
  work.end[2] = keys[1].position.z;
  return true;
}

}  // namespace

void FrontFxLabelInit(uint32_t task) {
  FrontFxLabelWork& work = FrontFxLabelWorkOf(task);
  if (!LabelPathRead(work)) {
    FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxLabelHold>());
    return;
  }
  work.t = 0.0f;
  const LabelSize size = LabelSizeOf(LabelSlotOf(work).current_id);
  work.old_size[0] = work.current_size[0] = size.w;
  work.old_size[1] = work.current_size[1] = size.h;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxLabelSlideIn>());
}

void FrontFxLabelSlideIn(uint32_t task) {
  FrontFxLabelWork& work = FrontFxLabelWorkOf(task);
  const float te = work.end_time;
  // A path whose end key has time 0 has no slide: the label is drawn at its end at once.
  const float p = te > 0.0f ? work.t / te : 1.0f;
  const float px = gf::Fma(work.end[0] - work.start[0], p, work.start[0]);
  const float py = gf::Fma(work.end[1] - work.start[1], p, work.start[1]);
  const float pz = gf::Fma(work.end[2] - work.start[2], p, work.start[2]);
  const LabelSize old{work.old_size[0], work.old_size[1]};
  LabelDraw(LabelSlotOf(work).current_id, LabelPlaceAt(work, px, py, pz, old), 1.0f, 1.0f, 1.0f, 1.0f);
  work.t = work.t + 1.0f;
  if (work.t >= te) FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxLabelHold>());
}

void FrontFxLabelHold(uint32_t task) {
  const FrontFxLabelWork& work = FrontFxLabelWorkOf(task);
  const LabelSize size{work.current_size[0], work.current_size[1]};
  LabelDraw(LabelSlotOf(work).current_id, LabelPlaceAt(work, work.end[0], work.end[1], work.end[2], size), 1.0f, 1.0f,
            1.0f, 1.0f);
}

void FrontFxLabelChange(uint32_t task) {
  FrontFxLabelWork& work = FrontFxLabelWorkOf(task);
  for (int i = 0; i < 3; ++i) work.start[i] = work.end[i];
  work.t = 0.0f;
  work.old_size[0] = work.current_size[0];
  work.old_size[1] = work.current_size[1];
  const FrontFxSlot& s = LabelSlotOf(work);
  const LabelSize size = LabelSizeOf(s.current_id);
  work.current_size[0] = size.w;
  work.current_size[1] = size.h;
  const LabelSize old{work.old_size[0], work.old_size[1]};
  LabelDraw(s.previous_id, LabelPlaceAt(work, work.start[0], work.start[1], work.start[2], old), 1.0f, 1.0f, 1.0f,
            1.0f);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxLabelCrossFade>());
}

void FrontFxLabelCrossFade(uint32_t task) {
  FrontFxLabelWork& work = FrontFxLabelWorkOf(task);
  const float t = work.t + k::kFadeStep;
  work.t = t;
  const FrontFxSlot& s = LabelSlotOf(work);
  const LabelSize old{work.old_size[0], work.old_size[1]};
  const LabelSize size{work.current_size[0], work.current_size[1]};
  const float fade = 1.0f - t;
  LabelDraw(s.previous_id, LabelPlaceAt(work, work.start[0], work.start[1], work.start[2] + 1.0f, old), fade, fade,
            fade, fade);
  LabelDraw(s.current_id, LabelPlaceAt(work, work.end[0], work.end[1], work.end[2], size), 1.0f, 1.0f, 1.0f, t);
  if (t >= 1.0f) FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontFxLabelHold>());
}

void FrontFxLabelSlideOut(uint32_t task) {
  FrontFxLabelWork& work = FrontFxLabelWorkOf(task);
  const int32_t slot = LabelSlot(work);
  const LabelSize size{work.current_size[0], work.current_size[1]};
  const LabelPlace at = LabelPlaceAt(work, work.end[0], work.end[1], work.end[2], size);
  const float step = slot == 0 ? -k::kSlideStep : k::kSlideStep;
  work.end[0] = work.end[0] + step;
  const int32_t element = k::kLabelPushedElement + slot;
  // The element goes along while it is there; a slot the screen has emptied is left alone.
  if (SpriteGetState(element) != kSpriteNone) {
    rex::GuestLocal<Vec4> rect;
    SpriteGetFramePos(rect.address(), element, -1);
    SpriteSetValueA(element, rect->x + step, rect->y);
  }
  if (k::kLabelMinX < at.x && at.x < k::kLayoutWidth) {
    LabelDraw(gFrontFx->slots[slot].current_id, at, 1.0f, 1.0f, 1.0f, 1.0f);
    return;
  }
  TaskKill(task);
  gFrontFx->slots[slot].label_task = 0u;
  SpriteRemove(element);
}

REX_FUNC(FrontFxLabelInit);
REX_FUNC(FrontFxLabelSlideIn);
REX_FUNC(FrontFxLabelHold);
REX_FUNC(FrontFxLabelChange);
REX_FUNC(FrontFxLabelCrossFade);
REX_FUNC(FrontFxLabelSlideOut);
