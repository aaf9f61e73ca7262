/*
 * Plays effect groups A and B: a contact's ids choose members from a four-entry table, and a
 * member becomes one or two model tasks, usually with a spray of particle tasks. SpawnIdGroup
 * finds the id base, DispatchId maps each difference to a table entry, and SpawnIdMember creates
 * the tasks. The tables hold guest addresses of thin update and draw functions that pass their own
 * constants to a few shared routines. A model's size, offset and alpha are kept in its work area
 * by its update, while a particle keeps its start, direction and age and has its place worked out
 * at each draw. A refused task stops the rest of the request.
 */
#include "game/stage/objects/effect_id_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kIdModelPass = 1;
constexpr uint32_t kIdParticlePass = 2;
constexpr int32_t kIdSoundBase = 0;   // an id equal to its base
constexpr int32_t kIdSoundPair = 10;  // after the second member, but not for id base + 5
constexpr uint32_t kIdParticleDrawFlags = 0x921;
constexpr uint32_t kIdFacingAllAxes = 7;

EffectIdModelWork& ModelWork(uint32_t task) { return *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(task)); }
EffectIdParticleWork& ParticleWork(uint32_t task) { return *rex::GuestPtr<EffectIdParticleWork>(EffectWorkArea(task)); }

// An image float, or 1.0 for the address 0.
float FloatOrOne(uint32_t address) { return address != 0 ? st::ImageFloat(address) : 1.0f; }

// A default spray has a count of 0, so it creates no task and its zero addresses are not used.
struct IdSpray {
  int32_t count = 0;
  uint32_t priority = 0;
  uint32_t draw = 0;
  std::array<uint32_t, 3> colour{};  // image floats of red, green and blue; 0 = 1.0
};

// One member of a group: its model record (two alike for the twin), its spray and its sound.
struct IdMember {
  uint32_t priority;
  uint32_t update;
  uint32_t draw;
  uint32_t start_alpha;  // an image float; 0 = 1.0
  IdSpray spray;
  int32_t sound;
  // A twin takes no start_alpha: SpawnIdMember applies that field only to a single model.
  bool twin = false;
};

// Tasks take their callbacks as guest addresses, not host pointers, so the member tables store
// them in that form.
template <auto Function>
uint32_t Fn() {
  return rex::GuestAddressOfFunction<Function>();
}

bool SpawnIdParticle(const IdSpray& spray, uint32_t name, uint32_t record) {
  const uint32_t task = EffectTaskCreate(spray.priority, name, 0, spray.draw, Fn<&EffectParticleFadeUpdate>());
  if (task == 0) return false;
  EffectIdParticleWork& work = ParticleWork(task);
  // The clear must come before the field writes below, and it is what starts the age at zero.
  sdk::crt::memset(EffectWorkArea(task), 0, sizeof(EffectIdParticleWork));
  work.colour = Vec4{FloatOrOne(spray.colour[0]), FloatOrOne(spray.colour[1]), FloatOrOne(spray.colour[2]), 1.0f};
  // The spawn record begins with the contact position, so its first Vec4 is the particle's
  // starting point.
  sdk::crt::memcpy(rex::GuestAddressOf(&work.start), record, sizeof(Vec4));
  rex::GuestLocal<std::array<rex::be<float>, 3>> bounds;
  const float spread = st::ImageFloat(st::kEffectIdSpread);
  *bounds = {spread, spread, spread};
  rex::GuestLocal<Vec4> up;
  *up = Vec4{0.0f, 1.0f, 0.0f, 1.0f};
  // The direction is fixed from here on; DrawIdParticle multiplies it by speed and age to place
  // the particle.
  EffectRandomVector(rex::GuestAddressOf(&work.direction), 1, bounds.address(), up.address());
  EffectRecordSetPasses(task, kIdParticlePass);
  return true;
}

// Spawns a member; false when the effect list refused a record, which ends the request.
bool SpawnIdMember(const IdMember& member, uint32_t name, uint32_t record, uint32_t model_ref) {
  const uint32_t task = EffectIdModelSpawn(member.priority, name, member.draw, member.update, record, model_ref);
  if (task == 0) return false;
  if (member.twin) {
    // The first of the twins keeps the pass bits its record last held.
    const uint32_t second = EffectIdModelSpawn(member.priority, name, member.draw, member.update, record, model_ref);
    // A refusal here leaves the first twin running, with no spray and no sound for the member.
    if (second == 0) return false;
    EffectRecordSetPasses(second, kIdModelPass);
  } else {
    if (member.start_alpha != 0) ModelWork(task).fade.w = st::ImageFloat(member.start_alpha);
    EffectRecordSetPasses(task, kIdModelPass);
  }
  for (int32_t i = 0; i < member.spray.count; ++i) {
    // Tasks already created run on when a later particle is refused, but the member's sound is not
    // started.
    if (!SpawnIdParticle(member.spray, name, record)) return false;
  }
  EffectIdSound(member.sound);
  return true;
}

// The four members of a group, chosen by id - base 1 to 4 (5 is the second without its sound).
using IdMembers = std::array<IdMember, 4>;

// The second entry carries no sound because DispatchId starts the pair sound for it. The fourth is
// the twin: two equal models and no spray.
IdMembers GroupAMembers() {
  const uint32_t a = kEffectIdGroupAPriority;
  const uint32_t grey = st::kEffectIdGrey;
  const uint32_t dark = st::kEffectIdDarkGrey;
  return {{
      {a,
       Fn<&EffectModelCurveUpdateA>(),
       Fn<&EffectModelDrawA>(),
       0,
       {5, a, Fn<&EffectParticleDrawA>(), {grey, grey, grey}},
       1},
      {a,
       Fn<&EffectModelLinearUpdateB>(),
       Fn<&EffectModelDrawB>(),
       0,
       {5, a, Fn<&EffectParticleDrawB>(), {}},
       kEffectIdNoSound},
      {a,
       Fn<&EffectModelCurveUpdateB>(),
       Fn<&EffectModelDrawC>(),
       0,
       {5, a, Fn<&EffectParticleDrawC>(), {dark, dark, dark}},
       12},
      {a, Fn<&EffectModelLinearUpdateA>(), Fn<&EffectModelDrawD>(), 0, {}, 17, true},
  }};
}

// Several updates and draws are shared with group A, so a change to one of them shows in both
// groups. The second and fourth entries set their own starting alpha, which decides how long each
// lasts, since both fade at the same rate.
IdMembers GroupBMembers() {
  const uint32_t a = kEffectIdGroupAPriority;
  const uint32_t b = kEffectIdGroupBPriority;
  const uint32_t grey = st::kEffectIdGrey;
  return {{
      {b,
       Fn<&EffectModelCurveUpdateC>(),
       Fn<&EffectModelDrawA>(),
       0,
       {5, b, Fn<&EffectParticleDrawD>(), {grey, grey, grey}},
       1},
      {b,
       Fn<&EffectModelLinearUpdateB>(),
       Fn<&EffectModelDrawE>(),
       grey,
       {10, b, Fn<&EffectParticleDrawE>(), {st::kEffectIdWarmRed, grey, st::kEffectIdWarmBlue}},
       kEffectIdNoSound},
      {b, Fn<&EffectModelCurveUpdateB>(), Fn<&EffectModelDrawC>(), 0, {10, b, Fn<&EffectParticleDrawF>(), {}}, 12},
      // Its model runs ahead of the group's own records: it has group A's priority.
      {a,
       Fn<&EffectModelLinearUpdateB>(),
       Fn<&EffectModelDrawF>(),
       st::kHalf,
       {10, b, Fn<&EffectParticleDrawG>(), {}},
       17},
  }};
}

// One id, as its difference from the base (unsigned: an id below the base matches nothing).
bool DispatchId(const IdMembers& members, uint32_t name, uint32_t v, uint32_t record, uint32_t model_ref) {
  // With a base of 100, id 103 gives v = 3 and so members[2], while id 99 wraps to 4294967295 and
  // falls to the default. The default returns true so that the ids after it still play.
  switch (v) {
    case 0:
      EffectIdSound(kIdSoundBase);
      return true;
    case 2:
      // The pair sound is started only after the model and its whole spray have been created.
      if (!SpawnIdMember(members[1], name, record, model_ref)) return false;
      EffectIdSound(kIdSoundPair);
      return true;
    case 1:
    case 3:
    case 4:
      return SpawnIdMember(members[v - 1], name, record, model_ref);
    case 5:
      return SpawnIdMember(members[1], name, record, model_ref);
    default:
      return true;
  }
}

void SpawnIdGroup(const IdMembers& members, uint32_t name, uint32_t record, uint32_t model_ref) {
  const auto& spawn = *rex::GuestPtr<EffectIdSpawnRecord>(record);
  const int32_t base = EffectIdBase(spawn.point);
  // Without a valid base no difference can be formed, so neither the list nor the own id plays.
  if (base < 0) return;
  const auto dispatch = [&](uint32_t v) { return DispatchId(members, name, v, record, model_ref); };
  if (!EffectIdPlayList(EffectIdOwnerList(spawn), base, dispatch)) return;
  // The own id goes last and is reduced by the base like the list ids. It is skipped when the list
  // was cut short by a refused task.
  dispatch(static_cast<uint32_t>(spawn.own_id - base));
}

struct IdModelDraw {
  std::span<const uint32_t> offsets;  // the copies' x offsets as image floats (0: 0.0); one copy when empty
  bool wide;                          // x scaled by kRootLinearFactor
  bool ref_mesh;                      // the reference's mesh, else 0
  bool facing_per_copy;
};

// The entries are addresses read at draw time, and the leading 0 is the copy at the centre.
constexpr std::array<uint32_t, 3> kIdOffsetsB = {0, st::kRootLinearFactor, st::kEffectIdOffsetB};
constexpr std::array<uint32_t, 3> kIdOffsetsC = {0, st::kEffectIdOffsetC1, st::kEffectIdOffsetC2};

// Makes the current matrix face the camera on all axes at its own translation.
void FaceCamera() {
  // The facing is built around the translation read back here, so every move of the model as a
  // whole must already be on the matrix. The current matrix is changed in place, and the caller is
  // the one to push and pop.
  rex::GuestLocal<Vec4> p;
  MatrixGetTranslation(p.address());
  EffectMatrixSetup(0, 0, p.address(), kIdFacingAllAxes);
}

void DrawIdModel(uint32_t task, const IdModelDraw& draw) {
  EffectIdModelWork& work = ModelWork(task);
  const uint32_t position = rex::GuestAddressOf(&work.spawn.position);
  rex::GuestLocal<Vec4> drift;
  // The drift is worked out afresh from the age at each draw, so the stored spawn position never
  // moves.
  EffectIdCameraDrift(drift.address(), position, st::ImageFloat(st::kEffectIdDrift) * work.age);
  EffectSelectStageTexture();
  const uint32_t model = EffectIdModel(work.model_ref);
  EffectIdSetMeshes(model,
                    draw.ref_mesh ? static_cast<int32_t>(rex::GuestPtr<EffectModelRef>(work.model_ref)->mesh) : 0);

  // The object must stay a named local: its lifetime has to reach past the last copy drawn below.
  const EffectIdDrawFlags flags(work.fade.w);
  MatrixPush(0);
  MatrixTranslate(position);
  MatrixTranslate(drift.address());
  MatrixTranslateXYZ(0.0f, work.offset.y, 0.0f);
  if (!draw.facing_per_copy) FaceCamera();
  const float s = work.scale.x;
  const float sx = draw.wide ? s * st::ImageFloat(st::kRootLinearFactor) : s;
  // With no offsets the model is drawn once under the outer push, and the loop below has nothing
  // to do.
  if (draw.offsets.empty()) {
    MatrixScaleXYZ(sx, s, s);
    EffectIdDrawModel(model);
  }
  for (const uint32_t offset : draw.offsets) {
    MatrixPush(0);
    if (draw.facing_per_copy) FaceCamera();
    // The offset goes on before the scale, so the copies keep their spacing while each of them
    // grows.
    MatrixTranslateXYZ(offset != 0 ? st::ImageFloat(offset) : 0.0f, 0.0f, 0.0f);
    MatrixScaleXYZ(sx, s, s);
    EffectIdDrawModel(model);
    MatrixPop(1);
  }
  MatrixPop(1);
}

// The speed and size are addresses of image floats, while the texture entry and state are plain
// values handed to the primitive batch.
struct IdParticleDraw {
  uint32_t speed;
  uint32_t size;
  int32_t texture_entry;
  uint64_t state;
  bool shrinking = false;
};

void DrawIdParticle(uint32_t task, const IdParticleDraw& draw) {
  EffectIdParticleWork& work = ParticleWork(task);
  const float age = work.age;
  EffectSelectStageTexture();
  const float s = st::ImageFloat(draw.size);
  rex::GuestLocal<Vec4> size;
  *size = Vec4{s, s, s, 1.0f};
  if (draw.shrinking) {
    // The size holds at the root factor until age 1 and then falls as 1 / age, so at age 4 it is a
    // quarter of that. The lower limit of 1 also prevents a division by zero on a new particle.
    VecScaleTo(size.address(), size.address(), st::ImageFloat(st::kRootLinearFactor) / std::max(age, 1.0f));
  }
  rex::GuestLocal<Vec4> position;
  // The place is start + direction x speed x age, with nothing accumulated between frames. With a
  // speed of 0.5 and an age of 4, the particle is two direction lengths from its start.
  VecScaleTo(position.address(), rex::GuestAddressOf(&work.direction), st::ImageFloat(draw.speed) * age);
  VecAdd(position.address(), rex::GuestAddressOf(&work.start));
  rex::GuestLocal<Vec4> rectangle;
  *rectangle = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  PrimBeginKind5(1, kIdParticleDrawFlags, rex::GuestAddressOf(&work.colour), rectangle.address(), draw.texture_entry,
                 draw.state, 0);
  PrimBox(position.address(), size.address());
  PrimFlush();
}

struct IdCurve {
  uint32_t start_age;
  uint32_t rate;
};

void UpdateIdCurve(uint32_t task, const IdCurve& curve) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  EffectIdModelWork& work = ModelWork(task);
  const float age = work.age;
  // While the age is exactly 0 the curve uses its start age instead. That value feeds only the
  // bend and is never stored, so the next update after a positive step works with the true age.
  const float t = age == 0.0f ? st::ImageFloat(curve.start_age) : age;
  work.scale.x = qvr1::gf::Fma(step, st::ImageFloat(curve.rate), work.scale.x);
  const float lift = st::ImageFloat(st::kEffectIdCurveStep) * step;
  // The bend is D1 x t - lift, fused in double, and its product with D2 is narrowed to single
  // before the subtraction. With D1 = 2, t = 1, lift = 0.5 and D2 = 2, the bend is 1.5 and the
  // offset drops by 3. Doing this in single precision could shift the path slightly.
  const double bend =
      std::fma(rex::Load<double>(st::kEffectIdCurveD1), static_cast<double>(t), -static_cast<double>(lift));
  work.offset.y = work.offset.y - qvr1::gf::Single(rex::Load<double>(st::kEffectIdCurveD2) * bend);
  work.fade.w = qvr1::gf::Fma(-step, st::ImageFloat(st::kEffectIdFadeCurve), work.fade.w);
  work.age = age + step;
  // The task is deleted as the last step, after the final write to its work area.
  if (work.fade.w <= 0.0f) EffectTaskDelete(task);
}

// The fade is the address of an image float. The growth rate is common to the linear models, so
// this argument alone sets them apart.
void UpdateIdLinear(uint32_t task, uint32_t fade) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  EffectIdModelWork& work = ModelWork(task);
  const float age = work.age;
  work.scale.x = qvr1::gf::Fma(step, st::ImageFloat(st::kEffectIdGrowLinear), work.scale.x);
  work.offset.y = st::ImageFloat(st::kEffectIdRise) * (age * step);
  work.fade.w = qvr1::gf::Fma(-step, st::ImageFloat(fade), work.fade.w);
  work.age = age + step;
  if (work.fade.w <= 0.0f) EffectTaskDelete(task);
}

}  // namespace

void EffectIdSpawnGroupA(uint32_t record, uint32_t model_ref) {
  SpawnIdGroup(GroupAMembers(), st::kEffectIdGroupAName, record, model_ref);
}

void EffectIdSpawnGroupB(uint32_t record, uint32_t model_ref) {
  SpawnIdGroup(GroupBMembers(), st::kEffectIdGroupBName, record, model_ref);
}

// Two start ages and two growth rates combine into the three curves. They fade at one common rate,
// so models with the same starting alpha last equally long.
void EffectModelCurveUpdateA(uint32_t task) { UpdateIdCurve(task, {st::kEffectIdCurveStartA, st::kEffectIdGrowSlow}); }
void EffectModelCurveUpdateB(uint32_t task) { UpdateIdCurve(task, {st::kEffectIdCurveStartB, st::kEffectIdGrowFast}); }
void EffectModelCurveUpdateC(uint32_t task) { UpdateIdCurve(task, {st::kEffectIdCurveStartB, st::kEffectIdGrowSlow}); }
void EffectModelLinearUpdateA(uint32_t task) { UpdateIdLinear(task, st::kEffectIdFadeLinearA); }
void EffectModelLinearUpdateB(uint32_t task) { UpdateIdLinear(task, st::kEffectIdFadeLinearB); }

void EffectParticleFadeUpdate(uint32_t task) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  EffectIdParticleWork& work = ParticleWork(task);
  work.age = work.age + step;
  work.colour.w = qvr1::gf::Fma(-step, st::ImageFloat(st::kEffectIdFadeCurve), work.colour.w);
  // The comparison is strict, so a particle at exactly 0 stays until a later update takes it
  // below, whereas the models are removed at 0.
  if (work.colour.w < 0.0f) EffectTaskDelete(task);
}

// The fields are offsets, wide, ref_mesh and facing_per_copy. A and D draw one copy and the others
// three; B, D, E and F widen x, and E and F use mesh 0 instead of the reference's mesh.
void EffectModelDrawA(uint32_t task) { DrawIdModel(task, {{}, false, true, false}); }
void EffectModelDrawB(uint32_t task) { DrawIdModel(task, {kIdOffsetsB, true, true, false}); }
void EffectModelDrawC(uint32_t task) { DrawIdModel(task, {kIdOffsetsC, false, true, false}); }
void EffectModelDrawD(uint32_t task) { DrawIdModel(task, {{}, true, true, false}); }
void EffectModelDrawE(uint32_t task) { DrawIdModel(task, {kIdOffsetsB, true, false, false}); }
void EffectModelDrawF(uint32_t task) { DrawIdModel(task, {kIdOffsetsB, true, false, true}); }

// The fields are speed, size, texture entry and state, with shrinking left false except in B. A
// constant's name may tell of another use, as when a growth rate serves as a speed; only its value
// matters here.
void EffectParticleDrawA(uint32_t task) {
  DrawIdParticle(task, {st::kEffectIdDrift, st::kEffectIdParticleSize, 2, 0x48});
}
void EffectParticleDrawB(uint32_t task) { DrawIdParticle(task, {st::kHalf, st::kEffectIdParticleSize, 2, 0x48, true}); }
void EffectParticleDrawC(uint32_t task) {
  DrawIdParticle(task, {st::kEffectIdGrowFast, st::kEffectIdParticleSizeC, 2, 0x48});
}
void EffectParticleDrawD(uint32_t task) {
  DrawIdParticle(task, {st::kEffectIdDrift, st::kEffectIdParticleSize, 3, 0x48});
}
void EffectParticleDrawE(uint32_t task) {
  DrawIdParticle(task, {st::kEffectIdGrowFast, st::kEffectIdParticleSizeE, 3, 0x48});
}
void EffectParticleDrawF(uint32_t task) {
  DrawIdParticle(task, {st::kEffectIdGrowFast, st::kEffectIdParticleSize, 3, 0x44});
}
void EffectParticleDrawG(uint32_t task) {
  DrawIdParticle(task, {st::kEffectIdDarkGrey, st::kEffectIdParticleSize, 3, 0x48});
}

// The two spawn entries are tied to fixed addresses. Each callback named in the member tables or
// used for the particles has a line below, so a new one needs adding here too.
REX_FUNC_AT(EffectIdSpawnGroupA, 0x820B9560);
REX_FUNC_AT(EffectIdSpawnGroupB, 0x820B9758);
REX_FUNC(EffectModelCurveUpdateA);
REX_FUNC(EffectModelCurveUpdateB);
REX_FUNC(EffectModelCurveUpdateC);
REX_FUNC(EffectModelLinearUpdateA);
REX_FUNC(EffectModelLinearUpdateB);
REX_FUNC(EffectParticleFadeUpdate);
REX_FUNC(EffectModelDrawA);
REX_FUNC(EffectModelDrawB);
REX_FUNC(EffectModelDrawC);
REX_FUNC(EffectModelDrawD);
REX_FUNC(EffectModelDrawE);
REX_FUNC(EffectModelDrawF);
REX_FUNC(EffectParticleDrawA);
REX_FUNC(EffectParticleDrawB);
REX_FUNC(EffectParticleDrawC);
REX_FUNC(EffectParticleDrawD);
REX_FUNC(EffectParticleDrawE);
REX_FUNC(EffectParticleDrawF);
REX_FUNC(EffectParticleDrawG);
