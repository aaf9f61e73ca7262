/*
 * Plays and draws the started models. FrontSetStateModels is the task's update: it runs the
 * variant's animation function and posts FrontSetModelsDraw, which the draw list calls later with
 * the task's work area. Apart from that work area the draw is handed nothing; it reads the
 * variant, the view and the slots from gFrontResourceSet again.
 */
#include "game/frontend/resource_set/front_set_model_draw.h"

#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_variants.h"
#include "game/frontend/resource_set/front_set_words.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/draw/part_queue.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/pose/world_walk.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kModelsDrawDepth = 0x8201CDD4;  // a float of the game image
// The texture parameter of model k: its slot's base plus 256 per variant.
constexpr uint32_t kSlotTextureBase[kFrontSetModelSlots] = {0x8000, 0x8050, 0x80A0};
// Slot 1 of variant 3 gets 0x8050 + 3 * 256 = 0x8350. The bases are 80 apart, so slot 2 of variant
// 0, at 0x80A0, also has 80 numbers to itself before variant 1 begins at 0x8100.
constexpr uint32_t kVariantTextureStride = 256;
// The variants whose models put parts on the deferred part queue.
constexpr bool kFlushesPartQueue[kFrontSetVariants] = {false, false, true, true, false,
                                                       false, false, true, true, false};

bool VariantKnown(int32_t variant) { return variant >= 0 && variant < kFrontSetVariants; }

}  // namespace

void FrontSetStateModels(uint32_t task) {
  const int32_t variant = gFrontResourceSet->variant;
  const uint32_t clock = task + kSpriteTaskWorkOffset;
  if (!VariantKnown(variant)) {
    FrontSetLog().error("resource set: variant {} has no models; the model task stops", variant);
    // Idling here also means the error is logged once, not every frame.
    rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
    return;
  }
  rex::GuestCall(FrontSetVariantAnimOf(variant), rex::GuestAddressOf(&gFrontResourceSet->models_requested), clock);
  DrawListAdd(rex::GuestAddressOfFunction<&FrontSetModelsDraw>(), clock, 0, rex::Load<float>(kModelsDrawDepth));
}

void FrontSetModelsDraw(uint32_t clock, uint32_t /*unused*/) {
  const FrontResourceSet& set = *gFrontResourceSet;
  const int32_t variant = set.variant;
  // Tested again because the draw runs after the update and reads the variant anew; it indexes the
  // flush table below.
  if (!VariantKnown(variant)) return;
  MatrixPush(0);
  ViewSetMatrix(rex::GuestAddressOf(&set.view));
  *gTextureScrollV = rex::GuestPtr<FrontSetAnimClock>(clock)->timer.Get();
  for (int32_t s = 0; s < kFrontSetModelSlots; ++s) {
    const FrontSetModelSlot& slot = set.slots[s];
    if (slot.model == 0) continue;
    TaskSetCurrentData(slot.package, kSlotTextureBase[s] + kVariantTextureStride * static_cast<uint32_t>(variant));
    HierUpdateAttachments(slot.model);
    HierDrawC(slot.model);
    ModelComputeWorld(slot.model);
  }
  MatrixPop(1);
  // Done once, after all the slots, so parts queued by several models go out together.
  if (kFlushesPartQueue[variant]) ModelQueueFlush();
}

REX_FUNC(FrontSetStateModels);
REX_FUNC(FrontSetModelsDraw);
