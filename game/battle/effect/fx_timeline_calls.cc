/*
 * Starts timeline nodes that carry a fighter's identity and a few work words but do nothing by
 * themselves. Every spawner goes through TimelineNode, which tags the node with the player's index
 * and a kind mask, and then fills in only the work words its timeline needs. When the pool is
 * empty nothing is started, and only FxSpawnTimelineJ reports that to its caller.
 */
#include "game/battle/effect/fx_timeline_calls.h"

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/core/math/math_types.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// The work words the timeline spawners fill: the fighter, the colour, the point and the value.
struct TimelineWork {
  rex::be<uint32_t> fighter;  // +0
  uint8_t unknown4[12];
  Vec4 colour;  // +16
  uint8_t unknown32[16];
  rex::be<int32_t> point;  // +48
  rex::be<float> value;    // +52
};
// The area lies in guest memory and J hands out its address, so its layout must stay fixed.
REX_CHECK_OFFSET(TimelineWork, colour, 16);
REX_CHECK_OFFSET(TimelineWork, point, 48);

// Returns null when no node is free, so callers must check before they write. Only the fighter
// word is set here; point, colour and value are left to the spawners that use them.
TimelineWork* TimelineNode(uint32_t fighter, uint16_t kind) {
  const int32_t player = FxFighterAt(fighter).player_index;
  const uint32_t node = FxNodeAlloc(static_cast<int16_t>(player), kind);
  if (node == 0u) return nullptr;
  FxNode& n = FxNodeAt(node);
  n.update = rex::GuestAddressOfFunction<&FxTimelineHold>();
  n.exit = 0u;
  n.lifetime = qvr1::fx::kTimelineLifetime;
  TimelineWork* w = rex::GuestPtr<TimelineWork>(FxNodePayload(node));
  w->fighter = fighter;
  return w;
}

// The result can be dropped because these timelines need no word beyond the fighter.
void TimelineOwn(uint32_t fighter) { TimelineNode(fighter, kFxKindOwnTimeline); }

// The reference point that the own timelines of I and S follow.
constexpr int32_t kTimelineFollowPoint = 15;

void TimelineAtPoint(uint32_t fighter, uint16_t kind, int32_t point, uint32_t colour) {
  if (TimelineWork* w = TimelineNode(fighter, kind); w != nullptr) {
    w->point = point;
    // The colour is copied into the node, so the caller's vector need not outlive the call. With
    // an empty pool its address is not read.
    w->colour = *rex::GuestPtr<Vec4>(colour);
  }
}

}  // namespace

void FxSpawnTimelineA(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineB(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineC(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineD(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineE(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineF(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineG(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineH(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineI(uint32_t fighter) {
  if (TimelineWork* w = TimelineNode(fighter, kFxKindOwnTimeline); w != nullptr) w->point = kTimelineFollowPoint;
}
void FxSpawnTimelineK(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineP(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineQ(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineR(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineS(uint32_t fighter) {
  if (TimelineWork* w = TimelineNode(fighter, kFxKindOwnTimeline); w != nullptr) w->point = kTimelineFollowPoint;
}
void FxSpawnTimelineT(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineU(uint32_t fighter) { TimelineOwn(fighter); }
void FxSpawnTimelineV(uint32_t fighter) { TimelineOwn(fighter); }

// Returns the address of the work area, not of the node, so it cannot be passed on where a node is
// expected.
uint32_t FxSpawnTimelineJ(uint32_t fighter) {
  TimelineWork* w = TimelineNode(fighter, kFxKindOwnTimeline);
  return w != nullptr ? rex::GuestAddressOf(w) : 0u;
}

// Differs from M in the kind mask alone, which keeps the two apart when nodes are looked up by
// kind.
void FxSpawnTimelineL(uint32_t fighter, int32_t point, uint32_t colour) {
  TimelineAtPoint(fighter, kFxKindTimelineL, point, colour);
}
void FxSpawnTimelineM(uint32_t fighter, int32_t point, uint32_t colour) {
  TimelineAtPoint(fighter, kFxKindTimelineM, point, colour);
}
// Takes a value in place of a reference point and leaves the point word unwritten.
void FxSpawnTimelineN(uint32_t fighter, uint32_t colour, float value) {
  if (TimelineWork* w = TimelineNode(fighter, kFxKindTimelineN); w != nullptr) {
    w->colour = *rex::GuestPtr<Vec4>(colour);
    w->value = value;
  }
}

// The empty body is enough, since the node's id, kind and work words are all written at the spawn.
void FxTimelineHold(uint32_t /*node*/) {}

REX_FUNC(FxSpawnTimelineA);
REX_FUNC(FxSpawnTimelineB);
REX_FUNC(FxSpawnTimelineC);
REX_FUNC(FxSpawnTimelineD);
REX_FUNC(FxSpawnTimelineE);
REX_FUNC(FxSpawnTimelineF);
REX_FUNC(FxSpawnTimelineG);
REX_FUNC(FxSpawnTimelineH);
REX_FUNC(FxSpawnTimelineI);
REX_FUNC(FxSpawnTimelineK);
REX_FUNC(FxSpawnTimelineP);
REX_FUNC(FxSpawnTimelineJ);
REX_FUNC(FxSpawnTimelineQ);
REX_FUNC(FxSpawnTimelineR);
REX_FUNC(FxSpawnTimelineS);
REX_FUNC(FxSpawnTimelineT);
REX_FUNC_AT(FxSpawnTimelineU, 0x82108AA8);
REX_FUNC(FxSpawnTimelineV);
REX_FUNC(FxSpawnTimelineL);
REX_FUNC(FxSpawnTimelineM);
REX_FUNC(FxSpawnTimelineN);
// TimelineNode stores this task in the node as a guest address, so it is registered beside the
// spawners.
REX_FUNC(FxTimelineHold);
