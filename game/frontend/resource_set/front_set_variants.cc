/*
 * Ten variants are played from one table: variants 0 to 8 share VariantStart and VariantAnim,
 * which read their row of kVariantPlans, while variant 9 picks its motion at run time and has its
 * own pair. The numbered functions only fix the variant number, so that each variant has a guest
 * address of its own to be looked up. What lasts between frames is the caller's clock record; a
 * start function must fill its times and lengths before the per-frame function runs. Each frame
 * the clocks move first, and poses, sound cues and depths then follow from the new times, except
 * that variant 9 checks its cues before the step.
 */
#include "game/frontend/resource_set/front_set_variants.h"

#include <array>
#include <cstddef>

#include "game/battle/fighter_core/action_data.h"
#include "game/core/motion/motion_binding.h"
#include "game/frontend/resource_set/front_set_words.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/audio/constants.h"
#include "game/sound/sound_commands.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// A float of the game image, named by its guest address; 0 stands for 1.0.
using ImageFloat = uint32_t;
constexpr ImageFloat kOne = 0;
// An address of 0 reads as 1.0 here, but in a cue's frames and in `depth_switch` it means "none",
// so those callers test for 0 before calling.
float VariantConstant(ImageFloat address) { return address == kOne ? 1.0f : rex::Load<float>(address); }

constexpr int32_t kVariantSoundBank = 1;
constexpr int32_t kDepthElementA = 3;
constexpr int32_t kDepthElementB = 4;

// The depths of elements 3 and 4.
struct DepthPair {
  ImageFloat element_3;
  ImageFloat element_4;
};
constexpr DepthPair kPairA{0x82025034, 0x82025030};
constexpr DepthPair kPairB{0x8202503C, 0x82025038};
constexpr DepthPair kPairC{0x82025044, 0x82025040};

// kNone leaves a slot's clock and pose alone, kLoop goes back to the loop point at the end, and
// kHold stops on the last frame.
enum class ModelMove : uint8_t { kNone, kLoop, kHold };
struct ModelPlan {
  ModelMove move = ModelMove::kNone;
  ImageFloat step = kOne;
  // The time a loop returns to, which need not be the first frame.
  ImageFloat loop_point = kOne;
  bool bound = false;  // the binding is evaluated at the model's time before the model is posed
};
// A sound played when the time of model `model` equals one of the frames.
struct SoundCue {
  // A row with fewer than two cues leaves the rest at -1, which CueHit rejects.
  int32_t sound = -1;
  // Counted from 0, so the cue of variant 1 follows the clock of the second model.
  int32_t model = 0;
  std::array<ImageFloat, 4> frames{};  // 0 ends the list
};
enum class Timer : uint8_t { kStill, kDown, kUp };
struct VariantPlan {
  int32_t start_sound;
  DepthPair start_pair;
  // Slots 0 up to this count are started. A slot that has a move must be among them, or it would
  // run on a clock nobody reset.
  int32_t models_started;
  std::array<ModelPlan, kFrontSetModelSlots> models{};
  std::array<SoundCue, 2> cues{};
  ImageFloat depth_switch = 0;  // pair A while time 1 is at or below it, pair C above; 0: none
  Timer timer = Timer::kStill;
  ImageFloat timer_step = 0;
};

constexpr ModelPlan Loop(ImageFloat step, ImageFloat loop_point, bool bound = false) {
  return {ModelMove::kLoop, step, loop_point, bound};
}
// The step keeps its default and is not read: MoveModel advances a holding model by 1.0 itself.
constexpr ModelPlan kHold{ModelMove::kHold};

// Variant 9 has a per-frame function of its own; its row gives only its start.
constexpr VariantPlan kVariantPlans[kFrontSetVariants] = {
    {.start_sound = 16,
     .start_pair = kPairA,
     .models_started = 1,
     .models = {Loop(kOne, 0x8201E734, true)},
     .depth_switch = 0x820241BC},
    {.start_sound = 14,
     .start_pair = kPairA,
     .models_started = 2,
     .models = {kHold, Loop(kOne, 0x82024B68)},
     .cues = {SoundCue{15, 1, {0x8201B20C}}}},
    {.start_sound = 11,
     .start_pair = kPairB,
     .models_started = 2,
     .models = {Loop(kOne, 0x82025048, true), Loop(kOne, 0x82025048, true)},
     .cues = {SoundCue{12, 0, {0x8201B214}}, SoundCue{13, 0, {0x8201C9BC}}}},
    {.start_sound = 8,
     .start_pair = kPairC,
     .models_started = 3,
     .models = {Loop(kOne, 0x82025050, true), kHold, kHold},
     .cues = {SoundCue{9, 0, {0x8201CE18}}, SoundCue{10, 0, {0x8201D370}}},
     .depth_switch = 0x8202504C},
    {.start_sound = 6, .start_pair = kPairA, .models_started = 1, .models = {Loop(0x8200098C, 0x8201CE18, true)}},
    {.start_sound = 4,
     .start_pair = kPairC,
     .models_started = 2,
     .models = {Loop(kOne, 0x82025058, true), kHold},
     .cues = {SoundCue{5, 0, {0x82025058, 0x8201B234, 0x8201B238, 0x82025054}}},
     .timer = Timer::kDown,
     .timer_step = 0x8201C994},
    {.start_sound = 3, .start_pair = kPairA, .models_started = 1, .models = {kHold}},
    {.start_sound = 1,
     .start_pair = kPairA,
     .models_started = 2,
     .models = {Loop(0x8201B1EC, 0x82025050), Loop(0x8201B1EC, 0x8202505C)}},
    {.start_sound = 0,
     .start_pair = kPairA,
     .models_started = 1,
     .models = {Loop(0x8200098C, 0x82024B24)},
     .timer = Timer::kUp,
     .timer_step = 0x82000A04},
    {.start_sound = 18, .start_pair = kPairA, .models_started = 1},
};

// Variant 9's step sizes, its loop point, and the frames and open windows of model 1's clock that play sound 17.
constexpr int32_t kAltSound = 17;
constexpr ImageFloat kAltSlowStep = 0x8200098C;
constexpr ImageFloat kAltFastStep = 0x82025060;
constexpr ImageFloat kAltLoopPoint = 0x82025064;
constexpr ImageFloat kAltCueFrame = 0x8201D5B0;
constexpr std::array<std::array<ImageFloat, 2>, 4> kAltCueWindows = {{
    {0x82025074, 0x8201D540},
    {0x820248C8, 0x82025070},
    {0x8202506C, 0x82025068},
    {0x82024F20, 0x82024F1C},
}};
// Level 3 gives selector 0 and level 5 gives selector 2.
constexpr int32_t kAltSelectorBase = 3;  // the selector is `level` minus this
constexpr float kAltStartFrame = 0.5f;

FrontResourceSet& SetAt(uint32_t models_requested) {
  // The functions receive the address of a field inside the set, so its offset is taken off to
  // reach the start of the record. Passing the set's own address would land before it.
  return *rex::GuestPtr<FrontResourceSet>(models_requested - offsetof(FrontResourceSet, models_requested));
}
FrontSetAnimClock& ClockAt(uint32_t clock) { return *rex::GuestPtr<FrontSetAnimClock>(clock); }
uint32_t BindingOf(FrontSetModelSlot& slot) { return rex::GuestAddressOf(&slot.binding); }

void VariantSound(int32_t sound) {
  // Set again before each sound, so a changed volume setting applies from the next sound on.
  SoundCommandSetBankVolume(kVariantSoundBank, gGameState->settings.volumes[kSoundVolumeSetting].Get());
  SoundCommandPlay(kVariantSoundBank, 0, sound, 0);
}

void SetDepths(const DepthPair& pair) {
  SpriteSetDepth(kDepthElementA, VariantConstant(pair.element_3));
  SpriteSetDepth(kDepthElementB, VariantConstant(pair.element_4));
}

// Shows the instance at `time` of the selected motion.
void Pose(uint32_t model, float time) {
  // The clock record owns the time: it replaces whatever the player held, and the update then runs
  // with 0.0 as its first argument.
  InstanceAt(model).players[kPlayerA].time = time;
  MotionUpdateAndPose(model, 0.0f, 1.0f);
}

// The frame count of the clip `selector` names among the model's motions; 0 (logged) when it names none.
float ClipLength(uint32_t model, uint32_t selector, int32_t slot) {
  // The selector's upper half is the motion slot counted from 1 and its lower half the clip, so
  // 0x10000 asks for slot index 0, clip 0.
  const int32_t frames =
      ActionClipFrames(model, static_cast<int32_t>(selector >> 16) - 1, static_cast<int32_t>(selector & 0xFFFF));
  if (frames >= 0) return static_cast<float>(frames);
  FrontSetLog().error("resource set: model {} has no motion 0x{:08X}; it stays on its first frame", slot + 1, selector);
  return 0.0f;
}

void ModelStart(uint32_t set_address, uint32_t clock_address, int32_t slot) {
  FrontSetAnimClock& clock = ClockAt(clock_address);
  FrontSetAnimClock::Model& m = clock.models[slot];
  // The timer is shared by the models, so only the first slot resets it.
  if (slot == 0) clock.timer = 0.0f;
  // Time and length are cleared before the test for a missing model, so an empty slot still leaves
  // a defined clock for the per-frame function.
  m.time = 0.0f;
  m.length = 0.0f;
  const uint32_t model = SetAt(set_address).slots[slot].model;
  if (model == 0) return;  // the chain logged why the slot is empty
  // The motion is selected first, because Pose only sets a time within the motion already
  // selected.
  ModelSetMotion(model, kPlayerA, kFrontSetChainMotion);
  Pose(model, 0.0f);
  m.length = ClipLength(model, kFrontSetChainMotion, slot);
}

void VariantStart(int32_t variant, uint32_t set, uint32_t clock) {
  const VariantPlan& plan = kVariantPlans[variant];
  VariantSound(plan.start_sound);
  SetDepths(plan.start_pair);
  // The order matters little between models, but slot 0 must be included for the timer to be
  // reset.
  for (int32_t slot = 0; slot < plan.models_started; ++slot) ModelStart(set, clock, slot);
}

void MoveModel(const ModelPlan& plan, FrontSetAnimClock::Model& m) {
  float time = m.time;
  if (plan.move == ModelMove::kLoop) {
    time = time + VariantConstant(plan.step);
    // The end is tested after the step. With 60 frames and a step of 1, 59 becomes 60 and is
    // replaced by the loop point, so frame 60 is not shown. In variant 5 the loop point is also a
    // cue frame, so each wrap plays sound 5.
    if (m.length <= time) time = VariantConstant(plan.loop_point);
  } else if (plan.move == ModelMove::kHold && time < m.length - 1.0f) {
    // With 60 frames, 58 moves to 59 and then stays, since 59 is not below 60 - 1. With a length
    // of 0 the time stays at 0.
    time = time + 1.0f;
  }
  m.time = time;
}

void PoseModel(const ModelPlan& plan, FrontSetModelSlot& slot, float time) {
  if (slot.model == 0) return;
  // kFrontSetChainMotion names the binding's first motion, so that entry must be filled. The
  // binding is evaluated at the same time the pose uses, to keep the two in step.
  if (plan.bound && slot.binding.motion[0] != 0) MotionBindEvaluate(BindingOf(slot), kFrontSetChainMotion, time);
  Pose(slot.model, time);
}

bool CueHit(const SoundCue& cue, const FrontSetAnimClock& clock) {
  if (cue.sound < 0) return false;
  const float time = clock.models[cue.model].time;
  for (ImageFloat frame : cue.frames) {
    // The comparison is exact, so a cue frame must be a value the clock lands on; a frame jumped
    // over by the step stays silent. Entries of 0 are skipped.
    if (frame != 0 && time == VariantConstant(frame)) return true;
  }
  return false;
}

void StepTimer(const VariantPlan& plan, FrontSetAnimClock& clock) {
  float timer = clock.timer;
  if (plan.timer == Timer::kDown) {
    timer = timer - VariantConstant(plan.timer_step);
    // Counting down keeps the timer above 0 and at most 1: with a step of 0.25, 0.25 becomes 0 and
    // then 1.0. One correction is enough only while the step is below 1.
    if (timer <= 0.0f) timer = timer + 1.0f;
  } else if (plan.timer == Timer::kUp) {
    timer = timer + VariantConstant(plan.timer_step);
    // Counting up keeps the timer from 0 to just below 1: with a step of 0.25, 0.75 becomes 1.0
    // and then 0.
    if (timer >= 1.0f) timer = timer - 1.0f;
  }
  clock.timer = timer;
}

// Runs one frame of variants 0 to 8. The clocks must move before the cues and the depth switch are
// checked, as both read this frame's time.
void VariantAnim(int32_t variant, uint32_t set_address, uint32_t clock_address) {
  const VariantPlan& plan = kVariantPlans[variant];
  FrontResourceSet& set = SetAt(set_address);
  FrontSetAnimClock& clock = ClockAt(clock_address);
  for (int32_t slot = 0; slot < kFrontSetModelSlots; ++slot) {
    const ModelPlan& model = plan.models[slot];
    if (model.move == ModelMove::kNone) continue;
    // The clock moves even when the slot has no model; only PoseModel checks for the instance.
    MoveModel(model, clock.models[slot]);
    PoseModel(model, set.slots[slot], clock.models[slot].time);
  }
  for (const SoundCue& cue : plan.cues) {
    if (CueHit(cue, clock)) VariantSound(cue.sound);
  }
  if (plan.depth_switch != 0) {
    // Decided anew each frame from the first model's time, so a loop back below the limit brings
    // pair A back. In variant 3 this replaces the starting pair C from the first frame on if the
    // time is low enough.
    SetDepths(clock.models[0].time <= VariantConstant(plan.depth_switch) ? kPairA : kPairC);
  }
  StepTimer(plan, clock);
}

uint32_t AltSelector(const FrontResourceSet& set) { return static_cast<uint32_t>(set.level.Get() - kAltSelectorBase); }

// Whether the binding of model 1 holds the clip `selector` names; checked before the binding is evaluated.
bool AltBindingHolds(const FrontResourceSet& set, uint32_t selector) {
  // An upper half of 0 wraps to 0xFFFFFFFF in unsigned arithmetic, so the one range test below
  // also rejects a selector that names no slot.
  const uint32_t motion_slot = (selector >> 16) - 1;
  if (motion_slot >= static_cast<uint32_t>(kMotionBindSlots)) return false;
  const uint32_t motion = set.slots[0].binding.motion[motion_slot];
  if (motion == 0) return false;
  const int32_t clips = rex::GuestPtr<MotionSet>(motion)->clip_count;
  // Both sides are compared as signed values, so a clip count of 0 or less holds no clip. With 3
  // clips, 2 passes and 3 does not.
  return static_cast<int64_t>(selector & 0xFFFF) < clips;
}

// The alternate mode's motion: its selector when the binding holds it, else the chain's motion.
uint32_t AltMotion(const FrontResourceSet& set) {
  // Worked out on every call instead of being stored, so the start and per-frame functions choose
  // by the same rule.
  const uint32_t selector = AltSelector(set);
  return AltBindingHolds(set, selector) ? selector : kFrontSetChainMotion;
}

// Poses model 1 at `frame` of the alternate mode's motion, its binding evaluated at `binding_time`.
void AltPose(FrontResourceSet& set, uint32_t motion, float frame, float binding_time) {
  FrontSetModelSlot& slot = set.slots[0];
  // The motion is selected before its time is written, and the binding is evaluated before the
  // model is posed.
  ModelSetMotion(slot.model, kPlayerA, motion);
  InstanceAt(slot.model).players[kPlayerA].time = frame;
  // Tested again because `motion` may be the fallback, which the binding need not hold either.
  if (AltBindingHolds(set, motion)) MotionBindEvaluate(BindingOf(slot), motion, binding_time);
  MotionUpdateAndPose(slot.model, 0.0f, 1.0f);
}

bool AltCueHit(float time) {
  if (time == VariantConstant(kAltCueFrame)) return true;
  for (const auto& [low, high] : kAltCueWindows) {
    // Neither end of a window counts. Every frame whose time lies inside one is a hit, so a window
    // can play the sound on several frames in a row.
    if (VariantConstant(low) < time && time < VariantConstant(high)) return true;
  }
  return false;
}

// The guest address of the variant's function among the ten given in variant order.
template <auto... kFunctions>
uint32_t VariantAddress(int32_t variant) {
  // A list that is too short or too long stops the build instead of shifting the lookup.
  static_assert(sizeof...(kFunctions) == kFrontSetVariants);
  // The table holds one address getter per function, and only the requested one is called.
  // `variant` must be from 0 to kFrontSetVariants - 1, as it indexes the table directly.
  static constexpr uint32_t (*kAddresses[])() = {&rex::GuestAddressOfFunction<kFunctions>...};
  return kAddresses[variant]();
}

}  // namespace

// Models are numbered from 1 in these names and from 0 in the slots.
void FrontSetModel1Start(uint32_t set, uint32_t clock) { ModelStart(set, clock, 0); }
void FrontSetModel2Start(uint32_t set, uint32_t clock) { ModelStart(set, clock, 1); }
void FrontSetModel3Start(uint32_t set, uint32_t clock) { ModelStart(set, clock, 2); }

void FrontSetVariantStart0(uint32_t set, uint32_t clock) { VariantStart(0, set, clock); }
void FrontSetVariantStart1(uint32_t set, uint32_t clock) { VariantStart(1, set, clock); }
void FrontSetVariantStart2(uint32_t set, uint32_t clock) { VariantStart(2, set, clock); }
void FrontSetVariantStart3(uint32_t set, uint32_t clock) { VariantStart(3, set, clock); }
void FrontSetVariantStart4(uint32_t set, uint32_t clock) { VariantStart(4, set, clock); }
void FrontSetVariantStart5(uint32_t set, uint32_t clock) { VariantStart(5, set, clock); }
void FrontSetVariantStart6(uint32_t set, uint32_t clock) { VariantStart(6, set, clock); }
void FrontSetVariantStart7(uint32_t set, uint32_t clock) { VariantStart(7, set, clock); }
void FrontSetVariantStart8(uint32_t set, uint32_t clock) { VariantStart(8, set, clock); }

// Starts only the first model. The clock is cleared before the model test, as in ModelStart, so an
// empty slot leaves time and length at 0.
void FrontSetVariantStart9(uint32_t set_address, uint32_t clock_address) {
  const VariantPlan& plan = kVariantPlans[kFrontSetAltVariant];
  VariantSound(plan.start_sound);
  SetDepths(plan.start_pair);
  FrontResourceSet& set = SetAt(set_address);
  FrontSetAnimClock& clock = ClockAt(clock_address);
  clock.timer = 0.0f;
  clock.models[0].time = 0.0f;
  clock.models[0].length = 0.0f;
  const uint32_t model = set.slots[0].model;
  if (model == 0) return;
  const uint32_t motion = AltMotion(set);
  // Reported here and not in the per-frame function, which makes the same choice on each frame and
  // would repeat the message.
  if (motion != AltSelector(set)) {
    FrontSetLog().error("resource set: the alternate mode's motion 0x{:08X} is not bound; model 1 plays 0x{:08X}",
                        AltSelector(set), motion);
  }
  // The model is posed at frame 0.5 while its binding is evaluated at 0.0; the clock itself starts
  // at 0.
  AltPose(set, motion, kAltStartFrame, 0.0f);
  const uint32_t binding = BindingOf(set.slots[0]);
  // The length comes from the source that plays the motion: the binding's entry when it holds the
  // clip, otherwise the model's own clip.
  clock.models[0].length = AltBindingHolds(set, motion) ? static_cast<float>(MotionBindEntryFrames(binding, motion))
                                                        : ClipLength(model, motion, 0);
}

void FrontSetVariantAnim0(uint32_t set, uint32_t clock) { VariantAnim(0, set, clock); }
void FrontSetVariantAnim1(uint32_t set, uint32_t clock) { VariantAnim(1, set, clock); }
void FrontSetVariantAnim2(uint32_t set, uint32_t clock) { VariantAnim(2, set, clock); }
void FrontSetVariantAnim3(uint32_t set, uint32_t clock) { VariantAnim(3, set, clock); }
void FrontSetVariantAnim4(uint32_t set, uint32_t clock) { VariantAnim(4, set, clock); }
void FrontSetVariantAnim5(uint32_t set, uint32_t clock) { VariantAnim(5, set, clock); }
void FrontSetVariantAnim6(uint32_t set, uint32_t clock) { VariantAnim(6, set, clock); }
void FrontSetVariantAnim7(uint32_t set, uint32_t clock) { VariantAnim(7, set, clock); }
void FrontSetVariantAnim8(uint32_t set, uint32_t clock) { VariantAnim(8, set, clock); }

void FrontSetVariantAnim9(uint32_t set_address, uint32_t clock_address) {
  FrontResourceSet& set = SetAt(set_address);
  FrontSetAnimClock::Model& m = ClockAt(clock_address).models[0];
  float time = m.time;
  // Checked before the step, so the cue sees the time shown by the previous frame, or 0 right
  // after the start.
  if (AltCueHit(time)) VariantSound(kAltSound);
  // The slow step applies until the loop point is reached, and the fast step from there on.
  time = time + VariantConstant(time >= VariantConstant(kAltLoopPoint) ? kAltFastStep : kAltSlowStep);
  // The part before the loop point plays once, as each wrap returns to that point. With 100 frames
  // the wrap comes as soon as the time reaches 99.
  if (time >= m.length - 1.0f) time = VariantConstant(kAltLoopPoint);
  m.time = time;
  if (set.slots[0].model != 0) AltPose(set, AltMotion(set), time, time);
}

// The list must stay in the order of the rows in kVariantPlans and of the list in
// FrontSetVariantAnimOf, or a variant would start with one row and run with another.
uint32_t FrontSetVariantStartOf(int32_t variant) {
  return VariantAddress<&FrontSetVariantStart0, &FrontSetVariantStart1, &FrontSetVariantStart2, &FrontSetVariantStart3,
                        &FrontSetVariantStart4, &FrontSetVariantStart5, &FrontSetVariantStart6, &FrontSetVariantStart7,
                        &FrontSetVariantStart8, &FrontSetVariantStart9>(variant);
}

uint32_t FrontSetVariantAnimOf(int32_t variant) {
  return VariantAddress<&FrontSetVariantAnim0, &FrontSetVariantAnim1, &FrontSetVariantAnim2, &FrontSetVariantAnim3,
                        &FrontSetVariantAnim4, &FrontSetVariantAnim5, &FrontSetVariantAnim6, &FrontSetVariantAnim7,
                        &FrontSetVariantAnim8, &FrontSetVariantAnim9>(variant);
}

REX_FUNC(FrontSetModel1Start);
REX_FUNC(FrontSetModel2Start);
REX_FUNC(FrontSetModel3Start);
REX_FUNC(FrontSetVariantStart0);
REX_FUNC(FrontSetVariantStart1);
REX_FUNC(FrontSetVariantStart2);
REX_FUNC(FrontSetVariantStart3);
REX_FUNC(FrontSetVariantStart4);
REX_FUNC(FrontSetVariantStart5);
REX_FUNC(FrontSetVariantStart6);
REX_FUNC(FrontSetVariantStart7);
REX_FUNC(FrontSetVariantStart8);
REX_FUNC(FrontSetVariantStart9);
REX_FUNC(FrontSetVariantAnim0);
REX_FUNC(FrontSetVariantAnim1);
REX_FUNC(FrontSetVariantAnim2);
REX_FUNC(FrontSetVariantAnim3);
REX_FUNC(FrontSetVariantAnim4);
REX_FUNC(FrontSetVariantAnim5);
REX_FUNC(FrontSetVariantAnim6);
REX_FUNC(FrontSetVariantAnim7);
REX_FUNC(FrontSetVariantAnim8);
REX_FUNC(FrontSetVariantAnim9);
