/*
 * Serves a fighter's actions with a repeating sound, a camera cue, a stop of the opponent's time
 * and the choice of clash motions. The sound runs as a task that keeps its timer in its own
 * record, while the other services act at once when called. The clash methods share press_deficit:
 * a fighter whose value is not negative picks first and leaves its index there, and the other
 * fighter's pick mirrors that index.
 */
#include "game/battle/fighter/motion/fighter_action_services.h"

#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

// The repeating sound task's work, from +48 of its record.
struct ActionSoundWork {
  rex::be<uint32_t> fighter;
  rex::be<float> timer;
  rex::be<float> period;
  rex::be<int32_t> sound;
};
REX_CHECK_SIZE(ActionSoundWork, 16);

constexpr int32_t kActionSound = 18;
// The clash's spark models: their frame word, blend and flags.
constexpr uint32_t kClashSparkFrame = 2;
constexpr int16_t kClashSparkBlend = 1;
constexpr uint16_t kClashSparkFlags = 4;
constexpr int32_t kCameraMomentMode = 13;
constexpr int32_t kCameraMomentBank = 2;
constexpr uint32_t kCameraMomentRequest = 0x12000;
constexpr uint32_t kCameraMomentSound = 52;
constexpr int32_t kClashActionBase = 210;
constexpr int32_t kClashMirrorBase = 222;
constexpr int32_t kClashMirrorBaseFar = 228;
constexpr int32_t kClashAlternateShift = 3;
constexpr int32_t kClashActions = 12;
// Indexed by the action minus 210, in groups of three: action 216 is index 6 and gives 12.
constexpr int16_t kClashReactions[kClashActions] = {14, 14, 14, 15, 15, 15, 12, 12, 12, 13, 13, 13};
constexpr int16_t kClashOutcomeFar = 8;
constexpr int16_t kClashOutcomeNear = 9;

FighterWork& ServiceFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

ActionSoundWork& SoundWorkOf(uint32_t task) {
  return *rex::GuestPtr<ActionSoundWork>(rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(task)->work[0]));
}

}  // namespace

void FighterStartActionSoundTask(uint32_t fighter) {
  FighterWork& f = ServiceFighter(fighter);
  // A running action task is kept, so repeated calls do not stack sounds; FighterKillActionTask
  // clears the field and allows a new one.
  if (f.action_task != 0u) return;
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&FighterActionSoundTask>(),
                                         kFighterActionSoundTask, "FighterActSound");
  if (task == 0u) return;
  f.action_task = task;
  // The timer starts at 0, so the first sound comes after one full period.
  SoundWorkOf(task) =
      ActionSoundWork{fighter, 0.0f, qvr1::fighter::ImageFloat(qvr1::fighter::kActionSoundPeriod), kActionSound};
}

void FighterActionSoundTask(uint32_t task) {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || work->pause_owner != 0) return;
  ActionSoundWork& w = SoundWorkOf(task);
  // Time is scaled by the fighter's motion speed, so at speed 0, as FighterStopOpponentTime sets
  // it, the sound waits.
  const float timer = qvr1::gf::Fma(work->time_step, ServiceFighter(w.fighter).motion_speed, w.timer);
  w.timer = timer;
  if (timer < float{w.period}) return;
  // The excess is carried over to keep the beat even: a period of 10 and a timer of 10.5 leave
  // 0.5.
  w.timer = timer - float{w.period};
  FighterPlaySound(0u, int32_t{w.sound});
}

void FighterCameraMoment(uint32_t fighter) {
  FighterWork& f = ServiceFighter(fighter);
  // Only a cooldown below zero lets the moment through; zero or a NaN also returns.
  if (!(float{f.hit_camera_cooldown} < 0.0f)) return;
  f.hit_camera_cooldown = f.state_time;
  FighterCameraRequest(kCameraMomentMode, static_cast<uint32_t>(int32_t{f.player_index}),
                       static_cast<uint32_t>(int32_t{f.camera_arg}), 1u, 0u);
  FighterCue& cue = f.camera_cue;
  cue.slot = kCameraMomentBank;
  cue.request = kCameraMomentRequest + static_cast<uint32_t>(int32_t{f.player_index});
  cue.bank_size = 0u;
  cue.sound = kCameraMomentSound;
  FighterPlayEffectCue(rex::GuestAddressOf(&cue));
}

void FighterStopOpponentTime(uint32_t fighter) {
  BattleWork* work = BattleWorkGet();
  // While the focus flag is positive, a second call changes nothing, so the first stop keeps its
  // focus player.
  if (work == nullptr || static_cast<int8_t>(work->focus_flag) > 0) return;
  FighterWork& o = ServiceFighter(ServiceFighter(fighter).opponent);
  work->focus_flag = 1;
  work->clock_stopped = 1;
  work->focus_player = static_cast<uint8_t>(static_cast<uint32_t>(int32_t{o.player_index}) & 0xFF);
  o.motion_speed = 0.0f;
}

void FighterPickClashAction(uint32_t fighter) {
  FighterWork& f = ServiceFighter(fighter);
  const int32_t d = f.press_deficit;
  int32_t action = 0;
  if (d >= 0) {
    const int32_t r1 = sdk::crt::rand();
    const int32_t r2 = sdk::crt::rand();
    // c is 0, 1, 2, 6, 7 or 8. The gaps leave room for the alternate shift of 3, so the action
    // stays within 210 to 221, the range FighterClashReaction has reactions for.
    const int32_t c = (r1 % 2) * 6 + r2 % 3;
    f.press_deficit = static_cast<int16_t>(c);
    action = c + kClashActionBase;
  } else {
    // The opponent must have picked already: its index 7 becomes 1 here, giving action 223 when
    // the deficit is -1 and 229 when it is lower, before the alternate shift.
    int32_t mirrored = ServiceFighter(f.opponent).press_deficit;
    if (mirrored >= 6) mirrored -= 6;
    f.press_deficit = static_cast<int16_t>(mirrored);
    action = mirrored + (d == -1 ? kClashMirrorBase : kClashMirrorBaseFar);
  }
  // The shift is added after press_deficit is stored, so the index the opponent mirrors does not
  // contain it.
  if (f.clash_alternate != 0) action += kClashAlternateShift;
  f.action_word = static_cast<uint32_t>(action);
  // The complement switches the field between 0 and -1, so a fighter's picks alternate between
  // plain and shifted actions.
  f.clash_alternate = static_cast<int16_t>(~int32_t{f.clash_alternate});
}

void FighterClashReaction(uint32_t fighter) {
  FighterWork& f = ServiceFighter(fighter);
  f.clash_outcome = -1;
  f.camera_value = -1;
  const int32_t k = static_cast<int32_t>(f.action_word) - kClashActionBase;
  if (k >= 0 && k < kClashActions) f.camera_value = kClashReactions[k];
  if (f.camera_value >= 0) {
    // The opponent's deficit must still be its raw value here; its own FighterPickClashAction
    // replaces it with the mirrored index.
    f.clash_outcome = ServiceFighter(f.opponent).press_deficit <= -2 ? kClashOutcomeFar : kClashOutcomeNear;
  }
}

void FighterClashSparks(const Vec4& at, int32_t count) {
  rex::GuestLocal<FxModelParams> p;
  *p = FxModelParams{};
  p->position = at;
  p->direction = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  p->lifetime = qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkLifetime);
  p->spin_speed = qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkSpin);
  p->scale = Vec4{qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkScale[0]),
                  qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkScale[1]),
                  qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkScale[2]), 1.0f};
  // x and z grow by the same first value, while y has its own.
  p->scale_speed = Vec4{qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkGrowth[0]),
                        qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkGrowth[1]),
                        qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkGrowth[0]), 1.0f};
  p->colour_a = Vec4{qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkColourA[0]),
                     qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkColourA[1]), 1.0f, 1.0f};
  p->colour_b = Vec4{qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkColourB[0]),
                     qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkColourB[1]), 1.0f, 1.0f};
  p->life = qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkLife);
  p->life_rate = qvr1::fighter::ImageFloat(qvr1::fighter::kClashSparkLifeRate);
  p->frame = kClashSparkFrame;
  p->blend = kClashSparkBlend;
  p->flags = kClashSparkFlags;
  FxSpawnD(count, p.address(), 0);
}

void StoreZeroWord(uint32_t address) { rex::Store<uint32_t>(address, 0u); }

REX_FUNC(FighterStartActionSoundTask);
REX_FUNC_AT(FighterActionSoundTask, 0x820EEBD0);
REX_FUNC(FighterCameraMoment);
REX_FUNC(FighterStopOpponentTime);
REX_FUNC(FighterPickClashAction);
REX_FUNC(FighterClashReaction);
REX_FUNC(StoreZeroWord);
