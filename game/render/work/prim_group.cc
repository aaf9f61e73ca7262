/*
 * Builds and tears down the primitive group inside guest memory. PrimGroupInit clears the raw
 * bytes first, RenderResourceInit then fills in the renderer and the three targets, and
 * PrimDestroy ends single effects while the group is in use. Shutdown runs PrimOwnerRelease before
 * PrimGroupDestroy: the first zeroes the colour target references, so the second finds no control
 * block left there to release twice.
 */
#include "game/render/work/prim_group.h"

#include <algorithm>

#include "game/platform/renderer/renderer_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kColourTargetKind = 0;
constexpr uint32_t kColourTargetFormat = 5;

PrimGroup& GroupAt(uint32_t group) { return *rex::GuestPtr<PrimGroup>(group); }

// The words are cleared before the release, so anything the release runs already sees an empty
// reference.
void Empty(SharedRef& ref) {
  const uint32_t control = ref.control;
  ref.object = 0;
  ref.control = 0;
  StdSharedRelease(control);
}

void CreateColourTarget(uint32_t destination, uint32_t renderer, int32_t width, int32_t height) {
  rex::GuestLocal<SharedRef> made;
  rex::GuestCall(rex::GuestVirtualFunction(renderer, kRenderSlotCreateTexture), made.address(), renderer,
                 kColourTargetKind, width, height, kColourTargetFormat, 0u);
  // The assignment gives the destination its own hold; releasing the local one leaves the
  // destination as the holder.
  SharedPtrAssign(destination, made.address());
  StdSharedRelease(made->control);
}

}  // namespace

// Overwrites without releasing, so it suits only fresh memory or a group whose references are
// already given up.
void PrimGroupInit(uint32_t group) { std::fill_n(rex::GuestPtr(group), sizeof(PrimGroup), uint8_t{0}); }

void RenderResourceInit(uint32_t group, uint32_t renderer) {
  PrimGroup& g = GroupAt(group);
  // Slots are cleared, not destroyed: an effect still in one would be lost without its release.
  std::fill(std::begin(g.slots), std::end(g.slots), 0u);
  g.device = renderer;
  const auto width = rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayWidth);
  const auto height = rex::GuestVirtualCall<int32_t>(renderer, kRenderSlotGetDisplayHeight);
  CreateColourTarget(rex::GuestAddressOf(&g.target_a), renderer, width, height);
  CreateColourTarget(rex::GuestAddressOf(&g.target_b), renderer, width, height);
  SharedPtrAssign(rex::GuestAddressOf(&g.depth), rex::GuestVirtualCall<uint32_t>(renderer, kRenderSlotGetDepthTarget));
}

void PrimDestroy(uint32_t group, uint32_t kind) {
  if (kind >= kPrimKindCount) return;
  PrimGroup& g = GroupAt(group);
  if (g.slots[kind] == 0) return;
  rex::GuestVirtualCall(g.slots[kind], kPrimObjectRelease);
  // The slot is read again because the release call may have changed it.
  rex::GuestVirtualCall<uint32_t>(g.slots[kind], kPrimObjectDelete, 1u);
  g.slots[kind] = 0;
}

void PrimDestroyAll(uint32_t group) {
  for (uint32_t kind = 0; kind < kPrimKindCount; ++kind) PrimDestroy(group, kind);
}

void PrimOwnerRelease(uint32_t group) {
  Empty(GroupAt(group).target_a);
  Empty(GroupAt(group).target_b);
}

void PrimGroupDestroy(uint32_t group) {
  PrimGroup& g = GroupAt(group);
  // The words stay in place after the release, so a second call would release the same holds
  // again.
  for (SharedRef* ref : {&g.spare, &g.depth, &g.target_b, &g.target_a}) StdSharedRelease(ref->control);
}

REX_FUNC(PrimGroupInit);
REX_FUNC(RenderResourceInit);
REX_FUNC(PrimDestroy);
REX_FUNC(PrimDestroyAll);
REX_FUNC(PrimOwnerRelease);
REX_FUNC(PrimGroupDestroy);
