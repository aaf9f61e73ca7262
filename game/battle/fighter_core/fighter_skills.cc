/*
 * Looks up skill records by id and applies the skills a fighter carries, in two passes over the
 * same list. FighterSkillBonuses sums attack, defence and cost points into the fighter, and
 * FighterSkillTick applies the drains, refills and form upkeep that run with time. Both read
 * skill_kind_count, which nothing here fills, so it must be current before they run. The cost
 * modifier stored by the first is what FighterSpendEnergy later scales payments by.
 */
#include "game/battle/fighter_core/fighter_skills.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Holds the table's guest address; zero is treated as no table.
REX_GLOBAL_AT(rex::be<uint32_t>, gSkillTable, 0x8230B26C);

const SkillRecord* SkillRecordOf(int32_t id) {
  const uint32_t table = *gSkillTable;
  // Id 0 passes here and has a row, although SkillWalk takes it as the end of a list.
  if (table == 0u || id < 0 || id >= kSkillTableEntries) {
    BattleLog().error("battle: skill {} has no record (table at {:#x})", id, table);
    return nullptr;
  }
  return rex::GuestPtr<SkillRecord>(table + static_cast<uint32_t>(id) * sizeof(SkillRecord));
}

namespace {

using qvr1::fighter::ImageFloat;

// The image's scale from bonus points to factors, the meter share of kind 4,
// the meter floor of the drains and the form's energy upkeep.
constexpr uint32_t kSkillBonusScale = 0x8201C994;
constexpr uint32_t kSkillLowMeterShare = 0x8201B20C;
constexpr uint32_t kSkillDrainFloor = 0x8201CDD8;
constexpr uint32_t kSkillFormUpkeep = 0x82023FB0;
constexpr int32_t kSkillFramesPerSecond = 60;
constexpr int32_t kSkillFormAttack = 10;
constexpr int32_t kSkillStepsMax = 4;
constexpr uint8_t kSkillKindLast = 27;
constexpr int32_t kSkillKindShield = 20;

FighterWork& SkillFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// Calls `apply` with each skill record of the list, in order, up to the count
// or the first id of 0 or less; a record without a table row or of a kind
// above 27 is skipped (logged).
template <typename Apply>
void SkillWalk(const FighterWork& f, Apply apply) {
  if (f.params == 0u) return;
  const FighterParams& list = *rex::GuestPtr<FighterParams>(f.params);
  // Only the upper end needs a limit: a negative count makes the loop run zero times.
  const int32_t count = std::min<int32_t>(list.skill_count, kSkillSlots);
  for (int32_t i = 0; i < count; ++i) {
    const int16_t id = list.skill_ids[i];
    // Ids after the end mark are ignored: 5, 0, 7 applies skill 5 alone. FighterCountSkill does
    // not stop there and looks through the whole count.
    if (id <= 0) return;
    const SkillRecord* r = SkillRecordOf(id);
    if (r == nullptr) continue;
    if (r->kind > kSkillKindLast) {
      BattleLog().error("battle: skill {} of fighter {} has kind {}, which does nothing", id, int32_t{f.player_index},
                        r->kind);
      continue;
    }
    apply(*r);
  }
}

int32_t SkillParamOf(int16_t id) {
  const SkillRecord* r = SkillRecordOf(id);
  return r == nullptr ? 0 : r->param_p;
}

// Kind 8's steps: one more every q seconds, at most four; none for q = 0.
int32_t SkillTimeSteps(float battle_time, int32_t q) {
  if (q == 0) return 0;
  const float quotient = battle_time / static_cast<float>(q * kSkillFramesPerSecond);
  // The added 1 grants the first step at once. With q = 10 a step lasts 600 clock units, so a
  // clock of 1200 gives 3 steps, and from 1800 on it stays at 4.
  return std::min(kSkillStepsMax, qvr1::gf::ToInt32Saturating(quotient + 1.0f));
}

// The meter less q per time unit, while it is above the drains' floor (one rounding).
void SkillMeterDrain(FighterWork& f, int32_t q, float dt) {
  // Works out as health - q * dt: health 100 with q = 2 and dt = 1 becomes 98. The floor is
  // compared before the subtraction and is not a clamp on the result.
  if (f.health > ImageFloat(kSkillDrainFloor)) f.health = qvr1::gf::NegFma(static_cast<float>(q), dt, -f.health);
}

// Kind 19's drain, which a kind-20 skill shields from.
void SkillDrain(FighterWork& f, int32_t q, float dt) {
  if (f.skill_kind_count[kSkillKindShield] <= 0) SkillMeterDrain(f, q, dt);
}

}  // namespace

void FighterSkillBonuses(uint32_t fighter) {
  FighterWork& f = SkillFighter(fighter);
  const BattleWork* work = BattleWorkGet();
  const float battle_time = work == nullptr ? 0.0f : float{work->round_clock};
  // The totals start from zero on each call and overwrite the stored ones, so repeated calls do
  // not pile up.
  int32_t attack = 0;
  int32_t defence = 0;
  int32_t cost = 0;
  SkillWalk(f, [&](const SkillRecord& r) {
    const int32_t p = r.param_p;
    const int32_t q = r.param_q;
    switch (r.kind) {
      case 4:
        // Applies at or below the threshold, which grows with q.
        if (!(f.health > static_cast<float>(q) * ImageFloat(kSkillLowMeterShare))) attack += p;
        break;
      case 5:
        if (battle_time < static_cast<float>(q * kSkillFramesPerSecond)) attack += p;
        break;
      case 6:
      case 15:
        attack += p;
        break;
      case 7:
        // Each kind-7 skill is paid for the others of its kind: three of them with p = 5 add 10
        // each, 30 in all. Kind 11 does the same for defence.
        attack += p * (f.skill_kind_count[7] - 1);
        break;
      case 8:
        attack += p * SkillTimeSteps(battle_time, q);
        break;
      case 9:
      case 10:
        defence += p;
        break;
      case 11:
        defence += p * (f.skill_kind_count[11] - 1);
        break;
      case 12:
      case 14:
        attack += p;
        defence += q;
        break;
      case 13:
        // Both parameters are multiplied by the sum of the two stats; a sum of zero or less adds
        // nothing.
        if (const int32_t s = f.eval_stat[0] + f.eval_stat[1]; s > 0) {
          attack += s * p;
          defence += s * q;
        }
        break;
      case 25:
        // Subtracted, so a positive p lowers the modifier and with it the price of scaled
        // payments.
        cost -= p;
        break;
      case 27:
        // Borrows param_p from the skills noted as last attack and last defence, weighted by the
        // kind-7 and kind-11 counts. A noted id without a record contributes 0.
        attack += SkillParamOf(f.last_attack_skill) * (f.skill_kind_count[7] - 1);
        defence += SkillParamOf(f.last_defence_skill) * (f.skill_kind_count[11] - 1);
        break;
      default:
        break;
    }
  });
  // Forms add attack on top of the skills: form 3 gives 30 points.
  attack += kSkillFormAttack * static_cast<int8_t>(f.form);
  f.attack_bonus = attack;
  f.defense_bonus = defence;
  f.cost_bonus = cost;
  const float scale = ImageFloat(kSkillBonusScale);
  f.attack_scale = static_cast<float>(attack) * scale;
  f.defense_scale = static_cast<float>(defence) * scale;
  f.cost_modifier = static_cast<float>(cost) * scale;
}

void FighterSkillTick(uint32_t fighter) {
  FighterWork& f = SkillFighter(fighter);
  const BattleWork* work = BattleWorkGet();
  // Time-based effects run only in the fight phase with the clock going.
  if (work == nullptr || work->clock_stopped != 0 || work->round_phase != kRoundFight) return;
  const float dt = work->time_step;
  SkillWalk(f, [&](const SkillRecord& r) {
    switch (r.kind) {
      case 15:
        // Drains the owner directly, so a kind-20 skill does not prevent it, unlike kind 19 below.
        SkillMeterDrain(f, r.param_q, dt);
        break;
      case 19:
        SkillDrain(f, r.param_q, dt);
        // Kind 19 drains both fighters, and each one's own kind-20 count decides whether it is
        // spared.
        if (f.opponent != 0u) SkillDrain(SkillFighter(f.opponent), r.param_q, dt);
        break;
      case 26:
        f.energy = float{f.energy_max};
        break;
      default:
        break;
    }
  });
  const int8_t form = static_cast<int8_t>(f.form);
  if (form > 0) {
    const float upkeep = dt * static_cast<float>(form);
    // Upkeep grows with the form, so form 2 costs twice as much as form 1, and the cost modifier
    // does not reduce it. It follows the walk, so a kind-26 refill happens first. Without
    // kEnergyFailShort a gauge that cannot cover it is emptied to 0.
    FighterSpendEnergy(fighter, upkeep * ImageFloat(kSkillFormUpkeep), kEnergyUnscaled);
  }
}

int32_t FighterCountSkill(uint32_t fighter, int16_t skill) {
  const uint32_t params = rex::GuestPtr<FighterWork>(fighter)->params;
  if (params == 0u) return 0;
  const FighterParams& list = *rex::GuestPtr<FighterParams>(params);
  int32_t count = 0;
  for (int32_t i = 0; i < std::clamp<int32_t>(list.skill_count, 0, kSkillSlots); ++i) {
    // Duplicates count separately, so a skill listed twice answers 2.
    if (list.skill_ids[i] == skill) ++count;
  }
  return count;
}

REX_FUNC(FighterSkillBonuses);
REX_FUNC(FighterSkillTick);
REX_FUNC(FighterCountSkill);
