/*
 * Turns a contact's effect ids into short-lived tasks that grow a stage model while it fades.
 * EffectIdSpawnGroupC passes the ids to DispatchGroupC and on to SpawnGroupCMember, which creates
 * a task with the update and draw callbacks that KindOf pairs for the member. From then on the two
 * callbacks meet only in the task's work area: the update advances size, alpha and age and deletes
 * the task once the alpha runs out, and the draw reads them. The columns also throw drift
 * particles, which are tasks of their own with a different work layout. A refused task ends the
 * whole request through the false handed back up.
 */
#include "game/stage/objects/effect_id_group_c.h"

#include <array>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kGroupCPriority = kEffectCappedPriority;
constexpr uint32_t kGroupCPass = 1;
constexpr int32_t kGroupCSoundPair = 10;
constexpr int32_t kGroupCDriftParticles = 5;
constexpr uint32_t kGroupCUprightAxis = 2;
constexpr int32_t kGroupCMeshWide = 14;
constexpr int32_t kGroupCMeshNarrow = 13;
constexpr int32_t kGroupCMeshRing = 10;
constexpr int32_t kGroupCModeWord = 72;  // the first draw-mode word, left set for what follows
constexpr uint32_t kGroupCDriftDrawFlags = 0x901;
constexpr uint64_t kGroupCDriftState = 0x48;

// The two accessors lay different structures over a task's work area without a check, so a
// callback must use the one that matches how its task was spawned.
EffectIdModelWork& GroupCModel(uint32_t task) { return *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(task)); }
EffectDriftParticleWork& GroupCDrift(uint32_t task) {
  return *rex::GuestPtr<EffectDriftParticleWork>(EffectWorkArea(task));
}

enum class GroupCMember { kTurned, kRing, kColumns, kCross, kCrossTall };

struct GroupCMemberKind {
  uint32_t update;
  uint32_t draw;
  int32_t sound;
};

// The two crosses share an update and differ in draw and sound. The columns have no sound of their
// own: DispatchGroupC adds one for value 2 and leaves value 5 silent.
GroupCMemberKind KindOf(GroupCMember member) {
  switch (member) {
    case GroupCMember::kTurned:
      return {rex::GuestAddressOfFunction<&EffectModelGrowUpdateA>(), rex::GuestAddressOfFunction<&EffectModelDrawG>(),
              6};
    case GroupCMember::kRing:
      return {rex::GuestAddressOfFunction<&EffectModelGrowUpdateB>(), rex::GuestAddressOfFunction<&EffectModelDrawH>(),
              7};
    case GroupCMember::kColumns:
      return {rex::GuestAddressOfFunction<&EffectModelGrowUpdateC>(), rex::GuestAddressOfFunction<&EffectModelDrawI>(),
              kEffectIdNoSound};
    case GroupCMember::kCross:
      return {rex::GuestAddressOfFunction<&EffectModelGrowUpdateD>(), rex::GuestAddressOfFunction<&EffectModelDrawJ>(),
              16};
    case GroupCMember::kCrossTall:
      return {rex::GuestAddressOfFunction<&EffectModelGrowUpdateD>(), rex::GuestAddressOfFunction<&EffectModelDrawK>(),
              19};
  }
  return {};
}

// A drift particle's width or height: two draws, a parity and a size m; base + m x step when odd, base - m x step when
// even.
float DriftSize() {
  // The parity is drawn before the size, and that order decides which random number feeds which.
  // Draws of 7 and 23 give odd and m = 3, so base + 3 x step; 4 and 23 give base - 3 x step. The
  // result stays within nine steps of base.
  const int32_t parity = sdk::crt::rand();
  const auto m = static_cast<float>(sdk::crt::rand() % 10);
  const float step = st::ImageFloat(st::kHitTolerance);
  const float base = st::ImageFloat(st::kEffectIdDriftSize);
  return (parity & 1) != 0 ? qvr1::gf::Fma(m, step, base) : qvr1::gf::Fma(-m, step, base);
}

bool SpawnDriftParticle(uint32_t record) {
  const uint32_t task = EffectTaskCreate(kGroupCPriority, st::kEffectIdGroupCName, 0,
                                         rex::GuestAddressOfFunction<&EffectDriftParticleDraw>(),
                                         rex::GuestAddressOfFunction<&EffectDriftParticleUpdate>());
  if (task == 0) return false;
  // The clear has to come before the fields are filled; it is also what starts the age at zero.
  sdk::crt::memset(EffectWorkArea(task), 0, sizeof(EffectDriftParticleWork));
  EffectDriftParticleWork& work = GroupCDrift(task);
  sdk::crt::memcpy(rex::GuestAddressOf(&work.position), record, sizeof(Vec4));
  const float shade = st::ImageFloat(st::kEffectIdGrowFast);
  // Red and green each lose 0 to 8 shade steps while blue stays full, so the tint runs from white
  // towards blue. With a shade of 0.1, remainders of 3 and 8 would give red 0.7 and green 0.2.
  const float red = qvr1::gf::Fma(-static_cast<float>(sdk::crt::rand() % 9), shade, 1.0f);
  const float green = qvr1::gf::Fma(-static_cast<float>(sdk::crt::rand() % 9), shade, 1.0f);
  work.colour = Vec4{red, green, 1.0f, 1.0f};
  work.width = DriftSize();
  work.height = DriftSize();
  rex::GuestLocal<Vec4> bounds;
  const float spread = st::ImageFloat(st::kEffectIdDriftSpread);
  *bounds = Vec4{spread, spread, spread, 0.0f};
  rex::GuestLocal<Vec4> rise;
  *rise = Vec4{0.0f, st::ImageFloat(st::kEffectIdDriftRise), 0.0f, 1.0f};
  EffectRandomVector(rex::GuestAddressOf(&work.velocity), 1, bounds.address(), rise.address());
  EffectRecordSetPasses(task, kGroupCPass);
  return true;
}

// Spawns a member; false when the effect list refused a record, which ends the request.
bool SpawnGroupCMember(GroupCMember member, uint32_t record, uint32_t model_ref) {
  const GroupCMemberKind kind = KindOf(member);
  const uint32_t task =
      EffectIdModelSpawn(kGroupCPriority, st::kEffectIdGroupCName, kind.draw, kind.update, record, model_ref);
  if (task == 0) return false;
  EffectIdModelWork& work = GroupCModel(task);
  if (member == GroupCMember::kTurned || member == GroupCMember::kRing) {
    // The rotation that carries the contact triangle's normal onto the vertical.
    rex::GuestLocal<Vec4> up;
    *up = Vec4{0.0f, 1.0f, 0.0f, 1.0f};
    // The first word of the triangle is the guest address of its normal, so it is loaded and
    // passed on as an address.
    const uint32_t normal = rex::Load<uint32_t>(static_cast<uint32_t>(work.spawn.triangle));
    QuatFromTwoVectors(rex::GuestAddressOf(&work.rotation), normal, up.address());
  }
  EffectRecordSetPasses(task, kGroupCPass);
  if (member == GroupCMember::kColumns) {
    // Replaces the alpha that the spawn left. This also sets the lifetime, which is the starting
    // alpha divided by the fade rate of EffectModelGrowUpdateC.
    work.fade.w = st::ImageFloat(st::kEffectIdGrey);
    for (int32_t i = 0; i < kGroupCDriftParticles; ++i) {
      // A refusal here leaves the model and the earlier particles running; only the remaining
      // particles, the sound and the rest of the request are dropped.
      if (!SpawnDriftParticle(record)) return false;
    }
  }
  EffectIdSound(kind.sound);
  return true;
}

// One value: an id of the list less the base, or the own id as it is.
bool DispatchGroupC(uint32_t v, bool own, uint32_t record, uint32_t model_ref) {
  // An own id of 1 plays the turned member before the ring, while a list value of 1 gives the ring
  // alone. An unmatched value returns true, so the ids after it still play.
  switch (v) {
    case 0:
      return SpawnGroupCMember(GroupCMember::kTurned, record, model_ref);
    case 1:
      if (own && !SpawnGroupCMember(GroupCMember::kTurned, record, model_ref)) return false;
      return SpawnGroupCMember(GroupCMember::kRing, record, model_ref);
    case 2:
      if (!SpawnGroupCMember(GroupCMember::kColumns, record, model_ref)) return false;
      EffectIdSound(kGroupCSoundPair);
      return true;
    case 3:
      return SpawnGroupCMember(GroupCMember::kCross, record, model_ref);
    case 4:
      return SpawnGroupCMember(GroupCMember::kCrossTall, record, model_ref);
    case 5:
      return SpawnGroupCMember(GroupCMember::kColumns, record, model_ref);
    default:
      return true;
  }
}

enum class GroupCGrown { kScale, kHeight };

// The rate and fade are addresses of image floats, not values. When fused is false the fade is
// ignored and the rate drives both growth and fading.
struct GroupCGrowth {
  GroupCGrown grown;
  uint32_t rate;
  uint32_t fade;
  bool fused;
};

void UpdateGroupCModel(uint32_t task, const GroupCGrowth& growth) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  EffectIdModelWork& work = GroupCModel(task);
  // This is a reference into the work area, so the assignments below store straight into the
  // chosen scale component.
  rex::be<float>& grown = growth.grown == GroupCGrown::kScale ? work.scale.x : work.scale.y;
  const float rate = st::ImageFloat(growth.rate);
  const float fade = st::ImageFloat(growth.fade);
  // The fused path rounds each multiply-add once, while the plain path rounds the product first
  // and uses it twice, so the two can differ in the last bit. With a step of 0.5 and a rate of
  // 0.2, the plain path adds 0.1 to the size and takes 0.1 off the alpha.
  if (growth.fused) {
    grown = qvr1::gf::Fma(step, rate, grown);
    work.fade.w = qvr1::gf::Fma(-step, fade, work.fade.w);
  } else {
    const float d = step * rate;
    grown = grown + d;
    work.fade.w = work.fade.w - d;
  }
  work.age = work.age + step;
  // The negated comparison also ends the task when the alpha is NaN. Deletion stays last so that
  // nothing touches the work area after it.
  if (!(work.fade.w > 0.0f)) EffectTaskDelete(task);
}

// The upright billboards: the current matrix at the model's drifted place, turned to the camera about the vertical.
void PlaceUpright(const EffectIdModelWork& work, float drift_factor) {
  const uint32_t position = rex::GuestAddressOf(&work.spawn.position);
  rex::GuestLocal<Vec4> drift;
  EffectIdCameraDrift(drift.address(), position, drift_factor * work.age);
  MatrixTranslate(position);
  MatrixTranslate(drift.address());
  rex::GuestLocal<Vec4> p;
  // The turn needs the final point, so the translation is read back after both moves. All of this
  // changes the current matrix, which is why callers push first.
  MatrixGetTranslation(p.address());
  EffectMatrixSetup(0, 0, p.address(), kGroupCUprightAxis);
}

void DrawScaled(uint32_t model, float x, float y, float z) {
  MatrixPush(0);
  MatrixScaleXYZ(x, y, z);
  EffectIdDrawModel(model);
  MatrixPop(1);
}

// The crosses: a wide copy at mesh 14, then mesh 13 with `tall` stretching y instead of x.
void DrawCross(uint32_t task, bool tall) {
  const EffectIdModelWork& work = GroupCModel(task);
  EffectSelectStageTexture();
  const uint32_t model = EffectIdModel(work.model_ref);
  const float s = work.scale.x;
  const float k = st::ImageFloat(st::kRootLinearFactor);
  EffectIdSetMeshes(model, kGroupCMeshWide);
  // The object is named so that it lives until the function returns and spans both copies; a
  // temporary would end at this statement.
  const EffectIdDrawFlags flags(work.fade.w);
  MatrixPush(0);
  PlaceUpright(work, st::ImageFloat(st::kEffectIdDriftJK));
  DrawScaled(model, k * s, s, s);
  EffectIdSetMeshes(model, kGroupCMeshNarrow);
  // With k = 2 and s = 3, the first copy is scaled 6, 3, 3 and this one 3, 6, 3 when tall, or an
  // even 3, 3, 3 otherwise.
  DrawScaled(model, s, tall ? k * s : s, s);
  MatrixPop(1);
}

}  // namespace

void EffectIdSpawnGroupC(uint32_t record, uint32_t model_ref) {
  const auto& spawn = *rex::GuestPtr<EffectIdSpawnRecord>(record);
  const int32_t base = EffectIdBase(spawn.point);
  // A negative base stops the request before any id plays, the own id included.
  if (base < 0) return;
  const auto play_list = [&](uint32_t v) { return DispatchGroupC(v, false, record, model_ref); };
  if (!EffectIdPlayList(EffectIdOwnerList(spawn), base, play_list)) return;
  // List ids arrive less the base, but the own id does not. With a base of 100, a list id of 102
  // and an own id of 2 both pick the columns, while an own id of 102 matches nothing. An own id of
  // -1 becomes 65535 and matches nothing either.
  DispatchGroupC(static_cast<uint16_t>(spawn.own_id), true, record, model_ref);
}

// The constants are picked for their values, whatever their names suggest; the position in
// GroupCGrowth decides whether one is a growth or a fade rate.
void EffectModelGrowUpdateA(uint32_t task) {
  UpdateGroupCModel(task, {GroupCGrown::kScale, st::kEffectIdGrowSpread, st::kHitTolerance, true});
}
void EffectModelGrowUpdateB(uint32_t task) {
  UpdateGroupCModel(task, {GroupCGrown::kScale, st::kEffectIdFadeLinearA, st::kEffectIdGrowSlow, true});
}
void EffectModelGrowUpdateC(uint32_t task) {
  UpdateGroupCModel(task, {GroupCGrown::kHeight, st::kEffectIdGrowLinear, st::kEffectIdFadeLinearB, true});
}
void EffectModelGrowUpdateD(uint32_t task) {
  UpdateGroupCModel(task, {GroupCGrown::kScale, st::kEffectIdFadeLinearB, st::kEffectIdFadeLinearB, false});
}

void EffectDriftParticleUpdate(uint32_t task) {
  const float step = EffectTimeStep();
  if (step < 0.0f) return;
  EffectDriftParticleWork& work = GroupCDrift(task);
  rex::GuestLocal<Vec4> moved;
  VecScaleTo(moved.address(), rex::GuestAddressOf(&work.velocity), step);
  VecAdd(rex::GuestAddressOf(&work.position), moved.address());
  work.age = work.age + step;
  const float d = st::ImageFloat(st::kEffectIdGrowSpread) * step;
  // Puts w back to 1 whatever the vector add left there, so the position remains a point.
  work.position.w = 1.0f;
  // Width, height and alpha all lose the same d. The alpha starts at 1, so a particle lasts about
  // 1 / rate time units.
  work.width = work.width - d;
  work.colour.w = work.colour.w - d;
  work.height = work.height - d;
  if (!(work.colour.w > 0.0f)) EffectTaskDelete(task);
}

void EffectModelDrawG(uint32_t task) {
  const EffectIdModelWork& work = GroupCModel(task);
  EffectSelectStageTexture();
  const uint32_t model = EffectIdModel(work.model_ref);
  EffectIdSetMeshes(model, rex::GuestPtr<EffectModelRef>(work.model_ref)->mesh);
  const EffectIdDrawFlags flags(work.fade.w);
  MatrixPush(0);
  MatrixTranslate(rex::GuestAddressOf(&work.spawn.position));
  // Rotating after the translation turns the model in place at the contact; rotating first would
  // swing the offset round as well.
  MatrixRotateQuat(rex::GuestAddressOf(&work.rotation), 0);
  const float s = work.scale.x;
  MatrixScaleXYZ(s, s, s);
  EffectIdDrawModel(model);
  MatrixPop(1);
}

void EffectModelDrawH(uint32_t task) {
  const EffectIdModelWork& work = GroupCModel(task);
  EffectSelectStageTexture();
  const uint32_t model = EffectIdModel(work.model_ref);
  EffectIdSetMeshes(model, kGroupCMeshRing);
  const EffectIdDrawFlags flags(work.fade.w);
  DrawSwapModeQword(kGroupCModeWord, kGroupCModeWord);
  MatrixPush(0);
  PlaceUpright(work, st::ImageFloat(st::kEffectIdDriftH));
  const float s = work.scale.x;
  MatrixScaleXYZ(s, s, s);
  EffectIdDrawModel(model);
  MatrixPop(1);
}

void EffectModelDrawI(uint32_t task) {
  const EffectIdModelWork& work = GroupCModel(task);
  EffectSelectStageTexture();
  const uint32_t model = EffectIdModel(work.model_ref);
  // The wide mesh shows only while the flag word is set and time advances; a zero step always
  // gives the narrow one.
  const bool wide = rex::Load<uint32_t>(st::kFrameFlagWord) != 0 && EffectTimeStep() > 0.0f;
  EffectIdSetMeshes(model, wide ? kGroupCMeshWide : kGroupCMeshNarrow);
  const EffectIdDrawFlags flags(work.fade.w);
  MatrixPush(0);
  PlaceUpright(work, 1.0f);
  const float h = work.scale.y;
  // These are image addresses, and 0 stands for an offset of 0.0 instead of being read. Each copy
  // has its own push, so the offsets are measured from the centre and do not add up.
  for (const uint32_t offset : {0u, st::kRootLinearFactor, st::kEffectIdOffsetB}) {
    MatrixPush(0);
    MatrixTranslateXYZ(offset != 0 ? st::ImageFloat(offset) : 0.0f, 0.0f, 0.0f);
    MatrixScaleXYZ(1.0f, h, h);
    EffectIdDrawModel(model);
    MatrixPop(1);
  }
  MatrixPop(1);
}

void EffectModelDrawJ(uint32_t task) { DrawCross(task, false); }
void EffectModelDrawK(uint32_t task) { DrawCross(task, true); }

void EffectDriftParticleDraw(uint32_t task) {
  EffectDriftParticleWork& work = GroupCDrift(task);
  PrimBeginKind5(1, kGroupCDriftDrawFlags, rex::GuestAddressOf(&work.colour), 0, -1, kGroupCDriftState, 0);
  // The size goes in as the address of width with height right behind it, so those two fields must
  // stay adjacent and in this order.
  PrimBox(rex::GuestAddressOf(&work.position), rex::GuestAddressOf(&work.width));
  PrimFlush();
}

// The spawn entry is tied to a fixed address. Each callback whose guest address is taken above
// also has a line here, so keep the list in step when adding a member.
REX_FUNC_AT(EffectIdSpawnGroupC, 0x820B9950);
REX_FUNC(EffectModelGrowUpdateA);
REX_FUNC(EffectModelGrowUpdateB);
REX_FUNC(EffectModelGrowUpdateC);
REX_FUNC(EffectModelGrowUpdateD);
REX_FUNC(EffectDriftParticleUpdate);
REX_FUNC(EffectModelDrawG);
REX_FUNC(EffectModelDrawH);
REX_FUNC(EffectModelDrawI);
REX_FUNC(EffectModelDrawJ);
REX_FUNC(EffectModelDrawK);
REX_FUNC(EffectDriftParticleDraw);
