/*
 * Runs one task that brightens and dims a model in front of the camera while its texture scrolls
 * and sounds play. The hook spawns the task in the rising state. Each update then goes through
 * CycleStateStep, which first scrolls and handles the sound, then moves the intensity and, once a
 * hold is over, writes the other state's function into the task record. The state lies in the
 * task's work area, which the draw function only reads.
 */
#include "game/stage/objects/effect_cycle.h"

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/sound/sound_commands.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kCyclePass = 2;
constexpr uint32_t kCycleSlot = 1;
constexpr int32_t kCycleHoldBase = 300;
constexpr int32_t kCycleHoldSpread = 50;
constexpr int32_t kCycleSoundBank = 1;
constexpr int32_t kCycleSoundSlot = 1;
constexpr int32_t kCycleSoundVolume = 1;  // the effect sounds' volume among the settings
constexpr uint32_t kCycleDrawMask = 0x700;
constexpr uint32_t kCycleDrawBits = 0x300;

CycleWork& CycleOf(uint32_t task) { return *rex::GuestPtr<CycleWork>(EffectWorkArea(task)); }

float CycleWrapped(float value) {
  // Jumps to the other end instead of subtracting, so 1.03 becomes 0.0 and the 0.03 is lost;
  // exactly 1.0 and exactly 0.0 stay.
  if (value > 1.0f) return 0.0f;
  if (value < 0.0f) return 1.0f;
  return value;
}

// 251 to 349: below 300 for an even first value, from 300 up for an odd one.
float CycleHoldLength() {
  // An even first draw gives 300 - (0..49), so 251 to 300; an odd one gives 300 + (0..49), so 300
  // to 349. Either way two draws are used.
  if ((sdk::crt::rand() & 1) == 0) return static_cast<float>(kCycleHoldBase - sdk::crt::rand() % kCycleHoldSpread);
  return static_cast<float>(sdk::crt::rand() % kCycleHoldSpread + kCycleHoldBase);
}

// The sound of an intensity, with a parity draw for the two lower bands; 0 for none.
int32_t CycleSoundOf(float level) {
  const float k1 = st::ImageFloat(st::kCycleSoundStep1);
  const float k2 = st::ImageFloat(st::kCycleSoundStep2);
  const float k3 = st::ImageFloat(st::kCycleSoundStep3);
  // Only the two lower bands use up a draw. Sound 44 belongs to both of them.
  if (k1 <= level && level < k2) return (sdk::crt::rand() & 1) != 0 ? 43 : 44;
  if (k2 <= level && level < k3) return (sdk::crt::rand() & 1) != 0 ? 44 : 45;
  if (level >= k3) return 45;
  return 0;
}

void CycleStateStep(uint32_t task, bool rising) {
  const float step = EffectCycleStep(EffectWorkArea(task));
  // The negated comparison stops a NaN step as well as zero and negative ones.
  if (!(step > 0.0f)) return;
  if (!CycleIntensityStep(CycleOf(task), step, rising, st::ImageFloat(st::kCycleFloor))) return;
  // The new function takes over with a later update; CycleIntensityStep has already set the hold
  // back to 0.0 for it.
  EffectRecordAt(task).update =
      rising ? rex::GuestAddressOfFunction<&EffectCycleFall>() : rex::GuestAddressOfFunction<&EffectCycleRise>();
}

}  // namespace

float ScrollWrapped(float offset, float rate, float step) { return CycleWrapped(qvr1::gf::Fma(rate, step, offset)); }

void CycleScroll(CycleWork& work, float step) {
  work.u = ScrollWrapped(work.u, work.rate_u, step);
  work.v = ScrollWrapped(work.v, work.rate_v, step);
}

bool CycleIntensityStep(CycleWork& work, float step, bool rising, float floor) {
  const float rate = st::ImageFloat(st::kCycleRate);
  if (rising) {
    work.intensity = work.intensity + step * rate;
    // During a hold the intensity is pushed past its limit and set back on every step, which is
    // how each held step gets through to the hold counter below.
    if (work.intensity < 1.0f) return false;
    work.intensity = 1.0f;
  } else {
    work.intensity = work.intensity - step * rate;
    if (work.intensity > floor) return false;
    work.intensity = floor;
  }
  work.hold = work.hold + step;
  // The length is drawn anew on each held step, not once per hold. A hold of 260 ends only if this
  // draw is below 260; one of 251 or less always goes on, and one above 349 always ends.
  if (!(work.hold > CycleHoldLength())) return false;
  work.hold = 0.0f;
  return true;
}

void StageSpawnHookCycle() {
  StageObjectsSpawnA();
  StageObjectsSpawnB();
  StageObjectsSpawnAnimated();
  const uint32_t slot = StageVariantSlot(kCycleSlot, "StageSpawnHookCycle");
  const uint32_t task = slot == 0 ? 0u
                                  : EffectTaskCreate(kCyclePriority, st::kCycleName, slot,
                                                     rex::GuestAddressOfFunction<&EffectCycleDraw>(),
                                                     rex::GuestAddressOfFunction<&EffectCycleRise>());
  if (task != 0) {
    EffectRecordMark(task, kStageMarkListA);
    CycleWork& work = CycleOf(task);
    // With the sound timer and threshold both at 0.0, the first positive step already reaches the
    // sound part of EffectCycleStep, unless no_manager_tasks is set.
    work = CycleWork{};
    work.rate_u = st::ImageFloat(st::kCycleRateU);
    work.rate_v = st::ImageFloat(st::kCycleRateV);
    work.intensity = st::ImageFloat(st::kCycleFloor);
    EffectRecordSetPasses(task, kCyclePass);
  }
  // Runs even when the slot is 0 or the task was refused.
  StageVectorPairSet(st::kCyclePairBlock);
}

float EffectCycleStep(uint32_t work_address) {
  const float step = EffectTimeStep();
  if (!(step > 0.0f)) return step;
  CycleWork& work = *rex::GuestPtr<CycleWork>(work_address);
  // Multiplies and adds in two operations where CycleScroll uses a fused one; the last bit can
  // differ, so the two are not interchangeable.
  work.u = work.u + work.rate_u * step;
  work.v = work.v + work.rate_v * step;
  work.u = CycleWrapped(work.u);
  work.v = CycleWrapped(work.v);
  // While this is set the offsets keep scrolling but the sound timer stands still.
  if (gEffectWork->no_manager_tasks != 0) return step;
  work.sound_timer = work.sound_timer + step;
  if (work.sound_threshold > work.sound_timer) return step;
  work.sound_timer = 0.0f;
  const float level = work.intensity;
  // The fraction is random x constant - level, so for the same draw a level higher by 0.5 lowers
  // the threshold by 0.5 x kCycleSoundScale. The new threshold is set even if the level then gives
  // no sound.
  const float fraction =
      qvr1::gf::Fms(static_cast<float>(sdk::crt::rand()), st::ImageFloat(st::kCycleSoundFraction), level);
  work.sound_threshold =
      qvr1::gf::Fma(fraction, st::ImageFloat(st::kCycleSoundScale), st::ImageFloat(st::kCycleSoundOffset));
  // EffectSoundPlay sets the volume of this same bank, so the scaled volume has to be set again
  // before each sound here.
  QVR1_STEP(SoundCommandSetBankVolume, kCycleSoundBank,
            static_cast<float>(gGameState->settings.volumes[kCycleSoundVolume]) * level);
  if (const int32_t sound = CycleSoundOf(level)) QVR1_STEP(SoundCommandPlay, kCycleSoundSlot, 0, sound, 0);
  return step;
}

void EffectCycleRise(uint32_t task) { CycleStateStep(task, true); }
void EffectCycleFall(uint32_t task) { CycleStateStep(task, false); }

void EffectCycleDraw(uint32_t task) {
  const CycleWork& work = CycleOf(task);
  *gTextureScrollU = static_cast<float>(work.u);
  *gTextureScrollV = static_cast<float>(work.v);
  if (const StageVariant* variant = CurrentStageVariant()) StageSelectScenery(*variant);
  rex::GuestLocal<Vec4> point;
  EffectViewAxisPoint(point.address(), st::ImageFloat(st::kViewAxisDistance));
  // Lasts to the end of the function, while the draw-mode scope below ends with its block.
  const EffectDrawFlagsScope flags(kCycleDrawMask, kCycleDrawBits);
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, work.intensity);
  EffectFacingMatrixPush(point.address());
  {
    const EffectDrawModeScope mode;
    // The parameter is the slot that StageSpawnHookCycle passed when it created the task.
    const uint32_t model = rex::GuestPtr<StageModelSlot>(EffectRecordAt(task).parameter)->states;
    if (model != 0) HierDrawB(model);
    *gTextureScrollU = 1.0f - work.u;
    // The second layer uses the mirrored offset: a u of 0.25 is drawn at 0.75, so the layers
    // scroll against each other in u and together in v.
    if (model != 0) HierDrawB(model);
    // Also runs for a model of 0, to match the push made by EffectFacingMatrixPush.
    MatrixPop(1);
  }
}

REX_FUNC_AT(StageSpawnHookCycle, 0x820BAA40);
REX_FUNC_AT(EffectCycleStep, 0x820BA410);
REX_FUNC_AT(EffectCycleRise, 0x820BA608);
REX_FUNC_AT(EffectCycleFall, 0x820BA718);
REX_FUNC_AT(EffectCycleDraw, 0x820BA828);
