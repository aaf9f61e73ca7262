#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/screen_k/screen_k_parts.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// The preview's alpha this frame, with the fade counter moved on: fading in
// from 10, steady at 0, fading out from -1; at -10 the wanted picture is
// taken and fades in.
float ScreenKPreviewAlpha(ScreenKPreviewWork& w) {
  using namespace screen_k;
  const int32_t k = w.fade;
  if (k == 0) return 1.0f;
  if (k > 0) {
    w.fade = k - 1;
    return static_cast<float>(kPreviewFadeFrames - k) * kPreviewFadeStep;
  }
  const float alpha = static_cast<float>(k + kPreviewFadeFrames) * kPreviewFadeStep;
  if (k + kPreviewFadeFrames > 0) {
    w.fade = k - 1;
  } else {
    w.shown = w.wanted;
    if (w.wanted != -1) w.fade = kPreviewFadeFrames;
  }
  return alpha;
}

// Posts the label of the element's descriptor as a record of its own, built
// from the first frame key, the first part key and the image entry with no
// blending and no scaling, its alpha the part key's times `steps` fade
// steps, at the key's depth plus `depth_shift`. The data block is the one the
// screen's set-0 sprites left selected.
void ScreenKLabelPost(uint32_t task, int32_t steps, float depth_shift) {
  const SpriteDesc& d = ScreenKElementOf(task).desc;
  if (d.entry == 0 || d.track_a == 0 || d.track_b == 0) return;
  const uint32_t address = DrawScratchAlloc(sizeof(PositionedDrawRecord));
  if (address == 0) return;
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(d.entry);
  const ShapeFrameKey& frame = *rex::GuestPtr<ShapeFrameKey>(d.track_a);
  const ShapePartKey& part = *rex::GuestPtr<ShapePartKey>(d.track_b);
  PositionedDrawRecord& r = *rex::GuestPtr<PositionedDrawRecord>(address);
  r.data = *gTaskCurData;
  r.parameter = *gTaskCurParam;
  r.texture_index = part.texture_index;
  r.flags = 0u;
  r.angle = frame.angle;
  r.render_state = screen_k::kItemPrimitiveState;
  r.colour = part.colour;
  r.colour.w = part.colour.w * static_cast<float>(steps) * screen_k::kLabelFadeStep;
  r.position = frame.position;
  PositionedDrawSetQuad(r, entry, part);
  DrawListAdd(rex::GuestAddressOfFunction<&DrawListPositionedDraw>(), address, 0, r.position.z + depth_shift);
}

}  // namespace

void ScreenKPreviewTask(uint32_t task) {
  using namespace screen_k;
  ScreenKPreviewWork& w = *rex::GuestPtr<ScreenKPreviewWork>(task + kSpriteTaskWorkOffset);
  const float alpha = ScreenKPreviewAlpha(w);
  const int32_t picture = w.shown != -1 ? w.shown.Get() : w.wanted.Get();
  if (picture == -1) return;
  // The picture file keeps its images as a sprite sheet keeps its image offsets.
  const uint32_t record = SpriteSheetImageRecordOf(w.data, picture);
  if (record == 0) return;
  const SpriteImageRecord& image = *rex::GuestPtr<SpriteImageRecord>(record);
  TaskSetCurrentData(w.data, w.data_param);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, alpha};
  PrimBeginKind4(kPreviewDrawFlags, colour.address(), picture, kItemPrimitiveState, kPreviewStateC);
  const auto width = static_cast<float>(image.width.Get());
  const auto height = static_cast<float>(image.height.Get());
  const float half_width = width * kPreviewHalfSize, half_height = height * kPreviewHalfSize;
  const float x = w.place.x, y = w.place.y;
  rex::GuestLocal<Vec4> corner;
  rex::GuestLocal<Vec4> uv;
  *corner = Vec4{x - half_width, y - half_height, 1.0f, 1.0f};
  *uv = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
  PrimVertexUV(corner.address(), uv.address());
  *corner = Vec4{x + half_width, y + half_height, 1.0f, 1.0f};
  *uv = Vec4{width, height, 1.0f, 0.0f};
  PrimVertexUV(corner.address(), uv.address());
  PrimFlush();
}

void ScreenKLabelFadeOut(uint32_t task) {
  SpriteDesc& d = ScreenKElementOf(task).desc;
  const auto counter = static_cast<int32_t>(d.flags.Get());
  d.flags = static_cast<uint32_t>(counter - 1);
  if (counter <= 0) {
    // The old label has faded: the element becomes the new label at the colour of its part key.
    const auto selection = static_cast<int32_t>(d.owner_word.Get());
    ScreenKSpriteDescInit(task + kSpriteTaskWorkOffset, 0, selection + 1);
    ScreenKSpriteDescDrawTask(task);
    ScreenKSwitchTo<&ScreenKSpriteDescDrawTask>(task);
    return;
  }
  ScreenKLabelPost(task, counter - 1, 0.0f);
}

void ScreenKLabelFadeIn(uint32_t task) {
  SpriteDesc& d = ScreenKElementOf(task).desc;
  const auto counter = static_cast<int32_t>(d.flags.Get());
  ScreenKLabelPost(task, screen_k::kLabelFadeFrames - counter, -1.0f);
  d.flags = static_cast<uint32_t>(counter - 1);
  if (counter - 1 <= 0) TaskKill(task);
}

REX_FUNC(ScreenKPreviewTask);
REX_FUNC(ScreenKLabelFadeOut);
REX_FUNC(ScreenKLabelFadeIn);
