/*
 * Passes the frame through the enabled effects and puts the result back on the screen target. Four
 * local references track the chain: the screen target, the image to read, the target to write and
 * the latest result. They hold uses of their own during the run and are released at its end.
 */
#include "game/render/effect/prim_group_run.h"

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {
uint32_t At(const SharedRef& ref) { return rex::GuestAddressOf(&ref); }
}  // namespace

void PrimGroupRun(uint32_t group) {
  PrimGroup& g = *rex::GuestPtr<PrimGroup>(group);
  const uint32_t device = g.device.address();
  rex::GuestLocal<SharedRef> screen, source, destination, last;
  SharedPtrAssign(screen.address(), rex::GuestVirtualCall<uint32_t>(device, kRenderSlotGetCurrentColorTarget));
  SharedPtrAssign(source.address(), screen.address());
  SharedPtrAssign(destination.address(), At(g.target_a));
  SharedPtrAssign(last.address(), At(g.target_a));
  rex::GuestVirtualCall(device, kRenderSlotSetCullEnable, 0u);
  rex::GuestVirtualCall(device, kRenderSlotBatchFlag, 0u);
  uint32_t drawn = 0;
  for (uint32_t kind = 0; kind < kPrimKindCount; ++kind) {
    const uint32_t effect = g.slots[kind];
    if (effect == 0 || rex::GuestVirtualCall<uint32_t>(effect, kPrimObjectIsEnabled) == 0) continue;
    rex::GuestVirtualCall(effect, kPrimObjectDraw, source.address(), destination.address());
    ++drawn;
    SharedPtrAssign(source.address(), destination.address());
    SharedPtrAssign(last.address(), destination.address());
    // The target alternates by the number of effects drawn, not by kind, so an effect does not
    // read the target it writes. With kinds 0, 2 and 3 enabled the images go screen to A, A to B,
    // B to A, and the copy pass then reads A.
    SharedPtrAssign(destination.address(), drawn % 2 == 1 ? At(g.target_b) : At(g.target_a));
  }
  // With no effect drawn, last still refers to target A, which holds nothing from this run, so the
  // copy is skipped.
  if (drawn >= 1) {
    rex::GuestVirtualCall(device, kRenderSlotSetBlendEnable, 0u);
    rex::GuestVirtualCall(rex::GuestAddressOf(&g.copy_pass), kPrimObjectDraw, last.address(), screen.address());
  }
  for (const auto* local : {&screen, &source, &destination, &last}) StdSharedRelease((*local)->control);
}

void PrimGroupSetDepth(uint32_t group, uint32_t source) {
  PrimGroup& g = *rex::GuestPtr<PrimGroup>(group);
  uint32_t from = source;
  if (rex::GuestPtr<SharedRef>(source)->object == 0) {
    from = rex::GuestVirtualCall<uint32_t>(g.device.address(), kRenderSlotGetDepthTarget);
  }
  SharedPtrAssign(At(g.depth), from);
}

REX_FUNC(PrimGroupRun);
REX_FUNC(PrimGroupSetDepth);
