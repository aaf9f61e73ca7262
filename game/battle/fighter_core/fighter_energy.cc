/*
 * Turns a skill's cost byte into gauge units, pays or tests such costs against a fighter's energy,
 * and answers whether a skill or the next form is within reach. Both of those questions go through
 * FighterSpendEnergy, so scaling, short gauges and locked gauges are handled in one place. The
 * cost modifier it applies is written by FighterSkillBonuses.
 */
#include "game/battle/fighter_core/fighter_energy.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// A skill record's cost byte and its allowed forms (form + 1 each, 0 ends the list).
constexpr uint32_t kEnergySkillCost = 11;
constexpr uint32_t kEnergySkillForms = 20;
constexpr int32_t kEnergySkillFormSlots = 4;
// The last form.
constexpr int32_t kEnergyLastForm = 4;

FighterWork& EnergyFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

}  // namespace

float FighterSkillEnergyCost(int32_t skill) {
  const SkillRecord* record = SkillRecordOf(skill);
  if (record == nullptr) return 0.0f;
  const uint8_t units = rex::Load<uint8_t>(rex::GuestAddressOf(record) + kEnergySkillCost);
  return static_cast<float>(units) * qvr1::fighter::ImageFloat(kEnergyUnitAddress);
}

// Does no range check; FighterCanAffordForm bounds the form first, so that form + 1 stays at most
// 4.
uint32_t FighterFormEntry(uint32_t character_row, int32_t form) {
  return character_row + kCharParamsFormSkills + kCharParamsFormSkillStride * static_cast<uint32_t>(form);
}

int32_t FighterSpendEnergy(uint32_t fighter, float cost, int32_t options) {
  FighterWork& f = EnergyFighter(fighter);
  const float energy = f.energy;
  // Gains leave before the modifier is applied, so they are never scaled. With energy 50, maximum
  // 60 and cost -20, the gauge ends at 60, not 70.
  if (!(cost > 0.0f)) {
    if ((options & kEnergyTestOnly) == 0) f.energy = std::min(energy - cost, float{f.energy_max});
    return 1;
  }
  // A negative modifier makes the skill cheaper: cost 100 with modifier -0.25 becomes 75.
  if ((options & kEnergyUnscaled) == 0) cost = cost * (1.0f + float{f.cost_modifier});
  if (cost > energy && (options & kEnergyFailShort) != 0) return 0;
  if ((options & kEnergyTestOnly) != 0) return cost > energy ? 0 : 1;
  // A locked gauge is refilled instead of reduced, yet the full cost is reported as taken. This
  // comes after the short-gauge test, so kEnergyFailShort can still refuse.
  if (f.skill_kind_count[kSkillKindGaugeLocked] > 0) {
    f.energy = float{f.energy_max};
    return qvr1::gf::ToInt32Saturating(cost);
  }
  if (!(cost > energy)) {
    f.energy = energy - cost;
    return qvr1::gf::ToInt32Saturating(cost);
  }
  f.energy = 0.0f;
  // Without kEnergyFailShort a short gauge pays what it has: energy 30 against cost 50 leaves 0
  // and answers 30.
  return qvr1::gf::ToInt32Saturating(energy);
}

int32_t FighterFindAffordableForm(uint32_t fighter, int32_t skill, int32_t options) {
  const FighterWork& f = EnergyFighter(fighter);
  if (f.skill_kind_count[kSkillKindAllOwned] <= 0) {
    if (f.params == 0u) return 0;  // a fighter without a skill list owns nothing
    const FighterParams& list = *rex::GuestPtr<FighterParams>(f.params);
    const int32_t count = std::clamp<int32_t>(list.skill_count, 0, kSkillSlots);
    if (std::none_of(list.skill_ids, list.skill_ids + count, [&](int16_t id) { return id == skill; })) return 0;
  }
  const SkillRecord* record = SkillRecordOf(skill);
  if (record == nullptr) return 0;
  // A payment (no test-only option) succeeds when the gauge held the cost before
  // or the payment took whole units: a cost below one unit answers 0 units.
  const float cost = FighterSkillEnergyCost(skill);
  // Tested before the payment, because afterwards the gauge no longer shows whether it held the
  // cost.
  const bool held =
      (options & kEnergyTestOnly) == 0 && FighterSpendEnergy(fighter, cost, options | kEnergyTestOnly) != 0;
  if (FighterSpendEnergy(fighter, cost, options) == 0 && !held) return 0;
  const uint32_t forms = rex::GuestAddressOf(record) + kEnergySkillForms;
  // An empty list allows the skill in every form. Otherwise the bytes 1, 3, 0 allow forms 0 and 2.
  if (rex::Load<uint8_t>(forms) == 0) return 1;
  for (int32_t k = 0; k < kEnergySkillFormSlots; ++k) {
    const uint8_t allowed = rex::Load<uint8_t>(forms + static_cast<uint32_t>(k));
    if (allowed == 0) break;
    if (allowed - 1 == static_cast<int8_t>(f.form)) return 1;
  }
  return 0;
}

int32_t FighterCanAffordForm(uint32_t fighter) {
  const FighterWork& f = EnergyFighter(fighter);
  const int32_t form = static_cast<int8_t>(f.form);
  if (f.skill_kind_count[kSkillKindGaugeLocked] > 0) return 0;
  if (form < 0 || form >= kEnergyLastForm || f.character_row == 0u) return 0;
  if (rex::Load<uint8_t>(FighterFormEntry(f.character_row, form) + kFormEntryFlag) != 0) return 0;
  if (f.form_available[form + 1] == 0) return 0;
  const int16_t skill = rex::Load<int16_t>(FighterFormEntry(f.character_row, form + 1));
  // The price is that of the next form's skill, taken without the cost modifier, and the gauge
  // stays untouched.
  return FighterSpendEnergy(fighter, FighterSkillEnergyCost(skill), kEnergyTestOnly | kEnergyUnscaled) == 0 ? 0 : 1;
}

REX_FUNC(FighterSpendEnergy);
REX_FUNC(FighterFindAffordableForm);
REX_FUNC(FighterCanAffordForm);
