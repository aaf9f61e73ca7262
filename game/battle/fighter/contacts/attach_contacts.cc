// The attach points of both fighters: carried to their bones' world positions
// each frame, and tested against the opponent. An opponent's kind-1 or kind-2
// point touching one of the fighter's reference points is a hit that hands the
// fighter the point's reaction block; the fighter's own kind-4 points touching
// an opponent point are a contact. A point that touches is closed at once.
#include <cstdint>

#include "game/battle/battle_log.h"
#include "game/battle/command/command_state.h"
#include "game/battle/fighter/contacts/fighter_contacts.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/data/file_range.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::fighter::ImageFloat;

FighterWork& AttachFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
const AttachPoint& AttachNode(uint32_t node) { return *rex::GuestPtr<AttachPoint>(node); }
const AttachPointDesc& AttachDesc(uint32_t node) { return *rex::GuestPtr<AttachPointDesc>(AttachNode(node).desc); }

// A stored radius of 0 selects the default radius, so no point is without reach.
float AttachRadius(const AttachPointDesc& desc) {
  const float r = static_cast<float>(desc.radius) * ImageFloat(qvr1::fighter::kAttachUnitScale);
  return r == 0.0f ? ImageFloat(qvr1::fighter::kAttachDefaultRadius) : r;
}

// Compares squares to avoid a root. A distance equal to the reach counts as touching: 0.5 against
// 0.5 tests 0.25 > 0.25, which fails. The node's address serves as a vector here because its
// position comes first.
bool AttachTouches(uint32_t a, uint32_t b, float reach) { return !(VecDistanceSq(a, b) > reach * reach); }

// Removes by the descriptor's id. Both callers return without following the node's links again,
// and anything needed from the node must be read beforehand.
void AttachClose(FighterWork& owner, uint32_t node) {
  AttachPointRemove(rex::GuestAddressOf(&owner.motion), AttachDesc(node).id);
}

void AttachContactPoint(FighterWork& f, uint32_t from, uint32_t to) {
  VecLerp(rex::GuestAddressOf(&f.camera_point), from, to, ImageFloat(qvr1::fighter::kAttachContactShare));
}

// The reaction block a hit by the key hands over; 0 (logged) when the block
// does not lie inside the file of the owner's motion table.
uint32_t AttachReactionBlock(const FighterWork& owner, const AttachPointDesc& desc) {
  // The table's own extent is checked before its block offset is read, and then the block itself.
  // A refusal is caught here, so bad data loses one hit instead of stopping the battle.
  const uint32_t table = owner.motion_table;
  try {
    const FileRange range(table);
    range.Require(table, sizeof(MotionTable), "the motion table");
    const uint64_t block = uint64_t{rex::GuestPtr<MotionTable>(table)->reaction_blocks} +
                           uint64_t{qvr1::fighter::kReactionBlockSize} * desc.reaction_block;
    range.Require(static_cast<uint32_t>(block), qvr1::fighter::kReactionBlockSize, "the reaction block");
    return static_cast<uint32_t>(block);
  } catch (const FileRefused& refused) {
    BattleLog().error("battle: attach point {} of fighter {} names reaction block {}, which is refused: {}",
                      int32_t{desc.id}, int32_t{owner.player_index}, uint32_t{desc.reaction_block}, refused.what());
    return 0;
  }
}

// The kind-1 or kind-2 test of the opponent's points against the fighter's reference points.
int32_t AttachCheckHits(uint32_t fighter, uint16_t kind) {
  FighterWork& f = AttachFighter(fighter);
  // Cleared before the opponent test, so a level from an earlier check never lingers;
  // hit_reactions keeps its old value.
  f.hit_level = 0;
  if (f.opponent == 0u) return 0;
  FighterWork& o = AttachFighter(f.opponent);
  const bool kind1 = kind == kAttachKind1;
  for (uint32_t node = o.motion.attach_head; node != 0u; node = AttachNode(node).next) {
    const AttachPointDesc& desc = AttachDesc(node);
    // The kind is a set of bits, so one point can take part in more than one test.
    if ((desc.kind & kind) == 0) continue;
    // Happens for every kind-1 point reached in the list, before any distance is measured, so an
    // attack that misses still marks its owner and sets the fighter's command limits.
    if (kind1) {
      o.kind1_marked = 1;
      CommandStateSetLimits(rex::GuestAddressOf(&f.command));
    }
    const float r = AttachRadius(desc);
    for (int32_t k = 0; k < kFighterRefPointCount; ++k) {
      // Without a character row all radii are 0. The kind-1 test then skips every reference point,
      // while the kind-2 test still works with the attach point's own radius.
      const float radius = f.character_row == 0u
                               ? 0.0f
                               : rex::Load<float>(f.character_row + qvr1::fighter::kCharParamsRefRadii + 4u * k);
      if (kind1 && !(radius > 0.0f)) continue;
      const uint32_t point = rex::GuestAddressOf(&f.ref_points[k]);
      if (!AttachTouches(point, node, radius + r)) continue;
      const uint32_t block = AttachReactionBlock(o, desc);
      // A kind-1 hit measures the contact from the reference point that was touched, a kind-2 hit
      // from reference point 1 whichever was touched.
      const uint32_t from = rex::GuestAddressOf(&f.ref_points[kind1 ? k : 1]);
      AttachContactPoint(f, from, node);
      // Closed even when the block was refused, so the same bad point is not tried and logged
      // again on the next check. The block and the contact point are taken first because both read
      // the node or its descriptor.
      AttachClose(o, node);
      if (block == 0u) return 0;
      f.hit_level = static_cast<int16_t>(kind1 ? 1 : 2);
      f.hit_reactions = block;
      return 1;
    }
  }
  return 0;
}

}  // namespace

void FighterUpdateAttachPoints(uint32_t fighter) {
  FighterWork& f = AttachFighter(fighter);
  // Without a model or bone list the points keep their last positions, and the contact tests go on
  // using those.
  if (f.model_instance == 0u || f.bone_source == 0u) return;
  const ModelInstance& model = InstanceAt(f.model_instance);
  const auto* bones = rex::GuestPtr<rex::be<int16_t>>(f.bone_source);
  const float scale = ImageFloat(qvr1::fighter::kAttachUnitScale);
  // The low 16 bits are taken as signed, so 0xC000 counts as -16384 and turns the other way.
  const float angle =
      static_cast<float>(static_cast<int16_t>(f.facing & 0xFFFFu)) * ImageFloat(qvr1::fighter::kAngleToRadians);
  for (uint32_t node = f.motion.attach_head; node != 0u; node = AttachNode(node).next) {
    const AttachPointDesc& desc = AttachDesc(node);
    // The unsigned cast lets one comparison reject negative slots too: -1 becomes 65535.
    const auto slot = static_cast<uint16_t>(desc.bone_slot);
    const int32_t bone = slot < kFighterRefPointCount ? int32_t{bones[slot]} : -1;
    // Covers a bad slot and a bone beyond the model alike, before the bone indexes the world
    // matrices. Only this point is skipped; the rest are still moved.
    if (bone < 0 || bone >= model.node_count) {
      BattleLog().error("battle: attach point {} of fighter {} names bone slot {}, which its model lacks; it stays",
                        int32_t{desc.id}, int32_t{f.player_index}, slot);
      continue;
    }
    // The offset is applied last, so it lies in the bone's space; the bone's matrix, the facing
    // and the fighter's position then carry it into the world. Saving and restoring around each
    // point keeps one from building on another and leaves the caller's matrix as it was.
    MatrixSaveCurrent(0);
    MatrixIdentity(0);
    MatrixTranslate(rex::GuestAddressOf(&f.position));
    MatrixRotateY(angle);
    MatrixPreMultiply(model.world.address() + static_cast<uint32_t>(bone) * sizeof(Matrix44));
    MatrixTranslateXYZ(static_cast<float>(desc.offsets[0]) * scale, static_cast<float>(desc.offsets[1]) * scale,
                       static_cast<float>(desc.offsets[2]) * scale);
    MatrixGetTranslation(node);
    MatrixRestoreSaved();
  }
}

int32_t FighterCheckKind2Hits(uint32_t fighter) { return AttachCheckHits(fighter, kAttachKind2); }

int32_t FighterCheckKind1Hits(uint32_t fighter) { return AttachCheckHits(fighter, kAttachKind1); }

int32_t FighterCheckKind4Contacts(uint32_t fighter) {
  FighterWork& f = AttachFighter(fighter);
  if (f.opponent == 0u) return 0;
  FighterWork& o = AttachFighter(f.opponent);
  // The first touching pair in list order wins, not the nearest one.
  for (uint32_t a = f.motion.attach_head; a != 0u; a = AttachNode(a).next) {
    const AttachPointDesc& desc_a = AttachDesc(a);
    if ((desc_a.kind & kAttachKind4) == 0) continue;
    const float ra = AttachRadius(desc_a);
    for (uint32_t b = o.motion.attach_head; b != 0u; b = AttachNode(b).next) {
      const AttachPointDesc& desc_b = AttachDesc(b);
      // The opponent's kind-2 points are left to the kind-2 hit test, even when they also carry
      // kind 4.
      if ((desc_b.kind & kAttachKind2) != 0) continue;
      if (!AttachTouches(b, a, ra + AttachRadius(desc_b))) continue;
      // 2 means both points are kind 4, 1 that only the fighter's is. It is worked out before the
      // points are closed, since it reads the descriptor.
      const int32_t result = (desc_b.kind & kAttachKind4) != 0 ? 2 : 1;
      AttachContactPoint(f, b, a);
      AttachClose(f, a);
      // Both points are closed, so one touch is reported once and neither can touch again.
      AttachClose(o, b);
      return result;
    }
  }
  return 0;
}

REX_FUNC(FighterUpdateAttachPoints);
REX_FUNC(FighterCheckKind2Hits);
REX_FUNC(FighterCheckKind1Hits);
REX_FUNC(FighterCheckKind4Contacts);
