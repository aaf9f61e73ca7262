/*
 * Creates the nodes that run the timelines. A public function chooses the update function and the
 * node kind, TimelineNode allocates the node and fills in what all timelines share, and any extra
 * arguments are then written to the work area. The caller gets the work area's guest address, or 0
 * when no node could be had. No timeline runs during the spawn; it is only stored in the node's
 * update field.
 */
#include "game/battle/effect_types/timeline_spawners.h"

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_types/timeline_emitters.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/battle/effect_types/timeline_k.h"
#include "game/battle/effect_types/timeline_u.h"
#include "game/battle/effect_types/timelines_ab.h"
#include "game/battle/effect_types/timelines_cde.h"
#include "game/battle/effect_types/timelines_gop.h"
#include "game/battle/effect_types/timelines_lmn.h"
#include "game/battle/effect_types/timelines_rst.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// The value every timeline node's life takes (the image's -1.0: no end by age).
constexpr uint32_t kTimelineLife = qvr1::fx::kImageMinusOne;
// The reference point that timelines I and P follow.
constexpr int32_t kTlFollowPoint = 15;

// Writes the node's update and lifetime and the work area's fighter, nothing else. A timeline that
// reads spawn_word, spawn_vec or spawn_float needs its spawner to set them after this returns.
TimelineWork* TimelineNode(uint32_t fighter, uint16_t kind, uint32_t update) {
  const int16_t id = static_cast<int16_t>(FxFighterAt(fighter).player_index);
  const uint32_t node = FxNodeAlloc(id, kind);
  // Leaves before anything is written, so callers must test the pointer before they add arguments.
  if (node == 0u) return nullptr;
  FxNode& n = FxNodeAt(node);
  n.update = update;
  n.lifetime = qvr1::fx::FxImageFloat(kTimelineLife);
  TimelineWork* w = rex::GuestPtr<TimelineWork>(FxNodePayload(node));
  w->fighter = fighter;
  return w;
}

// The address is that of the payload, not of the node: with the work area at node +32, a node at
// 0x1000 gives 0x1020.
uint32_t WorkAddress(const TimelineWork* w) { return w != nullptr ? rex::GuestAddressOf(w) : 0u; }

// The function is a template argument because GuestAddressOfFunction takes it as one, so a
// run-time pointer would not do.
template <void (*Timeline)(uint32_t)>
uint32_t TimelinePlain(uint32_t fighter) {
  return WorkAddress(TimelineNode(fighter, kFxKindOwnTimeline, rex::GuestAddressOfFunction<Timeline>()));
}

// Same as TimelinePlain, plus the point to follow in spawn_word.
template <void (*Timeline)(uint32_t)>
uint32_t TimelineFollowing(uint32_t fighter) {
  TimelineWork* w = TimelineNode(fighter, kFxKindOwnTimeline, rex::GuestAddressOfFunction<Timeline>());
  if (w != nullptr) w->spawn_word = kTlFollowPoint;
  return WorkAddress(w);
}

// Shared by L and M, which differ here only in kind and update function.
uint32_t TimelineAtPoint(uint32_t fighter, uint16_t kind, uint32_t update, int32_t point, uint32_t colour) {
  TimelineWork* w = TimelineNode(fighter, kind, update);
  if (w != nullptr) {
    w->spawn_word = point;
    // Copies the four floats now, so later changes to the caller's colour do not reach the node.
    // The colour is read only if a node was allocated.
    w->spawn_vec = *rex::GuestPtr<Vec4>(colour);
  }
  return WorkAddress(w);
}

}  // namespace

uint32_t FxSpawnTimelineA(uint32_t fighter) { return TimelinePlain<&FxTimelineA>(fighter); }
uint32_t FxSpawnTimelineB(uint32_t fighter) { return TimelinePlain<&FxTimelineB>(fighter); }
uint32_t FxSpawnTimelineC(uint32_t fighter) { return TimelinePlain<&FxTimelineC>(fighter); }
uint32_t FxSpawnTimelineD(uint32_t fighter) { return TimelinePlain<&FxTimelineD>(fighter); }
uint32_t FxSpawnTimelineE(uint32_t fighter) { return TimelinePlain<&FxTimelineE>(fighter); }
uint32_t FxSpawnTimelineF(uint32_t fighter) { return TimelinePlain<&FxTimelineF>(fighter); }
uint32_t FxSpawnTimelineG(uint32_t fighter) { return TimelinePlain<&FxTimelineG>(fighter); }
uint32_t FxSpawnTimelineH(uint32_t fighter) { return TimelinePlain<&FxTimelineH>(fighter); }
uint32_t FxSpawnTimelineI(uint32_t fighter) { return TimelineFollowing<&FxTimelineI>(fighter); }
uint32_t FxSpawnTimelineJ(uint32_t fighter) { return TimelinePlain<&FxTimelineJ>(fighter); }
uint32_t FxSpawnTimelineK(uint32_t fighter) { return TimelinePlain<&FxTimelineK>(fighter); }
uint32_t FxSpawnTimelineO(uint32_t fighter) { return TimelinePlain<&FxTimelineO>(fighter); }
uint32_t FxSpawnTimelineP(uint32_t fighter) { return TimelineFollowing<&FxTimelineP>(fighter); }
uint32_t FxSpawnTimelineQ(uint32_t fighter) { return TimelinePlain<&FxTimelineQ>(fighter); }
uint32_t FxSpawnTimelineR(uint32_t fighter) { return TimelinePlain<&FxTimelineR>(fighter); }
uint32_t FxSpawnTimelineS(uint32_t fighter) { return TimelinePlain<&FxTimelineS>(fighter); }
uint32_t FxSpawnTimelineT(uint32_t fighter) { return TimelinePlain<&FxTimelineT>(fighter); }
uint32_t FxSpawnTimelineU(uint32_t fighter) { return TimelinePlain<&FxTimelineU>(fighter); }

uint32_t FxSpawnTimelineL(uint32_t fighter, int32_t point, uint32_t colour) {
  return TimelineAtPoint(fighter, kFxKindTimelineL, rex::GuestAddressOfFunction<&FxTimelineL>(), point, colour);
}
uint32_t FxSpawnTimelineM(uint32_t fighter, int32_t point, uint32_t colour) {
  return TimelineAtPoint(fighter, kFxKindTimelineM, rex::GuestAddressOfFunction<&FxTimelineM>(), point, colour);
}
// Takes no point, so spawn_word is not written; the value goes to spawn_float, a separate field,
// and TimelineAtPoint does not fit.
uint32_t FxSpawnTimelineN(uint32_t fighter, uint32_t colour, float value) {
  TimelineWork* w = TimelineNode(fighter, kFxKindTimelineN, rex::GuestAddressOfFunction<&FxTimelineN>());
  if (w != nullptr) {
    w->spawn_vec = *rex::GuestPtr<Vec4>(colour);
    w->spawn_float = value;
  }
  return WorkAddress(w);
}

// Listed by rising guest address and not by letter, which is why K follows T and U comes last.
REX_FUNC_AT(FxSpawnTimelineA, 0x82104338);
REX_FUNC_AT(FxSpawnTimelineB, 0x82104398);
REX_FUNC_AT(FxSpawnTimelineC, 0x821043F8);
REX_FUNC_AT(FxSpawnTimelineD, 0x82104458);
REX_FUNC_AT(FxSpawnTimelineE, 0x821044B8);
REX_FUNC_AT(FxSpawnTimelineF, 0x82104518);
REX_FUNC_AT(FxSpawnTimelineG, 0x82104578);
REX_FUNC_AT(FxSpawnTimelineH, 0x821048F0);
REX_FUNC_AT(FxSpawnTimelineI, 0x82104950);
REX_FUNC_AT(FxSpawnTimelineJ, 0x821049B8);
REX_FUNC_AT(FxSpawnTimelineO, 0x82104A18);
REX_FUNC_AT(FxSpawnTimelineP, 0x82104A78);
REX_FUNC_AT(FxSpawnTimelineQ, 0x82104AE0);
REX_FUNC_AT(FxSpawnTimelineR, 0x82104B40);
REX_FUNC_AT(FxSpawnTimelineS, 0x82104BA0);
REX_FUNC_AT(FxSpawnTimelineT, 0x821051B0);
REX_FUNC_AT(FxSpawnTimelineK, 0x821054F0);
REX_FUNC_AT(FxSpawnTimelineL, 0x82105788);
REX_FUNC_AT(FxSpawnTimelineM, 0x821057F8);
REX_FUNC_AT(FxSpawnTimelineN, 0x82105868);
REX_FUNC_AT(FxSpawnTimelineU, 0x82108AA8);
