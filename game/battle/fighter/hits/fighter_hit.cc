/*
 * Applies a hit amount to a fighter, from pad vibration to knock-out. FighterApplyHit starts the
 * vibration, then treats a negative amount as healing and a positive one as damage. It counts the
 * hit first, scales the amount by bonuses, combo share and flags, passes it through
 * FighterSkillDefense, and only then lowers the health. When no health remains, HitKnockOut marks
 * the fighter down and may award the opponent. The vibration lives in its own task, which fades
 * the strength over its duration.
 */
#include "game/battle/fighter/hits/fighter_hit.h"

#include <algorithm>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::fighter::ImageFloat;

// The image's constants: the longest ramp, the ramp of a hit of amount 0, the
// strong hit's ramp factor, the defence skills' scale, the knock-out labels
// and the task's name.
constexpr uint32_t kHitRampLimit = 0x8201CE18;
constexpr uint32_t kHitZeroRamp = 0x8201B240;
constexpr uint32_t kHitStrongRamp = 0x820009F4;
constexpr uint32_t kHitSkillScale = 0x8201C994;
constexpr uint32_t kHitComboLabel = 0x82024050;
constexpr uint32_t kHitSequenceLabel = 0x82024044;
constexpr uint32_t kHitVibrationName = 0x8202405C;
constexpr int32_t kHitEventStrong = 21;
constexpr int32_t kHitEventDamage = 23;
constexpr int32_t kHitComboStep = 7;
constexpr int32_t kHitComboPoints = 60;
constexpr int32_t kHitSequencePoints = 2000;
constexpr uint8_t kHitVibrationEnd = 32;
constexpr uint8_t kHitZeroStrength = 128;
constexpr uint8_t kHitSkillKindReduce = 21;
constexpr uint8_t kHitSkillKindPay = 22;
// The battle kinds in which the meter keeps a unit: 4 for both, 6 and 7 for player 1.
constexpr uint8_t kHitKeepBoth = 4;
constexpr uint8_t kHitKeepSecondA = 6;
constexpr uint8_t kHitKeepSecondB = 7;

// The vibration task's work, from +48 of its record.
struct HitVibrationWork {
  rex::be<int16_t> pad;
  uint8_t start_level;
  uint8_t end_level;
  rex::be<float> elapsed;
  rex::be<float> duration;
};
REX_CHECK_SIZE(HitVibrationWork, 12);

HitVibrationWork& VibrationOf(uint32_t task) {
  return *rex::GuestPtr<HitVibrationWork>(rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(task)->work[0]));
}

FighterWork& HitFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

void HitVibrationStart(const FighterWork& f, int32_t amount, int32_t flags) {
  // Running vibration is ended before the new task is created, so a new hit replaces the old
  // pattern instead of mixing with it.
  BattleTaskKillRun(kTeardownVibrationKill);
  const uint32_t task =
      TaskCreate(rex::GuestAddressOfFunction<&HitVibrationTask>(), rex::GuestAddressOfFunction<&HitVibrationExit>(),
                 kFighterVibrationTask.priority, kFighterVibrationTask.group_bits, kFighterVibrationTask.class_bits,
                 kHitVibrationName);
  if (task == 0u) return;  // logged by the task manager
  HitVibrationWork& v = VibrationOf(task);
  v.pad = f.command.pad_slot;
  v.elapsed = 0.0f;
  const float ramp = static_cast<float>(amount) * ImageFloat(qvr1::fighter::kAttachUnitScale);
  v.duration = std::min(ramp, ImageFloat(kHitRampLimit));
  // An amount of 20 gives level 70; from 113 on the doubled sum passes 255 and is capped.
  const int32_t level = (amount + 15) * 2;
  v.start_level = level >= 255 ? uint8_t{255} : static_cast<uint8_t>(level);
  v.end_level = kHitVibrationEnd;
  // A hit of amount 0 would get a zero duration, which the task treats as finished, so it has a
  // fixed strength and ramp.
  if (amount == 0) {
    v.start_level = kHitZeroStrength;
    v.duration = ImageFloat(kHitZeroRamp);
  }
  // Applied after the cap, so the ramp limit does not bind the scaled duration. It also scales the
  // ramp of a zero amount.
  if ((flags & kHitStrong) != 0) v.duration = v.duration * ImageFloat(kHitStrongRamp);
}

int32_t HitComboShare(const FighterWork& f, int32_t flags) {
  if ((flags & kHitNoComboCut) != 0) return 100;
  // The current hit is normally counted already, so the first one has n = 0 and keeps 100 percent.
  // The second keeps 93, the fifth 72 and the fifteenth 2; from the sixteenth on the share stays
  // at 1.
  const int32_t n = std::max(f.event_count_a - 1, 0);
  const int32_t combo = 100 - kHitComboStep * n;
  return combo <= 0 ? 1 : combo;
}

bool HitKeepsUnit(const FighterWork& f, uint8_t kind, int32_t flags) {
  if ((flags & kHitNoKnockOut) != 0 || kind == kHitKeepBoth) return true;
  return (kind == kHitKeepSecondA || kind == kHitKeepSecondB) && f.player_index == 1;
}

void HitKnockOut(const BattleWork& work, FighterWork& f, uint32_t opponent) {
  f.round_state = kFighterRoundDown;
  // Without parameters the limit is 0.
  const int8_t limit =
      f.params == 0u ? int8_t{0} : static_cast<int8_t>(rex::GuestPtr<FighterParams>(f.params)->count_byte);
  // The bonuses wait for the deciding knock-out: with a limit of 2, an eval_count of 0 returns
  // here (2 > 1), while 1 goes on to the score.
  if (limit > f.eval_count + 1) return;
  if (f.event_count_a >= 1) FighterAddScore(opponent, f.event_count_a * kHitComboPoints, kHitComboLabel);
  if (work.script_active != 0) FighterAddScore(opponent, kHitSequencePoints, kHitSequenceLabel);
}

}  // namespace

int32_t FighterApplyHit(uint32_t fighter, int32_t amount, int32_t flags) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return 0;
  FighterWork& f = HitFighter(fighter);
  const uint8_t rule = work->round_phase;
  // Vibration stands apart from damage: it also runs for hits flagged as harmless and once the
  // round is decided. A negative pad slot, as a computer fighter has, gets none.
  if ((flags & kHitVibrate) != 0 && f.command.pad_slot >= 0 && (rule == kRoundFight || rule == kRoundDecided)) {
    HitVibrationStart(f, amount, flags);
  }
  if (rule != kRoundFight || (flags & kHitNoDamage) != 0 || amount == 0) return 0;
  if (amount < 0) {
    // Subtracting a negative amount heals, up to the maximum: health 90 with amount -20 and a
    // maximum of 100 ends at 100.
    f.health = std::min(f.health - static_cast<float>(amount), float{f.max_health});
    // Healing also lifts a fighter out of the down state.
    if (f.round_state == kFighterRoundDown) f.round_state = 0;
    return 0;
  }
  // When both count flags are set, only the base count is raised.
  if ((flags & kHitCountBase) != 0) {
    FighterRaiseBaseCountEvent(fighter);
  } else if ((flags & kHitCountEvent) != 0) {
    FighterRaiseCountEvent(fighter);
  }
  // Tested after the counting, so a hit on a downed fighter still adds to the count but does no
  // damage.
  if (f.round_state == kFighterRoundDown) return 0;
  const uint32_t opponent_address = f.opponent;
  const FighterWork& opponent = HitFighter(opponent_address);
  // In percent: an attack bonus of 20 against a defence bonus of 50 gives 70. The floor of 0 keeps
  // a strong defence from turning damage into healing.
  const int32_t bias = std::max(opponent.attack_bonus - f.defense_bonus + 100, 0);
  int32_t mult = 100;
  if ((flags & kHitStrong) != 0) {
    BattleRaiseEvent(kHitEventStrong, ByValueWords(static_cast<uint32_t>(int32_t{opponent.player_index})), 0);
    mult = 125;
  }
  // Adds to the strong hit's factor rather than multiplying it: both flags give 150 percent,
  // either alone 125.
  if ((flags & kHitExtra) != 0) mult += 25;
  // Each division drops the fraction, so the order matters. Amount 50 with bias 110 gives 55, a
  // share of 93 makes it 51, and a factor of 125 ends at 63.
  const int32_t d = ((amount * bias / 100) * HitComboShare(f, flags) / 100) * mult / 100;
  const int32_t damage = std::max(qvr1::gf::ToInt32Saturating(FighterSkillDefense(fighter, static_cast<float>(d))), 0);
  // The total includes this hit before the event is raised, so the event carries both the single
  // damage and the sum.
  f.react_aux = f.react_aux + damage;
  BattleRaiseEvent(kHitEventDamage,
                   ByValueWords(static_cast<uint32_t>(int32_t{opponent.player_index}), static_cast<uint32_t>(damage)),
                   ByValueWords(static_cast<uint32_t>(int32_t{f.react_aux})));
  f.health = f.health - static_cast<float>(damage);
  if (!(f.health > 0.0f)) {
    f.health = HitKeepsUnit(f, work->params.battle_kind, flags) ? ImageFloat(qvr1::fighter::kAttachUnitScale) : 0.0f;
  }
  // Tested again because the branch above may have left the fighter a remainder; only one without
  // health is knocked out.
  if (!(f.health > 0.0f)) HitKnockOut(*work, f, opponent_address);
  // The full computed damage is returned, even when the fighter had less health left.
  return damage;
}

float FighterSkillDefense(uint32_t fighter, float damage) {
  const FighterWork& f = HitFighter(fighter);
  if (f.params == 0u) return damage;
  const FighterParams& list = *rex::GuestPtr<FighterParams>(f.params);
  const float k = ImageFloat(kHitSkillScale);
  const int32_t count = std::clamp<int32_t>(list.skill_count, 0, kSkillSlots);
  // Skills act in list order, each on the damage the earlier ones left. A skill listed twice
  // therefore acts twice.
  for (int32_t i = 0; i < count; ++i) {
    const int16_t id = list.skill_ids[i];
    // Ids of 0 or below are skipped before the lookup, which would log an error for a negative
    // one.
    if (id <= 0) continue;
    const SkillRecord* r = SkillRecordOf(id);
    if (r == nullptr) continue;
    const float v = static_cast<float>(r->param_p) * k;
    if (r->kind == kHitSkillKindReduce) {
      damage = damage * (1.0f - v);
    } else if (r->kind == kHitSkillKindPay) {
      // This is the share of the damage the skill can take away; its energy price grows with that
      // share.
      const float a = v * damage;
      const float cost_units = static_cast<float>(r->param_q) * a;
      const int32_t cost = qvr1::gf::ToInt32Saturating(cost_units * k);
      // A price that truncates to 0 gives no reduction, and the test also keeps the division below
      // from dividing by 0.
      if (cost <= 0) continue;
      const int32_t paid = FighterSpendEnergy(fighter, static_cast<float>(cost), 0);
      // A gauge that covers only part of the price buys only part of the cut: with a price of 8, 4
      // paid and a share of 10, the damage falls by 5.
      const float ratio = static_cast<float>(paid) / static_cast<float>(cost);
      damage = damage - ratio * a;
    }
  }
  return damage;
}

void HitVibrationTask(uint32_t task) {
  HitVibrationWork& v = VibrationOf(task);
  const BattleWork* work = BattleWorkGet();
  const int16_t pad = v.pad;
  // A pause ends the vibration for good instead of holding it. The duration test also protects the
  // division below.
  if (!(v.duration > 0.0f) || (pad != 0 && pad != 1) || work == nullptr || work->pause_owner != 0 ||
      v.elapsed > v.duration) {
    TaskKill(task);
    return;
  }
  const float t = v.elapsed / v.duration;
  // Blends linearly from the start to the end level: from 70 to 32, halfway through gives 51.
  const float level = qvr1::gf::Fma(1.0f - t, static_cast<float>(v.start_level), t * static_cast<float>(v.end_level));
  const auto b = static_cast<uint8_t>(qvr1::gf::ToInt32Saturating(level) & 0xFF);
  rex::GuestLocal<uint8_t[6]> pattern;
  uint8_t* bytes = *pattern;
  // The first byte stays 0 below level 128. Above that the lowest bit is set before subtracting,
  // so 128 gives 1 and 200 gives 73, never 0.
  bytes[0] = b >= 128 ? static_cast<uint8_t>((b | 1) - 128) : uint8_t{0};
  bytes[1] = b;
  bytes[2] = bytes[3] = bytes[4] = bytes[5] = 0;
  QVR1_STEP(PadVibratePattern, static_cast<uint32_t>(pad), pattern.address());
  // Advances by the battle's time step alone; the fighter's motion speed plays no part.
  v.elapsed = v.elapsed + work->time_step;
}

void HitVibrationExit(uint32_t task) {
  const int16_t pad = VibrationOf(task).pad;
  // Only pads 0 and 1 are cleared, the same two the task accepts.
  if (pad == 0 || pad == 1) QVR1_STEP(PadClearInput, static_cast<uint32_t>(pad));
}

// This and the next function do nothing, but each is registered at its own address below, so both
// must remain defined.
void FighterNoOpA() {}
void FighterNoOpB() {}

REX_FUNC(FighterApplyHit);
REX_FUNC(FighterSkillDefense);
REX_FUNC_AT(HitVibrationTask, 0x820EEC40);
REX_FUNC_AT(HitVibrationExit, 0x820EED70);
REX_FUNC_AT(FighterNoOpA, 0x820EEC38);
REX_FUNC_AT(FighterNoOpB, 0x820EED88);
