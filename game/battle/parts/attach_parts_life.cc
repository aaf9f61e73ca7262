/*
 * Creates, restarts, re-captures and ends the tasks that move the attached parts. The control task
 * holds the number of parts created, and that number is also the index of the next part in both
 * gAttachPartTasks and gAttachPartWork. AttachPartsInit has to run before any part can be created.
 * CreatePart checks a definition against the model and lets ChainBuild fill the part's block. From
 * then on a part's state goes through AttachPartPrologue, which can switch the task to
 * AttachPartRestartState, and that state switches it back.
 */
#include "game/battle/parts/attach_parts_life.h"

#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/parts/attach_parts_ops.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/battle/parts/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/quaternion.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The control task's one work word: the number of part tasks created so far.
rex::be<uint32_t>& CreatedCount(uint32_t control) { return rex::GuestPtr<TaskRecord>(control)->work[0]; }

int32_t PlayerOf(uint32_t fighter) { return rex::GuestPtr<FighterWork>(fighter)->player_index; }

// Zeroing the task words only forgets the handles and ends no task, so AttachPartsReset runs
// AttachPartsKillAll before it comes here.
void ClearParts() {
  std::memset(static_cast<void*>(gAttachPartWork.get()), 0, sizeof(AttachPartBlocks));
  std::memset(static_cast<void*>(gAttachPartTasks.get()), 0, sizeof(AttachPartTaskWords));
}

// The record's world position from the node's model-space matrix under the
// base, with the history's previous position the same.
void CapturePosition(AttachPartNode& r, uint32_t instance, uint32_t base) {
  AttachPartNodeWorldPosition(AttachAddress(r.position), instance, r.node, base);
  // A chain link takes its old direction from the child's position minus the upper record's
  // previous one. With both freshly captured, that direction is the captured pose's and holds
  // nothing of earlier motion.
  r.previous = r.position;
}

void ReferenceAngles(AttachPartNode& r) {
  // Guest addresses count bytes, so a + 4 and a + 8 are the second and third of the consecutive
  // angles.
  const uint32_t a = AttachAddress(r.reference_angles[0]);
  QuatToEuler(a, a + 4u, a + 8u, AttachAddress(r.reference));
}

// Position, current rotation (the pose's), reference rotation and angles of a record.
void CaptureFromPose(AttachPartNode& r, uint32_t instance, uint32_t base) {
  CapturePosition(r, instance, base);
  // The order matters: the reference is made from the rotation just copied, and the angles from
  // that reference, so all three describe the same pose afterwards.
  MatrixCopy(AttachAddress(r.rotation), InstanceAt(instance).pose_ptr[r.node]);
  QuatFromMatrix(AttachAddress(r.reference), AttachAddress(r.rotation));
  ReferenceAngles(r);
}

// The nodes of the chain from `node` (it, its descendants), counted up to one
// past the limit; a node index outside the model counts as past the limit.
int32_t ChainSize(uint32_t node, int32_t node_count, int32_t seen) {
  // The limit also bounds the recursion, since each visited node raises seen by one.
  while (node != 0u && seen <= kAttachPartNodeMax) {
    const HierNode& n = *rex::GuestPtr<HierNode>(node);
    // Returning a value past the limit ends the loops of all enclosing calls too, so the caller
    // sees one clear "too large".
    if (n.index < 0 || n.index >= node_count) return kAttachPartNodeMax + 1;
    // Started with seen = 1 for the root, a first child gives 2, its own child 3, and the first
    // child's sibling 4.
    seen = ChainSize(n.child, node_count, seen + 1);
    node = n.sibling;
  }
  return seen;
}

// Fills the records of one block from the model hierarchy. It does no bounds checks of its own:
// the chain must have passed ChainSize and the definition DefinitionFits, and the block must be
// zeroed, so that count starts at 0 and unset child and sibling addresses read as "none".
struct ChainBuild {
  AttachPartWork& block;
  uint32_t instance;
  uint32_t base;
  const AttachPartDef& def;
  uint32_t model;

  // Gives the same record until Fill raises count, so a record taken here must be filled before
  // the next one is taken.
  AttachPartNode& Next() { return block.nodes[block.count]; }

  // Fills the record for the node: its index, position, rotations and the
  // body nodes of the part's spheres and links (-1 for names the model lacks).
  void Fill(AttachPartNode& r, const HierNode& n) {
    r.node = n.index;
    CaptureFromPose(r, instance, base);
    for (int32_t i = 0; i < def.sphere_count; ++i) {
      r.spheres[i].node = ModelFindNode(model, AttachAddress(def.spheres[i].node));
      r.spheres[i].sphere = AttachAddress(def.spheres[i]);
    }
    for (int32_t i = 0; i < def.link_count; ++i) {
      r.links[i].node = ModelFindNode(model, AttachAddress(def.links[i].node));
      r.links[i].link = AttachAddress(def.links[i]);
    }
    block.count = block.count + 1;
  }

  // Fills the record for the node, then its descendants, then its next
  // siblings with theirs: the records come in depth-first pre-order.
  void Add(const HierNode* n, AttachPartNode* r) {
    // Children recurse and siblings loop. If the first node takes record 1 and has a child, that
    // child takes 2, and the first node's sibling takes 3.
    for (;;) {
      Fill(*r, *n);
      if (n->child != 0u) {
        AttachPartNode& c = Next();
        r->child = AttachAddress(c);
        c.parent = AttachAddress(*r);
        Add(n->child.get(), &c);
      }
      if (n->sibling == 0u) return;
      AttachPartNode& s = Next();
      r->sibling = AttachAddress(s);
      // Siblings share the parent's address; they are reached from the parent through its first
      // child and then the sibling addresses.
      s.parent = r->parent;
      n = n->sibling.get();
      r = &s;
    }
  }

  // Record 0 for the root node, then the chain below it; the root's siblings are not part of it.
  void Setup(const HierNode& root) {
    Fill(block.nodes[0], root);
    if (root.child == 0u) return;
    // The first child is linked here because Add on the root itself would follow the root's
    // siblings.
    AttachPartNode& c = Next();
    block.nodes[0].child = AttachAddress(c);
    c.parent = AttachAddress(block.nodes[0]);
    Add(root.child.get(), &c);
  }
};

// Whether the definition keeps to the records' limits; logged when not.
bool DefinitionFits(const AttachPartDef& def, int32_t part) {
  // Fill uses these counts as loop bounds over each record's sphere and link entries, so a count
  // past the limit would write outside them. Negative counts are refused too.
  if (def.sphere_count >= 0 && def.sphere_count <= kAttachPartSphereMax && def.link_count >= 0 &&
      def.link_count <= kAttachPartLinkMax) {
    return true;
  }
  BattleLog().error(
      "battle: attached part {} has {} spheres and {} links, more than the {} each a part holds; "
      "it is not created",
      part, int32_t{def.sphere_count}, int32_t{def.link_count}, kAttachPartSphereMax);
  return false;
}

// Creates the part task of definition `part` on the slot's instance, unless
// the model lacks its root, the chain or the definition is too large, or all
// 32 parts are in use.
void CreatePart(uint32_t fighter, int16_t slot, uint32_t instance, int32_t part) {
  const int32_t player = PlayerOf(fighter);
  if (part < 0 || part >= kAttachPartDefCount) {
    BattleLog().error("battle: fighter {} slot {} names attached part {}, outside the {} definitions; it is skipped",
                      player, slot, part, kAttachPartDefCount);
    return;
  }
  const AttachPartDef& def = gAttachPartDefs->defs[part];
  const ModelInstance& model = InstanceAt(instance);
  const int32_t node = ModelFindNode(model.model, AttachAddress(def.root));
  // Node 0, the model's own root, is refused just like a name that is not found; the warning tells
  // the two apart.
  if (node <= 0) {
    BattleLog().warn("battle: fighter {} slot {}: attached part {}'s root node {} is {} the model; it is skipped",
                     player, slot, part, std::string_view(def.root, strnlen(def.root, sizeof(def.root))),
                     node == 0 ? "the root of" : "not in");
    return;
  }
  if (!DefinitionFits(def, part)) return;
  const HierNode& root = rex::GuestPtr<ModelData>(model.model)->nodes.get()[node];
  // The count starts at 1 for the part's root and goes on from its child, so the root's siblings
  // are left out, as in ChainBuild::Setup.
  const int32_t size = ChainSize(root.child, model.node_count, 1);
  if (size > kAttachPartNodeMax) {
    BattleLog().error("battle: fighter {} slot {}: attached part {}'s chain has more than {} nodes; it is not created",
                      player, slot, part, kAttachPartNodeMax);
    return;
  }
  const uint32_t control = *gAttachPartControl;
  const uint32_t k = CreatedCount(control);
  if (k >= static_cast<uint32_t>(kAttachPartMax)) {
    BattleLog().error(
        "battle: fighter {} slot {}: attached part {} would be part {}, past the {} a battle holds; it "
        "is not created",
        player, slot, part, k + 1, kAttachPartMax);
    return;
  }
  const uint32_t task = TaskCreateNamed(def.state, 0, kAttachPartTask.priority, kAttachPartTask.group_bits,
                                        kAttachPartTask.class_bits, kAttachPartTaskName);
  // The created count has not been raised yet, so after a failure the next part uses the same
  // index k.
  if (task == 0u) return;
  gAttachPartTasks->tasks[k] = task;
  AttachPartWork& block = gAttachPartWork->blocks[k];
  // Clears what an earlier part may have left at this index; ChainBuild relies on the zero count
  // and addresses.
  block = AttachPartWork{};
  AttachPartTaskWorkOf(task) = AttachPartTaskWork{AttachAddress(block), 0u};
  block.fighter = fighter;
  block.slot = slot;
  block.instance = instance;
  // Every record gets the definition, used or not: a chain link reads it from the child's record,
  // and the restart state from record 0.
  for (AttachPartNode& r : block.nodes) r.def = AttachAddress(def);
  rex::GuestLocal<Matrix44> base;
  AttachPartFighterBase(base.address(), fighter);
  ChainBuild{block, instance, base.address(), def, model.model}.Setup(root);
  // Raised last, so the count covers only parts whose block is filled.
  CreatedCount(control) = k + 1;
}

// Whether the part's slot and instance are both the fighter's shown ones.
bool Shown(const AttachPartWork& block, const FighterWork& f) {
  return block.slot == f.model_slot && block.instance == f.model_instance;
}

}  // namespace

bool AttachPartPaused() {
  const BattleWork* work = BattleWorkGet();
  // Without battle work the parts count as not paused.
  return work != nullptr && BattlePaused(*work);
}

int32_t AttachPartsInit(uint32_t /*task*/) {
  const uint32_t control =
      TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), rex::GuestAddressOfFunction<&AttachPartsKillAll>(),
                      kAttachPartControlTask.priority, kAttachPartControlTask.group_bits,
                      kAttachPartControlTask.class_bits, kAttachPartControlName);
  *gAttachPartControl = control;
  *gAttachPartTuning = kAttachPartTuning;
  ClearParts();
  return 1;
}
REX_FUNC(AttachPartsInit);

// Takes the control as an argument and does not need the global. Each handle is zeroed once its
// task is ended, so a second call finds nothing to kill. The created count stays as it is;
// AttachPartsReset sets it back.
void AttachPartsKillAll(uint32_t control) {
  const uint32_t count = CreatedCount(control);
  for (uint32_t k = 0; k < count && k < static_cast<uint32_t>(kAttachPartMax); ++k) {
    rex::be<uint32_t>& task = gAttachPartTasks->tasks[k];
    if (task != 0u) TaskKill(task);
    task = 0u;
  }
}
REX_FUNC(AttachPartsKillAll);

void AttachPartsTerm() {
  const uint32_t control = *gAttachPartControl;
  if (control == 0u) return;
  // Killing the control runs its exit function, AttachPartsKillAll, which ends the part tasks.
  // With the global zeroed next, another call returns early and AttachPartsCreate refuses to work.
  TaskKill(control);
  *gAttachPartControl = 0u;
}
REX_FUNC(AttachPartsTerm);

// Keeps the control task and empties everything under it: the tasks end while their handles are
// still known, then the count returns to 0 so that the next part takes index 0 again.
void AttachPartsReset() {
  const uint32_t control = *gAttachPartControl;
  if (control != 0u) {
    AttachPartsKillAll(control);
    CreatedCount(control) = 0u;
  }
  ClearParts();
}
REX_FUNC(AttachPartsReset);

void AttachPartsStart() {
  AttachPartsReset();
  AttachPartsCreateBoth();
}
REX_FUNC(AttachPartsStart);

void AttachPartsCreateBoth() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  // Both fighters draw on the same created count, so the first fighter's parts take the lower
  // indices, and when the total runs out it is the second fighter who goes short.
  AttachPartsCreate(AttachAddress(work->fighters[0]));
  AttachPartsCreate(AttachAddress(work->fighters[1]));
}
REX_FUNC(AttachPartsCreateBoth);

void AttachPartsCreate(uint32_t fighter) {
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  if (*gAttachPartControl == 0u) {
    BattleLog().error("battle: fighter {}'s attached parts are created before their control is set up; none are",
                      int32_t{f.player_index});
    return;
  }
  if (f.character_row == 0u) return;
  const int32_t set = int32_t{f.character} * kAttachPartVariants + int32_t{f.variant};
  // The variant is tested by itself because a bad one can still give a valid set number: character
  // 2 with variant kAttachPartVariants lands on the set of character 3, variant 0.
  if (f.variant < 0 || f.variant >= kAttachPartVariants || set < 0 || set >= kAttachPartSetCount) {
    BattleLog().error("battle: fighter {} (character {}, variant {}) has no attached-part set; it gets no parts",
                      int32_t{f.player_index}, int32_t{f.character}, int32_t{f.variant});
    return;
  }
  const AttachPartSet& parts = gAttachPartSets->sets[set];
  const int32_t slots = rex::GuestPtr<CharacterRow>(f.character_row)->model_slots;
  for (int16_t i = 0; i < slots && i < kAttachPartSlots; ++i) {
    const uint32_t instance = f.slot_instances[i];
    const int32_t count = parts.slots[i].count;
    // An empty slot or one without parts is passed over, and the later slots are still handled.
    if (instance == 0u || count <= 0) continue;
    if (count > kAttachPartsPerSlot) {
      BattleLog().error("battle: attached-part set {} gives slot {} {} parts; the first {} are created", set, i, count,
                        kAttachPartsPerSlot);
    }
    for (int32_t j = 0; j < count && j < kAttachPartsPerSlot; ++j)
      CreatePart(fighter, i, instance, parts.slots[i].parts[j]);
  }
}
REX_FUNC(AttachPartsCreate);

uint32_t AttachPartPrologue(uint32_t task) {
  if (AttachPartPaused()) return 0u;
  AttachPartTaskWork& w = AttachPartTaskWorkOf(task);
  const AttachPartWork& block = AttachBlockAt(w.block);
  const FighterWork& f = *rex::GuestPtr<FighterWork>(block.fighter);
  if (block.slot != f.model_slot && block.instance != f.model_instance) {
    // The new update function takes effect from the task's next run; this frame ends with 0.
    w.restarting = 1u;
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&AttachPartRestartState>();
    return 0u;
  }
  // An empty slot also gives 0, so the callers' one test for zero covers it. The mask keeps the
  // index inside the array and relies on kAttachPartSlots being a power of two.
  return f.slot_instances[block.slot & (kAttachPartSlots - 1)];
}

void AttachPartRestartState(uint32_t task) {
  if (AttachPartPaused()) return;
  AttachPartTaskWork& w = AttachPartTaskWorkOf(task);
  AttachPartWork& block = AttachBlockAt(w.block);
  const FighterWork& f = *rex::GuestPtr<FighterWork>(block.fighter);
  // The update function is left unchanged, so the test is repeated on the next run.
  if (!Shown(block, f)) return;
  const uint32_t instance = f.slot_instances[block.slot & (kAttachPartSlots - 1)];
  const ModelInstance& model = InstanceAt(instance);
  const HierNode* nodes = rex::GuestPtr<ModelData>(model.model)->nodes.get();
  rex::GuestLocal<Matrix44> base;
  AttachPartFighterBase(base.address(), block.fighter);
  for (int32_t i = 0; i < block.count && i < kAttachPartNodeMax; ++i) {
    AttachPartNode& r = block.nodes[i];
    if (r.node < 0 || r.node >= model.node_count) {
      BattleLog().error("battle: attached part record {} names node {}, outside its model's {} nodes; it is left", i,
                        int32_t{r.node}, int32_t{model.node_count});
      continue;
    }
    // The position comes from the instance's current pose, while the rotation is replaced below by
    // the one from the model file.
    CapturePosition(r, instance, base.address());
    // The reference is the node's rest rotation as the model file holds it.
    r.reference = nodes[r.node].rotation;
    ReferenceAngles(r);
    MatrixFromQuat(AttachAddress(r.rotation), AttachAddress(r.reference), 0u);
  }
  w.restarting = 0u;
  // The definition's state runs from the next update on, not in this call.
  rex::GuestPtr<TaskRecord>(task)->update = AttachDefAt(block.nodes[0].def).state;
}
REX_FUNC(AttachPartRestartState);

// Unlike the restart state, this takes the reference rotation from the current pose and leaves
// each task's state alone. It tests neither the pause nor whether the part's model is shown; only
// ended parts and empty slots are skipped.
void AttachPartsSnapAll() {
  const uint32_t control = *gAttachPartControl;
  if (control == 0u) return;
  const uint32_t count = CreatedCount(control);
  for (uint32_t k = 0; k < count && k < static_cast<uint32_t>(kAttachPartMax); ++k) {
    if (gAttachPartTasks->tasks[k] == 0u) continue;
    AttachPartWork& block = AttachBlockAt(AttachPartTaskWorkOf(gAttachPartTasks->tasks[k]).block);
    const FighterWork& f = *rex::GuestPtr<FighterWork>(block.fighter);
    const uint32_t instance = f.slot_instances[block.slot & (kAttachPartSlots - 1)];
    if (instance == 0u) continue;
    rex::GuestLocal<Matrix44> base;
    AttachPartFighterBase(base.address(), block.fighter);
    for (int32_t i = 0; i < block.count && i < kAttachPartNodeMax; ++i) {
      CaptureFromPose(block.nodes[i], instance, base.address());
    }
  }
}
REX_FUNC(AttachPartsSnapAll);
