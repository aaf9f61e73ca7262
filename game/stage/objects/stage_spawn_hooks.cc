/*
 * Provides spawn hooks that combine the scenery list spawners with a light vector pair of their
 * own, and the two effects of the flash hook. The flash record alternates between a countdown and
 * a fading full-white square drawn on the view axis. An ambient model record plays its slot's
 * motion once at a far position, hides, waits a random time and plays it again. Both keep their
 * state in the record's work area, except the ambient motion time, which stays in the slot's
 * binding block.
 */
#include "game/stage/objects/stage_spawn_hooks.h"

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/motion/motion_binding.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kFlashFlags = 0x42;    // draw pass 2, list C's mark
constexpr uint32_t kAmbientFlags = 0x41;  // draw pass 1, list C's mark
constexpr int32_t kFlashSound = 43;
constexpr int32_t kAmbientFirstSound = 44;
constexpr int32_t kAmbientSounds = 3;
constexpr int32_t kAmbientFarBase = 1500;
constexpr int32_t kAmbientFarSpread = 700;
constexpr int32_t kAmbientWaitDivisors = 5;
constexpr int32_t kAmbientWaitSpread = 50;
constexpr int32_t kRandMax = 32767;
constexpr uint32_t kFlashSquareFlags = 0x900;
constexpr uint64_t kFlashSquareState = 72;
constexpr uint32_t kFlashTexture = 1;
constexpr uint32_t kAmbientSlotFirst = 2;
constexpr uint32_t kAmbientSlotSecond = 3;

// Checked at the spawn and again before each sound: setting no_manager_tasks later silences
// effects that are already running but does not stop them.
bool HookManagerTasksRun() { return gEffectWork->no_manager_tasks == 0; }

// 1 when rand() gives its largest value, else 0.
float HookRareFactor() { return static_cast<float>(sdk::crt::rand() / kRandMax); }

FlashWork& HookFlash(uint32_t task) { return *rex::GuestPtr<FlashWork>(EffectWorkArea(task)); }
AmbientModelWork& HookAmbient(uint32_t task) { return *rex::GuestPtr<AmbientModelWork>(EffectWorkArea(task)); }
// Follows binding_anim without a test; EffectAmbientModelSpawn refuses slots that have none.
StageModelAnim& HookAmbientBinding(uint32_t task) {
  return *rex::GuestPtr<StageModelAnim>(rex::GuestPtr<StageModelSlot>(EffectRecordAt(task).parameter)->binding_anim);
}

// A far coordinate: 1500 to 2199 from the origin, on a side drawn by the next rand().
float HookFarCoordinate() {
  // A first rand() of 1000 gives 1000 % 700 + 1500 = 1800, and an odd second one turns it into
  // -1800.
  auto value = static_cast<float>(sdk::crt::rand() % kAmbientFarSpread + kAmbientFarBase);
  if ((sdk::crt::rand() & 1) != 0) value = -value;
  return value;
}

// A binding without a usable motion has length 0, so at any time from 0 up it counts as not
// playing.
bool HookAmbientPlaying(uint32_t task) {
  const StageModelAnim& anim = HookAmbientBinding(task);
  return StageBindingLength(anim) > anim.time;
}

}  // namespace

void StageObjectsSpawnTinted() {
  StageObjectsSpawnA();
  StageObjectsSpawnB();
  StageObjectsSpawnC();
  StageObjectsSpawnAnimated();
  // StageObjectsSpawnAll copies its default pair before it calls a hook, so a pair set here
  // replaces it.
  StageVectorPairSet(st::kTintedPairBlock);
}

void StageSpawnHookTint() {
  StageObjectsSpawnA();
  StageObjectsSpawnB();
  StageObjectsSpawnC();
  StageObjectsSpawnAnimated();
  StageVectorPairSet(gEffectWork->current_index == 0 ? st::kTintPairBlockFirst : st::kTintPairBlockOther);
}

void StageSpawnHookFlash() {
  StageObjectsSpawnA();
  StageObjectsSpawnB();
  // List C is left out; slots 2 and 3 go to the ambient models instead. A missing slot is logged
  // and skipped without holding back the other one or the flash.
  StageObjectsSpawnAnimated();
  if (HookManagerTasksRun()) {
    for (const uint32_t index : {kAmbientSlotFirst, kAmbientSlotSecond}) {
      if (const uint32_t slot = StageVariantSlot(index, "StageSpawnHookFlash")) EffectAmbientModelSpawn(slot);
    }
    EffectFlashSpawn();
  }
  StageVectorPairSet(st::kFlashPairBlock);
}

void EffectFlashSpawn() {
  const uint32_t task =
      EffectTaskCreate(kStageHookEffectPriority, st::kFlashName, 0, rex::GuestAddressOfFunction<&EffectFlashDraw>(),
                       rex::GuestAddressOfFunction<&EffectFlashUpdate>());
  if (task == 0) return;
  FlashWork& flash = HookFlash(task);
  flash.intensity = 0.0f;
  // The factor is 0 or 1, so the first wait is either the fixed part alone or the fixed part plus
  // the whole random part.
  flash.countdown =
      qvr1::gf::Fma(HookRareFactor(), st::ImageFloat(st::kFlashFirstRandom), st::ImageFloat(st::kFlashFirstFixed));
  EffectRecordAt(task).flags = kFlashFlags;
}

void EffectFlashUpdate(uint32_t task) {
  const float step = EffectTimeStep();
  // Written as a negated test so that a step of 0 or a NaN also leaves the state alone.
  if (!(step > 0.0f)) return;
  FlashWork& flash = HookFlash(task);
  // The intensity selects the phase: above 0 the flash fades and the countdown rests, otherwise
  // the countdown runs.
  if (flash.intensity > 0.0f) {
    flash.intensity = flash.intensity - step * st::ImageFloat(st::kFlashFade);
    if (flash.intensity < 0.0f) {
      flash.intensity = 0.0f;
      // The wait after a flash is kFlashAfter, or twice that in the rare case where the factor is
      // 1.
      flash.countdown = st::ImageFloat(st::kFlashAfter) * (HookRareFactor() + 1.0f);
    }
    return;
  }
  flash.countdown = flash.countdown - step;
  if (flash.countdown > 0.0f) return;
  if (HookManagerTasksRun()) EffectSoundPlay(kFlashSound);
  flash.intensity = st::ImageFloat(st::kFlashStart);
}

void EffectFlashDraw(uint32_t task) {
  const float intensity = HookFlash(task).intensity;
  if (!(intensity > 0.0f)) return;
  rex::GuestLocal<Vec4> point;
  EffectViewAxisPoint(point.address(), st::ImageFloat(st::kViewAxisDistance));
  // Saved before the draw changes any state and put back after the mode scope has closed, so later
  // draws find the flag words as they were.
  const uint32_t flag_values = *gDrawFlagValues;
  const uint32_t flag_mask = *gDrawFlagMask;
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, intensity);
  EffectFacingMatrixPush(point.address());
  {
    const EffectDrawModeScope mode;
    const float c = st::ImageFloat(st::kFlashStart);
    rex::GuestLocal<Vec4> colour;
    *colour = Vec4{c, c, c, intensity};
    PrimBeginKind7(kFlashTexture, kFlashSquareFlags, colour.address(), -1, kFlashSquareState, 0);
    const float a = st::ImageFloat(st::kFlashCornerA);
    const float b = st::ImageFloat(st::kFlashCornerB);
    rex::GuestLocal<Vec4> p0;
    rex::GuestLocal<Vec4> p1;
    *p0 = Vec4{a, a, 0.0f, 1.0f};
    *p1 = Vec4{b, a, 0.0f, 1.0f};
    // The corners go out in pairs, (a, a) and (b, a), then (a, b) and (b, b). Each pair must be
    // submitted before p0 and p1 are refilled.
    PrimVertex2(p0.address(), p1.address());
    *p0 = Vec4{a, b, 0.0f, 1.0f};
    *p1 = Vec4{b, b, 0.0f, 1.0f};
    PrimVertex2(p0.address(), p1.address());
    PrimFlush();
    // Undoes the push made by EffectFacingMatrixPush.
    MatrixPop(1);
  }
  *gDrawFlagValues = flag_values;
  *gDrawFlagMask = flag_mask;
}

void EffectAmbientModelSpawn(uint32_t slot) {
  if (rex::GuestPtr<StageModelSlot>(slot)->binding_anim == 0) {
    rex::log::Get("stage").error("EffectAmbientModelSpawn: model slot {:#x} has no motion binding; not spawned", slot);
    return;
  }
  const uint32_t task = EffectTaskCreate(kStageHookEffectPriority, st::kAmbientModelName, slot,
                                         rex::GuestAddressOfFunction<&EffectAmbientModelDraw>(),
                                         rex::GuestAddressOfFunction<&EffectAmbientModelUpdate>());
  if (task == 0) return;
  AmbientModelWork& work = HookAmbient(task);
  // Clears the wait and the parts of the offset that are not set below. The x and z places are
  // drawn once, so the model returns to the same spot at each replay.
  work = AmbientModelWork{};
  work.offset_x = HookFarCoordinate();
  work.offset_z = HookFarCoordinate();
  EffectRecordAt(task).flags = kAmbientFlags;
}

void EffectAmbientModelUpdate(uint32_t task) {
  const float step = EffectTimeStep();
  if (!(step > 0.0f)) return;
  StageModelAnim& anim = HookAmbientBinding(task);
  if (HookAmbientPlaying(task)) {
    const uint32_t selector =
        (static_cast<uint32_t>(anim.motion_slot + 1) << 16) | static_cast<uint16_t>(anim.motion_entry);
    MotionBindEvaluate(anim.object, selector, anim.time);
    // Does not loop, unlike StageObjectBindingAdvance: the time stays past the end, which is what
    // ends the playing phase.
    anim.time = anim.time + anim.speed * step;
    return;
  }
  AmbientModelWork& work = HookAmbient(task);
  work.wait = work.wait + step;
  // Both numbers are drawn again in each waiting update, so the threshold changes while the wait
  // grows. With k = 4 and m = 10 it is a quarter of the base plus 10.
  const int32_t k = sdk::crt::rand() % kAmbientWaitDivisors;
  const int32_t m = sdk::crt::rand() % kAmbientWaitSpread;
  // k = 0 makes the quotient infinite: no restart in this update.
  const float threshold = static_cast<float>(m) + st::ImageFloat(st::kAmbientWaitBase) / static_cast<float>(k);
  if (!(work.wait > threshold)) return;
  work.wait = 0.0f;
  anim.time = 0.0f;
  if (HookManagerTasksRun()) EffectSoundPlay(kAmbientFirstSound + sdk::crt::rand() % kAmbientSounds);
}

void EffectAmbientModelDraw(uint32_t task) {
  // The model is drawn only while its motion plays, so it is hidden during the wait.
  if (!HookAmbientPlaying(task)) return;
  if (const StageVariant* variant = CurrentStageVariant()) StageSelectScenery(*variant);
  MatrixPush(0);
  // The work area's address is passed as the translation vector, so the offset has to stay the
  // first member of AmbientModelWork.
  MatrixTranslate(EffectWorkArea(task));
  const uint32_t model = rex::GuestPtr<StageModelSlot>(EffectRecordAt(task).parameter)->states;
  if (model != 0) HierDrawB(model);
  MatrixPop(1);
}

REX_FUNC_AT(StageObjectsSpawnTinted, 0x820B9BC0);
REX_FUNC_AT(StageSpawnHookFlash, 0x820BA350);
REX_FUNC_AT(StageSpawnHookTint, 0x820BAB60);
REX_FUNC_AT(EffectFlashSpawn, 0x820BA1A8);
REX_FUNC_AT(EffectFlashUpdate, 0x820B9C38);
REX_FUNC_AT(EffectFlashDraw, 0x820B9D18);
REX_FUNC_AT(EffectAmbientModelSpawn, 0x820BA250);
REX_FUNC_AT(EffectAmbientModelUpdate, 0x820B9F58);
REX_FUNC_AT(EffectAmbientModelDraw, 0x820BA0B8);
