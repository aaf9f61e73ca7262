/*
 * Manages the life of the block that holds the effects and their shared targets. PrimGroupInit
 * comes first, RenderResourceInit follows once a renderer exists, and shutdown runs
 * PrimOwnerRelease before PrimGroupDestroy. Effects are separate objects reached through their
 * tables, while the copy pass is embedded in the group and is therefore torn down in place, not
 * deleted.
 */
#include "game/render/effect/prim_group.h"

#include <algorithm>

#include "game/render/effect/copy_pass.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group_run.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

PrimGroup& GroupAt(uint32_t group) { return *rex::GuestPtr<PrimGroup>(group); }
uint32_t At(const void* field) { return rex::GuestAddressOf(field); }

}  // namespace

uint32_t PrimObjectDevice(uint32_t object) { return rex::GuestPtr<PrimObject>(object)->owner->device.address(); }

void PrimGroupInit(uint32_t group) {
  // The zero fill has to come before the copy pass is constructed, since it would otherwise wipe
  // the table word just written.
  std::fill_n(rex::GuestPtr(group), sizeof(PrimGroup), uint8_t{0});
  PrimCopyPassConstruct(At(&GroupAt(group).copy_pass));
}

void RenderResourceInit(uint32_t group, uint32_t renderer) {
  PrimGroup& g = GroupAt(group);
  std::fill(std::begin(g.slots), std::end(g.slots), 0u);
  g.device = renderer;
  const uint32_t width = qvr1::effect::ScreenWidth(renderer);
  const uint32_t height = qvr1::effect::ScreenHeight(renderer);
  for (const SharedRef* target : {&g.target_a, &g.target_b}) {
    qvr1::effect::CreateTarget(renderer, At(target), kTargetColour, width, height, kTargetFlagsScreen, 0);
  }
  // An empty reference makes PrimGroupSetDepth ask the device for its current depth target, which
  // is why the device is stored first.
  rex::GuestLocal<SharedRef> none;
  PrimGroupSetDepth(group, none.address());
  rex::GuestVirtualCall(At(&g.copy_pass), kPrimObjectAttach, group);
}

void PrimDestroy(uint32_t group, uint32_t kind) {
  if (kind >= kPrimKindCount) return;
  PrimGroup& g = GroupAt(group);
  if (g.slots[kind] == 0) return;
  rex::GuestVirtualCall(g.slots[kind], kPrimObjectRelease);
  rex::GuestVirtualCall<uint32_t>(g.slots[kind], kPrimObjectDelete, 1u);
  g.slots[kind] = 0;
}

void PrimDestroyAll(uint32_t group) {
  for (uint32_t kind = 0; kind < kPrimKindCount; ++kind) PrimDestroy(group, kind);
}

void PrimOwnerRelease(uint32_t group) {
  PrimDestroyAll(group);
  PrimGroup& g = GroupAt(group);
  // Emptying leaves control 0 in both references, so PrimGroupDestroy does not drop the same use a
  // second time.
  qvr1::effect::EmptyRef(At(&g.target_a));
  qvr1::effect::EmptyRef(At(&g.target_b));
  rex::GuestVirtualCall(At(&g.copy_pass), kPrimObjectRelease);
}

void PrimGroupDestroy(uint32_t group) {
  PrimGroup& g = GroupAt(group);
  PrimObjectDestroy(At(&g.copy_pass));
  for (SharedRef* ref : {&g.spare, &g.depth, &g.target_b, &g.target_a}) StdSharedRelease(ref->control);
}

REX_FUNC(PrimGroupInit);
REX_FUNC(RenderResourceInit);
REX_FUNC(PrimDestroy);
REX_FUNC(PrimDestroyAll);
REX_FUNC(PrimOwnerRelease);
REX_FUNC(PrimGroupDestroy);
