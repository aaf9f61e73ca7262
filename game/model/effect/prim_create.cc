/*
 * Creates and switches post effects held in the numbered slots of a group. PrimCreate looks up the
 * size and constructor of the kind in a table, builds the effect in guest memory, stores it in its
 * slot and attaches it through its virtual table. PrimSetParam then reaches the effect through the
 * same slot.
 */
#include "game/model/effect/prim_create.h"

#include <array>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/colour_kind4.h"
#include "game/model/effect/depth_kind1.h"
#include "game/model/effect/glow_kind2.h"
#include "game/model/effect/overlay_kind0.h"
#include "game/model/effect/selective_glow_kind3.h"
#include "game/model/model_log.h"
#include "game/render/effect/prim_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

struct KindPlan {
  uint32_t size;
  uint32_t (*construct)(uint32_t);
};

// The position in this list is the kind number, so the entries must stay in kind order and each
// size must belong to the constructor beside it.
constexpr std::array<KindPlan, kPrimKindCount> kKinds = {{{sizeof(PrimObjectKind0), PrimKind0Construct},
                                                          {sizeof(PrimObjectKind1), PrimKind1Construct},
                                                          {sizeof(PrimObjectKind2), PrimKind2Construct},
                                                          {sizeof(PrimObjectKind3), PrimKind3Construct},
                                                          {sizeof(PrimObjectKind4), PrimKind4Construct}}};

}  // namespace

void PrimCreate(uint32_t group, uint32_t kind) {
  if (kind >= kPrimKindCount) return;
  PrimGroup& g = *rex::GuestPtr<PrimGroup>(group);
  if (g.slots[kind] != 0) {
    qvr1::model::Log().warn("the effect slot {} is taken; its effect is destroyed before the new one is made", kind);
    // The old effect goes before the allocation, so if memory runs out the slot ends up empty and
    // the old effect is not kept.
    PrimDestroy(group, kind);
  }
  const uint32_t effect = MemAlloc(kKinds[kind].size);
  if (effect == 0) {
    qvr1::model::Log().error("no memory for an effect of kind {} ({} bytes); its slot stays empty", kind,
                             kKinds[kind].size);
    return;
  }
  // Construction has to come before the attach call below, because it writes the table through
  // which that call is made.
  kKinds[kind].construct(effect);
  g.slots[kind] = effect;
  rex::GuestVirtualCall(effect, kPrimObjectAttach, group);
}

void PrimSetParam(uint32_t group, uint32_t kind, uint32_t value) {
  if (kind >= kPrimKindCount) return;
  const uint32_t effect = rex::GuestPtr<PrimGroup>(group)->slots[kind];
  // The value is passed on as it is, with no check that it is 0 or 1.
  if (effect != 0) rex::GuestVirtualCall(effect, kPrimObjectSetEnabled, value);
}

REX_FUNC(PrimCreate);
REX_FUNC(PrimSetParam);
