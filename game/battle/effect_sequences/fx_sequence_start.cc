/*
 * Starts moving battle effect sequences and runs the per-frame work of three of their four node
 * kinds. Each starter has SequenceTakeSlot fill a slot in the shared table and start the task that
 * holds it, then SequenceNode attach an effect node whose first payload word is the slot's
 * address. From there the slot carries position, velocity and state, and the node tasks read it to
 * draw, grow or emit and to learn when to end. Starters return the node's payload address, or 0
 * when no slot, task or node could be had.
 */
#include "game/battle/effect_sequences/fx_sequence_start.h"

#include <cstring>
#include <string_view>

#include "game/battle/battle_tasks.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

using qvr1::gf::Fma;

// The trail particles' data block in the common row, its parameter, and the emission of a frame.
constexpr int32_t kTrailParticleChunk = 11;
constexpr uint32_t kTrailParticleDataParam = 0x11120;
constexpr int32_t kTrailParticlesPerFrame = 2;
constexpr uint32_t kTrailParticleKind = 2;
// The spin model's view mode, the stride of a motion bank's data parameter and of a hierarchy node.
constexpr uint32_t kSpinViewMode = 1;
constexpr uint32_t kSpinBankParameterStride = 32;
constexpr uint32_t kSpinHierNodeSize = 80;

// What every starter gives its slot.
struct SequencePlan {
  uint32_t fighter;
  // Guest addresses of the start vectors. They are read once while the slot is filled, so a stack
  // local is enough.
  uint32_t position;
  uint32_t velocity;
  int16_t mode;
  int16_t state;
  float hit_radius;
  float lifetime;
  std::string_view task_name;
};

// The taken slot and its started task, or a slot of 0 when none is free.
struct SequenceStarted {
  // A guest address, not a table index, which is why 0 can stand for failure; a task that could
  // not be created gives 0 too.
  uint32_t slot = 0;
  // Kept so that SequenceNode can kill the task when no node is left for it.
  uint32_t task = 0;
};

int16_t SequencePlayerOf(uint32_t fighter) { return static_cast<int16_t>(FxFighterAt(fighter).player_index); }

// A free slot filled from the plan, with its slot task running.
SequenceStarted SequenceTakeSlot(const SequencePlan& plan) {
  const int32_t index = FxSequenceSlotFind();
  if (index < 0) return {};
  const uint32_t task = TaskCreateNamed(
      rex::GuestAddressOfFunction<&FxSequenceSlotTask>(), rex::GuestAddressOfFunction<&FxSequenceTaskExit>(),
      kFxSequenceSlotTask.priority, kFxSequenceSlotTask.group_bits, kFxSequenceSlotTask.class_bits, plan.task_name);
  // Up to here neither the slot nor the active count has changed, so a failed task needs no
  // undoing.
  if (task == 0u) return {};
  *gFxActiveSequences = *gFxActiveSequences + 1;
  FxSequenceSlot& s = gFxSequenceSlots->slot[index];
  const uint32_t slot = rex::GuestAddressOf(&s);
  rex::GuestPtr<TaskRecord>(task)->work[0] = slot;
  // Both vectors are copied out before the slot is cleared, so they survive even if the plan's
  // addresses lie inside that slot.
  const Vec4 position = *rex::GuestPtr<Vec4>(plan.position);
  const Vec4 velocity = *rex::GuestPtr<Vec4>(plan.velocity);
  // Clears what the previous user left. Anything beyond the plan's fields, such as the homing
  // values, has to be written after this.
  std::memset(static_cast<void*>(&s), 0, sizeof(FxSequenceSlot));
  s.state = plan.state;
  s.mode = plan.mode;
  s.owner = SequencePlayerOf(plan.fighter);
  s.lifetime = plan.lifetime;
  s.hit_radius = plan.hit_radius;
  s.elapsed = 0.0f;
  s.position = position;
  s.velocity = velocity;
  return {slot, task};
}

// A homing sequence keeps its start speed and starts with the homing blend.
void SequenceArmHoming(uint32_t slot, int32_t mode) {
  // Runs only after SequenceTakeSlot, whose clearing would wipe these values and which stores the
  // velocity measured here. A velocity of (3, 0, 4, 0) gives a home_speed of 5.
  if (mode != kFxSequenceHome) return;
  FxSequenceSlot& s = FxSequenceSlotAt(slot);
  s.home_speed = VecLength(rex::GuestAddressOf(&s.velocity));
  s.home_blend = qvr1::fx::kStartHomingBlend;
}

// The slot's node, or 0; without a node the slot and its task end at once, so
// no invisible sequence hits.
uint32_t SequenceNode(const SequenceStarted& started, uint32_t update, uint32_t exit, float lifetime) {
  const FxSequenceSlot& s = FxSequenceSlotAt(started.slot);
  const uint32_t node = FxNodeAlloc(s.owner, kFxKindSequence);
  if (node == 0u) {
    TaskKill(started.task);
    return 0u;
  }
  FxNode& n = FxNodeAt(node);
  n.lifetime = lifetime;
  n.update = update;
  n.exit = exit;
  // The link from node to slot: the node tasks read this word back as w.slot on every run.
  rex::Store<uint32_t>(FxNodePayload(node), started.slot);
  return node;
}

// Whether a sibling's node ends with its slot: the spin and wave nodes at a state of 0 or less.
bool SequenceSlotGone(uint32_t node, uint32_t slot) {
  // State -1 counts as gone here, while the trail node still emits on it. After a true result the
  // node has been killed, so callers return at once.
  if (FxSequenceSlotAt(slot).state > 0) return false;
  FxNodeKillOne(node);
  return true;
}

// The flight's direction, or the fighter's facing when the slot stands still.
void SpinDirection(uint32_t out, const FxSequenceSlot& s, uint32_t fighter) {
  // The normalised length doubles as the test: exactly 0 means there is no direction, and the
  // facing then overwrites out.
  if (VecNormalizeTo(out, rex::GuestAddressOf(&s.velocity)) == 0.0f) FxFacingDirection(out, fighter);
}

// The word at `base` + `offset`, or 0 when the base is 0 (a model without that array).
uint32_t SpinWord(uint32_t base, uint32_t offset) { return base == 0u ? 0u : rex::Load<uint32_t>(base + offset); }

// The fighter's model node under the spin, then the part the model's seventh hierarchy node places.
void SpinDrawModel(const FighterWork& f) {
  const uint32_t instance = f.model_instance;
  if (const uint32_t roots = SpinWord(SpinWord(instance, 4u), 20u); roots != 0u) {
    // The index is a signed byte widened before scaling; node 3, for example, lies 240 bytes past
    // the first.
    const int32_t n = static_cast<int8_t>(f.extra_pattern_node);
    HierDrawA(roots + kSpinHierNodeSize * static_cast<uint32_t>(n));
  }
  const uint32_t parts = SpinWord(SpinWord(SpinWord(instance, 0u), 0u), 20u);
  // Both offsets fall in the node of index 6, which starts at 6 * 80 = 480: the placement pointer
  // is its word at 36 (516) and the drawn tree its word at 68 (548). A change of node size or
  // index has to alter both numbers.
  const uint32_t placement = SpinWord(SpinWord(parts, 516u), 8u);
  const uint32_t tree = SpinWord(SpinWord(parts, 548u), 24u);
  // SpinWord passes a 0 down the chain, so one test here covers a missing link at any step. The
  // first model node has been drawn by then.
  if (placement == 0u || tree == 0u) return;
  MatrixPush(0);
  // The placement starts with its rotation quaternion, and its position follows 16 bytes later.
  MatrixRotateQuat(placement, placement + 16u);
  HierDrawA(tree);
  MatrixPop(1);
}

}  // namespace

uint32_t FxSequenceStart(uint32_t fighter, uint32_t position, uint32_t velocity, int32_t mode, int32_t state,
                         float lifetime) {
  const SequenceStarted started =
      SequenceTakeSlot({fighter, position, velocity, static_cast<int16_t>(mode), static_cast<int16_t>(state),
                        qvr1::fx::kStartHitRadius, lifetime, "FxSequence"});
  if (started.slot == 0u) return 0u;
  SequenceArmHoming(started.slot, mode);
  const uint32_t node = SequenceNode(started, rex::GuestAddressOfFunction<&FxSequenceNodeTask>(),
                                     rex::GuestAddressOfFunction<&FxSequenceNodeExit>(), lifetime);
  if (node == 0u) return 0u;
  FxSequenceWork& w = FxSequenceWorkOf(node);
  w.head_size = 1.0f;
  // Ribbon width and the slot's hit radius start from the same constant, so the visible ribbon and
  // the hit size change together.
  w.ribbon_width = qvr1::fx::kStartHitRadius;
  w.width_factor = qvr1::fx::kStartWidthFactor;
  w.alpha_factor = qvr1::fx::kStartAlphaFactor;
  w.interval = qvr1::fx::kStartTrailInterval;
  w.rate_a = qvr1::fx::kStartPhaseRateA;
  w.rate_b = qvr1::fx::kStartPhaseRateB;
  w.blend = 1u;
  // Two entries at the same point give the ribbon a start and an end from the first frame, with no
  // length yet. Head is the index of the last one filled and must agree with count.
  w.ring[0] = FxVecPoolTake(position);
  w.ring[1] = FxVecPoolTake(position);
  w.head = 1;
  w.count = 2;
  return FxNodePayload(node);
}

// Takes mode before velocity, unlike the other starters.
uint32_t FxSequenceStartSpin(uint32_t fighter, uint32_t position, int32_t mode, uint32_t velocity) {
  rex::GuestLocal<Vec4> start;
  // The spin begins one whole velocity ahead: position (10, 0, 5) with velocity (2, 0, 0) starts
  // at (12, 0, 5). W is then taken from the position alone, so the velocity's w cannot alter it.
  VecAddTo(start.address(), position, velocity);
  start->w = rex::GuestPtr<Vec4>(position)->w;
  const SequenceStarted started =
      SequenceTakeSlot({fighter, start.address(), velocity, static_cast<int16_t>(mode), kFxSequenceSpinState,
                        qvr1::fx::kStartHitRadius, qvr1::fx::kSpinLifetime, "FxSequenceSpin"});
  if (started.slot == 0u) return 0u;
  // The node has a lifetime constant of its own, apart from the slot's; SequenceSlotGone is what
  // ties its end to the slot.
  const uint32_t node = SequenceNode(started, rex::GuestAddressOfFunction<&FxSequenceSpinNodeTask>(), 0u,
                                     qvr1::fx::kSpinWaveNodeLifetime);
  return node == 0u ? 0u : FxNodePayload(node);
}

uint32_t FxSequenceStartWave(uint32_t fighter, uint32_t position, uint32_t velocity) {
  // The hit radius starts at 0 and FxSequenceWaveNodeTask widens it. The mode is fixed at 0, so no
  // homing is armed.
  const SequenceStarted started = SequenceTakeSlot(
      {fighter, position, velocity, 0, kFxSequenceWaveState, 0.0f, qvr1::fx::kWaveLifetime, "FxSequenceWave"});
  if (started.slot == 0u) return 0u;
  const uint32_t node = SequenceNode(started, rex::GuestAddressOfFunction<&FxSequenceWaveNodeTask>(), 0u,
                                     qvr1::fx::kSpinWaveNodeLifetime);
  return node == 0u ? 0u : FxNodePayload(node);
}

uint32_t FxSequenceStartTrail(uint32_t fighter, uint32_t position, uint32_t velocity, int32_t mode, float lifetime) {
  const SequenceStarted started =
      SequenceTakeSlot({fighter, position, velocity, static_cast<int16_t>(mode), kFxSequenceTrailState,
                        qvr1::fx::kStartHitRadius, lifetime, "FxSequenceTrail"});
  if (started.slot == 0u) return 0u;
  SequenceArmHoming(started.slot, mode);
  const uint32_t node = SequenceNode(started, rex::GuestAddressOfFunction<&FxSequenceTrailNodeTask>(), 0u, lifetime);
  if (node == 0u) return 0u;
  FxSequenceTrailWork& w = *rex::GuestPtr<FxSequenceTrailWork>(FxNodePayload(node));
  // The lifetime of each particle, not that of the sequence passed in as an argument.
  w.lifetime = qvr1::fx::kTrailParticleLifetime;
  w.speed = qvr1::fx::kTrailParticleSpeed;
  w.size = qvr1::fx::kTrailParticleSize;
  w.size_speed = qvr1::fx::kTrailParticleSizeSpeed;
  // Some constants are shared for their value, not their name: the ribbon's width factor is the
  // red of colour_a, and BlueA is also the red of colour_b. Tuning either one shifts the trail's
  // colours.
  w.colour_a = Vec4{qvr1::fx::kStartWidthFactor, 1.0f, qvr1::fx::kTrailParticleBlueA, 0.0f};
  w.colour_b = Vec4{qvr1::fx::kTrailParticleBlueA, qvr1::fx::kTrailParticleGreenB, qvr1::fx::kTrailParticleBlueB, 0.0f};
  w.life = 1.0f;
  w.life_rate = qvr1::fx::kTrailParticleLifeRate;
  return FxNodePayload(node);
}

void FxSequenceSpinNodeTask(uint32_t node) {
  FxSequenceSpinWork& w = *rex::GuestPtr<FxSequenceSpinWork>(FxNodePayload(node));
  const FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  if (SequenceSlotGone(node, w.slot)) return;
  // Only the turning stops while frozen or focused; the model is still drawn at its last angle.
  if (!FxFrozen() && FxNodeIsFocused(node) == 0) {
    // The ribbon's alpha factor serves as the turn rate here, so changing it also changes the spin
    // speed.
    w.angle = Fma(gFxSpawnContext->time_step, qvr1::fx::kStartAlphaFactor, w.angle);
  }
  const uint32_t fighter = FxFighterOf(s.owner);
  const FighterWork& f = FxFighterAt(fighter);
  rex::GuestLocal<Vec4> direction;
  SpinDirection(direction.address(), s, fighter);
  rex::GuestLocal<Vec4> x_axis;
  *x_axis = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  rex::GuestLocal<Vec4> along;
  // Turns the model's x axis onto the flight direction.
  QuatFromTwoVectors(along.address(), x_axis.address(), direction.address());
  rex::GuestLocal<Vec4> spin;
  QuatFromEuler(spin.address(), w.angle, 0.0f, 0.0f);
  // The operand order matters, since the two rotations do not commute.
  QuatMultiply(along.address(), along.address(), spin.address());
  // Starts from identity because the slot's position is complete in itself and must not be
  // combined with the matrix already on the stack.
  MatrixPush(gMatrixIdentity.address());
  MatrixRotateQuat(along.address(), rex::GuestAddressOf(&s.position));
  LightSelectMode(kSpinViewMode);
  SceneApplyCameraSet(rex::GuestAddressOf(&f.light_set[0]));
  *gModelDrawMode = 0u;
  // A model_set of 2 selects id_base + 64. HierDrawA receives only a node address, so modes,
  // lights and current data are all set before SpinDrawModel.
  TaskSetCurrentData(f.motion_bank, f.id_base + kSpinBankParameterStride * static_cast<uint32_t>(int32_t{f.model_set}));
  SpinDrawModel(f);
  MatrixPop(1);
}

void FxSequenceWaveNodeTask(uint32_t node) {
  const FxSequenceWaveWork& w = *rex::GuestPtr<FxSequenceWaveWork>(FxNodePayload(node));
  // The slot check comes first, so a wave whose slot has ended is removed even while effects are
  // frozen.
  if (SequenceSlotGone(node, w.slot) || FxFrozen()) return;
  FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  // With a growth of 6 and a step of 0.5, a radius of 1 becomes 4. Writing to the slot makes the
  // hit area itself grow.
  s.hit_radius = Fma(w.growth, gFxSpawnContext->time_step, s.hit_radius);
}

void FxSequenceTrailNodeTask(uint32_t node) {
  const FxSequenceTrailWork& w = *rex::GuestPtr<FxSequenceTrailWork>(FxNodePayload(node));
  const FxSequenceSlot& s = FxSequenceSlotAt(w.slot);
  // The slot's last frame (state -1) still emits.
  if (static_cast<uint16_t>(int16_t{s.state}) == 0u) {
    FxNodeKillOne(node);
    return;
  }
  if (FxFrozen() || FxNodeIsFocused(node) != 0) return;
  FxSpawnContext& context = *gFxSpawnContext;
  // Tags the coming spawn with this node's id. The context is shared, so spawn_owner is set back
  // to 0 after the spawn, or later spawns would carry the tag too.
  context.spawn_owner = 1u;
  context.spawn_id = static_cast<uint32_t>(int32_t{FxNodeAt(node).id});
  context.spawn_kind = kTrailParticleKind;
  rex::GuestLocal<FxSpawnAParams> params;
  std::memset(static_cast<void*>(&*params), 0, sizeof(FxSpawnAParams));
  // Uses the slot's position of this frame, so the particles are laid out along the flight path.
  params->origin = s.position;
  params->lifetime = float{w.lifetime};
  params->speed = float{w.speed};
  params->acceleration = float{w.acceleration};
  params->gravity = float{w.gravity};
  params->size = float{w.size};
  params->size_speed = float{w.size_speed};
  params->size_accel = float{w.size_accel};
  params->colour_a = Vec4{w.colour_a.x, w.colour_a.y, w.colour_a.z, 0.0f};
  params->colour_b = Vec4{w.colour_b.x, w.colour_b.y, w.colour_b.z, 0.0f};
  params->life = float{w.life};
  params->life_rate = float{w.life_rate};
  params->flags = kFxSubEffectColourBlend;
  params->data_block = FxGetResource(kTrailParticleChunk, kFxCommonRow);
  params->data_param = kTrailParticleDataParam;
  // The count is per run and not scaled by the time step: 60 unfrozen runs emit 120 particles,
  // whatever time they cover.
  FxSpawnA(kTrailParticlesPerFrame, params.address(), 0u, qvr1::fx::FxImageFloat(qvr1::fx::kStdSpread));
  context.spawn_owner = 0u;
}

// The wave starter and its node task are registered without a fixed address; the other five name
// theirs.
REX_FUNC_AT(FxSequenceStart, 0x820FBEC0);
REX_FUNC_AT(FxSequenceStartSpin, 0x820FC098);
REX_FUNC(FxSequenceStartWave);
REX_FUNC_AT(FxSequenceStartTrail, 0x820FC4A8);
REX_FUNC_AT(FxSequenceSpinNodeTask, 0x820F8D48);
REX_FUNC(FxSequenceWaveNodeTask);
REX_FUNC_AT(FxSequenceTrailNodeTask, 0x820FC308);
